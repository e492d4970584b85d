#pragma once
// The plain candidate-scan searches, byte by byte over zero-terminated texts:
// the reference that the fast searches are checked against.

#include <string_view>

#include "splice/text_edit.h"

namespace testing_support {

// Index of the first occurrence at or after `start`, or -1.
splice::Pos reference_find_from(std::string_view text, std::string_view pattern, splice::Pos start);

// The whole-word search in its original encoding: -1 for none, 0 at index
// 0, -a for a partial occurrence at a, a for a whole one.
splice::Pos reference_find_word_from(std::string_view text, std::string_view word, splice::Pos start,
                                     bool mark_test);

}  // namespace testing_support
