#!/usr/bin/env python3
"""Checks the contrast of the stylesheets that --print-css --theme=THEME prints.

Reads the printed CSS, works out each theme's colours as a browser would
(the rules without a scope give the light theme, or the dark one with
--theme=dark; with auto the rules under [data-theme="dark"] give the dark
theme, and those under the dark media query must say the same), and checks
that the text, the line numbers and every class named below read at 4.5:1 at
least (WCAG AA) on the theme's background, on its marked line's band and on
its target line's band. Exits 1 when a check fails.
"""

import argparse
import re
import subprocess
import sys

# Every kind a listing can carry: the lists, the default rules' classes and
# the lexer's short class names.
CLASSES = ("c c1 cm cp cpf s s1 s2 sd se si m mi mf mh k kc kd kt k1 k2 k3 k4 g1 g2 nb nf nc nn nd "
           "o ow ln").split()
RULE = re.compile(r"([^{}]+)\{([^{}]*)\}")


def luminance(rgb):
    def channel(v):
        c = int(v, 16) / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(rgb[0:2]) + 0.7152 * channel(rgb[2:4]) + 0.0722 * channel(rgb[4:6])


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def rules(css):
    """(scope, media, selector, property, colour) for every colour declared."""
    found = []
    media = False
    for line in css.splitlines():
        if line.startswith("@media"):
            media = True
            continue
        if line == "}":
            media = False
            continue
        m = RULE.match(line)
        if not m:
            continue
        for selector in m.group(1).split(","):
            selector = selector.strip()
            scope = ""
            if " .listing" in selector:
                scope, _, selector = selector.partition(" .listing")
                selector = ".listing" + selector
            for prop, value in re.findall(r"([a-z-]+):\s*#([0-9a-f]{6})", m.group(2)):
                found.append((scope, media, selector, prop, value))
    return found


def theme(found, scope, media):
    """The colours of the box and of each class under one scope, over the
    rules without a scope."""
    colours = {}
    for s, m, selector, prop, value in found:
        if (s, m) in (("", False), (scope, media)):
            colours[(selector, prop)] = value
    return colours


def check(name, colours, failures):
    background = colours.get((".listing", "background-color"))
    text = colours.get((".listing", "color"))
    band = colours.get((".listing .hl", "background-color"))
    target = colours.get((".listing .line:target", "background-color"))
    if None in (background, text, band, target):
        failures.append(f"{name}: the box, its text or a band has no colour")
        return
    kinds = {"text": text}
    for c in CLASSES:
        value = colours.get((f".listing .{c}", "color"))
        if value is None:
            failures.append(f"{name}: no colour for class {c}")
        else:
            kinds[c] = value
    checked = 0
    for kind, value in kinds.items():
        for under, back in (("background", background), ("marked band", band), ("target band", target)):
            checked += 1
            r = ratio(value, back)
            if r < 4.5:
                failures.append(f"{name}: {kind} #{value} on the {under} #{back} reads at {r:.2f}:1")
    print(f"{name}: {checked} pairs of {len(kinds)} colours checked")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--subst", required=True)
    args = ap.parse_args()
    failures = []
    for name in ("light", "dark", "auto"):
        run = subprocess.run([args.subst, "--print-css", f"--theme={name}"], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr:
            failures.append(f"--theme={name}: status {run.returncode}, {run.stderr!r}")
            continue
        found = rules(run.stdout)
        if name != "auto":
            check(name, theme(found, "", False), failures)
            continue
        check("auto, light", theme(found, "", False), failures)
        switched = theme(found, '[data-theme="dark"]', False)
        check("auto, [data-theme=\"dark\"]", switched, failures)
        media = theme(found, ':root:not([data-theme="light"])', True)
        if media != switched:
            failures.append("auto: the dark media query and [data-theme=\"dark\"] differ")
        dark = theme(rules(subprocess.run([args.subst, "--print-css", "--theme=dark"],
                                          capture_output=True, text=True).stdout), "", False)
        if switched != dark:
            failures.append("auto: its dark colours are not --theme=dark's")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
