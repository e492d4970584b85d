#!/usr/bin/env python3
"""Compares the kinds of --syntax's bytes with Pygments' tokens on real files.

For a sample of a corpus (the system's C and C++ headers, its Python
library, the JDK's sources, npm's JavaScript) it takes each byte's kind from
the tests' syntax_classes tool (--kinds, the language's own lists) and from
Pygments, and for every kind counts the bytes that either of the two gives
it (white space left out: it shows no colour) and those where both do. It
prints a table of the kinds and fails when a kind agrees less than --min
percent (keywords --min-words, comments --min-comments).

Pygments' tokens as kinds: Keyword.*, Name.Builtin and Operator.Word are
keywords (the lists hold them); Comment.* comments but Comment.Preproc (a
directive: its literals, comments and listed words are split out, as a
compiler reads them) and Comment.PreprocFile (a string); String.Doc a
docstring, String.Escape an escape, String.Interpol an interpolation, the
other String.* strings; Number.* numbers; Name.Function, Name.Class,
Name.Namespace and Name.Decorator names of their kind; Operator operators;
the rest text. --fold KIND=KIND counts a kind as another where a language's
lexer has no tokens of it (Pygments marks no escapes in Java's strings).
"""

import argparse
import glob
import os
import random
import re
import subprocess
import sys
import zipfile

try:
    from pygments.token import Comment, Keyword, Name, Number, Operator, String
    import syntax_agreement as base
except ImportError:
    print("Pygments not installed (python3-pygments): skipped")
    sys.exit(77)

KINDS = {"w": "keyword", "m": "comment", "s": "string", "D": "doc", "e": "escape", "i": "interpolation",
         "d": "number", "p": "preprocessor", "f": "function", "n": "class", "N": "namespace",
         "a": "decorator", "o": "operator", "c": "text"}

JDK_SOURCES = "/usr/lib/jvm/openjdk-17/lib/src.zip"


def corpus(lang, work):
    if lang == "java":
        if not os.path.exists(JDK_SOURCES):
            return []
        out = os.path.join(work, "jdk")
        if not os.path.isdir(out):
            with zipfile.ZipFile(JDK_SOURCES) as z:
                names = [n for n in z.namelist() if n.startswith("java.base/java/") and n.endswith(".java")]
                z.extractall(out, names)
        return sorted(glob.glob(out + "/**/*.java", recursive=True))
    if lang == "javascript":
        files = glob.glob("/usr/lib/node_modules/npm/**/*.js", recursive=True)
        files += glob.glob("/usr/share/nodejs/**/*.js", recursive=True)
        return sorted(f for f in files if os.path.isfile(f) and not os.path.islink(f) and ".min." not in f)
    return base.corpus(lang, work)


def token_kind(token):
    if token in Comment.PreprocFile:
        return "s"
    if token in Comment.Preproc:
        return "p"
    if token in Comment:
        return "m"
    if token in String.Doc:
        return "D"
    if token in String.Escape:
        return "e"
    if token in String.Interpol:
        return "i"
    if token in String:
        return "s"
    if token in Number:
        return "d"
    if token in Keyword or token in Operator.Word or (token in Name.Builtin and token not in Name.Builtin.Pseudo):
        return "w"
    if token in Name.Function.Magic:
        return "c"  # a special method's name wherever it stands, not only where defined
    if token in Name.Function:
        return "f"
    if token in Name.Class:
        return "n"
    if token in Name.Namespace:
        return "N"
    if token in Name.Decorator:
        return "a"
    if token in Operator:
        return "o"
    return "c"


def reference_kinds(lexer, text, listed, ident):
    kinds = ["c"] * len(text)
    before = ""
    for index, token, value in lexer.get_tokens_unprocessed(text):
        kind = token_kind(token)
        if token in Name.Function.Magic and before == "def":
            kind = "f"
        # A JSON member's name is a string by the grammar; Rust's doc
        # comments are comments that Pygments names documentation strings.
        if token in Name.Tag and isinstance(lexer, base.JsonLexer):
            kind = "s"
        if token in String.Doc and isinstance(lexer, base.RustLexer):
            kind = "m"
        if value.strip():
            before = value
        for k in range(index, index + len(value)):
            kinds[k] = kind
    # A directive's literals and comments as the compiler reads them, and its
    # listed words as words: Pygments keeps them in its Comment.Preproc text.
    coarse = base.reference_classes(lexer, text)
    for k, c in enumerate(coarse):
        if kinds[k] == "p" and c in "sm":
            kinds[k] = c
    # Which words are keywords is the lists' choice, not the lexers': a
    # keyword is a listed word that stands whole in code, in either.
    for m in ident.finditer(text):
        a, b = m.start(), m.end()
        if m.group()[0].isdigit() or any(kinds[k] in "smDeiaNfn" for k in range(a, b)):
            continue
        word = "w" if m.group() in listed else "c" if kinds[a] == "w" else None
        if word and (m.group() in listed or all(kinds[k] == "w" for k in range(a, b))):
            for k in range(a, b):
                kinds[k] = word
    return kinds


