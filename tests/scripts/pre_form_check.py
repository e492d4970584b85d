#!/usr/bin/env python3
"""Looks at listings of the <pre> form in headless Chromium, as a reader uses them.

For each marker named: selects the whole <pre> after it, as a reader who
copies the listing would, and checks that the selection is the source text
(or the part of it shown) exactly, without line numbers; that the line
numbers, when asked, show the lines' numbers; that the lines asked to be
marked, and no others, have the mark's background across the whole width of
the listing; that no line wraps (each line's text lies in one row); and,
given the same listing in the default form, that every character shows in the
very colour it shows in there.

Uses browser_check.py's Chromium driver. Exits 77 (skipped) when no Chromium
is installed, 1 when a check fails.
"""

import argparse
import json
import os
import re
import sys

from browser_check import Browser, SKIPPED, named_region, per_marker, read_source, chromium_executable

DEFAULT_LINE_NUMBER = re.compile(r"^\d{3,}  ")

# The element after the marker comment named %(marker)s, as a list of lines:
# each the characters a reader sees, with their computed colour and
# background, the number shown before them, and whether the line fills one
# row. For the <pre> form, also the whole element selected, as text.
LISTING_SCRIPT = """
(() => {
  const name = %(marker)s;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT);
  let marker = null;
  for (let c = walker.nextNode(); c; c = walker.nextNode()) {
    if (c.data.trim().split(/\\s+/).slice(-1)[0] === name) { marker = c; break; }
  }
  if (!marker) return {error: 'no substitution marker'};
  let box = marker.nextSibling;
  while (box && box.nodeType !== Node.ELEMENT_NODE) box = box.nextSibling;
  if (!box || box.tagName !== %(tag)s) return {error: 'no ' + %(tag)s + ' after the marker'};
  let selected = null;
  if (%(pre)s) {
    const range = document.createRange();
    range.selectNodeContents(box);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    selected = selection.toString();
    selection.removeAllRanges();
  }
  const background = (node) => {
    for (let e = node.parentElement; e && e !== box.parentElement; e = e.parentElement) {
      const b = getComputedStyle(e).backgroundColor;
      if (b !== 'rgba(0, 0, 0, 0)' && b !== 'transparent') {
        return [b, e === box ? -1 : Math.round(e.getBoundingClientRect().width)];
      }
    }
    return [null, 0];
  };
  const unselectable = (node) => {
    for (let e = node.parentElement; e && e !== box; e = e.parentElement) {
      if (getComputedStyle(e).userSelect === 'none') return true;
    }
    return false;
  };
  const lines = [{chars: [], number: null, places: []}];
  const nodes = document.createTreeWalker(box, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (let n = nodes.nextNode(); n; n = nodes.nextNode()) {
    if (n.nodeType === Node.ELEMENT_NODE) {
      if (n.tagName === 'BR') lines.push({chars: [], number: null, places: []});
      continue;
    }
    const line = () => lines[lines.length - 1];
    if (unselectable(n)) { line().number = n.data.trim(); continue; }
    const colour = getComputedStyle(n.parentElement).color;
    const [bg, width] = background(n);
    for (let i = 0; i < n.data.length; ++i) {
      const c = n.data[i];
      if (c === '\\n' && %(pre)s) { lines.push({chars: [], number: null, places: []}); continue; }
      line().chars.push([c, colour, bg, width]);
      line().places.push([n, i]);
    }
  }
  // The <pre> form's last line end ends its last line and begins none.
  const tail = lines[lines.length - 1];
  if (%(pre)s && lines.length > 1 && !tail.chars.length && tail.number === null) lines.pop();
  // A line's characters lie in one row when all their boxes share a top.
  for (const line of lines) {
    line.rows = 0;
    if (line.places.length) {
      const range = document.createRange();
      const [first, last] = [line.places[0], line.places[line.places.length - 1]];
      range.setStart(first[0], first[1]);
      range.setEnd(last[0], last[1] + 1);
      line.rows = new Set(Array.from(range.getClientRects(), r => Math.round(r.top))).size;
    }
    delete line.places;
  }
  return {selected: selected, lines: lines, width: box.clientWidth,
          padding: parseFloat(getComputedStyle(box).paddingLeft) +
                   parseFloat(getComputedStyle(box).paddingRight)};
})()
"""


def hex_colour(colour):
    """'ffff99' as Chromium computes it: 'rgb(255, 255, 153)'."""
    value = colour.lstrip("#")
    return "rgb(%d, %d, %d)" % tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def parse_line_list(text):
    """The numbers a list like 3,5-7,20- names, as a predicate."""
    ranges = []
    for item in text.split(","):
        first, dash, last = item.partition("-")
        ranges.append((int(first), int(last) if last else (10 ** 9 if dash else int(first))))
    return lambda n: any(a <= n <= b for a, b in ranges)


def shown_part(text, part):
    """The part of the source a listing shows, and each line's number in it.
    A whole source's last line end ends its last line: no empty line follows."""
    numbers = list(range(1, text.count("\n") + (1 if text.endswith("\n") else 2)))
    if part is None or part == "whole":
        return text, numbers
    kind, _, value = part.partition(":")
    if kind == "region":
        found = named_region(text, value)
        if found is None:
            raise SystemExit(f"no region {value!r} in the source")
        return found
    if kind == "lines":
        listed = parse_line_list(value)
        lines = text.split("\n")
        if text.endswith("\n"):
            lines.pop()
        kept = [(i + 1, line) for i, line in enumerate(lines) if listed(i + 1)]
        return "\n".join(line for _, line in kept), [n for n, _ in kept]
    raise SystemExit(f"bad --part {part!r}")


