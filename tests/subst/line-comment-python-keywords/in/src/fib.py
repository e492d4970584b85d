# Fibonacci numbers: return the n-th, for n from 0
def fib(n):
    a, b = 0, 1
    while n > 0:  # not recursive, so no stack to blow
        a, b = b, a + b
        n -= 1
    return a // 1
