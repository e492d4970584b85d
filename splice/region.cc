// Region cut and re-indent; a bare LF ends a line like CR LF.

#include "splice/region.h"

#include <algorithm>

#include "splice/text_edit.h"
#include "splice/text_layout.h"

namespace splice {

namespace {

bool is_blank(char c) { return c == '\r' || c == '\n' || c == ' '; }

bool is_name_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What a line's first region marker says.
struct MarkerLine {
  bool marker = false;    // the line holds a region marker
  bool bare = false;      // nothing but white space after its slashes
  std::string_view name;  // the word after the slashes and white space, if any
};

// A name is the whole white-space separated word: "main_loop" and "main-2"
// do not name "main".
MarkerLine read_marker(std::string_view line) {
  MarkerLine m;
  std::size_t i = line.find(kRegionMarker);
  if (i == std::string_view::npos) return m;
  m.marker = true;
  i = line.find_first_not_of('/', i);
  if (i == std::string_view::npos) i = line.size();
  const std::size_t word = std::min(line.size(), line.find_first_not_of(" \t\r", i));
  if (word == line.size()) {
    m.bare = true;
  } else if (word > i) {
    std::size_t end = word;
    while (end < line.size() && !is_name_space(line[end])) ++end;
    m.name = line.substr(word, end - word);
  }
  return m;
}

struct KeptLine {
  std::string_view bytes;  // with its line end
  Pos number;
};

// The lines of NAME's region, marker lines left out, and the number of its
// opening line; none when no line opens it.
std::optional<std::vector<KeptLine>> region_lines(std::string_view text, std::string_view name,
                                                  Pos& opener) {
  bool open = false;
  Pos number = 0;
  std::vector<KeptLine> kept;
  for (std::size_t start = 0; start < text.size() || number == 0;) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
    const std::string_view line = text.substr(start, next - start);
    const MarkerLine m = read_marker(line.substr(0, line.find('\n')));
    const bool names_it = !name.empty() && m.name == name;
    ++number;
    start = next;
    if (!open) {
      open = names_it;
      opener = number;
    } else if (m.bare || names_it) {
      break;
    } else if (!m.marker) {
      kept.push_back({line, number});
    }
  }
  if (!open) return std::nullopt;
  return kept;
}

}  // namespace

std::optional<NamedRegion> extract_named_region(std::string_view text, std::string_view name) {
  Pos opener = 0;
  const std::optional<std::vector<KeptLine>> kept = region_lines(text, name, opener);
  if (!kept) return std::nullopt;
  const auto blank = [](const KeptLine& l) {
    return is_blank_line(l.bytes.substr(0, l.bytes.find('\n')));
  };
  std::size_t first = 0;
  std::size_t last = kept->size();
  while (first < last && blank((*kept)[first])) ++first;
  while (last > first && blank((*kept)[last - 1])) --last;

  NamedRegion region;
  for (std::size_t k = first; k < last; ++k) {
    region.text += (*kept)[k].bytes;
    region.line_numbers.push_back((*kept)[k].number);
  }
  // The listing's last line has no line end, as after an unnamed cut.
  if (!region.text.empty() && region.text.back() == '\n') {
    region.text.pop_back();
    if (!region.text.empty() && region.text.back() == '\r') region.text.pop_back();
  }
  // An empty region is still one (empty) line of the listing: the one after the opener.
  if (region.line_numbers.empty()) region.line_numbers.push_back(opener + 1);
  return region;
}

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
    done.lines_before = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<Pos>(start), '\n'));
    text.erase(0, start);
    const Pos e = find_first(text, kRegionMarker);
    if (e > 0) {
      std::size_t last = static_cast<std::size_t>(e);
      while (last > 0 && is_blank(text[last - 1])) --last;
      // Only blanks before the closing marker: nothing is cut.
      if (last > 0) text.resize(last);
    }
  }
  const RegionCut dedent = dedent_region(text, opts, default_dedent_pending);
  done.dedent_width = dedent.dedent_width;
  done.dedented = dedent.dedented;
  return done;
}

RegionCut dedent_region(std::string& text, const RegionOptions& opts, bool& default_dedent_pending) {
  RegionCut done;
  done.cut = true;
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
