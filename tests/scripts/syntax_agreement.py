#!/usr/bin/env python3
"""Compares the lexer of --syntax with Pygments on real files.

For a sample of the system's C headers (c), C++ headers (cpp), Python
library (python), JSON files under /usr/share and /usr/lib/node_modules
(json), Go's library (go), the Rust crates and their Cargo.toml files of
/usr/share/cargo/registry (rust, toml), a TypeScript package of npm's
registry (typescript, fetched into --work at a pinned version), Lua modules
under /usr/share/lua (lua), style sheets under /usr/share (css) or CMake's
own modules (cmake), it takes the class of every byte from both lexers (code,
comment, literal) and measures
  - words: the listed words that one of the two colours: coloured by the
    lexer (a run of class 'w' from tests' syntax_classes tool) or standing as
    a whole identifier in the reference's code; they agree when both do;
  - comment bytes: the bytes that one of the two has in a comment (white
    space left out: it shows no colour); they agree when both do.
Sources that ask for raw HTML ("<@", ">@", "/*#") are left out: by the
programs' own rule they show tags there, not text.
It fails when words agree less than --min-words percent or comment bytes less
than --min-comments percent, and prints each disagreement's place and line
(--show of them). Exits 77 (skipped) when Pygments is not installed, and
fails when the corpus holds fewer files than the sample: a missing corpus
must be installed, not passed over.

The reference's code, comment and literal: Comment.* is comment except
Comment.Preproc (the preprocessor's own text, which is code but for its
directive word) and Comment.PreprocFile (an include's file name: literal);
String.* is literal (and in JSON a member's name, Name.Tag, which is a
string by the language's grammar); the rest is code. Pygments keeps a macro's body in one
Comment.Preproc token, so this script splits its "..." and '...' literals
out itself. Pygments' C# lexer keeps an interpolated string ($"a{x}b") whole,
though the compiler reads the code in its braces: this script reads it as code.
"""

import argparse
import glob
import os
import random
import re
import subprocess
import sys

try:
    from pygments.lexers import (CLexer, CMakeLexer, CppLexer, CSharpLexer, CssLexer, GoLexer,
                                 JavaLexer, JavascriptLexer, JsonLexer, KotlinLexer, LuaLexer,
                                 PythonLexer, RustLexer, SwiftLexer, TOMLLexer, TypeScriptLexer)
    from pygments.token import Comment, Keyword, Name, Operator, String
    import script_languages
except ImportError:
    print("Pygments not installed (python3-pygments): skipped")
    sys.exit(77)


# The Debian package that brings each corpus.
PACKAGES = {"c": "libc6-dev", "cpp": "libstdc++-12-dev (with g++)",
            "python": "libpython3-stdlib (with python3)", "go": "golang-1.19-src",
            "rust": "librust-clap-dev", "toml": "librust-clap-dev", "lua": "lua-penlight, lua-busted and lua-ldoc",
            "cmake": "cmake-data", "css": "the style sheets of /usr/share", "json": "the JSON of /usr/share",
            "typescript": "npm (and the registry)"}

# Identifier bytes besides letters, digits and '_' of a language's words.
EXTRA = {"java": "$", "javascript": "$", "typescript": "$", "css": "-"}

# A TypeScript package that ships its sources, at a fixed version.
TYPESCRIPT_PACKAGE = "rxjs@7.8.1"


def npm_sources(package, work):
    """The .ts files of `package` from npm's registry, fetched once into `work`."""
    out = os.path.join(work, package.replace("@", "-").replace("/", "-"))
    if not os.path.isdir(os.path.join(out, "package")):
        os.makedirs(out, exist_ok=True)
        try:
            tarball = subprocess.run(["npm", "pack", "--silent", package], cwd=out, check=True,
                                     capture_output=True, text=True).stdout.split()[-1]
            subprocess.run(["tar", "xzf", tarball], cwd=out, check=True)
        except (OSError, subprocess.CalledProcessError, IndexError) as e:
            print(f"could not fetch {package} with npm: {e}")
            return []
    return glob.glob(os.path.join(out, "package", "**", "*.ts"), recursive=True)


