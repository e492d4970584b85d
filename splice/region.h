#pragma once
// Cutting a work text to the part between its region markers, and taking
// leading spaces off the kept lines.

#include <ostream>
#include <string>

namespace splice {

inline constexpr char kRegionMarker[] = "////////";

struct RegionOptions {
  int region_dedent = 0;           // spaces taken off every kept line
  bool no_default_dedent = false;  // no two-space dedent on the first cut
  bool print_dedent = false;       // print the dedent width before using it
};

// When `text` holds a region marker, keeps the lines between it and the next
// one, dedents them and prints "|" (and "*" per removal) on `console`. The
// first such cut of a run also takes two spaces off every line after the first
// unless `no_default_dedent`; `default_dedent_pending` records that. A bare LF
// ends a line like CR LF.
void extract_region(std::string& text, const RegionOptions& opts, bool& default_dedent_pending,
                    std::ostream& console);

// Takes `width` spaces off the start of every line after the first that has
// them; returns how many lines lost them.
int dedent_after_line_ends(std::string& text, int width);

}  // namespace splice
