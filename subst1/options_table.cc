/*
 * Holds the help text of subst1 as constants in three parts, lead text, option rows and example,
 * and hands them out as one table. The driver formats that table at the start of a run, and a test
 * compares it with the manual page, so a changed option row needs the same change there.
 */
#include "subst1/options_table.h"

namespace subst1 {

namespace {

// Descriptions carry their own line breaks; the driver's test holds the printed help to 80
// columns.
constexpr platform::OptionHelp kOptions[] = {
    {"--check",
     "anywhere on the line, not counted among the arguments: make\n"
     "the page but write no file; exit 0 when the output page is up\n"
     "to date, 1 when it differs or is missing"},
    {"--all",
     "fill every \"<!-- substitution NAME -->\" marker of the page\n"
     "from SOURCEDIR\\NAME in one write"},
    {"--in-place",
     "write the page over TEMPLATE itself (with --check: compare\n"
     "TEMPLATE); running again changes nothing; a marker without\n"
     "its closing marker fails the run, and bare LF line ends stay"},
    {"--output=FILE", "write the page to FILE"},
    {"--quiet", "accepted; subst1 prints nothing on standard output anyway"},
    // The usage lines name these.
    {"--help", ""},
    {"--version", ""},
};

// The usage printed for a wrong command line is a separate constant in the driver and does not
// follow changes made here.
constexpr char kHead[] =
    "usage: subst1 TEMPLATE SOURCEDIR [NAME] [--check]\n"
    "       subst1 TEMPLATE SOURCEDIR --all [--check]\n"
    "       subst1 --help | --version\n"
    "\n"
    "The first generation of subst: splices the source file SOURCEDIR\\NAME, escaped\n"
    "into HTML with a <br> per line, into the template page at its marker\n"
    "\"<!-- substitution NAME -->\" and writes the page with \"l\" appended to its\n"
    "name: x.htm gives x.html. NAME counts only when it is the third and last\n"
    "argument; otherwise the page's first \"<!--\" comment is the marker. Nothing is\n"
    "coloured: \"/*# <tag> */\" in the source passes an HTML tag into the page.\n"
    "The paragraph's face is Courier New, its size 4.\n"
    "\n";

constexpr char kTail[] =
    "Example:\n"
    "  subst1 page.htm src Hello.java\n"
    "  subst1 page.htm src --all --in-place\n";


}  // namespace

const platform::HelpTable& help_table() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const platform::HelpTable table{kHead, kOptions, kTail};
  return table;
}

}  // namespace subst1
