/* One uninitialized file-scope int, which C therefore starts at zero. */
int a;
