/*
 * Keeps the wording of the --help text as constant data and hands it out as one table. The wording
 * comes in three parts: the usage lines with a short description, one entry for each option
 * spelling, and closing examples. help_table() binds the three together on its first call and
 * returns the same object from then on. Nothing here parses a command line, so an edit changes
 * what is documented and not what a run accepts. The tests compare the entries with the manual
 * page and docs/options.md in both directions, so an option added, renamed or dropped here has to
 * change there too.
 */
#include "subst/options_table.h"

namespace subst {

namespace {

// An entry is a spelling, its help text and, for --number-from=N alone, a third string naming a
// further spelling which that help text covers. Adjacent literals join into one string, so the
// comma before the third string is what keeps it out of the help. Rows of a help text are broken
// by hand with \n, and the last row carries none. A "pre:" mark counts for one row only, so it
// must directly follow a \n, as under --quiet. One option may have several entries, as --format
// and --syntax do, when its values need separate explanations.
constexpr platform::OptionHelp kOptions[] = {
    {"-mFILE", "keyword list (white-space separated words); may be repeated"},
    {"-nRRGGBB",
     "colour of the keyword lists in turn: counting only each -n\n"
     "whose latest -m loaded, the k-th colours the k-th list\n"
     "(default 800000); colours are six hex digits, other text is\n"
     "used as given with a warning"},
    {"-gFILE",
     "context list (lines in pairs: a context, then the word to\n"
     "colour in it); may be repeated"},
    {"-hRRGGBB", "colour of the context lists in turn, as -n (default 800000)"},
    {"-cOPEN-CLOSE", "comment delimiter pair; may be repeated"},
    {"-l", "line numbers (default off)"},
    {"-qRRGGBB", "comment and line-number colour (default 008000)"},
    {"-sSIZE", "font size (default 4)"},
    {"-fFACE", "font face (default Courier New)"},
    {"-pR,G,B", "background colour of the paragraph (default none)"},
    {"-r", "show only the region between two //////// lines (default off)"},
    {"-spN", "take N spaces off each line of the region (default 0)"},
    {"-ns", "no default two-space dedent of the region (default off)"},
    {"--check",
     "anywhere on the line: make the page but change no file and\n"
     "print no marks; exit 0 when the output page is up to date,\n"
     "1 when it differs or is missing"},
    {"--all",
     "fill every \"<!-- substitution NAME -->\" marker of the page\n"
     "from SOURCEDIR\\NAME in one write; options follow SOURCEDIR;\n"
     "a NAME of FILE#REGION shows the region REGION of FILE, and\n"
     "FILE:LIST its lines LIST, unless a file has the whole name"},
    {"--in-place",
     "write the page over TEMPLATE itself (with --check: compare\n"
     "TEMPLATE); running again changes nothing; a marker without\n"
     "its closing marker fails the run, and bare LF line ends stay"},
    {"--output=FILE",
     "write the page to FILE; --output=- to standard output,\n"
     "without progress marks"},
    {"--depfile=FILE",
     "also write to FILE a make rule: the output page, a colon, the\n"
     "template page, the sources and the list files read"},
    {"--quiet",
     "print no progress marks\n"
     "pre:(the -sp dedent width is still printed)"},
    {"--region=NAME",
     "show only the region from a \"//////// NAME\" line to the next\n"
     "bare or \"//////// NAME\" line; -sp and -ns apply as for -r"},
    {"--dedent=auto",
     "take off the indentation common to all non-blank lines, in\n"
     "place of -sp, -ns and the default two-space dedent"},
    {"--number-from=N",
     "with -l, number the first line N (default 1); with\n"
     "--number-from=source each line keeps its number in the source",
     "--number-from=source"},
    {"--tab-width=N", "turn tabs into spaces, a stop every N columns, before all else"},
    {"--line-comment=TEXT",
     "TEXT opens a comment to the line's end, coloured like // and\n"
     "with no keywords marked in it"},
    {"--lines=LIST",
     "show only the lines LIST of the source (like 10-40 or 5-9,20-;\n"
     "a range past the end stops there); --number-from=source\n"
     "numbers them as in the file"},
    {"--format=pre",
     "the listing as one <pre> element that a reader can copy:\n"
     "real spaces and line ends, colours as spans, -f, -s (a bare\n"
     "number in pixels) and -p as its CSS, no bold, and with -l\n"
     "numbers that a copy leaves out; a region, part or --lines\n"
     "cut loses its common indentation unless -sp or -ns is given"},
    {"--format=markdown",
     "the listing as a Markdown fenced code block of the source's\n"
     "text as it is, for a .md page: a fence longer than any run of\n"
     "backticks in the text, the language of --syntax as its info\n"
     "string; cuts lose their common indentation as with\n"
     "--format=pre. Needs --in-place or --output=FILE; options that\n"
     "only colour or number are ignored with a warning"},
    {"--classes",
     "--format=pre with class names in place of colours: k1, k2...\n"
     "the keyword lists, g1... the context lists, c comments, ln\n"
     "line numbers, hl marked lines"},
    {"--print-css",
     "print a stylesheet for those classes: a theme's colours for\n"
     "every kind, the box, marked and linked lines, wrapping; the\n"
     "colours the options after it name win (with a warning below\n"
     "4.5:1 contrast); write no page"},
    {"--theme=light|dark|auto",
     "the stylesheet's colours (default light); auto follows the\n"
     "reader's setting and a page's data-theme=\"dark\" or \"light\""},
    {"--line-anchors[=PREFIX]",
     "with --format=pre, give each line the id PREFIX-N (N as shown)\n"
     "and make its number a link to it; PREFIX defaults to the\n"
     "marker's name, letters, digits and '-' only, unique on the page"},
    {"--wrap",
     "with --format=pre, wrap long lines at the box's edge, later\n"
     "rows under the text, instead of scrolling"},
    {"--mark-lines=LIST",
     "give the lines LIST (like 3,5-7, in the numbers shown) a\n"
     "background, the listing's whole width with --format=pre"},
    {"--mark-colour=RRGGBB", "the marked lines' background (default ffff99)"},
    {"--syntax=LANG",
     "read the source as LANG: c, cpp, csharp, java, javascript,\n"
     "json, makefile, perl, php, python, ruby, shell, sql, xml,\n"
     "yaml, a language of --language-dir, or auto (by the\n"
     "source's name or extension; any other keeps the default\n"
     "rules, with a warning). Words are coloured only as whole\n"
     "identifiers in code, never in comments, literals or\n"
     "directive words; without -m the lists shipped for LANG are\n"
     "used. JavaScript regular expressions are not recognised; the\n"
     "manual page says what each language recognises (default: the\n"
     "default rules)"},
    {"--syntax=FILE.lang", "read the source as the language described in FILE.lang"},
    {"--language-dir=DIR",
     "with --syntax, read the language descriptions (*.lang) of\n"
     "DIR too; they win over the shipped ones"},
    {"--syntax-check=FILE SAMPLE",
     "print each token of SAMPLE as the language FILE (a .lang\n"
     "file or a language's name) reads it, one a line with its\n"
     "kind, and write no page"},
    {"--string-colour=RRGGBB",
     "with --syntax, the colour of string and character literals\n"
     "(default: the text's colour)"},
    {"--colour=KIND:RRGGBB",
     "with --syntax, the colour of a kind: number, preprocessor,\n"
     "escape, function, class, namespace, decorator, operator or\n"
     "doc (default: the text's colour); with --classes each kind\n"
     "has Pygments' class names instead"},
    // The usage lines name these.
    {"--help", ""},
    {"--version", ""},
};

// The text is laid out by hand, one literal to a printed row, and the lone "\n" at the end leaves
// a blank row after it. "pre:" stands on both rows of the last sentence because the mark holds for
// a single row; without the second one, half a sentence would be left in the other program's help.
// The usage rows must go on naming --help and --version: their entries in kOptions have an empty
// help text, and the drift check reports an option that has neither help nor a place in the usage.
constexpr char kHead[] =
    "usage: PROG TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n"
    "       PROG TEMPLATE SOURCEDIR --all [OPTION...] [--check]\n"
    "       PROG --print-css [OPTION...]\n"
    "       PROG --syntax-check=FILE SAMPLE [--language-dir=DIR]\n"
    "       PROG --help | --version\n"
    "\n"
    "Splices a coloured HTML listing of the source file SOURCEDIR\\NAME into the\n"
    "template page at its marker \"<!-- substitution NAME -->\" (without NAME, the\n"
    "page's first \"<!--\" comment) and writes the page with \"l\" appended to its\n"
    "name: x.htm gives x.html. Options are read from the fourth argument on, so a\n"
    "run with options names its marker.\n"
    "pre:PROG also prints the -sp dedent width on a line of its own when it is\n"
    "pre:not 0.\n"
    "\n";

// The examples differ in where the page goes. The first and third name one marker and write
// page.html, the template's name with "l" added. The second fills every marker and writes over
// page.htm itself. The fourth needs its --in-place, since --format=markdown is documented as
// requiring that or --output=FILE. Options stand after NAME, or after SOURCEDIR when --all takes
// the place of NAME, so keep that order in a new example.
constexpr char kTail[] =
    "Example:\n"
    "  PROG page.htm src Hello.java -l -mkeywords.txt -n0000ff\n"
    "  PROG page.htm src --all --in-place -l -mkeywords.txt\n"
    "  PROG page.htm src Hello.java --format=pre --mark-lines=3-5 -l\n"
    "  PROG README.md src --all --in-place --format=markdown --syntax=auto\n";


}  // namespace

// The function-local static is built once, on the first call, and lives until the program ends, so
// callers may keep the reference. The arrays it is made from have static storage too, so the table
// stays valid whether it copies them or only points at them.
const platform::HelpTable& help_table() {
  static const platform::HelpTable table{kHead, kOptions, kTail};
  return table;
}

}  // namespace subst
