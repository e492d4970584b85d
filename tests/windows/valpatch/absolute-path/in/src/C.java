class C {
  static int RETRIES = 3; 
}
