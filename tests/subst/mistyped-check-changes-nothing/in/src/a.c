/* One zero-initialized int, the whole content of this source. */
int x;
