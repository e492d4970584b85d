s = f"{name!r:>{width}} {{x}} {f'{f"{1 + 2}"}'}"