def corpus(lang, work="syntax-agreement"):
    if lang in script_languages.LEXERS:
        return script_languages.corpus(lang)
    globs = {"go": ["/usr/share/go-1.19/src/**/*.go"],
             "rust": ["/usr/share/cargo/registry/**/*.rs"],
             "toml": ["/usr/share/cargo/registry/**/*.toml"],
             "lua": ["/usr/share/lua/**/*.lua"],
             "css": ["/usr/share/**/*.css"],
             "cmake": ["/usr/share/cmake-3.25/Modules/**/*.cmake",
                       "/usr/share/cmake-3.25/Modules/**/CMakeLists.txt"]}
    if lang in globs:
        files = [f for g in globs[lang] for f in glob.glob(g, recursive=True)]
    elif lang == "typescript":
        files = npm_sources(TYPESCRIPT_PACKAGE, work)
    elif lang == "c":
        files = [f for f in glob.glob("/usr/include/**/*.h", recursive=True)
                 if not f.startswith("/usr/include/c++/")]
    elif lang == "cpp":
        files = [f for f in glob.glob("/usr/include/c++/**/*", recursive=True) if os.path.isfile(f)]
        files += glob.glob("/usr/include/**/*.hpp", recursive=True)
    elif lang == "json":
        files = [f for top in ("/usr/share", "/usr/lib/node_modules")
                 for f in glob.glob(top + "/**/*.json", recursive=True)]
    else:
        files = glob.glob("/usr/lib/python3*/**/*.py", recursive=True)
    return sorted(f for f in files if os.path.isfile(f) and not os.path.islink(f))


def reference_lexer(lang):
    cls = {"c": CLexer, "cpp": CppLexer, "csharp": CSharpLexer, "java": JavaLexer,
           "javascript": JavascriptLexer, "json": JsonLexer, "python": PythonLexer, "go": GoLexer,
           "rust": RustLexer, "typescript": TypeScriptLexer, "kotlin": KotlinLexer, "swift": SwiftLexer,
           "lua": LuaLexer, "toml": TOMLLexer, "css": CssLexer, "cmake": CMakeLexer,
           **script_languages.LEXERS}[lang]
    return cls(stripnl=False, ensurenl=False, stripall=False)


IDENT = re.compile(rb"[A-Za-z0-9_\x80-\xff]+")


def line_end(text, i):
    """The LF that ends the line at `i`, a backslash before it carrying it on."""
    while True:
        j = text.find("\n", i)
        if j < 0:
            return len(text)
        if j > 0 and text[j - 1] == "\\":
            i = j + 1
            continue
        return j


def preproc_literals(text, start, end, classes):
    """Reads a directive's text after its word as the compiler does, for its
    "..." and '...' literals and its comments: Pygments keeps a macro's body
    in Comment.Preproc tokens and opens a comment at a "//" inside a string.
    An include's <file> stays the literal Pygments makes it."""
    i = start
    while i < end:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < end and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, end)
            cls = "s"
        elif text.startswith("//", i):
            j = line_end(text, i)
            cls = "m"
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = len(text) if j < 0 else j + 2
            cls = "m"
        else:
            if classes[i] == "m":
                classes[i] = "c"
            i += 1
            continue
        for k in range(i, min(j, len(text))):
            classes[k] = cls
        i = j


def reference_classes(lexer, text):
    """One class per character: c code, m comment, s literal, d directive word."""
    classes = ["c"] * len(text)
    directive_pending = False
    directives = []  # where a directive's text begins after its word
    for index, token, value in lexer.get_tokens_unprocessed(text):
        end = index + len(value)
        if token in Comment.PreprocFile:
            cls = "s"
        elif token in String.Doc and isinstance(lexer, script_languages.PhpLexer):
            cls = "m"  # a /** ... */ doc comment, which PHP reads as a comment
        elif token in Comment.Preproc and type(lexer) in script_languages.END_PART:
            cls = "m"  # what follows __END__, which Perl and Ruby never read
        elif token in Comment.Preproc:
            cls = "c"
        elif token in Comment or token in String.Doc and isinstance(lexer, RustLexer):
            # Rust's doc comments ("///", "//!", "/** */") are comments that
            # Pygments names documentation strings.
            cls = "m"
        elif token in String or token in Name.Tag and isinstance(lexer, JsonLexer):
            cls = "s"
        elif token in Name.Constant and isinstance(lexer, script_languages.YamlLexer):
            # The lines of a block scalar: its text, a string.
            cls = "s"
        else:
            cls = "c"
        for k in range(index, end):
            classes[k] = cls
        if token in Comment.Preproc and token not in Comment.PreprocFile:
            body_start = index
            if directive_pending or value.lstrip(" \t").startswith("#"):
                m = re.match(r"[ \t]*#?[ \t]*([A-Za-z_]\w*)", value)
                if m:
                    for k in range(index + m.start(1), index + m.end(1)):
                        classes[k] = "d"
                    body_start = index + m.end(1)
                    directive_pending = False
                else:
                    directive_pending = value.strip(" \t") == "#"
            if body_start != index:
                directives.append(body_start)
        elif token not in Comment and value.strip():
            directive_pending = False
    for start in directives:
        preproc_literals(text, start, line_end(text, start), classes)
    if isinstance(lexer, CSharpLexer):
        csharp_interpolations(lexer, text, classes)
    return classes


