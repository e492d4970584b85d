/* A one-line source, shorter than a code block of several lines. */
int a;
