#!/usr/bin/env python3
"""Option values cannot add markup: each page a program makes with hostile
-f, -s, -p and colour values, parsed by headless Chromium, has the very
elements and attributes of the page made with harmless values.

For every program and form given, the script writes a template page, a
source with a keyword, a context word and a comment (so that marks, comment
colours and line numbers carry the colours), runs the program once with
harmless values and once per hostile value (each holding '"', '<', '>' or
'&', such as '" onmouseover="x'), loads each page and compares the document's
elements in order, each as its tag name and the names of its attributes.

Uses browser_check.py's Chromium driver. Exits 77 (skipped) when no Chromium
is installed, 1 when a check fails.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from browser_check import Browser, SKIPPED, chromium_executable

HOSTILE = [
    '" onmouseover="x',
    '"><script>void 0</script>',
    "<b>&amp;x>@<@ '",
    'a&b"c<d>e',
]

# Every element of the document in order: its tag and its attributes' names.
SHAPE_SCRIPT = """
Array.from(document.querySelectorAll('*'),
           e => [e.tagName, Array.from(e.attributes, a => a.name).sort()])
"""

TEMPLATE = ("<html>\r\n<head><title>t</title></head>\r\n<body>\r\n"
            "<!-- substitution a.c -->\r\n<!-- fin substitution a.c -->\r\n</body>\r\n</html>\r\n")
SOURCE = "int a; /* c */\r\nctx word\r\n"


def option_values(program, value, colour):
    """The options that write values into the page, for `program`."""
    options = ["-l", "-mk.txt", "-n" + colour, "-f" + value, "-p1,2,3" + value]
    if program == "subst2":
        return options
    return options + ["-s4" + value, "-q" + colour, "-gctx.txt", "-h" + colour]


def make_page(binary, program, form, work, value, colour):
    """Runs the program in `work` and returns the page's path."""
    args = [binary, "page.htm", "src", "a.c", *option_values(program, value, colour), *form]
    run = subprocess.run(args, cwd=work, capture_output=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: exit {run.returncode}: {run.stderr.decode()}")
    return os.path.join(work, "page.html")


def shape(browser, path):
    session = browser.open("file://" + path)
    return browser.evaluate(session, SHAPE_SCRIPT)


def prepare(work):
    os.makedirs(os.path.join(work, "src"), exist_ok=True)
    files = {"page.htm": TEMPLATE, "src/a.c": SOURCE, "k.txt": "int\n", "ctx.txt": "ctx word\r\nword\r\n"}
    for name, text in files.items():
        with open(os.path.join(work, name), "w", newline="") as f:
            f.write(text)


def check_program(browser, binary, program, form, work):
    """False when a hostile value changes the page's elements or attributes."""
    prepare(work)
    want = shape(browser, make_page(binary, program, form, work, " Courier New", "0000ff"))
    # The harmless page itself must carry the values, or the check is empty.
    if not any(attrs for _, attrs in want[4:]):
        print(f"{program} {' '.join(form)}: the harmless page has no attributes to compare")
        return False
    ok = True
    for value in HOSTILE:
        got = shape(browser, make_page(binary, program, form, work, value, value))
        if got != want:
            ok = False
            print(f"{program} {' '.join(form)} with {value!r}: the elements differ")
            print("  harmless:", json.dumps(want))
            print("  hostile: ", json.dumps(got))
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", action="append", required=True, metavar="NAME=PATH",
                    help="a program and its binary, as subst=build/dev/bin/subst")
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    executable = chromium_executable()
    if not executable:
        print("chromium is not installed: skipped")
        return SKIPPED
    forms = {"subst": [[], ["--format=pre"], ["--classes"]], "subst-pre": [[], ["--format=pre"]],
             "subst2": [[]]}
    browser = Browser(executable, args.timeout)
    work = tempfile.mkdtemp(prefix="markup-shape-")
    ok = True
    try:
        for entry in args.program:
            program, binary = entry.split("=", 1)
            for form in forms[program]:
                ok = check_program(browser, os.path.abspath(binary), program, form, work) and ok
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)
    print("every page keeps its elements and attributes" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
