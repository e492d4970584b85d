/* A one-line source that lies a folder below a.c. */
int b;
