/*
 * Strips a "</font>" that directly follows a comment opener, by repeated search and in-place
 * replacement, and returns how many it took out.
 */
#include "splice/testing/reference_fixup.h"

#include "splice/text_edit.h"

namespace testing_support {

namespace {

using splice::Pos;

int sweep(std::string& page, std::string_view pattern, std::string_view replacement) {
  int removed = 0;
  Pos length = static_cast<Pos>(page.size());
  Pos p = 0;
  for (;;) {
    const splice::WordMatch match = splice::find_word_bounded(page, pattern, p, length);
    if (match.pos < 0) break;
    if (!match.whole) {
      p = match.pos + static_cast<Pos>(pattern.size());
      continue;
    }
    splice::replace_at_bounded(page, pattern, replacement, match.pos, length);
    // The bound must shrink with the page, or the next search would be given a length beyond its
    // end.
    length -= static_cast<Pos>(pattern.size() - replacement.size());
    ++removed;
    // Starting again at the match lets a second "</font>" behind the same opener be found too.
    p = match.pos;
  }
  return removed;
}

}  // namespace

int reference_fix_comment_openers(std::string& page) {
  const int first = sweep(page, "/**</font>", "/**");
  return first + sweep(page, "/*</font>", "/*");
}

}  // namespace testing_support
