int x; /* int */
return x;