def reference_byte_kinds(lexer, data, listed, extra, lang):
    """The reference's kind of each byte of `data`: languages whose sources
    are UTF-8 are read as such (one character makes a character literal)."""
    if lang in base.UTF8:
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            text = None
        if text is not None:
            ident = re.compile(r"[A-Za-z0-9_\x80-\U0010ffff" + re.escape(extra) + r"]+")
            out = []
            for ch, kind in zip(text, reference_kinds(lexer, text, listed, ident)):
                out.extend(kind * len(ch.encode("utf-8", "surrogatepass")))
            return out
    ident = re.compile(r"[A-Za-z0-9_\x80-\xff" + re.escape(extra) + r"]+")
    return reference_kinds(lexer, data.decode("latin-1"), listed, ident)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--lang", required=True)
    ap.add_argument("--lists", nargs="+", required=True, help="the language's keyword lists")
    ap.add_argument("--work", default="kind-agreement")
    ap.add_argument("--files", type=int, default=150)
    ap.add_argument("--seed", type=int, default=21)
    ap.add_argument("--max-size", type=int, default=150_000)
    ap.add_argument("--min", type=float, default=99.0)
    ap.add_argument("--min-words", type=float, default=99.5)
    ap.add_argument("--min-comments", type=float, default=99.95)
    ap.add_argument("--min-kind", action="append", default=[],
                    help="KIND=PCT: a kind's own floor where the lexers still differ more")
    ap.add_argument("--fold", action="append", default=[], help="KIND=KIND, by the kinds' names")
    ap.add_argument("--show", type=int, default=3, help="disagreements shown per kind")
    args = ap.parse_args()

    os.makedirs(args.work, exist_ok=True)
    listed = set()
    for path in args.lists:
        listed |= set(open(path, encoding="utf-8").read().split())
    extra = base.EXTRA.get(args.lang, "")
    files = []
    for f in corpus(args.lang, args.work):
        data = open(f, "rb").read()
        if not (0 < len(data) <= args.max_size and b"\0" not in data and b"\x1a" not in data):
            continue
        if any(raw in data for raw in (b"<@", b">@", b"/*#")):
            continue
        files.append(f)
    if not files:
        print(f"no {args.lang} files found")
        return 1
    random.Random(args.seed).shuffle(files)
    files = sorted(files[:args.files])
    out = subprocess.run([args.tool, "--kinds", args.lang, "-"] + files, check=True,
                         capture_output=True).stdout
    names = {v: k for k, v in KINDS.items()}
    floors = {names[a]: float(b) for a, b in (f.split("=") for f in args.min_kind)}
    fold = {names[a]: names[b] for a, b in (f.split("=") for f in args.fold)}
    lexer = base.reference_lexer(args.lang)
    both, either, shown = {}, {}, {}
    pos = 0
    for f in files:
        nl = out.index(b"\n", pos)
        n = int(out[pos:nl])
        ours = out[nl + 1:nl + 1 + n].decode("ascii")
        pos = nl + 1 + n + 1
        data = open(f, "rb").read().replace(b"\r\n", b"\n")
        text = data.decode("latin-1")
        ref = reference_byte_kinds(lexer, data, listed, extra, args.lang)
        for k, ch in enumerate(text):
            if ch in " \t\n\r\f\v":
                continue
            o, r = fold.get(ours[k], ours[k]), fold.get(ref[k], ref[k])
            for kind in {o, r}:
                either[kind] = either.get(kind, 0) + 1
            if o == r:
                both[o] = both.get(o, 0) + 1
            elif len(shown.setdefault(o, [])) < args.show and (k == 0 or ours[k - 1] != ours[k]):
                line, source = base.line_of(data, k)
                shown[o].append(f"  ours {KINDS[o]}, Pygments {KINDS[r]}: {f}:{line}: {source}")
    failed = []
    print(f"{args.lang}: {len(files)} files")
    print(f"{'kind':15} {'agree':>10} {'either':>10} {'%':>9}")
    for code, name in KINDS.items():
        if code not in either:
            continue
        pct = 100.0 * both.get(code, 0) / either[code]
        need = args.min_words if code == "w" else args.min_comments if code == "m" else args.min
        need = floors.get(code, need)
        mark = "" if pct >= need or code == "c" else "  < " + str(need)
        print(f"{name:15} {both.get(code, 0):10} {either[code]:10} {pct:9.3f}{mark}")
        if mark:
            failed.append(name)
    for lines in shown.values():
        for s in lines:
            print(s)
    if failed:
        print("FAILED: " + ", ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