# Languages whose sources are read as UTF-8 by both lexers: one character,
# however many bytes, makes a character literal ('é').
UTF8 = {"go", "rust", "typescript", "lua", "toml", "css", "cmake"}


def reference_bytes(lexer, data, lang):
    """The reference's class of each byte of `data`."""
    if lang in UTF8:
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            text = None
        if text is not None:
            out = []
            for ch, cls in zip(text, reference_classes(lexer, text)):
                out.extend(cls * len(ch.encode("utf-8", "surrogatepass")))
            return out
    return reference_classes(lexer, data.decode("latin-1"))
def csharp_interpolations(lexer, text, classes):
    """The code in the braces of C#'s $"...", $@"..." and @$"...": code, with
    the "..." literals inside it literals; "{{" is a brace of the text, and a
    format after ':' is text too. Pygments ends the literal at a quote inside
    the braces: the text is read again from the opener."""
    done = 0
    for index, token, value in lexer.get_tokens_unprocessed(text):
        if index < done or token not in String:
            continue
        opener = next((o for o in ('$@"', '@$"', '$"') if value.startswith(o)), None)
        if opener:
            done = interpolated(text, index + len(opener), "@" in opener, classes)


def interpolated(text, i, verbatim, classes):
    """Reads the interpolated literal whose text begins at `i`; where it ends."""
    while i < len(text):
        c = text[i]
        if text.startswith("{{", i) or text.startswith("}}", i) or (c == "\\" and not verbatim):
            i += 2
        elif c == '"' and not (verbatim and text.startswith('""', i)):
            return i + 1
        elif c == '"':
            i += 2
        elif c == "{":
            i = interpolation_code(text, i, classes)
        elif c == "\n" and not verbatim:
            return i
        else:
            i += 1
    return i


def interpolation_code(text, i, classes):
    """The braces' code from the '{' at `i` to its '}': where it ends."""
    depth = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            j = i + 1
            while j < len(text) and text[j] not in '"\n':
                j += 2 if text[j] == "\\" else 1
            classes[i:j + 1] = "s" * len(classes[i:j + 1])
            i = j + 1
            continue
        classes[i] = "c"
        depth += {"{": 1, "}": -1}.get(c, 0)
        i += 1
        if depth == 0:
            return i
        if depth == 1 and c == ":":
            j = text.find("}", i)
            j = len(text) - 1 if j < 0 else j
            classes[i:j] = "s" * (j - i)
            classes[j] = "c"
            return j + 1
    return i


def reference_words(lexer, text, listed, lang):
    """(position, word) of each listed word that stands whole in the
    reference's code: a token of its own, or a word of a macro's body."""
    classes = reference_classes(lexer, text)
    extra = EXTRA.get(lang, "")
    preproc = [False] * (len(text) + 1)
    starts, ends = set(), set()
    for index, token, value in lexer.get_tokens_unprocessed(text):
        starts.add(index)
        ends.add(index + len(value))
        if token in Comment.Preproc and token not in Comment.PreprocFile:
            for k in range(index, index + len(value)):
                preproc[k] = True
    found = []
    for m in re.finditer(r"[A-Za-z0-9_\x80-\xff" + re.escape(extra) + r"]+", text):
        a, b = m.start(), m.end()
        word = m.group()
        if word not in listed or word[0].isdigit() or any(classes[k] != "c" for k in range(a, b)):
            continue
        if (a in starts or preproc[a]) and (b in ends or preproc[b - 1]):
            found.append((a, word))
    return found


