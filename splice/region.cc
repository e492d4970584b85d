// Region cut and re-indent; a bare LF ends a line like CR LF.

#include "splice/region.h"

#include "splice/text_edit.h"

namespace splice {

namespace {

bool is_blank(char c) { return c == '\r' || c == '\n' || c == ' '; }

}  // namespace

int dedent_after_line_ends(std::string& text, int width) {
  if (width <= 0 || static_cast<std::size_t>(width) >= text.size()) return 0;
  std::string pattern(static_cast<std::size_t>(width) + 1, ' ');
  pattern[0] = '\n';
  // One linear rewrite: each line loses its spaces once, as a search resumed
  // right after every kept LF would find them.
  std::string out;
  out.reserve(text.size());
  int removed = 0;
  std::size_t from = 0;
  for (std::size_t k = text.find(pattern); k != std::string::npos; k = text.find(pattern, from)) {
    out.append(text, from, k + 1 - from);
    from = k + pattern.size();
    ++removed;
  }
  if (removed == 0) return 0;
  out.append(text, from, std::string::npos);
  text.swap(out);
  return removed;
}

RegionCut extract_region(std::string& text, const RegionOptions& opts,
                         bool& default_dedent_pending) {
  RegionCut done;
  const Pos m = find_first(text, kRegionMarker);
  if (m < 0) return done;
  done.cut = true;
  const std::size_t line_end = text.find_first_of("\r\n", static_cast<std::size_t>(m));
  if (line_end == std::string::npos) {
    // The marker's line never ends: nothing follows it, so the region is empty.
    text.clear();
  } else {
    std::size_t start = line_end;
    while (start < text.size() && is_blank(text[start])) ++start;
    // The first kept line keeps its indentation.
    while (start > 0 && text[start - 1] == ' ') --start;
    text.erase(0, start);
    const Pos e = find_first(text, kRegionMarker);
    if (e > 0) {
      std::size_t last = static_cast<std::size_t>(e);
      while (last > 0 && is_blank(text[last - 1])) --last;
      // Only blanks before the closing marker: nothing is cut.
      if (last > 0) text.resize(last);
    }
  }

  const int width = opts.region_dedent;
  done.dedent_width = width;
  if (width > 0) {
    const std::size_t n = static_cast<std::size_t>(width);
    if (text.size() >= n && text.find_first_not_of(' ') >= n) {
      text.erase(0, n);
      ++done.dedented;
    }
    done.dedented += dedent_after_line_ends(text, width);
  }
  if (!opts.no_default_dedent && default_dedent_pending) {
    default_dedent_pending = false;
    done.dedented += dedent_after_line_ends(text, 2);
  }
  return done;
}

void show_cut(const RegionCut& done, bool show_width, Status& status) {
  if (!done.cut) return;
  if (show_width && done.dedent_width != 0) status.report(std::to_string(done.dedent_width));
  status.progress('*', static_cast<std::size_t>(done.dedented));
  status.progress('|');
}

}  // namespace splice
