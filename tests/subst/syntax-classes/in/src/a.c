int f(void) /* a
   b */ {
  return "x";
}
