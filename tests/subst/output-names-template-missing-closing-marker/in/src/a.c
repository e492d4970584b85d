/* One int definition and nothing else to list. */
int a;
