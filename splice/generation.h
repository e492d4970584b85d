#pragma once
// What the three generations of the page programs do differently. Everything
// else about a page run is the same for all of them.

#include <string_view>

namespace splice {

struct Generation {
  // The command line: whether options follow the marker name (the first
  // generation takes its third argument as the name only when it is the last
  // one, and nothing after it).
  bool options_after_name = true;
  // The long options that shape a listing (--region, --dedent, --number-from,
  // --tab-width, --line-comment) are taken.
  bool listing_options = true;
  // A "<p><!--" token may open a marker that is named on the command line.
  bool accept_paragraph_marker = true;
  // The source goes through the marking passes, which end it at its first
  // zero byte; the first generation renders its text-mode bytes as they are.
  bool marking_passes = true;
  // The listing: the line break, whether lines are indented like the marker,
  // and whether comments, raw mode and delimiter pairs are markup.
  std::string_view line_break = "<br />";
  bool indent_lines = true;
  bool full_markup = true;
  // A line end on the console once the page is written.
  bool page_done_line = true;
};

inline constexpr Generation kCurrentGeneration{};

inline constexpr Generation kSecondGeneration{
    .listing_options = false,
    .line_break = "<br>",
    .indent_lines = false,
    .page_done_line = false,
};

inline constexpr Generation kFirstGeneration{
    .options_after_name = false,
    .listing_options = false,
    .accept_paragraph_marker = false,
    .marking_passes = false,
    .line_break = "<br>",
    .indent_lines = false,
    .full_markup = false,
    .page_done_line = false,
};

}  // namespace splice
