/* One line of source, so nearly every line end comes from the page. */
int a;
