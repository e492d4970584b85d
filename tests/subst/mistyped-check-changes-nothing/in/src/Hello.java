class Hello {
  /* say it */
  public static void main(String[] args) {
    System.out.println("Hello, y");
  }
}
