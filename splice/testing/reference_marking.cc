// Quadratic on purpose: in-place insertions, a backward walk from each
// occurrence to the nearest raw-mode switch, and the markup followed from
// the text's start for each occurrence.

#include "splice/testing/reference_marking.h"

#include "splice/testing/reference_search.h"

namespace testing_support {

using splice::Pos;

namespace {

// Whether every byte of [p, p + n) is code, each asked from the text's start.
bool is_code_span(const std::string& text, Pos p, std::size_t n, const splice::DelimiterTable& delimiters,
                  std::string_view line_comment) {
  for (Pos k = p; k < p + static_cast<Pos>(n); ++k) {
    if (!splice::is_code_at(text, k, delimiters, line_comment)) return false;
  }
  return true;
}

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

int reference_mark_keywords(std::string& text, const std::vector<std::string>& words,
                            const std::optional<std::string>& colour,
                            const splice::DelimiterTable& delimiters,
                            const splice::KeywordMarking& how, std::string_view line_comment) {
  int marks = 0;
  for (const std::string& word : words) {
    const std::string mark = splice::highlight_mark(colour ? *colour : splice::kDefaultMarkColour, word);
    const Pos w = static_cast<Pos>(word.size());
    Pos p = 0;
    for (;;) {
      const WordMatch match = find_word_from(text, word, p, how.rule);
      if (match.pos < 0) break;
      const Pos r = match.pos;
      if (!match.whole || in_raw_tag(text, r) ||
          !is_code_span(text, r, word.size(), delimiters, line_comment)) {
        p = r + w;
        continue;
      }
      if (how.trace) how.trace(text, "", r);
      replace_at(text, word, mark, r);
      ++marks;
      p = r + static_cast<Pos>(mark.size());
    }
  }
  return marks;
}

int reference_mark_in_context(std::string& text, const std::vector<std::string>& entries,
                              const std::optional<std::string>& colour,
                              const splice::DelimiterTable& delimiters,
                              std::string_view line_comment) {
  int marks = 0;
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
      if (in_raw_tag(text, p + b) || !is_code_span(text, p + b, word.size(), delimiters, line_comment)) {
        p += static_cast<Pos>(context.size());
        continue;
      }
      replace_at(text, word, mark, p + b);
      ++marks;
      p += static_cast<Pos>(mark.size());
    }
  }
  return marks;
}

splice::MarkTrace trace_to(std::ostream& out) {
  return [&out](std::string_view marked, std::string_view rest, Pos pos) {
    out << marked << rest << ' ' << pos << '\n';
  };
}

}  // namespace testing_support
