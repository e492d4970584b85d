/* hello.c: prints a greeting and the arguments it was given.
   Copyright (C) 2024 The listing tools developers.

   This program is free software: you can redistribute it and/or
   modify it under the terms of the GNU General Public License as
   published by the Free Software Foundation, either version 3 of the
   License, or (at your option) any later version.

   You should have received a copy of the GNU General Public License
   along with this program; if not, see
   <https://www.gnu.org/licenses/>.  */

#include <stdio.h>

/**************************************************************/

static const char *const greeting = "hello, world";

int main(int argc, char *argv[]) {
  printf("%s\n", greeting);  /* details: http://example.org/hello */
  for (int i = 1; i < argc; ++i) {
    const unsigned char *arg = (const unsigned char *)argv[i];
    if (*arg != '\0') printf("%d: %s\n", i, (const char *)arg);
  }
  return 0;  /**/
}
