#!/usr/bin/env python3
"""Makes a page of the <pre> form with classes, line anchors and the auto
theme's stylesheet, and looks at it in headless Chromium as a reader does.

--check anchors: opening page.html#ID makes that line the target, in view.
--check copy: a copy of the whole listing (anchors and --wrap on) is the
  source without numbers.
--check band: a marked line's band is as wide as the box's scrolled width.
--check wrap: with --wrap nothing scrolls sideways and every row of a wrapped
  line starts where its text starts.
--check dark: the box is dark under an emulated dark colour scheme and under
  data-theme="dark", light under data-theme="light" even when the system is dark.
--check focus: Tab reaches the scrollable box.
Also checks the page with tidy (no error, no warning) when tidy is installed.
Exits 77 (skipped) without Chromium, 1 when a check fails.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

from browser_check import Browser, SKIPPED, chromium_executable

LONG = "    return describe(\"" + "a long string that runs past the box " * 4 + "\");"
SOURCE = "".join(f"int value_{n} = {n};\n" if n != 5 else LONG + "\n" for n in range(1, 81))
PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Listing</title>
<link rel="stylesheet" href="listing.css">
<style>body {{ width: 40em; }}</style>
</head>
<body>
<!-- substitution {name} -->
<!-- fin substitution {name} -->
</body>
</html>
"""


def make_page(subst, work, wrap):
    os.makedirs(os.path.join(work, "src"), exist_ok=True)
    with open(os.path.join(work, "src", "Values.java"), "w") as f:
        f.write(SOURCE)
    with open(os.path.join(work, "page.htm"), "w") as f:
        f.write(PAGE.format(name="Values.java"))
    with open(os.path.join(work, "listing.css"), "w") as f:
        f.write(subprocess.run([subst, "--print-css", "--theme=auto"], check=True,
                               capture_output=True, text=True).stdout)
    args = [subst, "page.htm", "src", "Values.java", "--classes", "-l", "--line-anchors",
            "--mark-lines=4", "--syntax=java", "--quiet"] + (["--wrap"] if wrap else [])
    subprocess.run(args, cwd=work, check=True, capture_output=True)
    return os.path.join(work, "page.html")


BOX = "document.querySelector('pre.listing')"

CHECKS = {
    "anchors": ("#Values-java-70", """(() => {
        const t = document.querySelector(':target');
        if (!t) return 'no line is the target';
        const r = t.getBoundingClientRect();
        if (t.id !== 'Values-java-70') return 'the target is ' + t.id;
        if (r.top < 0 || r.bottom > innerHeight) return 'the target line is out of view at ' + r.top;
        const bg = getComputedStyle(t).backgroundColor;
        if (bg === getComputedStyle(t.nextElementSibling).backgroundColor) return 'the target is not highlighted';
        return 'ok';
    })()"""),
    "band": ("", """(() => {
        const box = BOX, band = box.querySelector('.hl');
        if (box.scrollWidth <= box.clientWidth) return 'the box does not scroll';
        if (Math.abs(band.getBoundingClientRect().width - box.scrollWidth) > 1)
            return 'band ' + band.getBoundingClientRect().width + ' px, scrolled width ' + box.scrollWidth;
        return 'ok';
    })()"""),
    "wrap": ("", """(() => {
        const box = BOX;
        if (box.scrollWidth > box.clientWidth) return 'the box scrolls sideways';
        let wrapped = 0;
        for (const line of box.querySelectorAll('.line')) {
            const range = document.createRange();
            const number = line.querySelector('.ln');
            range.setStartAfter(number);
            range.setEnd(line, line.childNodes.length);
            const rows = new Map();
            for (const r of range.getClientRects()) {
                if (r.width === 0) continue;
                const top = Math.round(r.top);
                rows.set(top, Math.min(rows.has(top) ? rows.get(top) : 1e9, r.left));
            }
            if (rows.size < 2) continue;
            ++wrapped;
            const lefts = Array.from(rows.values());
            if (Math.max(...lefts) - Math.min(...lefts) > 1) return line.id + ' rows start at ' + lefts;
        }
        return wrapped ? 'ok' : 'no line wraps';
    })()"""),
    "focus": ("", """(() => {
        const a = document.activeElement;
        return a === BOX ? 'ok' : 'Tab reached ' + a.tagName;
    })()"""),
}
COPY = """(() => {
    const range = document.createRange();
    range.selectNodeContents(BOX);
    const s = getSelection();
    s.removeAllRanges();
    s.addRange(range);
    return s.toString();
})()"""
BACKGROUND = "getComputedStyle(BOX).backgroundColor"


def run_check(browser, page, check):
    if check == "copy":
        session = browser.open("file://" + page)
        got = browser.evaluate(session, COPY.replace("BOX", BOX))
        return "ok" if got == SOURCE[:-1] else f"the copy differs: {got[:80]!r}"
    if check == "dark":
        return dark_check(browser, page)
    fragment, script = CHECKS[check]
    session = browser.open("file://" + page + fragment)
    if check == "focus":
        for kind in ("keyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", {"type": kind, "key": "Tab", "code": "Tab",
                                                    "windowsVirtualKeyCode": 9}, session)
    return browser.evaluate(session, script.replace("BOX", BOX))


def dark_check(browser, page):
    session = browser.open("file://" + page)
    light, dark = "rgb(255, 255, 255)", "rgb(13, 17, 23)"
    cases = [("light", None, light), ("dark", None, dark), ("light", "dark", dark),
             ("dark", "light", light)]
    for scheme, attribute, want in cases:
        browser.call("Emulation.setEmulatedMedia",
                     {"features": [{"name": "prefers-color-scheme", "value": scheme}]}, session)
        set_theme = ("document.documentElement.removeAttribute('data-theme')" if attribute is None
                     else f"document.documentElement.setAttribute('data-theme', {json.dumps(attribute)})")
        got = browser.evaluate(session, f"{set_theme}; {BACKGROUND.replace('BOX', BOX)}")
        if got != want:
            return f"system {scheme}, data-theme {attribute}: background {got}, expected {want}"
    return "ok"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--subst", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--check", action="append", required=True,
                    choices=["anchors", "copy", "band", "wrap", "dark", "focus"])
    ap.add_argument("--wrap", action="store_true", help="make the page with --wrap")
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    page = make_page(args.subst, os.path.abspath(args.work), args.wrap)
    failures = []
    tidy = shutil.which("tidy")
    if tidy:
        run = subprocess.run([tidy, "-errors", "-quiet", page], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("tidy: " + run.stderr.strip())
    executable = chromium_executable()
    if not executable:
        print("chromium is not installed: skipped")
        return SKIPPED
    browser = Browser(executable, args.timeout)
    try:
        for check in args.check:
            verdict = run_check(browser, page, check)
            print(f"{check}: {verdict}")
            if verdict != "ok":
                failures.append(f"{check}: {verdict}")
    finally:
        browser.close()
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
