#!/usr/bin/env python3
"""Whole-program speed and memory of the listing tools.

Makes a C-like source (or takes the C and header files of a tree given with
--tree), splices it into a page with subst and subst2, and prints for each
run the throughput in MiB/s, the time of a plain byte copy of the same file
(cp) beside it, the peak resident memory against the size of the page
written, and the ratio of the 50 MiB time to the 10 MiB time. Every figure
comes from this one run, so the ratios hold on a busy machine.

    bench/run_bench.py [--bin build/release/bin] [--sizes 10,50] [--repeat 3]
                       [--tree DIR] [--quick] [--against OLD_BIN]

With --against, every run is also made with the programs of OLD_BIN (an
earlier build), the two taking turns, and both figures are printed side by
side.

The --syntax pair: subst --syntax=c with the shipped C list and -l against
the same listing (-l) with no lists, on real C (the .c and .h files of --real-c, /usr/include
by default), and --syntax=c --format=pre --classes -l with the shipped lists,
the three taking turns; it prints both ratios against the plain listing, which
should stay at 0.8 or more. With --against, the old build's pair takes turns
with them, and the ratio of the two builds' --syntax=c speeds is printed too.

With --languages [NAME...], each language instead reads its own corpus (Go's
library, the Rust crates, npm's TypeScript that the agreement test fetched,
the scripts tests/scripts/script_languages.py names, ...) as itself, against
the plain listing of the same text, and the ratios by wall and by processor
time are printed per language (target 0.8).
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

C_KEYWORDS = """auto break case char const continue default do double else enum extern
float for goto if inline int long register restrict return short signed sizeof static
struct switch typedef union unsigned void volatile while bool true false NULL""".split()

# 40 C keywords, and the same with 10,000 words that never occur (a list of
# API names, say): one sweep over the text looks each word up, so the long
# list should cost little more.
C_KEYWORDS_40 = C_KEYWORDS + ["alignas", "alignof"]
NEVER_WORDS = ["qz%05dkw" % i for i in range(10000)]

TEMPLATE = ("<html>\r\n<body>\r\n<h1>Listing</h1>\r\n"
            "  <!-- substitution {name} -->\r\n  <!-- fin substitution {name} -->\r\n"
            "</body>\r\n</html>\r\n")


def c_like_text(size, seed=1):
    """About `size` bytes of C with comments, strings, macros and indentation."""
    rng = random.Random(seed)
    names = ["count", "buffer", "length", "node", "index", "value", "result", "table",
             "next", "flags", "offset", "limit", "state", "entry", "cursor"]
    types = ["int", "char", "long", "unsigned", "double", "struct item", "size_t", "void"]
    out = []
    total = 0
    n = 0
    while total < size:
        n += 1
        fn = "%s_%d" % (rng.choice(names), n)
        a, b, c = rng.sample(names, 3)
        block = (
            "/*\n * %s: walks the %s and returns the %s.\n * See also %s_%d().\n */\n"
            "#define %s_MAX %d\n"
            "static %s %s(const %s *%s, int %s)\n{\n"
            "    %s %s = 0;  // running total\n"
            "    for (int i = 0; i < %s && i < %s_MAX; i++) {\n"
            "        if (%s[i] == '\\0' || %s > %d) {\n"
            "            break;\n"
            "        } else if (%s[i] & 0x%x) {\n"
            "            %s += %s[i] << 2;\n"
            "        }\n"
            "    }\n"
            "    while (%s-- > 0)\n"
            "        printf(\"%%s: %%d <%s> & \\\"done\\\"\\n\", __func__, %s);\n"
            "    return (%s) %s;\n}\n\n"
        ) % (fn, a, b, rng.choice(names), n - 1, fn.upper(), rng.randint(1, 9999),
             rng.choice(types), fn, rng.choice(types), a, b,
             rng.choice(types), c, b, fn.upper(), a, c, rng.randint(1, 500), a,
             rng.randint(1, 255), c, a, b, a, c, rng.choice(types), c)
        out.append(block)
        total += len(block)
    return "".join(out)[:size].encode("latin-1")


def tree_text(root, size):
    """The C and C++ files under `root`, repeated up to `size` bytes."""
    parts = []
    for dirpath, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith((".c", ".h", ".cc", ".cpp", ".hpp", ".java")):
                with open(os.path.join(dirpath, f), "rb") as fh:
                    parts.append(fh.read())
    data = b"".join(parts)
    if not data:
        sys.exit("no C, C++ or Java files under %s" % root)
    return (data * (size // len(data) + 1))[:size]


def run(cmd, cwd):
    """Wall time, processor time (user + system) and peak resident set (MiB)
    of one run of `cmd`.

    GNU time measures the peak: a child forked from this interpreter would
    count the interpreter's own pages in its peak. Whatever earlier runs left
    for the system to write out is written first, so that each run pays only
    for its own files."""
    if hasattr(os, "sync"):
        os.sync()
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "peak-kib %M cpu %U %S"] + cmd, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    err = proc.stderr.decode(errors="replace")
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(cmd), proc.returncode, err))
    fields = err.rsplit("peak-kib ", 1)[1].split()
    return elapsed, float(fields[2]) + float(fields[3]), int(fields[0]) / 1024.0


def summary(runs):
    return (statistics.median(t for t, _, _ in runs), statistics.median(c for _, c, _ in runs),
            max(m for _, _, m in runs))


def measure(cmds, cwd, repeat):
    """The figures of each command of `cmds`, their runs taking turns so that
    a busy spell of the machine falls on all of them alike."""
    runs = [[] for _ in cmds]
    for _ in range(repeat):
        for i, cmd in enumerate(cmds):
            runs[i].append(run(cmd, cwd))
    return [summary(r) for r in runs]


class Site:
    """A template page, a source of the given bytes and a keyword list."""

    def __init__(self, root, label, source):
        self.dir = os.path.join(root, label)
        os.makedirs(os.path.join(self.dir, "src"))
        self.size = len(source)
        with open(os.path.join(self.dir, "src", "big.c"), "wb") as f:
            f.write(source)
        with open(os.path.join(self.dir, "page.htm"), "wb") as f:
            f.write(TEMPLATE.format(name="big.c").encode())
        for name, words in (("keywords.txt", C_KEYWORDS), ("keywords40.txt", C_KEYWORDS_40),
                            ("keywords10040.txt", C_KEYWORDS_40 + NEVER_WORDS)):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write("\r\n".join(words).encode() + b"\r\n")

    def page_size(self):
        return os.path.getsize(os.path.join(self.dir, "page.html"))


def real_c_text(root, size):
    """The .c and .h files under `root`, in a fixed order, up to `size` bytes."""
    parts = []
    total = 0
    for dirpath, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if f.endswith((".c", ".h")) and total < size:
                with open(os.path.join(dirpath, f), "rb") as fh:
                    data = fh.read()
                # A listing ends at a zero byte or 0x1A: such files would cut it short.
                if b"\0" not in data and b"\x1a" not in data:
                    parts.append(data)
                    total += len(data)
    data = b"".join(parts)
    if not data:
        sys.exit("no C files under %s" % root)
    return (data * (size // len(data) + 1))[:size]


def syntax_pair(subst, root, real_c, size, repeat, old_subst=None):
    """subst --syntax=c, its shipped list and -l against the same listing with no lists; with
    `old_subst`, the same two runs of the earlier build beside them."""
    source = real_c_text(real_c, size) if real_c else c_like_text(size)
    site = Site(root, "syntax", source)
    c_list = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "share", "listing-tools",
                          "languages", "c.txt")
    builds = [("", subst)] + ([(" (old)", old_subst)] if old_subst else [])
    cmds = []
    for _, program in builds:
        cmds += [[program, "page.htm", "src", "big.c", "--syntax=c", "-m" + c_list, "-l"],
                 [program, "page.htm", "src", "big.c", "-l"],
                 [program, "page.htm", "src", "big.c", "--syntax=c", "--format=pre", "--classes", "-l"]]
    figures = measure(cmds, site.dir, repeat)
    mib = size / (1 << 20)
    print("%s: %.2f MiB" % ("real C from " + real_c if real_c else "generated C-like text", mib))
    for k, (label, _) in enumerate(builds):
        (syntax_s, syntax_cpu, _), (plain_s, plain_cpu, _), (pre_s, pre_cpu, _) = figures[3 * k:3 * k + 3]
        print("%-38s %7.2f %8.3f %8.1f %11.1f" % ("subst --syntax=c, c list, -l" + label, mib, syntax_s,
                                                   mib / syntax_s, mib / max(syntax_cpu, 0.01)))
        print("%-38s %7.2f %8.3f %8.1f %11.1f" % ("subst, no lists, -l" + label, mib, plain_s,
                                                   mib / plain_s, mib / max(plain_cpu, 0.01)))
        print("%-38s %7.2f %8.3f %8.1f %11.1f" % ("subst --syntax=c --classes -l" + label, mib, pre_s,
                                                   mib / pre_s, mib / max(pre_cpu, 0.01)))
        print("--syntax=c speed against no lists%s: %.2f by wall time, %.2f by processor time "
              "(target 0.8)" % (label, plain_s / syntax_s, plain_cpu / max(syntax_cpu, 0.01)))
        print("--syntax=c --format=pre --classes (shipped lists) against no lists%s: %.2f by wall time, "
              "%.2f by processor time (target 0.8)" % (label, plain_s / pre_s, plain_cpu / max(pre_cpu, 0.01)))
    if old_subst:
        print("--syntax=c speed against the old build: %.2f by wall time, %.2f by processor time"
              % (figures[3][0] / figures[0][0], figures[3][1] / max(figures[0][1], 0.01)))


# Each language's corpus for --languages: folders and the extensions of its
# files; the script languages' corpora are those of their agreement test.
LANGUAGE_CORPORA = {
    "c": (["/usr/include"], (".h",)),
    "go": (["/usr/share/go-1.19/src"], (".go",)),
    "rust": (["/usr/share/cargo/registry"], (".rs",)),
    "typescript": (["build/dev/syntax-agreement", "build/release/syntax-agreement"], (".ts",)),
    "lua": (["/usr/share/lua"], (".lua",)),
    "toml": (["/usr/share/cargo/registry"], (".toml",)),
    "css": (["/usr/share"], (".css",)),
    "cmake": (["/usr/share/cmake-3.25/Modules"], (".cmake",)),
    "json": (["/usr/share"], (".json",)),
}
SCRIPT_LANGUAGES = ("shell", "sql", "ruby", "perl", "php", "makefile", "yaml", "xml")


def corpus_files(lang):
    """The files of a language's corpus, in a fixed order."""
    if lang in SCRIPT_LANGUAGES:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scripts"))
        import script_languages
        return script_languages.corpus(lang)
    folders, extensions = LANGUAGE_CORPORA[lang]
    found = []
    for root in folders:
        for dirpath, dirs, files in os.walk(root):
            dirs.sort()
            found += [os.path.join(dirpath, f) for f in sorted(files) if f.endswith(extensions)]
    return found


