/* One definition, so a listing made from it has one line of code. */
int a;
