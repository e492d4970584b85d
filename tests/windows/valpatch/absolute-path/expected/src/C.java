class C {
  static int RETRIES = 5;
}
