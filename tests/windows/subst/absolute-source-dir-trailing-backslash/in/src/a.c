int x; // one
int y;
