#!/usr/bin/env python3
"""Checks the ready-made keyword lists with the built subst.

For each list, subst renders a source that holds the list's words one a line
with the list in colour 0000ff, and every line of the listing must show its
word whole and wholly in that colour. This catches a word that can never be
marked, and a word marked inside a longer one that it starts ("static" before
"static_cast" would leave "_cast" plain: '_' ends a word for the programs).
A list of a language whose names hold more bytes (CSS's '-' in
"font-family") is read as that language (--syntax=its description), where
such a word is one name.
"""

import argparse
import html.parser
import os
import shutil
import subprocess
import sys

COLOUR = "#0000ff"


class Listing(html.parser.HTMLParser):
    """Collects the listing paragraph's lines as (character, innermost colour) lists."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.in_listing = False
        self.colours = []
        self.lines = [[]]

    def handle_starttag(self, tag, attrs):
        if tag == "p":
            self.in_listing = True
        elif self.in_listing and tag == "font":
            self.colours.append(dict(attrs).get("color"))
        elif self.in_listing and tag == "br":
            self.lines.append([])

    def handle_endtag(self, tag):
        if tag == "p":
            self.in_listing = False
        elif self.in_listing and tag == "font":
            self.colours.pop()

    def handle_data(self, data):
        if self.in_listing:
            colour = self.colours[-1] if self.colours else None
            # Plain white space in the page source is layout, as in a browser;
            # the listing's own spaces are &nbsp;.
            self.lines[-1].extend((c, colour) for c in data if c not in " \t\r\n")


def own_language(path, words):
    """The description of the list's language when the list's words hold
    bytes that its names hold besides letters, digits and '_' (css.txt,
    css-constants.txt: css.lang and its '-')."""
    folder, name = os.path.split(path)
    description = os.path.join(folder, name[:-4].split("-")[0] + ".lang")
    if not os.path.isfile(description):
        return None
    with open(description, encoding="ascii") as f:
        extra = [line.split()[1] for line in f if line.split()[:1] == ["identifier-bytes"]]
    if extra and any(c in w for w in words for c in extra[0]):
        return description
    return None


def check_list(subst, path, work):
    with open(path, "rb") as f:
        words = f.read().decode("ascii").split()
    os.makedirs(os.path.join(work, "src"))
    with open(os.path.join(work, "src", "words.txt"), "w", newline="\n") as f:
        f.write("\n".join(words))
    with open(os.path.join(work, "page.htm"), "w", newline="\n") as f:
        f.write("<!-- substitution words.txt -->\n<!-- fin substitution words.txt -->\n")
    language = own_language(path, words)
    syntax = ["--syntax=" + os.path.abspath(language)] if language else []
    run = subprocess.run([os.path.abspath(subst), "page.htm", "src", "words.txt", "-m" + os.path.abspath(path),
                          "-n" + COLOUR[1:]] + syntax, cwd=work, capture_output=True, text=True)
    if run.returncode != 0:
        return [f"subst failed ({run.returncode}): {run.stderr.strip()}"]
    listing = Listing()
    with open(os.path.join(work, "page.html"), encoding="ascii") as f:
        listing.feed(f.read())
    failures = []
    if len(listing.lines) != len(words):
        failures.append(f"{len(listing.lines)} lines for {len(words)} words")
    for word, line in zip(words, listing.lines):
        text = "".join(c for c, _ in line)
        plain = "".join(c for c, colour in line if colour != COLOUR)
        if text != word or plain:
            failures.append(f"'{word}' shows as '{text}'" + (f", '{plain}' not coloured" if plain else ""))
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--subst", required=True)
    ap.add_argument("--lists", required=True, help="folder of keyword lists (*.txt)")
    ap.add_argument("--work", required=True, help="scratch folder, emptied first")
    args = ap.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    names = sorted(n for n in os.listdir(args.lists) if n.endswith(".txt"))
    failed = False
    for name in names:
        failures = check_list(args.subst, os.path.join(args.lists, name),
                              os.path.join(args.work, name[:-4]))
        for failure in failures:
            print(f"{name}: {failure}")
        failed = failed or bool(failures)
        if not failures:
            print(f"{name}: every word coloured whole")
    return 1 if failed or not names else 0


if __name__ == "__main__":
    sys.exit(main())
