/* Declares push and pop, the two functions that main.c calls. */
int push(int x);
int pop(void);
