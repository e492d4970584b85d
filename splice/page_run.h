#pragma once
// One run of a page program, from its command line to its output page: the
// help, the command line and its long options, the template page, each
// source and its passes, the page written or checked, and every message on
// the way. A program brings what is its own: its options, its passes and its
// page's look.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/generation.h"
#include "splice/language_set.h"
#include "splice/line_list.h"
#include "splice/markup.h"
#include "splice/pass_chain.h"
#include "splice/status.h"
#include "splice/syntax.h"
#include "splice/template.h"

namespace splice {

// How a program renders its listing, once its options are read.
struct ListingStyle {
  std::string comment_colour;
  bool line_numbers = false;
  DelimiterTable delimiters;
  // The colours of the keyword and of the context lists, in order, for a
  // stylesheet of their classes.
  std::vector<std::string> keyword_colours = {};
  std::vector<std::string> context_colours = {};
};

// The long options that shape a listing, for the generations that take them.
struct ListingOptions {
  std::optional<std::string> region;  // --region=NAME: the listing is that named region
  bool dedent_auto = false;           // --dedent=auto: the common indentation comes off
  std::optional<int> number_from;     // --number-from=N
  bool number_from_source = false;    // --number-from=source
  int tab_width = 0;                  // --tab-width=N; 0: tabs stay
  std::string line_comment;           // --line-comment=TEXT; empty: none
  OutputForm form;                    // --format=pre, --classes
  std::optional<std::vector<LineRange>> lines;  // --lines=LIST: only these lines
  std::vector<LineRange> mark_lines;  // --mark-lines=LIST
  std::string mark_colour = kDefaultMarkLineColour;  // --mark-colour=RRGGBB
  std::string syntax;                 // --syntax=LANG: a language's name, "auto" or a FILE.lang; empty: none
  std::string language_dir;           // --language-dir=DIR: descriptions that win over the shipped ones
  std::shared_ptr<const RunLanguages> languages;  // what --syntax asks for, once loaded
  std::string string_colour;          // --string-colour=RRGGBB; empty: literals keep the text colour
  std::array<std::string, kKindCount> kind_colours;  // --colour=KIND:RRGGBB; empty: the text colour
};

class PageProgram {
 public:
  virtual ~PageProgram() = default;

  // Reads the arguments after the marker name, loading the files they name;
  // what it cannot use it reports as warnings on `status`.
  virtual void parse_options(const std::vector<std::string>& options, Status& status) = 0;
  // Told before parse_options that listings are read as a language, whose
  // shipped list stands as list 1 when no list is given.
  virtual void reads_languages(bool) {}
  // Runs the marking passes over `chain`, with their progress marks; a
  // listing that `layout` has cut to a named region is dedented as a region.
  // Returns how many of the text's lines a region cut left out before it.
  virtual int run_passes(PassChain& chain, const ListingOptions& layout, bool region_cut,
                         Status& status) = 0;
  // The paragraph around the listing and the closing marker's indentation.
  virtual PageLayout page_layout(int indent_width, const ListingOptions& listing) const = 0;
  virtual ListingStyle listing_style() const = 0;
  // The list files its options named and it read.
  virtual std::vector<std::string> files_read() const { return {}; }
  // How a listing read as `language` is rendered, with the program's word
  // lists; none with `why` when that cannot be done.
  virtual std::optional<ListingRenderer> syntax_renderer(const Syntax& language,
                                                         const ListingOptions& layout,
                                                         std::string& why) {
    (void)language;
    (void)layout;
    why = "--syntax is not taken here";
    return std::nullopt;
  }
};

// The command line once its long options are taken out.
struct PageCommand {
  bool check = false;     // --check: compare the page, write nothing
  bool all = false;       // --all: every marker of the page, from SOURCEDIR
  bool in_place = false;  // --in-place: the page is written over the template
  bool quiet = false;     // --quiet: no progress marks or trace lines
  std::optional<std::string> output;  // --output=FILE; "-": standard output
  std::optional<std::string> depfile;  // --depfile=FILE: the page's inputs, for make
  bool print_css = false;  // --print-css: the stylesheet of the classes, no page
  ListingOptions listing;
  std::string template_path;
  std::string source_dir;
  std::optional<std::string> marker_name;  // none: the page's first "<!--" opens the marker
  std::vector<std::string> options;        // what follows the marker name
  std::vector<std::string> ignored;        // what a generation without options leaves
};

// Reads TEMPLATE SOURCEDIR [NAME [OPTION...]] (with --all, TEMPLATE SOURCEDIR
// [OPTION...]) after taking out the long options, wherever they stand. On a
// bad command line, returns none with the reason in `why` (empty when there
// are just too few arguments).
std::optional<PageCommand> parse_page_command(const Generation& generation,
                                              std::vector<std::string> args, std::string& why);

// What names a program on its console: its name, its --help text and the
// usage line a bad command line gets.
struct ProgramText {
  std::string_view name;
  std::string_view help;
  std::string_view usage;
};

// Runs `program` of generation `generation` on `command_line` (without the
// program's own name); returns the exit status. A run that runs out of
// memory says so and changes no file.
int run_page(const Generation& generation, const ProgramText& text, PageProgram& program,
             const std::vector<std::string>& command_line, std::ostream& out, std::ostream& err);

}  // namespace splice
