// Quadratic on purpose: in-place insertions, and backward walks from each
// occurrence to the nearest comment mark and the nearest raw-mode switch.

#include "splice/testing/reference_marking.h"

namespace testing_support {

using splice::Pos;

namespace {

// Whether the last "<@" or ">@" that ends at or before `p` is a "<@",
// found by walking back from `p`.
bool in_raw_tag(const std::string& text, Pos p) {
  for (Pos i = p - 2; i >= 0; --i) {
    const auto u = static_cast<std::size_t>(i);
    if (text[u + 1] != '@') continue;
    if (text[u] == '<') return true;
    if (text[u] == '>') return false;
  }
  return false;
}

}  // namespace

void reference_mark_keywords(std::string& text, const std::vector<std::string>& words,
                             const std::optional<std::string>& colour,
                             const splice::DelimiterTable& delimiters,
                             const splice::KeywordMarking& how, std::ostream& console,
                             std::string_view line_comment) {
  for (const std::string& word : words) {
    const std::string mark = splice::highlight_mark(colour ? *colour : splice::kDefaultMarkColour, word);
    const Pos w = static_cast<Pos>(word.size());
    Pos p = 0;
    for (;;) {
      const splice::WordMatch match = splice::find_word_from(text, word, p, how.rule);
      if (match.pos < 0) break;
      const Pos r = match.pos;
      if (!match.whole || in_raw_tag(text, r) ||
          splice::is_in_comment(text, r, delimiters, line_comment)) {
        p = r + w;
        continue;
      }
      if (how.trace) console << text << ' ' << r << '\n';
      splice::replace_at(text, word, mark, r);
      console << '*';
      p = r + static_cast<Pos>(mark.size());
    }
  }
}

void reference_mark_in_context(std::string& text, const std::vector<std::string>& entries,
                               const std::optional<std::string>& colour,
                               const splice::DelimiterTable& delimiters, std::ostream& console,
                               std::string_view line_comment) {
  for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
    const std::string& context = entries[i];
    const std::string& word = entries[i + 1];
    const Pos b = splice::find_first(context, word);
    if (context.empty() || word.empty() || b < 0) continue;
    const std::string mark = splice::highlight_mark(colour ? *colour : splice::kDefaultMarkColour, word);
    Pos p = 0;
    for (;;) {
      p = splice::find_from(text, context, p);
      if (p < 0) break;
      if (in_raw_tag(text, p + b) || splice::is_in_comment(text, p, delimiters, line_comment)) {
        p += static_cast<Pos>(context.size());
        continue;
      }
      splice::replace_at(text, word, mark, p + b);
      console << '*';
      p += static_cast<Pos>(mark.size());
    }
  }
}

}  // namespace testing_support
