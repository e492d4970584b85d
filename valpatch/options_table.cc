#include "valpatch/options_table.h"

namespace valpatch {

namespace {

constexpr platform::OptionHelp kOptions[] = {
    // The usage lines name these.
    {"--help", ""},
    {"--version", ""},
};

constexpr char kHead[] =
    "usage: valpatch PATH FIELD VALUE\n"
    "       valpatch --help | --version\n"
    "\n"
    "Sets a field's value in the Java source file PATH. The field is the first\n"
    "FIELD that stands as a whole identifier outside comments, literals and text\n"
    "blocks and that a single '=' follows; the text after that '=' and its spaces,\n"
    "up to the next ';' outside comments and literals, becomes VALUE, byte for\n"
    "byte (a string value brings its own quotes). The spaces before CR LF line\n"
    "ends are removed. Prints PATH, FIELD and VALUE, then a \"*\" per edit.\n"
    "Exit status: 0 done, 1 the file or the field was not found or the file\n"
    "could not be written (it is then left as it was), 2 a bad command line.\n"
    "\n";

constexpr char kTail[] =
    "Example:\n"
    "  valpatch src/Config.java TIMEOUT 30\n";


}  // namespace

const platform::HelpTable& help_table() {
  static const platform::HelpTable table{kHead, kOptions, kTail};
  return table;
}

}  // namespace valpatch
