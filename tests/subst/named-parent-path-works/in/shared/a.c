/* A one-line source kept in a folder beside src, not under it. */
int a;
