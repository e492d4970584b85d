#!/usr/bin/env python3
"""Renders Markdown pages made by subst --format=markdown with cmark (CommonMark)
and checks that each code block's text is its source's exactly.

    markdown_render_check.py --subst build/dev/bin/subst --work build/dev/markdown-render

The sources: C headers of /usr/include and Python files of the system's library
that hold backticks, and random bytes heavy in backtick runs, tildes, "<!--",
CR LF, lone CRs, tabs, blank lines and bytes from 0x80 on. Pages put one to
three of them in a README, some markers indented in a list item, some as a
line range (FILE:A-B), with LF or CR LF line ends. For every page:
- cmark finds one code block per marker, in order, whose text (its HTML
  entities decoded) equals the source part with its line ends as Markdown
  reads them (CR LF, CR and LF alike) and a line end after its last line;
- the block's language is the one --syntax=auto gives (c or cpp, python, none);
- the page keeps the template's line ends, and a second run over it in place
  changes no byte.
Exits 77 (skipped) without cmark, 1 on the first page that fails, naming it.
"""

import argparse
import glob
import html
import os
import random
import re
import shutil
import subprocess
import sys

BLOCK = re.compile(rb'<pre><code(?: class="language-([^"]*)")?>(.*?)</code></pre>', re.S)
# The languages a code block may name, by the source's extension: a ".h"
# whose code holds C++'s forms is C++.
LANGUAGES = {".h": (b"c", b"cpp"), ".py": (b"python",), ".txt": (None,)}


def corpus(pattern, count, must_hold):
    """Every k-th file of `pattern` (sorted) that holds `must_hold`, `count` at most."""
    found = []
    for path in sorted(glob.glob(pattern, recursive=True)):
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            continue
        if must_hold in data and b"\0" not in data and b"\x1a" not in data:
            found.append(path)
    if len(found) < count:
        sys.exit(f"only {len(found)} files of {pattern} hold {must_hold!r}: install the corpus")
    step = len(found) // count
    return [found[k * step] for k in range(count)]


def random_source(rng):
    pieces = [b"`", b"``", b"```", b"````", b"~~~", b"<!--", b"-->", b"\r\n", b"\r", b"\n", b"\n\n",
              b"\t", b"  ", b"&amp;", b"<b>", b'"', b"/*#x*/", b"<@", b">@", b"\\", b"    ```x"]
    out = bytearray()
    for _ in range(rng.randint(0, 60)):
        roll = rng.random()
        if roll < 0.5:
            out += rng.choice(pieces)
        elif roll < 0.8:
            out += bytes(rng.choice(b"abcxyz {}();#*-_=+.") for _ in range(rng.randint(1, 8)))
        else:
            out += bytes(rng.choice([b for b in range(1, 256) if b != 0x1A]) for _ in range(rng.randint(1, 3)))
    return bytes(out)


def as_markdown_reads(text):
    """The text of a code block holding `text`: line ends as LF, one after the last line."""
    text = text.replace(b"\r\n", b"\n").replace(b"\r", b"\n")
    return text + b"\n" if text and not text.endswith(b"\n") else text


def lines_of(data, first, last):
    """Lines first..last of `data` as subst's --lines cuts them (split at LF)."""
    kept = b"\n".join(data.split(b"\n")[first - 1:last])
    return kept[:-1] if kept.endswith(b"\r") else kept


def make_page(rng, names, crlf):
    """A README with a marker per name, some indented in a list item."""
    lines = [b"# Samples", b""]
    for name in names:
        indent = b"  " if rng.random() < 0.3 else b""
        if indent:
            lines += [b"- a sample in a list:", b""]
        lines += [indent + b"<!-- substitution " + name + b" -->",
                  indent + b"<!-- fin substitution " + name + b" -->", b"", b"Text after.", b""]
    return (b"\r\n" if crlf else b"\n").join(lines)


def check_page(args, work, rng, sources):
    """Makes, renders and checks one page of `sources`; the reason it fails, or None."""
    src = os.path.join(work, "src")
    names, wanted = [], []
    for k, (path, data) in enumerate(sources):
        ext = os.path.splitext(path)[1]
        name = f"s{k}{ext}".encode()
        with open(os.path.join(src, name.decode()), "wb") as f:
            f.write(data)
        part = data
        if data.count(b"\n") > 4 and rng.random() < 0.3:
            first = rng.randint(1, data.count(b"\n") - 2)
            last = first + rng.randint(0, 3)
            name += f":{first}-{last}".encode()
            part = lines_of(data, first, last)
        names.append(name)
        wanted.append((path, as_markdown_reads(part), LANGUAGES[ext]))
    crlf = rng.random() < 0.5
    page = os.path.join(work, "README.md")
    with open(page, "wb") as f:
        f.write(make_page(rng, names, crlf))
    # -ns: a line range keeps its indentation, so the part is the file's lines as they are.
    run = [args.subst, page, src, "--all", "--in-place", "--format=markdown", "--syntax=auto", "-ns",
           "--quiet"]
    done = subprocess.run(run, capture_output=True)
    if done.returncode != 0:
        return f"subst failed ({done.returncode}): {done.stderr.decode(errors='replace')}"
    with open(page, "rb") as f:
        made = f.read()
    rest = made.replace(b"\r\n", b"") if crlf else made
    if crlf != (b"\r\n" in made) or b"\r" in rest or (crlf and b"\n" in rest):
        return "the page's line ends are not all the template's"
    again = subprocess.run(run, capture_output=True)
    with open(page, "rb") as f:
        if again.returncode != 0 or f.read() != made:
            return "a second run in place changed the page"
    rendered = subprocess.run([args.cmark], input=made, capture_output=True, check=True).stdout
    blocks = BLOCK.findall(rendered)
    if len(blocks) != len(wanted):
        return f"{len(blocks)} code blocks for {len(wanted)} markers"
    for (path, text, language), (got_language, got) in zip(wanted, blocks):
        got_text = html.unescape(got.decode("latin-1")).encode("latin-1")
        if got_text != text:
            at = next((i for i, (a, b) in enumerate(zip(got_text, text)) if a != b), min(len(got_text), len(text)))
            return (f"{path}: the block's text differs at byte {at}: "
                    f"{got_text[max(0, at - 20):at + 20]!r} for {text[max(0, at - 20):at + 20]!r}")
        if (got_language or None) not in language:
            return f"{path}: language {got_language!r}, wanted {language!r}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--subst", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cmark", default=shutil.which("cmark"))
    parser.add_argument("--random-pages", type=int, default=80)
    args = parser.parse_args()
    if not args.cmark:
        print("cmark not found: skipped (apt-get install cmark)")
        return 77
    headers = corpus("/usr/include/**/*.h", 40, b"`")
    python = corpus(sorted(glob.glob("/usr/lib/python3*"))[-1] + "/**/*.py", 40, b"`")
    rng = random.Random(30)
    real = []
    for path in headers + python:
        with open(path, "rb") as f:
            real.append((path, f.read()))
    randoms = [(f"random-{k}.txt", random_source(rng)) for k in range(3 * args.random_pages)]
    pool = real + randoms
    rng.shuffle(pool)
    checked = 0
    while pool:
        take = [pool.pop() for _ in range(min(len(pool), rng.randint(1, 3)))]
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(os.path.join(args.work, "src"))
        why = check_page(args, args.work, rng, take)
        if why:
            print(f"page of {[p for p, _ in take]} (kept in {args.work}): {why}")
            return 1
        checked += len(take)
    print(f"{checked} sources in Markdown pages render to their exact text "
          f"({len(headers)} C headers, {len(python)} Python files, {len(randoms)} random)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
