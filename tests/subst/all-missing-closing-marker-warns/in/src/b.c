/* A second one-line source, told from a.c by its variable's name. */
int b;
