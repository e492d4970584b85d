#include <stdio.h>
int main(void) { /* a
  b */ return puts("x\ty"); }
