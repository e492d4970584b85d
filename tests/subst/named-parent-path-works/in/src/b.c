/* A one-line source in src itself, while a.c lies in shared. */
int b;
