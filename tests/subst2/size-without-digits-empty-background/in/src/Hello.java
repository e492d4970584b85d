a // b
b
