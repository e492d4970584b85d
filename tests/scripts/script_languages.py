"""Corpora and reference lexers of the shell, SQL, Ruby, Perl, PHP, Makefile,
YAML and XML descriptions, for syntax_agreement.py and kind_agreement.py.

Each corpus is the files of this machine's Debian packages that hold the
language; the reference is the lexer that Pygments picks for such a file.
"""

import glob
import os
import re

from pygments.lexers import (BashLexer, MakefileLexer, PerlLexer, PhpLexer, RubyLexer, SqlLexer,
                             XmlLexer, YamlLexer)

# The Debian package that brings each corpus.
PACKAGES = {"shell": "(scripts of the installed packages)", "sql": "postgresql-15",
            "ruby": "ruby3.1 (libruby3.1)", "perl": "perl-modules-5.36",
            "php": "php-* (PEAR's library)", "makefile": "golang-1.19-src and git's documentation",
            "yaml": "(YAML files under /usr/share)", "xml": "(XML files under /usr/share)"}

LEXERS = {"shell": BashLexer, "sql": SqlLexer, "ruby": RubyLexer, "perl": PerlLexer, "php": PhpLexer,
          "makefile": MakefileLexer, "yaml": YamlLexer, "xml": XmlLexer}

# Lexers whose only Comment.Preproc is the text after __END__.
END_PART = (PerlLexer, RubyLexer)
# Words that Pygments colours in any ASCII case.
ANY_CASE = {"sql", "php"}
# Bytes of a word besides letters, digits and '_', as the description reads them.
WORD_BYTES = {"perl": "$@%#", "php": "$", "sql": "$"}


def files_under(tops, patterns):
    found = set()
    for top in tops:
        for pattern in patterns:
            found.update(glob.glob(os.path.join(top, "**", pattern), recursive=True))
    return found


SHEBANG = re.compile(rb"#![ \t]*(?:/usr)?/bin/(?:env[ \t]+)?(?:ba)?sh\b")


def shell_scripts():
    found = set()
    for top in ("/usr/bin", "/usr/share"):
        for root, _, names in os.walk(top):
            for name in names:
                path = os.path.join(root, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                try:
                    with open(path, "rb") as f:
                        head = f.read(64)
                except OSError:
                    continue
                if SHEBANG.match(head):
                    found.add(path)
    return found


def corpus(lang):
    if lang == "shell":
        files = shell_scripts()
    elif lang == "sql":
        files = files_under(["/usr/share/postgresql"], ["*.sql"])
    elif lang == "ruby":
        files = files_under(["/usr/lib/ruby/3.1.0"], ["*.rb"])
    elif lang == "perl":
        files = files_under(["/usr/share/perl/5.36.0"], ["*.pm", "*.pl"])
    elif lang == "php":
        files = files_under(["/usr/share/php", "/usr/share/doc"], ["*.php"])
    elif lang == "makefile":
        files = files_under(["/usr/share", "/usr/lib/go-1.19", "/usr/lib/postgresql"],
                            ["Makefile", "GNUmakefile", "*.mk"])
    elif lang == "yaml":
        files = files_under(["/usr/share"], ["*.yaml", "*.yml"])
    else:
        files = files_under(["/usr/share"], ["*.xml"])
    return sorted(f for f in files if os.path.isfile(f) and not os.path.islink(f))
