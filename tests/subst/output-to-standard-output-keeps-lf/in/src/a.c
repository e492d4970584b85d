/* Two short definitions, giving a listing with more than one line end. */
int a;
int b;
