class A {
  //////// body
    int f() {
      return 1;

    }
  ////////
  int g;
}
