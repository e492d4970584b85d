/* A one-line source with a single int definition. */
int a;
