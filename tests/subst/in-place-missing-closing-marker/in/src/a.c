/* A single line of C that defines one int, zero at start. */
int a;
