#pragma once
// What a page program hands down to the engine once it has read its own
// options: plain values, read by the stages, which never call back up. The
// texts that name the program, the listing's colours, its marking passes,
// its paragraph's look and the word lists a language's lexer colours.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/markup.h"
#include "splice/region.h"

namespace splice {

// What names a program on its console: its name, its --help text and the
// usage line a bad command line gets.
struct ProgramText {
  std::string_view name;
  std::string_view help;
  std::string_view usage;
};

// How a program renders its listing, once its options are read.
struct ListingStyle {
  std::string comment_colour;
  bool line_numbers = false;
  DelimiterTable delimiters;
  // The colours of the keyword and of the context lists, in order, for a
  // stylesheet of their classes.
  std::vector<std::string> keyword_colours = {};
  std::vector<std::string> context_colours = {};
  // Whether the program cuts a region of its own (-r), and whether its
  // options chose how a cut is dedented (-sp, -ns).
  bool cuts_region = false;
  bool dedent_chosen = false;
  // Whether -q gave the comment colour; a list's colour is empty when none
  // was given, and a stylesheet's theme gives it.
  bool comment_colour_given = false;
};

// One marking pass: a keyword list, or a context list of (context, word)
// entries, with its colour (none: the default) and its class in the <pre>
// form ("k1", "g2").
struct MarkingPass {
  bool contexts = false;
  std::vector<std::string> words;
  std::optional<std::string> colour;
  std::string class_name;
};

// The passes a listing goes through, in order, and how they show on the
// console. Without any pass the text still goes through one with no words.
struct PassPlan {
  std::vector<MarkingPass> passes;
  // The second generation's way: a word inside an earlier mark is whole
  // again, every mark is traced, and each pass ends its console line; else
  // '*' per mark, '|' per pass and a line end after the last.
  bool traced = false;
  bool region_only = false;        // -r: each pass cuts its text to the region first
  RegionOptions region;            // -spN, -ns
  bool show_dedent_width = false;  // subst-pre prints a cut's dedent width
};

// The same plan with no words to mark: its cuts and dedents stay.
inline PassPlan without_words(const PassPlan& plan) {
  return {{}, plan.traced, plan.region_only, plan.region, plan.show_dedent_width};
}

// The element that holds a listing, as it follows the marker's line end
// (and, when `indented`, the marker's indentation), in each form.
struct PageLook {
  std::string paragraph;  // ends before the listing; "</font></strong></p>" closes it
  std::string pre;        // the <pre> form's; "</pre>" closes it
  bool indented = false;  // the element and the closing marker are indented like the marker
};

// The lists a listing read as a language colours: each keyword and context
// list with its colour (none: the default), and whether a keyword list was
// named at all (without one, the language's shipped list is read).
struct WordGroups {
  std::vector<std::vector<std::string>> keyword_lists;
  std::vector<std::optional<std::string>> keyword_colours;
  std::vector<std::vector<std::string>> context_lists;
  std::vector<std::optional<std::string>> context_colours;
  bool keyword_list_named = false;
};

// One list option of a command line, read with the others before any file
// is and carried out once the page is open, in the order of the arguments:
// a list file to load, a colour for the lists before it, or a warning the
// reading of an argument gave.
struct ListStep {
  enum class What { Warning, KeywordList, ContextList, KeywordColour, ContextColour };
  What what = What::Warning;
  std::string text;  // the warning, the list's path, or the colour's whole argument ("-n0000ff")
  std::optional<std::string> value_warning;  // a colour that is not six hex digits
};

// The list options of a command line, and how their lists and colours pair.
struct ListPlan {
  std::vector<ListStep> steps;
  // The second generation's pairing: a list that cannot be read still counts
  // (empty), and the k-th colour is the k-th list's wherever it stands. Else
  // such a list counts for nothing, and a colour after it, or before any
  // list, is dropped.
  bool by_rank = false;
  // Read as a language without -m, the language's shipped list is keyword
  // list 1: the first colour is its.
  bool shipped_list_first = false;
};

// Everything a program hands down. The list-dependent parts (the passes'
// words, `words`, the lists' colours in `style`, `files_read`) are filled
// from `lists` once the page is open (option_lists.h).
struct ProgramParts {
  ListingStyle style;
  PassPlan passes;
  PageLook look;
  WordGroups words;
  ListPlan lists;
  std::vector<std::string> files_read;  // the list files its options named and it read
  // Its options given that only colour, number or style the listing's
  // element, by name ("-l", "-m"): a Markdown page ignores them.
  std::vector<std::string> look_options;
};

}  // namespace splice
