/* A one-line source, so its whole listing is a single definition. */
int a;
