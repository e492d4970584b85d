./page.htm: src/a.c
