#pragma once
// Cutting a work text to the part between its region markers, and taking
// leading spaces off the kept lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/text_edit.h"

#include "splice/status.h"

namespace splice {

inline constexpr char kRegionMarker[] = "////////";

struct RegionOptions {
  int region_dedent = 0;           // spaces taken off every kept line
  bool no_default_dedent = false;  // no two-space dedent on the first cut
};

// What a cut did, for the run's progress marks.
struct RegionCut {
  bool cut = false;      // the text held a region marker
  int dedent_width = 0;  // the region dedent asked for, when not 0
  int dedented = 0;      // how many times spaces were taken off a line
  int lines_before = 0;  // the lines cut off before the region
};

// When `text` holds a region marker, keeps the lines between it and the next
// one and dedents them. The first such cut of a run also takes two spaces off
// every line after the first unless `no_default_dedent`;
// `default_dedent_pending` records that. A bare LF ends a line like CR LF.
RegionCut extract_region(std::string& text, const RegionOptions& opts,
                         bool& default_dedent_pending);

// The dedent of a cut alone, for a region cut some other way: the region
// dedent and, once per run, the default one. Counts as a cut.
RegionCut dedent_region(std::string& text, const RegionOptions& opts, bool& default_dedent_pending);

// Shows a cut's progress marks: the dedent width on a line of its own first
// when `show_width` (subst-pre) and it is not 0, then "*" per dedented line
// and "|". A text without a region shows nothing.
void show_cut(const RegionCut& done, bool show_width, Status& status);

// Takes `width` spaces off the start of every line after the first that has
// them; returns how many lines lost them.
int dedent_after_line_ends(std::string& text, int width);

// The lines of one named region, and where each stood in the text.
struct NamedRegion {
  std::string text;               // the kept lines, line ends as they were, none after the last
  // The 1-based line in the source of each line of `text`; an empty region
  // is one empty line, numbered as the line after its opener.
  std::vector<Pos> line_numbers;
};

// NAME's region: it opens at the first line whose region marker is followed
// by white space and the word `name` (ended by white space or the line's
// end), and closes at the next marker line that is bare or names `name`
// again, or at the text's end. Marker lines of other regions inside it are
// left out, and so are blank lines at its start and end. An LF ends a line,
// with or without a CR before it. nullopt when no line opens the region.
std::optional<NamedRegion> extract_named_region(std::string_view text, std::string_view name);

}  // namespace splice
