/* The companion of a.c, with one zero-initialized int of its own. */
int b;
