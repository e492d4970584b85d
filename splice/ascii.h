#pragma once
// ASCII case, as the languages that ignore it read their words: bytes from
// 0x80 on are never folded.

#include <algorithm>
#include <string_view>

namespace splice {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool same_in_any_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace splice
