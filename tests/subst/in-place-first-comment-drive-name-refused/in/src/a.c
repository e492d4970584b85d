/* One short definition, enough to make a source that is not empty. */
int a;
