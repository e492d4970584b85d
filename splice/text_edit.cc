// Searches use memchr and a last-byte test in place of the reference candidate
// scan; the simple scan is kept in splice/testing as the reference they are
// checked on.

#include "splice/text_edit.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace splice {

int leading_integer(std::string_view text) {
  const std::string value(text);
  const long n = std::strtol(value.c_str(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

std::string_view cut_at_zero(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

Pos find_first(std::string_view text, std::string_view pattern) {
  return find_from(text, pattern, 0);
}

Pos find_or_last(std::string_view text, std::string_view pattern) {
  const Pos found = find_first(text, pattern);
  if (found >= 0) return found;
  const Pos last = static_cast<Pos>(text.size()) - static_cast<Pos>(pattern.size());
  return last < 0 ? 0 : last;
}

Pos find_from(std::string_view text, std::string_view pattern, Pos start) {
  if (start < 0 || start > static_cast<Pos>(text.size())) return -1;
  const std::size_t w = pattern.size();
  if (w == 0) return start;
  if (w > text.size()) return -1;
  // memchr to the next candidate, then the pattern's last byte before the
  // rest: most candidates in source text fail on that one byte.
  const char* base = text.data();
  const char* end = base + (text.size() - w + 1);
  const char first = pattern[0];
  const char last = pattern[w - 1];
  for (const char* p = base + start; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(end - p)));
    if (p == nullptr) return -1;
    if (p[w - 1] == last && std::memcmp(p + 1, pattern.data() + 1, w > 2 ? w - 2 : 0) == 0) {
      return static_cast<Pos>(p - base);
    }
  }
  return -1;
}

std::optional<std::string_view> next_token(std::string_view text, std::size_t& pos) {
  const auto white = [&](std::size_t i) { return is_white_space(static_cast<unsigned char>(text[i])); };
  while (pos < text.size() && white(pos)) ++pos;
  if (pos == text.size()) return std::nullopt;
  const std::size_t start = pos;
  while (pos < text.size() && !white(pos)) ++pos;
  return text.substr(start, pos - start);
}

}  // namespace splice
