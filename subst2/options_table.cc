/*
 * Keeps the wording of subst2's help as constants: the usage and description, one entry per
 * option, and closing examples. help_table() puts the three together in that order and hands out
 * the same table on every call. Nothing here parses arguments, so editing an entry changes the
 * help and not what the program accepts.
 */
#include "subst2/options_table.h"

namespace subst2 {

namespace {

// Each entry is the option's spelling, with its value's placeholder run on, then its text, where
// "\n" breaks a line. Adjacent literals join, so a comma lost after a spelling would merge it with
// its text.
constexpr platform::OptionHelp kOptions[] = {
    {"-mFILE", "keyword list (white-space separated words); may be repeated"},
    {"-nRRGGBB",
     "colour of the keyword list of the same rank: the second -n\n"
     "colours the second -m (default 800000); colours are six hex\n"
     "digits, other text is used as given with a warning"},
    {"-cOPEN-CLOSE", "comment delimiter pair; may be repeated"},
    {"-l", "line numbers (default off)"},
    {"-sN", "font size, an integer (default 4)"},
    {"-fFACE", "font face (default Courier New)"},
    {"-pR,G,B", "background colour of the paragraph (default none)"},
    {"--check",
     "anywhere on the line: make the page but change no file and\n"
     "print no trace; exit 0 when the output page is up to date,\n"
     "1 when it differs or is missing"},
    {"--all",
     "fill every \"<!-- substitution NAME -->\" marker of the page\n"
     "from SOURCEDIR\\NAME in one write; options follow SOURCEDIR"},
    {"--in-place",
     "write the page over TEMPLATE itself (with --check: compare\n"
     "TEMPLATE); running again changes nothing; a marker without\n"
     "its closing marker fails the run, and bare LF line ends stay"},
    {"--output=FILE", "write the page to FILE"},
    {"--quiet", "print no trace"},
    // The usage lines name these.
    {"--help", ""},
    {"--version", ""},
};

// Every line carries its own "\n", and the last, empty one sets a blank line before whatever
// follows.
constexpr char kHead[] =
    "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n"
    "       subst2 TEMPLATE SOURCEDIR --all [OPTION...] [--check]\n"
    "       subst2 --help | --version\n"
    "\n"
    "The second generation of subst: splices an HTML listing of the source file\n"
    "SOURCEDIR\\NAME, its keywords and comments coloured, into the template page at\n"
    "its marker \"<!-- substitution NAME -->\" (without NAME, the page's first \"<!--\"\n"
    "comment) and writes the page with \"l\" appended to its name: x.htm gives\n"
    "x.html. Prints the text and position of every keyword it marks. Comments and\n"
    "line numbers are coloured 008000. Options are read from the fourth argument on.\n"
    "\n";

// In the first example the only -n has rank one, so 0000ff colours the words of keywords.txt. The
// second gives no NAME because of --all.
constexpr char kTail[] =
    "Example:\n"
    "  subst2 page.htm src Hello.java -l -mkeywords.txt -n0000ff\n"
    "  subst2 page.htm src --all --in-place -l -mkeywords.txt\n";


}  // namespace

// The table is built on the first call and lives until the program exits, so callers may keep the
// reference.
const platform::HelpTable& help_table() {
  static const platform::HelpTable table{kHead, kOptions, kTail};
  return table;
}

}  // namespace subst2
