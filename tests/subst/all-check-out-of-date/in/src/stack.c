/* A stack of eight ints in which top is the next free slot. */
static int top, items[8];

/* Stores at the old top, then raises it: the first push fills items[0] and leaves top at 1. */
int push(int x) { return items[top++] = x; }
/* no check */
int pop(void) { return items[--top]; }
