// Fenced code blocks, with CommonMark's rules for where one opens and
// closes: up to three spaces before a fence, a closing fence of the opening
// one's byte, at least as long, and nothing but blanks after it.

#include "splice/code_fence.h"

#include <algorithm>

namespace splice {

namespace {

// The line of `page` that starts at `at`, without its line end.
std::string_view line_at(std::string_view page, std::size_t at) {
  const std::size_t end = page.find('\n', at);
  return page.substr(at, (end == std::string_view::npos ? page.size() : end) - at);
}

// The fence that opens or closes on `line`: its byte and its length; a
// length of 0 when the line holds none.
struct Fence {
  char byte = 0;
  std::size_t length = 0;
};

Fence fence_on(std::string_view line) {
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  if (indent > 3 || indent == line.size() || (line[indent] != '`' && line[indent] != '~')) return {};
  const char byte = line[indent];
  const std::size_t end = std::min(line.find_first_not_of(byte, indent), line.size());
  if (end - indent < 3) return {};
  return {byte, end - indent};
}

bool closes(std::string_view line, const Fence& open) {
  const Fence fence = fence_on(line);
  if (fence.byte != open.byte || fence.length < open.length) return false;
  const std::size_t after = line.find(std::string(fence.length, fence.byte)) + fence.length;
  return line.find_first_not_of(" \t\r", after) == std::string_view::npos;
}

}  // namespace

std::string backtick_fence(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::size_t skip_code_block(std::string_view page, std::size_t from) {
  const std::size_t opening = page.find('\n', from);
  if (opening == std::string_view::npos) return from;
  const std::string_view first = line_at(page, opening + 1);
  const Fence open = fence_on(first);
  // A backtick fence's info string holds no backtick.
  if (open.length == 0 || (open.byte == '`' && first.find('`', first.find('`') + open.length) !=
                                                    std::string_view::npos)) {
    return from;
  }
  for (std::size_t at = opening + 1 + first.size(); at < page.size();) {
    const std::string_view line = line_at(page, at + 1);
    if (closes(line, open)) return at + 1 + line.size();
    at += 1 + line.size();
  }
  return from;
}

}  // namespace splice
