// Fix-up pass over the whole output page, head and tail included.

#include "splice/fixup.h"

#include "platform/file_io.h"
#include "splice/text_edit.h"

namespace splice {

namespace {

int sweep(std::string& page, std::string_view pattern, std::string_view replacement) {
  int removed = 0;
  Pos length = static_cast<Pos>(page.size());
  Pos p = 0;
  for (;;) {
    const WordMatch match = find_word_bounded(page, pattern, p, length);
    if (match.pos < 0) break;
    if (!match.whole) {
      // A partial occurrence is left as it is; the search goes on after it.
      p = match.pos + static_cast<Pos>(pattern.size());
      continue;
    }
    replace_at_bounded(page, pattern, replacement, match.pos, length);
    length -= static_cast<Pos>(pattern.size() - replacement.size());
    ++removed;
    // The same position again: a pattern can form anew where one was removed.
    p = match.pos;
  }
  return removed;
}

}  // namespace

int fix_comment_openers_text(std::string& page) {
  const int first = sweep(page, "/**</font>", "/**");
  return first + sweep(page, "/*</font>", "/*");
}

bool fix_comment_openers(const std::string& path, std::ostream& console, std::string& err) {
  std::string page;
  std::string io_err;
  if (!platform::read_file(path, page, io_err)) {
    err = "cannot read output page '" + path + "': " + io_err;
    return false;
  }
  const int removed = fix_comment_openers_text(page);
  console << std::string(static_cast<std::size_t>(removed), '.');
  if (removed > 0 && !platform::replace_file(path, page, io_err)) {
    err = "cannot write output page '" + path + "': " + io_err;
    return false;
  }
  console << '\n';
  return true;
}

}  // namespace splice