def corpus_text(lang, size):
    """A language's corpus repeated up to `size` bytes; None when there is none."""
    parts = []
    total = 0
    for f in corpus_files(lang):
        if total >= size:
            break
        with open(f, "rb") as fh:
            data = fh.read()
        # A listing ends at a zero byte or 0x1A; raw HTML shows tags, not text.
        if b"\0" not in data and b"\x1a" not in data and not any(r in data for r in (b"<@", b">@", b"/*#")):
            # What follows __END__ is no code: joined, it would make the
            # files after it one comment.
            data = data.split(b"\n__END__\n")[0] + b"\n"
            parts.append(data)
            total += len(data)
    data = b"".join(parts)
    return (data * (size // len(data) + 1))[:size] if data else None


def language_speeds(subst, root, size, repeat, languages):
    """Each language read as itself (--syntax=NAME -l, its own lists) against
    the plain listing of the same text (-l), on the language's own corpus."""
    mib = size / (1 << 20)
    print("%-12s %8s %10s %10s %8s %8s" % ("language", "MiB", "syntax s", "plain s", "wall", "cpu"))
    for lang in languages:
        source = corpus_text(lang, size)
        if source is None:
            print("%-12s no corpus" % lang)
            continue
        site = Site(root, "lang-" + lang, source)
        (syntax_s, syntax_cpu, _), (plain_s, plain_cpu, _) = measure(
            [[subst, "page.htm", "src", "big.c", "--syntax=" + lang, "-l"],
             [subst, "page.htm", "src", "big.c", "-l"]], site.dir, repeat)
        print("%-12s %8.2f %10.3f %10.3f %8.2f %8.2f" % (lang, mib, syntax_s, plain_s, plain_s / syntax_s,
                                                        plain_cpu / max(syntax_cpu, 0.01)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default="build/release/bin", help="folder of the built programs")
    ap.add_argument("--sizes", default="10,50", help="source sizes in MiB: base,large")
    ap.add_argument("--trace-size", type=float, default=1, help="MiB for subst2's traced run")
    ap.add_argument("--repeat", type=int, default=3, help="runs per figure (median time)")
    ap.add_argument("--tree", help="take the source text from this tree's files")
    ap.add_argument("--quick", action="store_true", help="small inputs, one run: a smoke test")
    ap.add_argument("--against", help="folder of an earlier build to time beside --bin")
    ap.add_argument("--real-c", default="/usr/include",
                    help="tree whose C files the --syntax pair reads")
    ap.add_argument("--syntax-pair-only", action="store_true", help="time the --syntax pair alone")
    ap.add_argument("--languages", nargs="*", metavar="NAME",
                    help="time each language on its corpus against the plain listing (all without names)")
    args = ap.parse_args()
    if args.quick:
        args.sizes, args.trace_size, args.repeat = "0.25,1", 0.1, 1

    def programs(folder):
        binary = {}
        for name in ("subst", "subst2"):
            # bin/ in today's builds; the folder itself or one per program
            # in builds of older code, for --against.
            found = [os.path.join(folder, d, name) for d in ("bin", "", name)]
            found = [p for p in found if os.path.isfile(p) and os.access(p, os.X_OK)]
            if not found:
                sys.exit("no %s under %s: build the release preset first" % (name, folder))
            binary[name] = os.path.abspath(found[0])
        return binary

    binary = programs(args.bin)
    old = programs(args.against) if args.against else None
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time (/usr/bin/time, Debian package 'time') measures the peak memory")
    base_mib, large_mib = (float(s) for s in args.sizes.split(","))
    mib = 1 << 20
    make = (lambda n: tree_text(args.tree, n)) if args.tree else c_like_text

    root = tempfile.mkdtemp(prefix="listing-bench-")
    try:
        if args.languages is not None:
            language_speeds(binary["subst"], root, int(base_mib * mib), args.repeat,
                            args.languages or sorted([*LANGUAGE_CORPORA, *SCRIPT_LANGUAGES]))
            return
        if args.syntax_pair_only:
            syntax_pair(binary["subst"], root, args.real_c if os.path.isdir(args.real_c) else None,
                        int(base_mib * mib), args.repeat, old["subst"] if old else None)
            return
        print("cores: %d   source: %s" % (os.cpu_count(), args.tree or "generated C-like text"))
        sites = {"base": Site(root, "base", make(int(base_mib * mib))),
                 "large": Site(root, "large", make(int(large_mib * mib))),
                 "trace": Site(root, "trace", make(int(args.trace_size * mib)))}
        lists = ["-mkeywords.txt", "-n0000ff", "-l", '-c"-"']
        rows = [
            ("byte copy (cp)", "base", ["cp", "src/big.c", "copy.c"]),
            ("subst, keywords, -l, -c", "base", [binary["subst"], "page.htm", "src", "big.c"] + lists),
            ("subst, no lists", "base", [binary["subst"], "page.htm", "src", "big.c"]),
            ("subst, 40 keywords, -l", "base",
             [binary["subst"], "page.htm", "src", "big.c", "-mkeywords40.txt", "-l"]),
            ("subst, 10,040 keywords, -l", "base",
             [binary["subst"], "page.htm", "src", "big.c", "-mkeywords10040.txt", "-l"]),
            ("subst2, no lists", "base", [binary["subst2"], "page.htm", "src", "big.c"]),
            ("subst, keywords, -l, -c", "large", [binary["subst"], "page.htm", "src", "big.c"] + lists),
            ("subst2, keywords (trace)", "trace",
             [binary["subst2"], "page.htm", "src", "big.c", "-mkeywords.txt"]),
        ]
        # MiB/s by wall time, and by processor time, which a busy machine
        # disturbs less.
        builds = ["", " (old)"] if old else [""]
        print("%-32s %7s %8s %8s %11s %9s %9s" %
              ("run", "MiB", "seconds", "MiB/s", "MiB/s(cpu)", "peak MiB", "page MiB"))
        times = {}
        for label, site_name, cmd in rows:
            site = sites[site_name]
            cmds = [cmd]
            if old and cmd[0] != "cp":
                name = "subst" if cmd[0] == binary["subst"] else "subst2"
                cmds.append([old[name]] + cmd[1:])
            for build, (seconds, cpu, peak) in zip(builds, measure(cmds, site.dir, args.repeat)):
                times[(label + build, site_name)] = seconds
                page = site.page_size() / mib if cmd[0] != "cp" else float("nan")
                size = site.size / mib
                print("%-32s %7.2f %8.3f %8.1f %11.1f %9.1f %9.1f" %
                      (label + build, size, seconds, size / seconds, size / max(cpu, 0.01), peak, page))
        syntax_pair(binary["subst"], root, args.real_c if os.path.isdir(args.real_c) else None,
                    int(base_mib * mib), args.repeat, old["subst"] if old else None)
        for build in builds:
            long_list = times[("subst, 10,040 keywords, -l" + build, "base")]
            short_list = times[("subst, 40 keywords, -l" + build, "base")]
            print("time with 10,040 keywords / time with 40%s: %.2f" % (build, long_list / short_list))
            lists_label = "subst, keywords, -l, -c" + build
            ratio = times[(lists_label, "large")] / times[(lists_label, "base")]
            print("time %g MiB / time %g MiB (subst, keywords%s): %.2f" % (large_mib, base_mib, build, ratio))
            print("subst with keywords%s against a byte copy: %.1fx the copy's time" %
                  (build, times[(lists_label, "base")] / times[("byte copy (cp)", "base")]))
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
