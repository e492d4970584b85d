#pragma once
// Searches and in-place edits on a work text: the operations every pass uses.
// Texts are byte strings without zero bytes (`cut_at_zero` makes them so).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace splice {

using Pos = std::ptrdiff_t;

// ASCII letters and digits; '_' and bytes 128-255 are not word bytes.
inline bool is_word_byte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The leading decimal integer of an option value, after white space and a
// sign; 0 when it has no digits, clamped to the range of int.
int leading_integer(std::string_view text);

// The white space between tokens and words: space, tab, LF, VT, FF and CR.
inline bool is_white_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next white-space separated token at or after `pos`, leaving `pos` just
// after it; none, with `pos` at the end, when the text ends first.
std::optional<std::string_view> next_token(std::string_view text, std::size_t& pos);

// The text up to its first zero byte: a zero byte in a file ends its text.
std::string_view cut_at_zero(std::string_view bytes);

// Index of the first occurrence of `pattern`, or -1.
Pos find_first(std::string_view text, std::string_view pattern);

// Index of the first occurrence; when there is none, the last candidate tried:
// the text's length minus the pattern's, or 0 when the pattern is longer.
Pos find_or_last(std::string_view text, std::string_view pattern);

// Index of the first occurrence at or after `start`, or -1.
Pos find_from(std::string_view text, std::string_view pattern, Pos start);

// Whether an occurrence that stands inside a highlight mark (followed by
// "<@/") counts as a whole word: it does not for the current generation.
enum class MarkRule { SkipMarked, IgnoreMarks };

}  // namespace splice
