/* A valid one-line source that defines a single int. */
int a;
