/* A single C definition with no comment, keyword list or region marker. */
int a;
