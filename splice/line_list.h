#pragma once
// Lists of line numbers such as "3,5-7" or "20-": the lines a listing shows
// and the lines it marks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/text_edit.h"

namespace splice {

// The lines from `first` to `last`, both included.
struct LineRange {
  Pos first = 1;
  Pos last = 1;
};

inline constexpr Pos kLastLine = PTRDIFF_MAX;  // "N-": every line from N on

// Reads comma-separated items, each a number N, a range N-M with M >= N, or
// N- (to the last line); every number is 1 or more. nullopt on anything else,
// an empty list included.
std::optional<std::vector<LineRange>> parse_line_list(std::string_view text);

// Whether `number` lies in one of `ranges`.
bool line_listed(const std::vector<LineRange>& ranges, Pos number);

// The lines of `text` (1-based, LF ends a line, with or without a CR before
// it; a line end at the text's end opens no further line) that `ranges` list,
// in the text's order, with their line ends except after the last one kept;
// their numbers go to `numbers`. Ranges past the text's end are cut there.
std::string select_lines(std::string_view text, const std::vector<LineRange>& ranges,
                         std::vector<Pos>& numbers);

}  // namespace splice
