class Config {  
  static int DELAY_MS =  250; 
}