def keyword_token(token):
    return token in Keyword or token in Name.Builtin or token in Operator.Word


def compare_token_words(lexer, text, ours, listed, lang, data, path, shown, most):
    """The listed words that Pygments gives a keyword's token (Keyword.*,
    Name.Builtin.*, Operator.Word) against the runs of 'w' of ours: (both,
    ours, the reference's)."""
    fold = lang in script_languages.ANY_CASE
    theirs = set()
    for index, token, value in lexer.get_tokens_unprocessed(text):
        word = value.strip()
        key = (word.lower() if fold else word).encode("latin-1")
        if keyword_token(token) and key in listed:
            start = index + value.index(word)
            theirs.add((start, start + len(word)))
    mine = set(m.span() for m in re.finditer("w+", ours))
    for a, b in sorted(mine ^ theirs)[:max(0, most - len(shown))]:
        line, source = line_of(data, a)
        who = "coloured, reference: not" if (a, b) in mine else "not coloured, reference: coloured"
        shown.append(f"  word {text[a:b]!r} {who}: {path}:{line}: {source}")
    return len(mine & theirs), len(mine), len(theirs)


def our_classes(tool, lang, keywords, files):
    out = subprocess.run([tool, lang, keywords] + files, check=True, capture_output=True).stdout
    result = []
    pos = 0
    for _ in files:
        nl = out.index(b"\n", pos)
        n = int(out[pos:nl])
        result.append(out[nl + 1:nl + 1 + n].decode("ascii"))
        pos = nl + 1 + n + 1
    return result


