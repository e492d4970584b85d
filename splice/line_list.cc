// Line lists: parsed once, then asked line by line.

#include "splice/line_list.h"

#include <charconv>
#include <cstdint>

namespace splice {

namespace {

// A whole decimal number of 1 or more, or none.
std::optional<Pos> line_number(std::string_view text) {
  Pos n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1) {
    return std::nullopt;
  }
  return n;
}

}  // namespace

std::optional<std::vector<LineRange>> parse_line_list(std::string_view text) {
  std::vector<LineRange> ranges;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    const std::optional<Pos> first = line_number(item.substr(0, dash));
    if (!first) return std::nullopt;
    LineRange range{*first, *first};
    if (dash != std::string_view::npos) {
      const std::string_view rest = item.substr(dash + 1);
      const std::optional<Pos> last = rest.empty() ? kLastLine : line_number(rest);
      if (!last || *last < *first) return std::nullopt;
      range.last = *last;
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) return ranges;
    text.remove_prefix(comma + 1);
  }
}

bool line_listed(const std::vector<LineRange>& ranges, Pos number) {
  for (const LineRange& r : ranges) {
    if (r.first <= number && number <= r.last) return true;
  }
  return false;
}

std::string select_lines(std::string_view text, const std::vector<LineRange>& ranges,
                         std::vector<Pos>& numbers) {
  std::string kept;
  numbers.clear();
  Pos number = 1;
  for (std::size_t start = 0; start < text.size(); ++number) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    if (line_listed(ranges, number)) {
      if (!numbers.empty()) kept += '\n';
      kept += text.substr(start, end - start);
      numbers.push_back(number);
    }
    start = end + 1;
  }
  // A CR before an LF stays with its line, so CR LF texts keep their line
  // ends; the last line's own goes with its LF.
  if (!kept.empty() && kept.back() == '\r') kept.pop_back();
  return kept;
}

}  // namespace splice
