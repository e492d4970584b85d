/*
 * Packs directives, hex and floating numbers, escapes, keywords and both comment styles into four
 * lines.
 */
#include <stdio.h>
#define N 0x10 /* n */
// The sum is a double and is cut to int on return: for n = 3, 6.0015 becomes 6.
int twice(int n) { return n * 2 + 1.5e-3; } // "x\n"
const char *s = "a\tb";
