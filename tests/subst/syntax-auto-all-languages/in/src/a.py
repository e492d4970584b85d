def f(x):  # if not
    """Return x if it is not None."""
    return x // 2 if x is not None else rb"\"in"
