/* A comment
   over two lines */
int x = 1; /* and
again */
