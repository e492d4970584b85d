/* Two definitions on two lines, so a listing has a line end inside it. */
int a;
int b;
