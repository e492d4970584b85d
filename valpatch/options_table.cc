/*
 * Keeps valpatch's help as constant text and hands it out as one table: a head with the usage and
 * the rules, the option entries, then a tail with an example. Callers reach the three parts only
 * through help_table().
 */
#include "valpatch/options_table.h"

namespace valpatch {

namespace {

// An option added here with an empty description must also be named in the usage lines of kHead,
// or the reader learns nothing about it.
constexpr platform::OptionHelp kOptions[] = {
    // The usage lines name these.
    {"--help", ""},
    {"--version", ""},
};

// Adjacent literals join into one string, so each line needs its own newline; the last one leaves
// a blank line after the text.
constexpr char kHead[] =
    "usage: valpatch PATH FIELD VALUE\n"
    "       valpatch --help | --version\n"
    "\n"
    "Sets a field's value in the Java source file PATH. The field is the first\n"
    "FIELD that stands as a whole identifier outside comments, literals and text\n"
    "blocks, that a single '=' follows, and that is declared directly in a class,\n"
    "interface, enum or record body (an anonymous class's too), or outside every\n"
    "bracket in a file that is a fragment: never in an annotation's arguments, a\n"
    "method, an initializer block or a lambda. Its value, after the '=' and its\n"
    "spaces, ends at the next ';' outside comments, literals and brackets, or at\n"
    "the ',' that begins the next declarator (int a = 1, b = 2;), and becomes\n"
    "VALUE byte for byte (a string value brings its own quotes). The spaces\n"
    "before CR LF line ends are removed. Prints PATH, FIELD and VALUE, then a\n"
    "\"*\" per edit.\n"
    "Exit status: 0 done, 1 the file or the field was not found or the file\n"
    "could not be written (it is then left as it was), 2 a bad command line.\n"
    "\n";

constexpr char kTail[] =
    "Example:\n"
    "  valpatch src/Config.java TIMEOUT 30\n";


}  // namespace

// The table is built on the first call and later calls return the same object, so the reference
// stays valid until the program's static objects are destroyed.
const platform::HelpTable& help_table() {
  static const platform::HelpTable table{kHead, kOptions, kTail};
  return table;
}

}  // namespace valpatch
