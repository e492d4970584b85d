#pragma once
// The first stage of a page run: the command line read into one PageJob,
// every long option parsed and its value checked before any file is read.
// The program's own options are kept as given, for the program to read.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "splice/generation.h"
#include "splice/kinds.h"
#include "splice/language_set.h"
#include "splice/line_list.h"
#include "splice/render.h"

namespace splice {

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
  std::string mark_lines_text;        // LIST as given, for messages
  std::string mark_colour = kDefaultMarkLineColour;  // --mark-colour=RRGGBB
  std::string syntax;                 // --syntax=LANG: a language's name, "auto" or a FILE.lang; empty: none
  std::string language_dir;           // --language-dir=DIR: descriptions that win over the shipped ones
  std::shared_ptr<const RunLanguages> languages;  // what --syntax asks for, once loaded
  std::string string_colour;          // --string-colour=RRGGBB; empty: literals keep the text colour
  std::array<std::string, kKindCount> kind_colours;  // --colour=KIND:RRGGBB; empty: the text colour
  bool wrap = false;                  // --wrap: the <pre> form's long lines wrap
  // --line-anchors[=PREFIX]: the <pre> form's lines get ids; an empty prefix
  // is made from the marker's name.
  std::optional<std::string> line_anchors;
};

// One run as its command line asks for it, every value checked.
struct PageJob {
  bool check = false;     // --check: compare the page, write nothing
  bool all = false;       // --all: every marker of the page, from SOURCEDIR
  bool in_place = false;  // --in-place: the page is written over the template
  bool quiet = false;     // --quiet: no progress marks or trace lines
  std::optional<std::string> output;  // --output=FILE; "-": standard output
  std::optional<std::string> depfile;  // --depfile=FILE: the page's inputs, for make
  bool print_css = false;  // --print-css: the stylesheet of the classes, no page
  std::string theme = "light";  // --theme=light|dark|auto: the stylesheet's colours
  ListingOptions listing;
  std::string template_path;
  std::string source_dir;
  std::optional<std::string> marker_name;  // none: the page's first "<!--" opens the marker
  std::vector<std::string> options;        // what follows the marker name
  std::vector<std::string> ignored;        // what a generation without options leaves
  // The long options given that only colour, number or mark lines, by name.
  std::vector<std::string> look_options;
};

// Reads TEMPLATE SOURCEDIR [NAME [OPTION...]] (with --all, TEMPLATE SOURCEDIR
// [OPTION...]) after taking out the long options, wherever they stand. On a
// bad command line, returns none with the reason in `why` (empty when there
// are just too few arguments).
std::optional<PageJob> parse_page_job(const Generation& generation,
                                              std::vector<std::string> args, std::string& why);

}  // namespace splice
