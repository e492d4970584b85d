#pragma once
// The second generation's driver: its own option matching, keyword groups
// paired by ordinal, traced keyword passes, and the splice with an integer
// font size and unindented "<br>" breaks.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "splice/markup.h"
#include "splice/program.h"

namespace subst2 {

struct RunOptions {
  bool line_numbers = false;
  // One list per -m, kept empty when its file cannot be read, so that colours
  // still pair with the -m options by count; loaded once the page is open.
  std::vector<std::vector<std::string>> keyword_lists;
  std::vector<std::string> colours;  // the k-th -n colours the k-th list
  splice::DelimiterTable delimiters;
  std::optional<std::string> background_colour;
  int font_size = 4;
  std::string font_face = "Courier New";

  // The colour of keyword group `group` (from 0), or none for the default.
  std::optional<std::string> colour(std::size_t group) const {
    if (group < colours.size()) return colours[group];
    return std::nullopt;
  }
};

// The options as read, before any file is: the -m lists and the -n colours
// wait in `lists` for the page to be open, with every argument's warnings
// in argument order.
struct Subst2Options {
  RunOptions options;  // without its lists and colours
  splice::ListPlan lists;
};

// Reads the option arguments (those after the marker name); reads no file.
// "-l" is taken as a whole argument, the others by their first two bytes.
// Each argument that matches nothing gets a warning, and so does each colour
// value that is not six hex digits (it is used as given) and each comment
// pair that can never open.
Subst2Options read_options(const std::vector<std::string>& options);

// read_options, then the lists loaded as a run loads them into `opts`: each
// keyword list that cannot be read adds a warning line to `warnings` and
// forms an empty group, and so does each colour beyond the number of lists;
// every warning in argument order.
void parse_options(const std::vector<std::string>& options, RunOptions& opts,
                   std::vector<std::string>& warnings);

// Runs the whole program on `command_line` (without the program name). Trace
// lines, pass ends and the help and version texts go to `console`,
// diagnostics to `err`; returns the exit status. With "--check" the output
// page is compared, not written, and no trace is printed. A run that runs
// out of memory says so and changes no file.
int run_subst2(const std::vector<std::string>& command_line, std::ostream& console,
               std::ostream& err);

}  // namespace subst2
