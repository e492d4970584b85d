// Marking steps of the passes. Every search runs over the text as marked so
// far, so later words and pairs see the marks written before them.

#include "splice/marking.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/file_io.h"

namespace splice {

std::string highlight_mark(std::string_view colour, std::string_view word, const MarkForm& how) {
  // Each tag's '<' and '>' become the raw-mode switches "<@" and ">@".
  const std::string start = how.form.colour_tag(colour, how.class_name);
  const std::string_view end = how.form.end_tag();
  std::string mark = "<@";
  mark.append(start, 1).append("@").append(word);
  mark.append("<@").append(end.substr(1)).append("@");
  return mark;
}

std::vector<std::string> split_word_list(std::string_view bytes) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (const std::optional<std::string_view> word = next_token(bytes, pos)) words.emplace_back(*word);
  return words;
}

bool load_word_list(const std::string& path, std::vector<std::string>& words, std::string& err) {
  std::string bytes;
  if (!platform::read_file(path, bytes, err)) return false;
  words = split_word_list(bytes);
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

namespace {

// A text being marked in one sweep: the marked part built so far, followed by
// the original text from `src_` on. Marks go in at or after the end of the
// marked part, so no byte is moved more than once. The marked part is built
// in a buffer that the caller keeps from sweep to sweep.
class MarkedText {
 public:
  MarkedText(std::string_view original, std::string& buffer) : original_(original), out_(buffer) {
    out_.clear();
  }

  Pos size() const { return static_cast<Pos>(out_.size() + original_.size() - src_); }
  Pos marked_end() const { return static_cast<Pos>(out_.size()); }

  unsigned char at(Pos i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return static_cast<unsigned char>(k < out_.size() ? out_[k] : original_[k - out_.size() + src_]);
  }

  bool starts_with(Pos i, std::string_view prefix) const {
    if (i + static_cast<Pos>(prefix.size()) > size()) return false;
    for (std::size_t j = 0; j < prefix.size(); ++j) {
      if (at(i + static_cast<Pos>(j)) != static_cast<unsigned char>(prefix[j])) return false;
    }
    return true;
  }

  // The last position in [lo, i] whose byte `wanted` holds, or lo - 1.
  Pos find_back(Pos i, Pos lo, const std::array<bool, 256>& wanted) const {
    const Pos split = marked_end();
    // The original part, read straight from its bytes, then the marked part.
    const char* original = original_.data() + src_ - out_.size();
    for (; i >= lo && i >= split; --i) {
      if (wanted[static_cast<unsigned char>(original[i])]) return i;
    }
    for (; i >= lo; --i) {
      if (wanted[static_cast<unsigned char>(out_[static_cast<std::size_t>(i)])]) return i;
    }
    return lo - 1;
  }

  // The first occurrence at or after `from`, or -1; an occurrence may begin
  // in the marked part and run on into the original text.
  Pos find(std::string_view pattern, Pos from) const {
    const Pos end = marked_end();
    for (Pos q = from; q < end; ++q) {
      if (starts_with(q, pattern)) return q;
    }
    const Pos k = find_from(original_, pattern, std::max(from, end) - end + static_cast<Pos>(src_));
    return k < 0 ? -1 : k - static_cast<Pos>(src_) + end;
  }

  // The last raw-mode switch ("<@" or ">@") whose '@' lies in [from, to),
  // or -1: its '@' position, and in `opens` whether it is a "<@".
  Pos last_switch(Pos from, Pos to, bool& opens) const {
    // The original part straight from its bytes, then the marked part.
    const Pos split = marked_end();
    const char* original = original_.data() + src_ - out_.size();
    Pos at = to - 1;
    for (; at >= from && at > split; --at) {
      if (original[at] != '@') continue;
      const char c = original[at - 1];
      if (c == '<' || c == '>') {
        opens = c == '<';
        return at;
      }
    }
    for (; at >= from; --at) {
      if (this->at(at) != '@') continue;
      const unsigned char c = this->at(at - 1);
      if (c == '<' || c == '>') {
        opens = c == '<';
        return at;
      }
    }
    return -1;
  }

  // The first '@' in [from, to), or -1. Asked again and again with ranges
  // that move forward, so the next '@' of the original text is kept.
  Pos find_at_sign(Pos from, Pos to) {
    const Pos split = marked_end();
    if (from < split) {
      const std::size_t n = static_cast<std::size_t>(std::min(to, split) - from);
      const void* hit = std::memchr(out_.data() + from, '@', n);
      if (hit != nullptr) return static_cast<const char*>(hit) - out_.data();
      from = split;
    }
    if (from >= to) return -1;
    const std::size_t k = static_cast<std::size_t>(from - split) + src_;  // in the original
    if (k < at_sign_from_ || k > next_at_sign_) {
      at_sign_from_ = k;
      next_at_sign_ = original_.find('@', k);
    }
    if (next_at_sign_ == std::string_view::npos) return -1;
    const Pos at = static_cast<Pos>(next_at_sign_ - src_) + split;
    return at < to ? at : -1;
  }

  // Puts `mark` in place of `length` bytes at `pos`, which lies in the
  // original part.
  void replace(Pos pos, Pos length, std::string_view mark) {
    // The marked text is at least as long as the original.
    if (out_.empty()) {
      platform::reserve_mapped(out_, original_.size() + original_.size() / 2 + mark.size(),
                               original_.size());
    }
    const std::size_t k = static_cast<std::size_t>(pos - marked_end()) + src_;
    out_.append(original_, src_, k - src_);
    out_ += mark;
    src_ = k + static_cast<std::size_t>(length);
    marked_ = true;
  }

  // Ends the sweep: `text`, the original, takes the marked text's place, and
  // the buffer keeps the original's storage for the next sweep.
  void finish(std::string& text) {
    if (!marked_) return;
    out_.append(original_, src_);
    text.swap(out_);
  }

  // The whole text as it stands, in two pieces.
  std::string_view marked() const { return out_; }
  std::string_view rest() const { return original_.substr(src_); }

 private:
  std::string_view original_;
  std::size_t src_ = 0;
  std::string& out_;
  bool marked_ = false;
  std::size_t at_sign_from_ = std::string_view::npos;  // next_at_sign_ is the first '@'
  std::size_t next_at_sign_ = 0;                       // of the original from there on
};

// The comment test for occurrences met in increasing order. A query walks
// back from its position as the plain test does, but stops where the last
// query settled: the bytes there never change again, so what the walk would
// have met beyond that point is kept as a summary.
class CommentTracker {
 public:
  CommentTracker(const DelimiterTable& delimiters, std::string_view line_comment)
      : first_(delimiters.empty() ? nullptr : &delimiters.front()), line_comment_(line_comment) {
    may_start_['/'] = may_start_['*'] = true;
    if (!line_comment_.empty()) {
      may_start_[static_cast<unsigned char>(line_comment_[0])] = true;
      window_ = std::max(window_, line_comment_.size());
    }
    if (first_ != nullptr) {
      window_ = std::max({window_, first_->opener.size(), first_->closer.size()});
      for (const std::string* s : {&first_->opener, &first_->closer}) {
        // An empty opener or closer begins everywhere.
        if (s->empty()) may_start_.fill(true);
        else may_start_[static_cast<unsigned char>((*s)[0])] = true;
      }
    }
    stops_ = may_start_;
    stops_['\n'] = true;
  }

  bool is_in_comment(const MarkedText& text, Pos n) {
    // The marks of positions before `limit` lie wholly before `n`: no later
    // edit changes them.
    const Pos limit = n - static_cast<Pos>(window_) + 1;
    bool line_end_passed = false;
    Pos line_end_before_limit = -1;
    for (Pos i = text.find_back(n, settled_, stops_); i >= settled_;
         i = text.find_back(i - 1, settled_, stops_)) {
      const unsigned char c = text.at(i);
      const Mark mark = may_start_[c] ? mark_at(text, i) : Mark::None;
      if (mark != Mark::None) {
        if (i < limit) settle(limit, mark, i, line_end_before_limit);
        return mark == Mark::Opener || (mark == Mark::LineComment && !line_end_passed);
      }
      if (c == '\n') {
        line_end_passed = true;
        if (i < limit && line_end_before_limit < 0) line_end_before_limit = i;
      }
    }
    const bool inside = last_mark_ == Mark::Opener ||
                        (last_mark_ == Mark::LineComment && !line_end_passed &&
                         last_line_end_ < last_mark_pos_);
    if (limit > settled_) {
      settle(limit, last_mark_, last_mark_pos_,
             line_end_before_limit >= 0 ? line_end_before_limit : last_line_end_);
    }
    return inside;
  }

 private:
  enum class Mark { None, Opener, Closer, LineComment };

  Mark mark_at(const MarkedText& text, Pos i) const {
    if (first_ != nullptr) {
      if (text.starts_with(i, first_->opener)) return Mark::Opener;
      if (text.starts_with(i, first_->closer)) return Mark::Closer;
    }
    if (text.starts_with(i, "/*")) return Mark::Opener;
    if (text.starts_with(i, "*/")) return Mark::Closer;
    if (text.starts_with(i, "//")) return Mark::LineComment;
    // The marks' own tags hold '#' and '"': an opener inside a tag is none.
    if (!line_comment_.empty() && text.starts_with(i, line_comment_) && !in_tag_on_line(text, i)) {
      return Mark::LineComment;
    }
    return Mark::None;
  }

  // Whether the last raw-mode switch before `i` on its line is a "<@".
  static bool in_tag_on_line(const MarkedText& text, Pos i) {
    static const std::array<bool, 256> kLineEnd = [] {
      std::array<bool, 256> wanted{};
      wanted['\n'] = true;
      return wanted;
    }();
    const Pos line_start = text.find_back(i - 1, 0, kLineEnd) + 1;
    bool opens = false;
    return text.last_switch(std::max<Pos>(line_start, 1), i, opens) >= 0 && opens;
  }

  // Everything before `limit` is summed up by its last mark and the last line
  // end after that mark.
  void settle(Pos limit, Mark mark, Pos mark_pos, Pos line_end) {
    settled_ = limit;
    last_mark_ = mark;
    last_mark_pos_ = mark_pos;
    last_line_end_ = line_end;
  }

  const DelimiterPair* first_;
  std::string_view line_comment_;
  std::array<bool, 256> may_start_{};  // first bytes of the marks
  std::array<bool, 256> stops_{};      // and the line end: where the walk looks
  std::size_t window_ = 2;  // the longest mark: bytes a position's test reads
  Pos settled_ = 0;
  Mark last_mark_ = Mark::None;
  Pos last_mark_pos_ = -1;
  Pos last_line_end_ = -1;
};

// Whether a position lies inside a tag that reaches the page as HTML: the
// last "<@" or ">@" before it is a "<@". Asked at increasing positions.
class RawTagTracker {
 public:
  bool is_in_raw_tag(MarkedText& text, Pos p) {
    // Only an '@' since the last query can change the answer.
    const Pos first = text.find_at_sign(std::max<Pos>(next_, 1), p);
    next_ = std::max(next_, p);
    if (first < 0) return inside_;
    // Marks stand close together in marked text: the nearest switch is
    // mostly found a short way back.
    const Pos window = std::max(first, p - kWindow);
    bool opens = false;
    if (text.last_switch(window, p, opens) >= 0) {
      inside_ = opens;
      return inside_;
    }
    // Each '@' before the window decides by the byte before it.
    for (Pos at = first; at >= 0; at = text.find_at_sign(at + 1, window)) {
      const unsigned char c = text.at(at - 1);
      if (c == '<') inside_ = true;
      if (c == '>') inside_ = false;
    }
    return inside_;
  }

  // A mark was put in at a position outside any tag, and ends at `end`: its
  // own switches leave the answer as it was there, so they need no look.
  void passed_mark(Pos end) { next_ = end; }

 private:
  static constexpr Pos kWindow = 256;
  Pos next_ = 0;  // the first '@' position not looked at yet
  bool inside_ = false;
};

bool is_whole_word(const MarkedText& text, Pos a, Pos w, MarkRule rule) {
  // Index 0 is a whole word: no boundary test there.
  if (a == 0) return true;
  const Pos len = text.size();
  if (a + w < len && is_word_byte(text.at(a + w))) return false;
  if (is_word_byte(text.at(a - 1))) return false;
  return !(rule == MarkRule::SkipMarked && a + w + 2 < len && text.starts_with(a + w, "<@/"));
}

}  // namespace

bool is_in_comment(std::string_view text, Pos n, const DelimiterTable& delimiters,
                   std::string_view line_comment) {
  // Nothing is settled in a fresh tracker: it walks back as far as it must.
  std::string unused;
  const MarkedText marked(text, unused);
  return CommentTracker(delimiters, line_comment).is_in_comment(marked, n);
}

int mark_keywords(std::string& text, const std::vector<std::string>& words,
                  const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                  const KeywordMarking& how, std::string_view line_comment, const MarkForm& form) {
  std::string buffer;
  int marks = 0;
  for (const std::string& word : words) {
    const std::string mark = highlight_mark(colour ? *colour : kDefaultMarkColour, word, form);
    const Pos w = static_cast<Pos>(word.size());
    MarkedText marked(text, buffer);
    CommentTracker comments(delimiters, line_comment);
    RawTagTracker tags;
    for (Pos r = marked.find(word, 0); r >= 0;) {
      if (!is_whole_word(marked, r, w, how.rule) || comments.is_in_comment(marked, r) ||
          tags.is_in_raw_tag(marked, r)) {
        r = marked.find(word, r + w);
        continue;
      }
      if (how.trace) how.trace(marked.marked(), marked.rest(), r);
      marked.replace(r, w, mark);
      tags.passed_mark(r + static_cast<Pos>(mark.size()));
      ++marks;
      r = marked.find(word, r + static_cast<Pos>(mark.size()));
    }
    marked.finish(text);
  }
  return marks;
}

int mark_in_context(std::string& text, const std::vector<std::string>& entries,
                    const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                    std::string_view line_comment, const MarkForm& form) {
  std::string buffer;
  int marks = 0;
  for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
    const std::string& context = entries[i];
    const std::string& word = entries[i + 1];
    const Pos b = find_first(context, word);
    // Pairs that break the format would mark nothing sensible: skip them.
    if (context.empty() || word.empty() || b < 0) continue;
    const std::string mark = highlight_mark(colour ? *colour : kDefaultMarkColour, word, form);
    MarkedText marked(text, buffer);
    CommentTracker comments(delimiters, line_comment);
    RawTagTracker tags;
    for (Pos p = marked.find(context, 0); p >= 0;) {
      if (comments.is_in_comment(marked, p) || tags.is_in_raw_tag(marked, p + b)) {
        p = marked.find(context, p + static_cast<Pos>(context.size()));
        continue;
      }
      marked.replace(p + b, static_cast<Pos>(word.size()), mark);
      tags.passed_mark(p + b + static_cast<Pos>(mark.size()));
      ++marks;
      // The search resumes a mark's length after the context's start, which
      // lies inside the mark when the word is not at the context's start.
      p = marked.find(context, p + static_cast<Pos>(mark.size()));
    }
    marked.finish(text);
  }
  return marks;
}

}  // namespace splice
