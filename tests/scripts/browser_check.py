#!/usr/bin/env python3
"""Looks at a generated output page in headless Chromium, as a reader sees it.

Loads the page, takes the listing paragraph after each substitution marker
named and checks that its text (innerText, non-breaking spaces as spaces, line
numbers stripped) equals the source text (or the region of it shown) line for
line, that the line numbers, when asked, count from 1 or are the lines'
numbers in the source, that the keywords, the comments and the context words
stand, in source order, in font elements of their colours, and that each
character shows in the comment colour exactly when it belongs to a comment (a
colour left open paints the code after it). Optionally saves a screenshot of
the whole page.

Chromium is driven over the DevTools protocol on a pipe (--remote-debugging-pipe),
so nothing but the browser is needed. Exits 77 (skipped) when no Chromium is
installed, 1 when a check fails.
"""

import argparse
import base64
import fcntl
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def chromium_executable():
    """The Chromium to run: $CHROMIUM, else the one on the path; None without one."""
    return os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
WORD_BYTE = re.compile(r"[A-Za-z0-9]")
LINE_NUMBER = re.compile(r"^(\d{3,})  ")
LINE_NUMBER_IN_TEXT = re.compile(r"(?m)^\d{3,}  ")
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--hide-scrollbars", "--remote-debugging-pipe",
]