def line_of(data, pos):
    start = data.rfind(b"\n", 0, pos) + 1
    end = data.find(b"\n", pos)
    end = len(data) if end < 0 else end
    return data.count(b"\n", 0, pos) + 1, data[start:end].decode("latin-1").strip()[:110]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--lang", required=True,
                    choices=["c", "cpp", "json", "python", "go", "rust", "typescript", "lua", "toml", "css",
                             "cmake"] + list(script_languages.LEXERS))
    ap.add_argument("--work", default="syntax-agreement", help="where fetched sources are kept")
    ap.add_argument("--keywords", required=True)
    ap.add_argument("--files", type=int, default=150, help="how many files to sample")
    ap.add_argument("--at-least", type=int, default=0,
                    help="a corpus smaller than the sample but of at least so many files is read whole")
    ap.add_argument("--seed", type=int, default=21)
    ap.add_argument("--max-size", type=int, default=150_000)
    ap.add_argument("--min-words", type=float, default=99.5)
    ap.add_argument("--min-comments", type=float, default=99.95)
    ap.add_argument("--min-literals", type=float, default=0.0)
    ap.add_argument("--show", type=int, default=12)
    ap.add_argument("--all-there-are", action="store_true",
                    help="a corpus smaller than the sample is taken whole")
    args = ap.parse_args()

    listed = set(open(args.keywords, "rb").read().split())
    token_words = args.lang in script_languages.LEXERS
    extra = EXTRA.get(args.lang, "").encode()
    ident = re.compile(rb"[A-Za-z0-9_\x80-\xff" + re.escape(extra) + rb"]+")
    files = []
    raw_html = 0
    for f in corpus(args.lang, args.work):
        data = open(f, "rb").read()
        # Listings end at a zero byte or 0x1A; such files tell nothing here.
        if not (0 < len(data) <= args.max_size and b"\0" not in data and b"\x1a" not in data):
            continue
        # A source that asks for raw HTML ("<@", ">@", "/*#": "/*#define X */"
        # is one) shows the author's tags there, not its text, by the
        # programs' own rule; the soundness tests leave such sources out too.
        if any(raw in data for raw in (b"<@", b">@", b"/*#")):
            raw_html += 1
            continue
        files.append(f)
    if len(files) < args.files and len(files) >= args.at_least > 0:
        args.files = len(files)
    if len(files) < args.files:
        packages = {**PACKAGES, **script_languages.PACKAGES}
        if not args.all_there_are or not files:
            print(f"FAILED: {len(files)} {args.lang} files found, fewer than the {args.files} of the "
                  f"sample: install Debian's {packages[args.lang]}")
            return 1
    random.Random(args.seed).shuffle(files)
    files = sorted(files[:args.files])
    ours_all = our_classes(args.tool, args.lang, args.keywords, files)
    lexer = reference_lexer(args.lang)

    words_both = words_any = 0
    word_counts = [0, 0, 0]  # both, ours, the reference's
    comment_both = comment_any = 0
    literal_both = literal_any = 0
    exact_files = 0
    shown = []
    for f, ours in zip(files, ours_all):
        data = open(f, "rb").read().replace(b"\r\n", b"\n")
        text = data.decode("latin-1")
        assert len(ours) == len(text), f
        ref = reference_bytes(lexer, data, args.lang)
        disagreements = 0
        if token_words:
            counts = compare_token_words(lexer, text, ours, listed, args.lang, data, f, shown, args.show)
            word_counts[0] += counts[0]
            word_counts[1] += counts[1]
            word_counts[2] += counts[2]
            disagreements += counts[1] + counts[2] - 2 * counts[0]
        for m in ident.finditer(data if not token_words else b""):
            word = m.group()
            a, b = m.start(), m.end()
            coloured = ours[a] == "w"
            in_code = (word in listed and not word[:1].isdigit()
                       and all(ref[k] == "c" for k in range(a, b)))
            if coloured or in_code:
                words_any += 1
                if coloured and in_code:
                    words_both += 1
                else:
                    disagreements += 1
                    if len(shown) < args.show:
                        line, source = line_of(data, a)
                        who = "coloured, reference: not code" if coloured else "not coloured, reference: code"
                        shown.append(f"  word {word.decode('latin-1')!r} {who}: {f}:{line}: {source}")
        for k, ch in enumerate(text):
            # White space shows no colour, and the reference gives the
            # blanks before an include's comment to the comment.
            if ch in " \t\n":
                continue
            om, rm = ours[k] == "m", ref[k] == "m"
            if om or rm:
                comment_any += 1
                if om and rm:
                    comment_both += 1
                else:
                    disagreements += 1
                    if len(shown) < args.show and (k == 0 or (ours[k - 1] == "m") != om or (ref[k - 1] == "m") != rm):
                        line, source = line_of(data, k)
                        who = "comment, reference: not" if om else "not comment, reference: comment"
                        shown.append(f"  byte {k} {who}: {f}:{line}: {source}")
            os_, rs = ours[k] == "s", ref[k] == "s"
            if os_ or rs:
                literal_any += 1
                literal_both += os_ and rs
                if os_ != rs and len(shown) < args.show and (k == 0 or (ours[k - 1] == "s") != os_ or (ref[k - 1] == "s") != rs):
                    line, source = line_of(data, k)
                    who = "literal, reference: not" if os_ else "not literal, reference: literal"
                    shown.append(f"  byte {k} {who}: {f}:{line}: {source}")
        exact_files += disagreements == 0

    def pct(a, b):
        return 100.0 * a / b if b else 100.0

    words = pct(words_both, words_any)
    if token_words:
        words_both, words_any = word_counts[0], word_counts[1] + word_counts[2] - word_counts[0]
        precision, recall = pct(word_counts[0], word_counts[1]), pct(word_counts[0], word_counts[2])
        print(f"{args.lang}: listed words: precision {word_counts[0]}/{word_counts[1]} = {precision:.3f}%, "
              f"recall {word_counts[0]}/{word_counts[2]} = {recall:.3f}%")
        words = min(precision, recall)
    comments = pct(comment_both, comment_any)
    print(f"{args.lang}: {len(files)} files; words agree {words_both}/{words_any} = {words:.3f}%; "
          f"comment bytes {comment_both}/{comment_any} = {comments:.4f}%; "
          f"literal bytes {literal_both}/{literal_any} = {pct(literal_both, literal_any):.3f}%; "
          f"files without a disagreement {exact_files}/{len(files)}; "
          f"{raw_html} sources asking for raw HTML left out")
    for s in shown:
        print(s)
    literals = pct(literal_both, literal_any)
    ok = words >= args.min_words and comments >= args.min_comments and literals >= args.min_literals
    if not ok:
        print(f"FAILED: words must agree at least {args.min_words}%, comment bytes {args.min_comments}%, "
              f"literal bytes {args.min_literals}%")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
