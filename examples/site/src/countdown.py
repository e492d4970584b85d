# countdown.py: counts down from the number it is given.
import sys


def countdown(start):
    """Yields start, start - 1, ... down to 1."""
    number = start
    while number > 0:
        yield number
        number -= 1  # one less each time


def main(args):
    if len(args) != 1:
        print("usage: countdown.py NUMBER")  # one and only one
        return 2
    try:
        start = int(args[0])
    except ValueError:
        print("usage: countdown.py NUMBER")
        return 2
    print(*countdown(start), sep="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
