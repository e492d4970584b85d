/* One file-scope int, zero at start, in a file beside b.c. */
int a;
