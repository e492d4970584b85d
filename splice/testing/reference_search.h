#pragma once
// The plain candidate-scan searches, byte by byte over zero-terminated texts:
// the reference that the fast searches are checked against.

#include <string>
#include <string_view>

#include "splice/text_edit.h"

namespace testing_support {

// Index of the first occurrence at or after `start`, or -1.
splice::Pos reference_find_from(std::string_view text, std::string_view pattern, splice::Pos start);

// The whole-word search in its original encoding: -1 for none, 0 at index
// 0, -a for a partial occurrence at a, a for a whole one.
splice::Pos reference_find_word_from(std::string_view text, std::string_view word, splice::Pos start,
                                     bool mark_test);

struct WordMatch {
  splice::Pos pos = -1;  // first occurrence at or after the start, -1 for none
  bool whole = false;    // whether that occurrence is a whole word
};

// The first occurrence of `word` at or after `start` and whether it is a
// whole word: index 0 always is; elsewhere a word byte before or after it, or
// (under SkipMarked) "<@/" right after it, makes it partial.
WordMatch find_word_from(std::string_view text, std::string_view word, splice::Pos start,
                         splice::MarkRule rule = splice::MarkRule::SkipMarked);

// Replaces the old string's length of bytes at `pos` by `replacement`.
void replace_at(std::string& text, std::string_view old, std::string_view replacement,
                splice::Pos pos);

}  // namespace testing_support
