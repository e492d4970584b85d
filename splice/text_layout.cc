// Tab expansion and common dedent: each a single sweep over the lines, since
// sources may be large.

#include "splice/text_layout.h"

#include <string_view>

namespace splice {

namespace {

bool is_indent_byte(char c) { return c == ' ' || c == '\t'; }

// Calls `visit` with each line of `text`, its LF excluded.
template <typename Visit>
void for_each_line(std::string_view text, const Visit& visit) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::string_view leading_indent(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && is_indent_byte(line[n])) ++n;
  return line.substr(0, n);
}

std::size_t common_prefix(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

bool is_blank_line(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

void expand_tabs(std::string& text, int tab_width) {
  if (tab_width < 1 || text.find('\t') == std::string::npos) return;
  const std::size_t width = static_cast<std::size_t>(tab_width);
  std::string out;
  out.reserve(text.size());
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\t') {
      const std::size_t spaces = width - column % width;
      out.append(spaces, ' ');
      column += spaces;
    } else {
      out += c;
      column = c == '\n' ? 0 : column + 1;
    }
  }
  text.swap(out);
}

std::string remove_common_indentation(std::string& text) {
  bool any = false;
  std::string_view common;
  for_each_line(text, [&](std::string_view line) {
    if (is_blank_line(line)) return;
    const std::string_view indent = leading_indent(line);
    common = any ? common.substr(0, common_prefix(common, indent)) : indent;
    any = true;
  });
  if (common.empty()) return {};
  const std::string removed(common);
  std::string out;
  out.reserve(text.size());
  bool first = true;
  for_each_line(text, [&](std::string_view line) {
    if (!first) out += '\n';
    first = false;
    // A non-blank line begins with the whole run; a blank one with part of it.
    out.append(line.substr(common_prefix(line, removed)));
  });
  text.swap(out);
  return removed;
}

}  // namespace splice