def default_form_lines(listing, numbered):
    """The default form's lines as (character, colour) lists: the markup's
    white space (line ends, indentation) is not text, the text's spaces are
    non-breaking; line numbers are taken off."""
    lines = []
    for line in listing["lines"]:
        chars = [(" " if c == "\u00a0" else c, colour)
                 for c, colour, _, _ in line["chars"] if c not in " \r\n\t"]
        if numbered:
            number = DEFAULT_LINE_NUMBER.match("".join(c for c, _ in chars))
            if number:
                chars = chars[number.end():]
        lines.append(chars)
    return lines


def check_listing(listing, text, numbers, args, default, failures):
    # Chromium leaves a <pre>'s last line end out of any selection, as it
    # does for a plain <pre> of the source text.
    want = text[:-1] if text.endswith("\n") else text
    if listing["selected"] != want:
        got = listing["selected"]
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        failures.append(f"the selection differs from the source at character {at}: "
                        f"{got[at:at + 30]!r}, expected {want[at:at + 30]!r}")
    lines = listing["lines"]
    if len(lines) != len(numbers):
        failures.append(f"{len(lines)} lines shown, expected {len(numbers)}")
        return
    if args.numbers:
        got = [int(line["number"]) if line["number"] else None for line in lines]
        want = numbers if args.numbers == "source" else list(range(1, len(numbers) + 1))
        if got != want:
            failures.append(f"line numbers {got}, expected {want}")
    shown = numbers if args.numbers != "from-one" else list(range(1, len(numbers) + 1))
    marked = parse_line_list(args.marked) if args.marked else (lambda n: False)
    mark = hex_colour(args.mark_colour)
    for number, line in zip(shown, lines):
        backgrounds = {(bg, width) for _, _, bg, width in line["chars"]}
        if marked(number):
            full = listing["width"] - listing["padding"]
            if backgrounds != {(mark, round(full))} and line["chars"]:
                failures.append(f"line {number} is marked with {sorted(backgrounds, key=str)}, "
                                f"expected {mark} {round(full)} pixels wide")
        elif any(bg == mark for bg, _ in backgrounds):
            failures.append(f"line {number} has the mark's background")
        if line["rows"] > 1:
            failures.append(f"line {number} wraps into {line['rows']} rows")
    if default is not None:
        want = default_form_lines(default, args.default_numbered)
        got = [[(c, colour) for c, colour, _, _ in line["chars"] if c not in "\t\r"]
               for line in lines]
        # The default form shows one more line, empty, after a last line end.
        if len(want) == len(got) + 1 and not want[-1]:
            want.pop()
        if len(want) != len(got):
            failures.append(f"{len(got)} lines, the default form has {len(want)}")
        for i, (w, g) in enumerate(zip(want, got)):
            if w == g:
                continue
            at = next((k for k, (a, b) in enumerate(zip(w, g)) if a != b), min(len(w), len(g)))
            failures.append(f"line {shown[i]}, character {at + 1}: "
                            f"{g[at] if at < len(g) else None}, in the default form "
                            f"{w[at] if at < len(w) else None}")
            break


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--page", required=True, help="an output page of the <pre> form")
    ap.add_argument("--marker", required=True, action="append",
                    help="the marker's name; may be repeated, one listing each")
    ap.add_argument("--source", required=True, action="append",
                    help="the source file shown: once for every marker, or once each")
    ap.add_argument("--part", action="append", metavar="whole|region:NAME|lines:LIST",
                    help="the part of the source shown: once for every marker, or once each")
    ap.add_argument("--numbers", choices=["from-one", "source"],
                    help="each line shows a number: counted from 1, or its line in the source")
    ap.add_argument("--marked", metavar="LIST", help="the lines marked, in the numbers shown")
    ap.add_argument("--mark-colour", default="ffff99")
    ap.add_argument("--default-page", help="the same listings in the default form")
    ap.add_argument("--default-marker", action="append",
                    help="their markers there: once for every marker, or once each; "
                    "'-' for a listing that has none")
    ap.add_argument("--default-numbered", action="store_true",
                    help="the default form's lines start with their numbers")
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    sources = per_marker(args.source, args.marker, "--source")
    parts = per_marker(args.part, args.marker, "--part")
    default_markers = per_marker(args.default_marker, args.marker, "--default-marker")

    executable = chromium_executable()
    if not executable:
        print("chromium is not installed: skipped")
        return SKIPPED

    def script(marker, tag, pre):
        return LISTING_SCRIPT % {"marker": json.dumps(marker), "tag": json.dumps(tag),
                                 "pre": "true" if pre else "false"}

    browser = Browser(executable, args.timeout)
    try:
        session = browser.open("file://" + os.path.abspath(args.page))
        listings = [browser.evaluate(session, script(m, "PRE", True)) for m in args.marker]
        defaults = [None] * len(args.marker)
        if args.default_page:
            session = browser.open("file://" + os.path.abspath(args.default_page))
            defaults = [None if m == "-" else browser.evaluate(session, script(m or marker, "P", False))
                        for m, marker in zip(default_markers, args.marker)]
    finally:
        browser.close()

    failed = False
    for marker, listing, source, part, default in zip(args.marker, listings, sources, parts,
                                                      defaults):
        where = f"{args.page}, marker {marker}"
        for found in (listing, default):
            if found is not None and "error" in found:
                print(f"{where}: {found['error']}")
                failed = True
        if failed:
            continue
        text, numbers = shown_part(read_source(source), part)
        failures = []
        check_listing(listing, text, numbers, args, default, failures)
        for failure in failures:
            print(f"{where}: {failure}")
        if not failures:
            checks = "selection, numbers, marks, rows" + (", colours" if default else "")
            print(f"{where}: {len(listing['lines'])} lines as expected ({checks})")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
