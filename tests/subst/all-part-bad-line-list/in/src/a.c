/* A bare identifier on one line: text to list, not C that compiles. */
a
