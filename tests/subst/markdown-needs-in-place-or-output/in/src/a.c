/* A lone identifier, which is text to list and not a complete C declaration. */
x
