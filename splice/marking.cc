// Marking steps of the passes. Every search runs over the text as marked so
// far, so later words and pairs see the marks written before them.

#include "splice/marking.h"

#include "platform/file_io.h"

namespace splice {

std::string highlight_mark(std::string_view colour, std::string_view word) {
  std::string mark = "<@font color=\"#";
  mark += colour;
  mark += "\">@";
  mark += word;
  mark += "<@/font>@";
  return mark;
}

bool load_word_list(const std::string& path, std::vector<std::string>& words, std::string& err) {
  std::string bytes;
  if (!platform::read_file(path, bytes, err)) return false;
  words.clear();
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    while (i < bytes.size() && space(bytes[i])) ++i;
    const std::size_t start = i;
    while (i < bytes.size() && !space(bytes[i])) ++i;
    if (i > start) words.emplace_back(bytes, start, i - start);
  }
  return true;
}

std::vector<std::string> split_line_list(std::string_view bytes) {
  std::vector<std::string> entries;
  const bool has_cr = bytes.find('\r') != std::string_view::npos;
  const char end_byte = has_cr ? '\r' : '\n';
  // A CR ends an entry and drops the byte after it; an LF-only file has no
  // byte to drop.
  const std::size_t skip = has_cr ? 2 : 1;
  const Pos size = static_cast<Pos>(bytes.size());
  Pos e = -static_cast<Pos>(skip);  // the last entry-ending byte
  for (Pos i = 0; i < size; ++i) {
    if (bytes[static_cast<std::size_t>(i)] != end_byte) continue;
    if (has_cr && e == i - 1) continue;  // the byte after an entry's CR is never an end
    const Pos from = e + static_cast<Pos>(skip);
    entries.emplace_back(from < i ? bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from)) : std::string_view());
    e = i;
  }
  // After a CR that is the file's last byte there is no byte to drop and no
  // entry; after a last LF an empty entry follows, as after a last CR LF.
  if (!has_cr || e != size - 1) {
    const Pos from = e + static_cast<Pos>(skip);
    entries.emplace_back(from < size ? bytes.substr(static_cast<std::size_t>(from)) : std::string_view());
  }
  return entries;
}

bool load_line_list(const std::string& path, std::vector<std::string>& entries, std::string& err) {
  std::string bytes;
  if (!platform::read_file(path, bytes, err)) return false;
  entries = split_line_list(bytes);
  return true;
}

bool is_in_comment(std::string_view text, Pos n, const DelimiterTable& delimiters) {
  const DelimiterPair* first = delimiters.empty() ? nullptr : &delimiters.front();
  bool line_end_passed = false;
  for (Pos i = n; i >= 0; --i) {
    if (first != nullptr) {
      if (starts_with(text, i, first->opener)) return true;
      if (starts_with(text, i, first->closer)) return false;
    }
    const std::string_view two = text.substr(static_cast<std::size_t>(i), 2);
    if (two == "/*") return true;
    if (two == "*/") return false;
    // A bare LF ends a line as well as CR LF does.
    if (text[static_cast<std::size_t>(i)] == '\n') line_end_passed = true;
    if (two == "//") return !line_end_passed;
  }
  return false;
}

void mark_keywords(std::string& text, const std::vector<std::string>& words,
                   const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                   const KeywordMarking& how, std::ostream& console) {
  for (const std::string& word : words) {
    const std::string mark = highlight_mark(colour ? *colour : kDefaultMarkColour, word);
    const Pos w = static_cast<Pos>(word.size());
    Pos p = 0;
    for (;;) {
      const WordMatch match = find_word_from(text, word, p, how.rule);
      if (match.pos < 0) break;
      const Pos r = match.pos;
      if (!match.whole || is_in_comment(text, r, delimiters)) {
        p = r + w;
        continue;
      }
      if (how.trace) console << text << ' ' << r << '\n';
      replace_at(text, word, mark, r);
      console << '*';  // every mark is a progress mark
      p = r + static_cast<Pos>(mark.size());
    }
  }
}

void mark_in_context(std::string& text, const std::vector<std::string>& entries,
                     const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                     std::ostream& console) {
  for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
    const std::string& context = entries[i];
    const std::string& word = entries[i + 1];
    const Pos b = find_first(context, word);
    // Pairs that break the format would mark nothing sensible: skip them.
    if (context.empty() || word.empty() || b < 0) continue;
    const std::string mark = highlight_mark(colour ? *colour : kDefaultMarkColour, word);
    Pos p = 0;
    for (;;) {
      p = find_from(text, context, p);
      if (p < 0) break;
      if (is_in_comment(text, p, delimiters)) {
        p += static_cast<Pos>(context.size());
        continue;
      }
      replace_at(text, word, mark, p + b);
      console << '*';
      p += static_cast<Pos>(mark.size());
    }
  }
}

}  // namespace splice