class Browser:
    """One headless Chromium with a fresh profile, spoken to over fds 3 and 4."""

    def __init__(self, executable, timeout):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="chromium-profile-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def hand_over_pipes():
            # Move both ends out of the way first: either may be fd 3 or 4 already.
            r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            [executable, *CHROMIUM_FLAGS, "--user-data-dir=" + self.profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            preexec_fn=hand_over_pipes, pass_fds=(3, 4))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("no answer from Chromium")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        wanted = self.send(method, params, session)
        deadline = time.monotonic() + self.timeout
        while True:
            message = self.receive(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self.events.append(message)

    def wait_for(self, event, session, deadline):
        while True:
            for i, message in enumerate(self.events):
                if message.get("method") == event and message.get("sessionId") == session:
                    del self.events[i]
                    return
            self.events.append(self.receive(deadline))

    def open(self, url):
        """Opens url in a new tab and waits for its load event; returns the session."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=session)
        self.call("Page.navigate", {"url": url}, session)
        self.wait_for("Page.loadEventFired", session, time.monotonic() + self.timeout)
        return session

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True}, session)
        if "exceptionDetails" in result:
            raise RuntimeError(f"script failed: {result['exceptionDetails']}")
        return result["result"]["value"]

    def screenshot(self, session, width, path):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": 600, "deviceScaleFactor": 1, "mobile": False},
                  session)
        height = self.evaluate(session, "document.documentElement.scrollHeight")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session)
        data = self.call("Page.captureScreenshot", {"format": "png"}, session)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close")
        except (OSError, RuntimeError, TimeoutError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# The listing paragraph is the first element after the marker comment; its
# text as a reader sees it, and every coloured font element with its text.
LISTING_SCRIPT = """
(() => {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT);
  let marker = null;
  for (let c = walker.nextNode(); c; c = walker.nextNode()) {
    if (c.data.trim().split(/\\s+/).slice(-1)[0] === %s) { marker = c; break; }
  }
  if (!marker) return {error: 'no substitution marker'};
  let p = marker.nextSibling;
  while (p && p.nodeType !== Node.ELEMENT_NODE) p = p.nextSibling;
  if (!p || p.tagName !== 'P') return {error: 'no paragraph after the marker'};
  // Each text node with the colour it shows in, and each line break.
  const runs = [];
  const nodes = document.createTreeWalker(p, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (let n = nodes.nextNode(); n; n = nodes.nextNode()) {
    if (n.nodeType === Node.ELEMENT_NODE) {
      if (n.tagName === 'BR') runs.push(['\\n', null]);
      continue;
    }
    const f = n.parentElement.closest('font[color]');
    runs.push([n.data, f && p.contains(f) ? f.getAttribute('color').toLowerCase() : null]);
  }
  return {
    text: p.innerText,
    fonts: Array.from(p.querySelectorAll('font[color]'),
                      f => [f.getAttribute('color').toLowerCase(), f.innerText]),
    runs: runs,
  };
})()
"""


def read_source(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8").replace("\r\n", "\n")


def source_text(text, region):
    """The text shown for an unnamed region: between the first two ////////
    lines, blank lines at either end dropped, `region` spaces less indented."""
    lines = text.split("\n")
    marks = [i for i, line in enumerate(lines) if "////////" in line]
    kept = lines[marks[0] + 1:marks[1]]
    while kept and not kept[0].strip():
        kept.pop(0)
    while kept and not kept[-1].strip():
        kept.pop()
    return "\n".join(line[min(region, len(line) - len(line.lstrip(" "))):] for line in kept)


def region_marker(line):
    """(whether the line holds ////////, its name): the name is "" when only
    white space follows the slashes, the word after them and white space,
    or None when a word is glued to the slashes."""
    at = line.find("////////")
    if at < 0:
        return False, None
    rest = line[at:].lstrip("/")
    if rest.strip(" \t\r") == "":
        return True, ""
    if rest[0] not in " \t\r":
        return True, None
    return True, rest.split()[0]


def named_region(text, name):
    """The lines of the region NAME (opened by the first //////// line naming
    it, closed by the next one that is bare or names it again), without the
    marker lines of other regions and without blank lines at either end, and
    each line's 1-based number in the source; None when nothing opens it."""
    lines = text.split("\n")
    opener = next((i for i, line in enumerate(lines) if region_marker(line)[1] == name), None)
    if opener is None:
        return None
    kept = []
    for i in range(opener + 1, len(lines)):
        marker, marker_name = region_marker(lines[i])
        if marker_name in ("", name):
            break
        if not marker:
            kept.append((i + 1, lines[i]))
    while kept and not kept[0][1].strip(" \t\r"):
        kept.pop(0)
    while kept and not kept[-1][1].strip(" \t\r"):
        kept.pop()
    return "\n".join(line for _, line in kept), [number for number, _ in kept]


def comment_spans(text, line_comment=None):
    """The [start, end) spans of the // and /* */ comments of a C-like text,
    and of the comments `line_comment` opens to the line's end."""
    spans, i = [], 0
    while i < len(text):
        if text.startswith("//", i) or (line_comment and text.startswith(line_comment, i)):
            end = text.find("\n", i)
            end = len(text) if end == -1 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = len(text) if end == -1 else end + 2
        else:
            i += 1
            continue
        spans.append((i, end))
        i = end
    return spans


def inside(spans, pos):
    return any(start <= pos < end for start, end in spans)


def keyword_occurrences(text, words, spans):
    """(position, word) of every whole-word occurrence outside comments; a word
    byte is an ASCII letter or digit, as the programs have it."""
    found = []
    for word in set(words):
        for m in re.finditer(re.escape(word), text):
            a, b = m.start(), m.end()
            whole = (a == 0 or not WORD_BYTE.match(text[a - 1])) and \
                    (b == len(text) or not WORD_BYTE.match(text[b]))
            if whole and not inside(spans, a):
                found.append((a, word))
    # A word that begins a longer one listed before it ("static" in
    # "static_cast") is marked inside the longer one's mark: outer first.
    return sorted(found, key=lambda f: (f[0], -len(f[1])))


def context_occurrences(text, entries, spans):
    found = []
    for context, word in zip(entries[0::2], entries[1::2]):
        if not context or not word or word not in context:
            continue
        for m in re.finditer(re.escape(context), text):
            if not inside(spans, m.start()):
                found.append((m.start() + context.index(word), word))
    return sorted(found)


def compare(what, want, got, failures):
    if want == got:
        return
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            failures.append(f"{what}: item {i + 1} is {g!r}, expected {w!r}")
            return
    failures.append(f"{what}: {len(got)} items, expected {len(want)}: "
                    f"extra {(got[len(want):] or want[len(got):])[:3]!r}")


def coloured_lines(runs):
    """The listing's lines as (character, colour) lists, line numbers taken
    off; white space of the markup (between tags, after a line break) is not
    text: the text's spaces are non-breaking."""
    lines = [[]]
    for data, colour in runs:
        if data == "\n" and colour is None:
            lines.append([])
            continue
        shown = colour and colour.lstrip("#")
        lines[-1] += [(" " if c == "\u00a0" else c, shown) for c in data if c not in " \r\n"]
    for i, line in enumerate(lines):
        number = LINE_NUMBER.match("".join(c for c, _ in line))
        if number:
            lines[i] = line[number.end():]
    return lines


def check_comment_colour(text, spans, lines, colour, failures):
    """Every character of a comment in `colour`, and no other one."""
    chars = [pair for line in lines for pair in line + [("\n", None)]][:-1]
    if "".join(c for c, _ in chars) != text:
        return  # the text check has said what differs
    wrong = {True: None, False: None}
    for i, (c, shown) in enumerate(chars):
        if c == "\n":
            continue
        comment = inside(spans, i)
        if (shown == colour) != comment and wrong[comment] is None:
            wrong[comment] = i
    for comment, i in wrong.items():
        if i is None:
            continue
        line = text.count("\n", 0, i) + 1
        column = i - (text.rfind("\n", 0, i) + 1) + 1
        what = f"comment shown in #{chars[i][1]}" if comment else f"code shown in #{colour}"
        failures.append(f"{what} from line {line}, column {column}: {text[i:i + 30]!r}")


def per_marker(values, markers, what):
    """One value per marker: `values` names one for all or one for each."""
    if not values:
        return [None] * len(markers)
    if len(values) == 1:
        return values * len(markers)
    if len(values) != len(markers):
        raise SystemExit(f"{what} is given {len(values)} times for {len(markers)} markers")
    return values


def runs_of(classes, cls, text):
    """The [start, end) spans of the runs of class `cls`, without the white
    space at their ends, which shows no colour (the reference gives a line
    comment its line end, and an include's comment the blanks before it)."""
    spans, i = [], 0
    while i < len(classes):
        if classes[i] != cls:
            i += 1
            continue
        j = i
        while j < len(classes) and classes[j] == cls:
            j += 1
        a, b = i, j
        while a < b and text[a] in " \t\n":
            a += 1
        while b > a and text[b - 1] in " \t\n":
            b -= 1
        if a < b:
            spans.append((a, b))
        i = j
    return spans


def syntax_reference(language, text):
    """What a listing read as `language` colours, by Pygments' lexer of it
    (without Pygments, the check is skipped: the import exits with 77)."""
    import syntax_agreement  # beside this script
    lexer = syntax_agreement.reference_lexer(language)
    classes = syntax_agreement.reference_classes(lexer, text)
    return {"comments": runs_of(classes, "m", text), "literals": runs_of(classes, "s", text),
            "words": lambda listed: syntax_agreement.reference_words(lexer, text, listed, language)}


def check_listing(listing, source, args, region_name, failures):
    """Adds to `failures` what differs between one listing and its source."""
    text = read_source(source)
    numbers = list(range(1, text.count("\n") + 2))
    if region_name is not None:
        found = named_region(text, region_name)
        if found is None:
            failures.append(f"no region {region_name!r} in {source}")
            return
        text, numbers = found
    elif args.region is not None:
        text = source_text(text, args.region)
        numbers = list(range(1, text.count("\n") + 2))
    if args.numbers == "from-one":
        numbers = list(range(1, len(numbers) + 1))

    lines = [line.replace("\u00a0", " ") for line in listing["text"].split("\n")]
    shown = [LINE_NUMBER.sub("", line) for line in lines]
    compare("listing lines", text.split("\n"), shown, failures)
    if args.numbers:
        got = [int(m.group(1)) if m else None for m in map(LINE_NUMBER.match, lines)]
        compare(f"line numbers ({args.numbers})", numbers, got, failures)

    # A comment colour that runs across lines holds their numbers.
    fonts = [(colour.lstrip("#"), LINE_NUMBER_IN_TEXT.sub("", t.replace("\u00a0", " ")))
             for colour, t in listing["fonts"]]
    reference = syntax_reference(args.syntax, text) if args.syntax else None
    spans = reference["comments"] if reference else comment_spans(text, args.line_comment)
    if args.keywords:
        words = []
        for path in args.keywords:
            with open(path, "rb") as f:
                words += f.read().decode("utf-8").split()
        if reference:
            want = [w for _, w in reference["words"](set(words))]
        else:
            want = [w for _, w in keyword_occurrences(text, words, spans)]
        compare(f"words in #{args.keyword_colour}", want,
                [t for c, t in fonts if c == args.keyword_colour.lower()], failures)
    want = [text[a:b] for a, b in spans]
    # Read as a language, a colour may begin or end at a line break (the
    # code after "#if 0"); the reference's spans leave white space out.
    trim = (lambda t: t.strip(" \t\n")) if reference else (lambda t: t)
    compare(f"comments in #{args.comment_colour}", want,
            [trim(t) for c, t in fonts
             if c == args.comment_colour.lower() and not re.fullmatch(r"\d{3,}", t)],
            failures)
    check_comment_colour(text, spans, coloured_lines(listing["runs"]),
                         args.comment_colour.lower().lstrip("#"), failures)
    if reference and args.string_colour:
        compare(f"literals in #{args.string_colour}", [text[a:b] for a, b in reference["literals"]],
                [trim(t) for c, t in fonts if c == args.string_colour.lower()], failures)
    if args.contexts:
        with open(args.contexts, "rb") as f:
            entries = f.read().decode("utf-8").replace("\r\n", "\n").split("\n")
        want = [w for _, w in context_occurrences(text, entries, spans)]
        compare(f"context words in #{args.context_colour}", want,
                [t for c, t in fonts if c == args.context_colour.lower()], failures)
    return len(shown), len(fonts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--page", required=True, help="the generated output page")
    ap.add_argument("--marker", required=True, action="append",
                    help="the marker's name; may be repeated, one listing each")
    ap.add_argument("--source", required=True, action="append",
                    help="the source file shown: once for every marker, or once each")
    ap.add_argument("--region", type=int, help="the page shows the source's region, "
                    "this many spaces less indented")
    ap.add_argument("--named-region", action="append", metavar="NAME",
                    help="the page shows the source's region NAME: once for every "
                    "marker, or once each")
    ap.add_argument("--numbers", choices=["from-one", "source"],
                    help="each line shows a number: counted from 1, or its line in the source")
    ap.add_argument("--line-comment", metavar="TEXT",
                    help="TEXT opens a comment to the line's end, as // does")
    ap.add_argument("--keywords", nargs="+", help="keyword lists, coloured as one")
    ap.add_argument("--syntax", help="the page reads the source as this language (--syntax): "
                    "Pygments' lexer of it tells what is a comment, a literal or a keyword")
    ap.add_argument("--string-colour", help="with --syntax, the literals' colour")
    ap.add_argument("--keyword-colour", default="800000")
    ap.add_argument("--comment-colour", default="008000")
    ap.add_argument("--contexts", help="context list")
    ap.add_argument("--context-colour", default="800000")
    ap.add_argument("--screenshot", help="save a PNG of the whole page here")
    ap.add_argument("--width", type=int, default=800, help="screenshot width in pixels")
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    if args.numbers == "source" and args.region is not None:
        ap.error("--numbers source takes the numbers of a whole file or a named region only")
    sources = per_marker(args.source, args.marker, "--source")
    region_names = per_marker(args.named_region, args.marker, "--named-region")

    executable = chromium_executable()
    if not executable:
        print("chromium is not installed: skipped")
        return SKIPPED

    browser = Browser(executable, args.timeout)
    try:
        session = browser.open("file://" + os.path.abspath(args.page))
        listings = [browser.evaluate(session, LISTING_SCRIPT % json.dumps(marker))
                    for marker in args.marker]
        if args.screenshot:
            browser.screenshot(session, args.width, args.screenshot)
    finally:
        browser.close()

    failed = False
    for marker, listing, source, region_name in zip(args.marker, listings, sources,
                                                     region_names):
        where = f"{args.page}, marker {marker}"
        if "error" in listing:
            print(f"{where}: {listing['error']}")
            failed = True
            continue
        failures = []
        counts = check_listing(listing, source, args, region_name, failures)
        for failure in failures:
            print(f"{where}: {failure}")
        if not failures:
            print(f"{where}: {counts[0]} lines and {counts[1]} coloured elements as expected")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
