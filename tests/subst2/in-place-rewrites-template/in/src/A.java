class A {
  // count
  int n;
}
