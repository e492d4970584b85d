#!/usr/bin/env python3
"""Minimal sources where Pygments' lexer reads a language wrongly and the
description right, each with the bytes in question and both readings.

The agreement tests count these bytes as disagreements; this test shows
what each side does with them, and fails if either side changes (a Pygments
that is fixed, or a description that took Pygments' reading):
  - shell: a here-document's word in double quotes (<<"EOF"): Pygments'
    rule takes only <<EOF and <<'EOF', and reads the body as code;
  - makefile: a comment after a directive (endif # x) is a comment to make;
    Pygments takes it into the directive's line.
Exits 77 (skipped) without Pygments.
"""

import argparse
import subprocess
import sys

try:
    import syntax_agreement as base
except ImportError:
    print("Pygments not installed (python3-pygments): skipped")
    sys.exit(77)

# (language, source, the bytes in question, their class here, in Pygments):
# c code, m comment, s literal.
CASES = [
    ("shell", 'cat <<"EOF"\nif true; then x; fi\nEOF\n', "if true; then x; fi", "s", "c"),
    ("makefile", "ifeq ($(A),1) # a note\nB = 1\nendif\n", "# a note", "m", "c"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True, help="the tests' syntax_classes")
    ap.add_argument("--work", required=True, help="a folder for the sources")
    args = ap.parse_args()
    failed = 0
    for k, (lang, source, part, ours_want, theirs_want) in enumerate(CASES):
        path = f"{args.work}/case{k}"
        with open(path, "w") as f:
            f.write(source)
        ours = base.our_classes(args.tool, lang, "-", [path])[0]
        theirs = base.reference_classes(base.reference_lexer(lang), source)
        a = source.index(part)
        span = range(a, a + len(part))
        got_ours = "".join(sorted(set(ours[i] for i in span if source[i] not in " \t\n")))
        got_theirs = "".join(sorted(set(theirs[i] for i in span if source[i] not in " \t\n")))
        ok = got_ours == ours_want and got_theirs == theirs_want
        failed += not ok
        print(f"{'ok' if ok else 'FAILED'}: {lang}: {part!r}: here {got_ours} (want {ours_want}), "
              f"Pygments {got_theirs} (want {theirs_want})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
