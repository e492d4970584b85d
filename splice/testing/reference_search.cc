// Reference candidate scans, slow and obvious on purpose.

#include "splice/testing/reference_search.h"

namespace testing_support {

using splice::Pos;

// Pos is signed, so len - w goes below zero when the pattern is longer than the text, and the scan
// then ends at once with -1. An empty pattern matches at start itself, provided start is not past
// the end.
Pos reference_find_from(std::string_view text, std::string_view pattern, Pos start) {
  const Pos len = static_cast<Pos>(text.size());
  const Pos w = static_cast<Pos>(pattern.size());
  for (Pos i = start; i <= len - w; ++i) {
    Pos j = 0;
    while (j < w && text[static_cast<std::size_t>(i + j)] == pattern[static_cast<std::size_t>(j)]) ++j;
    if (j == w) return i;
  }
  return -1;
}

// Only the first occurrence is judged; the scan does not go on to a later whole one. For "int" in
// "print int" it stops at 2, sees the 'r' before it and gives -2, although a whole word stands at
// 6.
Pos reference_find_word_from(std::string_view text, std::string_view word, Pos start, bool mark_test) {
  const Pos a = reference_find_from(text, word, start);
  // Both -1 and 0 leave here. That keeps a - 1 a valid index below, and keeps 0 out of the
  // negation, which could not show it as partial.
  if (a <= 0) return a;
  const Pos len = static_cast<Pos>(text.size());
  const Pos w = static_cast<Pos>(word.size());
  const auto at = [&](Pos i) { return static_cast<unsigned char>(text[static_cast<std::size_t>(i)]); };
  if (a + w < len && splice::is_word_byte(at(a + w))) return -a;
  if (splice::is_word_byte(at(a - 1))) return -a;
  if (mark_test && a + w + 2 < len && at(a + w) == '<' && at(a + w + 1) == '@' && at(a + w + 2) == '/') {
    return -a;
  }
  return a;
}

WordMatch find_word_from(std::string_view text, std::string_view word, splice::Pos start,
                         splice::MarkRule rule) {
  using splice::Pos;
  const Pos a = splice::find_from(text, word, start);
  if (a < 0) return {};
  // Index 0 is a whole word: no boundary test there.
  if (a == 0) return {0, true};
  const Pos len = static_cast<Pos>(text.size());
  const Pos end = a + static_cast<Pos>(word.size());
  const auto byte = [&](Pos i) { return static_cast<unsigned char>(text[static_cast<std::size_t>(i)]); };
  bool whole = true;
  if (end < len && splice::is_word_byte(byte(end))) whole = false;
  if (splice::is_word_byte(byte(a - 1))) whole = false;
  // The bound end + 2 < len asks for all three bytes of the mark inside the text.
  if (rule == splice::MarkRule::SkipMarked && end + 2 < len &&
      text.substr(static_cast<std::size_t>(end), 3) == "<@/") {
    whole = false;
  }
  return {a, whole};
}

void replace_at(std::string& text, std::string_view old, std::string_view replacement,
                splice::Pos pos) {
  text.replace(static_cast<std::size_t>(pos), old.size(), replacement);
}

}  // namespace testing_support
