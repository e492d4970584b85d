#!/usr/bin/env python3
"""Shows a source as Pygments' own page and as subst's --classes page, both
with the stylesheet that `pygmentize -S default -f html -a .highlight` prints,
in headless Chromium, and compares the computed colour of every character
that is no white space. Fails when they agree for less than --min percent.
With --screenshot it also writes the two side by side.

    pygments_page_check.py --subst bin/subst --source FILE --lang c --work DIR
"""

import argparse
import html
import os
import shutil
import subprocess
import sys

try:
    from pygments import highlight
    from pygments.formatters import HtmlFormatter
    from pygments.lexers import get_lexer_by_name
except ImportError:
    print("Pygments not installed (python3-pygments): skipped")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import SKIPPED, Browser, chromium_executable  # noqa: E402

PYGMENTS_NAMES = {"c": "c", "cpp": "cpp", "csharp": "csharp", "java": "java", "javascript": "js",
                  "python": "python"}

# Each character of the listing that is no white space, with its colour.
COLOURS = """(() => {
  const out = [];
  const walk = (node) => {
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        const colour = getComputedStyle(child.parentElement).color;
        for (const ch of child.data) if (!/\\s/.test(ch)) out.push([ch, colour]);
      } else {
        walk(child);
      }
    }
  };
  walk(document.querySelector('.highlight pre'));
  return out;
})()"""


def page(css, body):
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n" + css +
            "\n</style></head><body>\n" + body + "\n</body></html>\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--subst", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--lang", required=True, choices=sorted(PYGMENTS_NAMES))
    ap.add_argument("--work", required=True)
    ap.add_argument("--min", type=float, default=99.0)
    ap.add_argument("--screenshot", help="PNG of the two pages side by side")
    args = ap.parse_args()
    executable = chromium_executable()
    if not executable:
        print("chromium is not installed: skipped")
        return SKIPPED

    os.makedirs(os.path.join(args.work, "src"), exist_ok=True)
    name = os.path.basename(args.source)
    shutil.copy(args.source, os.path.join(args.work, "src", name))
    css = subprocess.run([sys.executable, "-m", "pygments", "-S", "default", "-f", "html", "-a", ".highlight"],
                         check=True, capture_output=True, text=True).stdout
    code = open(args.source, encoding="utf-8").read()
    theirs = highlight(code, get_lexer_by_name(PYGMENTS_NAMES[args.lang]), HtmlFormatter())
    with open(os.path.join(args.work, "pygments.html"), "w", encoding="utf-8") as f:
        f.write(page(css, theirs))
    # subst's page: the listing inside the wrapper the stylesheet selects.
    with open(os.path.join(args.work, "page.htm"), "w", encoding="utf-8") as f:
        f.write(page(css, f'<div class="highlight">\n<!-- substitution {name} -->\n'
                          f'<!-- fin substitution {name} -->\n</div>'))
    subprocess.run([os.path.abspath(args.subst), "page.htm", "src", name, "--syntax=" + args.lang, "--classes"],
                   cwd=args.work, check=True, capture_output=True)
    ours_page = os.path.join(args.work, "page.html")

    browser = Browser(executable, 60)
    try:
        ref = browser.evaluate(browser.open("file://" + os.path.abspath(os.path.join(args.work, "pygments.html"))),
                               COLOURS)
        ours = browser.evaluate(browser.open("file://" + os.path.abspath(ours_page)), COLOURS)
        if args.screenshot:
            ours_body = open(ours_page, encoding="utf-8").read()
            ours_body = ours_body[ours_body.index('<div class="highlight">'):ours_body.rindex("</div>") + 6]
            side = page(css + "\ntd { vertical-align: top; padding: 0 1em; } h2 { font: 14px sans-serif; }",
                        "<table><tr><td><h2>Pygments' page</h2>" + theirs + "</td><td><h2>subst --classes</h2>" +
                        ours_body + "</td></tr></table>")
            side_path = os.path.join(args.work, "side-by-side.html")
            with open(side_path, "w", encoding="utf-8") as f:
                f.write(side)
            browser.screenshot(browser.open("file://" + os.path.abspath(side_path)), 1400, args.screenshot)
    finally:
        browser.close()

    if [c for c, _ in ref] != [c for c, _ in ours]:
        print(f"the two pages show different text: {len(ref)} and {len(ours)} characters")
        return 1
    agree = sum(a[1] == b[1] for a, b in zip(ref, ours))
    pct = 100.0 * agree / max(len(ref), 1)
    print(f"{name}: {agree}/{len(ref)} characters in the same colour = {pct:.2f}%")
    shown = 0
    for k, (a, b) in enumerate(zip(ref, ours)):
        if a[1] != b[1] and shown < 10 and (k == 0 or ref[k - 1][1] == ours[k - 1][1]):
            shown += 1
            context = "".join(c for c, _ in ref[max(0, k - 12):k + 12])
            print(f"  at {k} {html.escape(a[0])}: Pygments {a[1]}, ours {b[1]}: ...{context}...")
    return 0 if pct >= args.min else 1


if __name__ == "__main__":
    sys.exit(main())
