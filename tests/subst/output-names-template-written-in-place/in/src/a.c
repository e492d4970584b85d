/* A single-line source without markup characters, so escaping leaves it unchanged. */
int a;
