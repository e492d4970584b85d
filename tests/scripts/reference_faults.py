#!/usr/bin/env python3
"""Where the reference lexer (Pygments) and --syntax read a construct apart.

Each case is a small file of tests/reference-faults, a piece of it, and how
each lexer classes every byte of that piece (c code, m comment, s literal):
the agreement tests' floors stand below 100% because of these readings. A
case fails when either lexer reads the piece otherwise, so that a fixed
reference (or a changed lexer) shows here and the floors can be raised.
Exits 77 (skipped) without Pygments.
"""

import argparse
import os
import subprocess
import sys

try:
    import syntax_agreement as base
except ImportError:
    print("Pygments not installed (python3-pygments): skipped")
    sys.exit(77)

# (file, language, piece, Pygments' class, ours, why)
CASES = [
    ("attribute-comment.rs", "rust", "// a comment inside an attribute", "c", "m",
     "Pygments reads an attribute's text to its ']' and sees no comment in it"),
    ("quoted-key-header.toml", "toml", '"cfg(unix)"', "c", "s",
     "Pygments reads a table's header as one keyword, its quoted keys too"),
    ("bracket-comment.cmake", "cmake", "set(x 1)", "cs", "m",
     "Pygments 2.14 knows no bracket comment: '#[[' opens a line comment only"),
    ("unquoted-argument.cmake", "cmake", "value", "s", "c",
     "Pygments reads every unquoted argument as a string"),
    ("url.css", "css", "x.png", "s", "c",
     "Pygments reads url(...) without quotes as a string; here it is code"),
    ("quoted-heredoc-word.sh", "shell", "if true; then x; fi", "c", "s",
     "Pygments takes only <<EOF and <<'EOF' as here-documents and reads the body of <<\"EOF\" as code"),
    ("directive-comment.mk", "makefile", "# a note", "c", "m",
     "a comment after a directive is a comment to make; Pygments takes it into the directive's line"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True, help="the tests' syntax_classes")
    ap.add_argument("--cases", required=True, help="the folder of the cases")
    args = ap.parse_args()
    failed = 0
    for name, lang, piece, theirs, ours_want, why in CASES:
        path = os.path.join(args.cases, name)
        data = open(path, "rb").read()
        start = data.index(piece.encode())
        span = range(start, start + len(piece))
        ref = base.reference_bytes(base.reference_lexer(lang), data, lang)
        out = subprocess.run([args.tool, lang, "-", path], check=True, capture_output=True).stdout
        ours = out[out.index(b"\n") + 1:].decode("ascii")
        got_ref = "".join(sorted({ref[k] for k in span}))
        got_ours = "".join(sorted({"m" if ours[k] == "m" else "s" if ours[k] == "s" else "c" for k in span}))
        ok = got_ref == theirs and got_ours == ours_want
        failed += not ok
        print(f"{'ok' if ok else 'FAILED'}: {name}: {piece!r}: Pygments {got_ref} (expected {theirs}), "
              f"ours {got_ours} (expected {ours_want}): {why}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
