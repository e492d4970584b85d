int f(void) { return 1 } /* int */ ; int return
