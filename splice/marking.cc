// Marking steps of the passes. Every search runs over the text as marked so
// far, so later words and pairs see the marks written before them.

#include "splice/marking.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/file_io.h"
#include "splice/markup_machine.h"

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

// Reads a text being marked, marks and all, as the markup will meet it.
class MarkedReader {
 public:
  explicit MarkedReader(const MarkedText& text) : text_(text) {}
  int get() {
    const int c = peek();
    if (c >= 0) ++pos_;
    return c;
  }
  int peek(std::size_t k = 0) const {
    const Pos i = static_cast<Pos>(pos_ + k);
    return i < text_.size() ? text_.at(i) : -1;
  }
  bool starts_with(std::string_view s) const { return text_.starts_with(static_cast<Pos>(pos_), s); }
  void skip(std::size_t n) { pos_ = std::min(static_cast<std::size_t>(text_.size()), pos_ + n); }
  void seek(std::size_t pos) { pos_ = pos; }
  std::size_t pos() const { return pos_; }
  std::string_view chunk() const {
    const std::string_view marked = text_.marked();
    if (pos_ < marked.size()) return marked.substr(pos_);
    return text_.rest().substr(std::min(text_.rest().size(), pos_ - marked.size()));
  }
  bool read_token(std::string& token) {
    // A token that starts in the marked part may run on into the rest.
    std::string joined;
    std::string_view rest = chunk();
    if (pos_ < text_.marked().size()) {
      joined = std::string(rest) + std::string(text_.rest());
      rest = joined;
    }
    ViewReader reader(rest);
    const bool found = reader.read_token(token);
    pos_ += reader.pos();
    return found;
  }

 private:
  const MarkedText& text_;
  std::size_t pos_ = 0;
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

namespace {

// The markup that a marked text's listing will have. Only where a byte
// lands matters here, not how it is written.
MarkupContext markup_context(const DelimiterTable& delimiters, std::string_view line_comment) {
  static const RenderOptions kOptions;
  return MarkupContext{kOptions, delimiters, 0, std::string(line_comment)};
}

bool holds(std::string_view s, bool (*test)(unsigned char)) {
  return std::any_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)); });
}

bool is_open_angle(unsigned char c) { return c == '<'; }

// Whether a mark put in at a position may change how the markup reads the
// bytes before it: only a sequence that could take the mark's '<' as one of
// its bytes could, so only one that holds a '<'.
bool marks_reach_back(const MarkupContext& ctx) {
  if (holds(ctx.line_comment, is_open_angle)) return true;
  return std::any_of(ctx.delimiters.begin(), ctx.delimiters.end(), [](const DelimiterPair& pair) {
    return can_open(pair) && (holds(pair.opener, is_open_angle) || holds(pair.closer, is_open_angle));
  });
}

// Whether marks around runs of letters and digits leave the markup of the
// rest of the text as it was, so that one sweep can find every such word:
// nothing that opens a colour holds a letter or a digit, so no colour opens
// or ends inside a run, and nothing reaches back over a mark.
bool runs_mark_alone(const MarkupContext& ctx) {
  if (marks_reach_back(ctx) || holds(ctx.line_comment, is_word_byte)) return false;
  return std::none_of(ctx.delimiters.begin(), ctx.delimiters.end(), [](const DelimiterPair& pair) {
    return can_open(pair) && holds(pair.opener, is_word_byte);
  });
}

bool is_run_word(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return is_word_byte(static_cast<unsigned char>(c));
  });
}

// One word's sweep over the text as it stands, marks of earlier sweeps
// included: each whole occurrence that the page shows as code, every byte of
// it, gets its mark.
// `reach_back`: marks_reach_back(ctx).
int mark_word(std::string& text, std::string& buffer, const std::string& word, std::string_view colour,
              const MarkForm& form, const MarkupContext& ctx, bool reach_back, const KeywordMarking& how) {
  const std::string mark = highlight_mark(colour, word, form);
  const Pos w = static_cast<Pos>(word.size());
  MarkedText marked(text, buffer);
  MarkedReader reader(marked);
  CodeTracker<MarkedReader> code(ctx);
  RawTagTracker tags;
  int marks = 0;
  for (Pos r = marked.find(word, 0); r >= 0;) {
    if (!is_whole_word(marked, r, w, how.rule) || tags.is_in_raw_tag(marked, r) ||
        !code.is_code_span(reader, static_cast<std::size_t>(r), word.size())) {
      r = marked.find(word, r + w);
      continue;
    }
    if (how.trace) how.trace(marked.marked(), marked.rest(), r);
    marked.replace(r, w, mark);
    tags.passed_mark(r + static_cast<Pos>(mark.size()));
    if (reach_back) code.restart(reader);
    ++marks;
    r = marked.find(word, r + static_cast<Pos>(mark.size()));
  }
  marked.finish(text);
  return marks;
}

// Words of letters and digits, found by looking each run of such bytes up.
class RunTable {
 public:
  struct Entry {
    std::size_t first;  // the first and last places of the word in its list
    std::size_t last;
    std::string mark;
  };

  RunTable(const std::vector<std::string>& words, std::size_t from, std::size_t to,
           std::string_view colour, const MarkForm& form) {
    for (std::size_t i = from; i < to; ++i) {
      const std::string& word = words[i];
      auto [it, fresh] = entries_.try_emplace(word, Entry{i, i, {}});
      if (fresh) it->second.mark = highlight_mark(colour, word, form);
      it->second.last = i;
      longest_ = std::max(longest_, word.size());
      ends_.set(ends_key(word));
      lengths_ |= std::uint64_t{1} << std::min<std::size_t>(word.size(), 63);
    }
  }

  const Entry* find(std::string_view run) const {
    // Most runs are no listed word: its length and its first and last bytes
    // tell before a lookup is worth its hash.
    if (run.empty() || run.size() > longest_ ||
        (lengths_ & (std::uint64_t{1} << std::min<std::size_t>(run.size(), 63))) == 0 ||
        !ends_.test(ends_key(run))) {
      return nullptr;
    }
    const auto it = entries_.find(run);
    return it == entries_.end() ? nullptr : &it->second;
  }

  std::size_t longest() const { return longest_; }

 private:
  static std::size_t ends_key(std::string_view word) {
    return static_cast<std::size_t>(static_cast<unsigned char>(word.front())) << 8 |
           static_cast<unsigned char>(word.back());
  }

  std::unordered_map<std::string_view, Entry> entries_;
  std::size_t longest_ = 0;
  std::bitset<1 << 16> ends_;  // the first and last bytes of the words
  std::uint64_t lengths_ = 0;
};

// Whether the last "<@" or ">@" wholly before a position is a "<@", asked
// at increasing positions of a text.
class TagSwitches {
 public:
  explicit TagSwitches(std::string_view text) : text_(text), next_at_(text.find('@')) {}

  bool inside(std::size_t p) {
    for (; next_at_ < p; next_at_ = text_.find('@', next_at_ + 1)) {
      if (next_at_ == 0) continue;
      if (text_[next_at_ - 1] == '<') inside_ = true;
      if (text_[next_at_ - 1] == '>') inside_ = false;
    }
    return inside_;
  }

 private:
  std::string_view text_;
  std::size_t next_at_;
  bool inside_ = false;
};

// The bytes of runs: letters and digits.
const std::array<bool, 256> kRunBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0; c < 256; ++c) bytes[static_cast<std::size_t>(c)] = is_word_byte(static_cast<unsigned char>(c));
  return bytes;
}();

// One sweep of mark_runs: the text copied into `out` with each listed run
// that the page shows as code replaced by its mark.
class RunSweep {
 public:
  RunSweep(std::string_view original, std::string& out, const RunTable& table, const MarkupContext& ctx)
      : original_(original), out_(out), table_(table), reader_(original), code_(ctx), tags_(original) {
    out_.clear();
  }

  // At index 0 no boundary is tested: the first listed word that begins the
  // run is marked, and the rest of the run, now after a mark, is a whole
  // word for that word's sweep and the sweeps after it. Returns where the
  // first run ends.
  std::size_t mark_head() {
    std::size_t i = 0;
    while (i < original_.size() && is_word_byte(static_cast<unsigned char>(original_[i]))) ++i;
    const RunTable::Entry* head = nullptr;
    std::size_t head_length = 0;
    for (std::size_t length = 1; length <= std::min(i, table_.longest()); ++length) {
      const RunTable::Entry* e = table_.find(original_.substr(0, length));
      if (e != nullptr && (head == nullptr || e->first < head->first)) {
        head = e;
        head_length = length;
      }
    }
    if (head == nullptr || !code_.is_code_at(reader_, 0)) return i;
    put_mark(0, head_length, head->mark);
    const RunTable::Entry* rest = table_.find(original_.substr(head_length, i - head_length));
    // The first word's own sweep goes on after its mark and may take it too.
    if (rest != nullptr && rest->last >= head->first && !ends_before_mark_end(i) &&
        code_.is_code_at(reader_, head_length)) {
      put_mark(head_length, i - head_length, rest->mark);
    }
    return i;
  }

  // Every run from `i` on.
  void mark_rest(std::size_t i) {
    const std::size_t n = original_.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(original_.data());
    while (i < n) {
      while (i < n && !kRunBytes[bytes[i]]) ++i;
      const std::size_t start = i;
      while (i < n && kRunBytes[bytes[i]]) ++i;
      const RunTable::Entry* e = table_.find(original_.substr(start, i - start));
      if (e == nullptr || ends_before_mark_end(i) || tags_.inside(start) ||
          !code_.is_code_at(reader_, start)) {
        continue;
      }
      put_mark(start, i - start, e->mark);
    }
  }

  // The marked text into `text`, when there is a mark; the number of marks.
  int finish(std::string& text) {
    if (marks_ == 0) return 0;
    out_.append(original_, copied_);
    text.swap(out_);
    return marks_;
  }

 private:
  void put_mark(std::size_t pos, std::size_t length, const std::string& mark) {
    if (marks_ == 0) platform::reserve_mapped(out_, original_.size() + original_.size() / 2, original_.size());
    out_.append(original_, copied_, pos - copied_);
    out_ += mark;
    copied_ = pos + length;
    ++marks_;
  }

  bool ends_before_mark_end(std::size_t end) const { return original_.substr(end).starts_with("<@/"); }

  std::string_view original_;
  std::string& out_;
  const RunTable& table_;
  ViewReader reader_;
  CodeTracker<ViewReader> code_;
  TagSwitches tags_;
  std::size_t copied_ = 0;
  int marks_ = 0;
};

// The sweeps of words[from, to), all of letters and digits, in one: since
// their marks change nothing about where the other runs stand, each run is
// marked by the first of them that equals it, as the sweeps in list order
// would mark it.
int mark_runs(std::string& text, std::string& buffer, const std::vector<std::string>& words,
              std::size_t from, std::size_t to, std::string_view colour, const MarkForm& form,
              const MarkupContext& ctx) {
  const RunTable table(words, from, to, colour, form);
  RunSweep sweep(text, buffer, table, ctx);
  sweep.mark_rest(sweep.mark_head());
  return sweep.finish(text);
}

}  // namespace

bool is_code_at(std::string_view text, Pos n, const DelimiterTable& delimiters,
                std::string_view line_comment) {
  if (n < 0) return false;
  const MarkupContext ctx = markup_context(delimiters, line_comment);
  ViewReader reader(text);
  CodeTracker<ViewReader> code(ctx);
  return code.is_code_at(reader, static_cast<std::size_t>(n));
}

int mark_keywords(std::string& text, const std::vector<std::string>& words,
                  const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                  const KeywordMarking& how, std::string_view line_comment, const MarkForm& form) {
  const MarkupContext ctx = markup_context(delimiters, line_comment);
  const std::string_view mark_colour = colour ? std::string_view(*colour) : kDefaultMarkColour;
  // A trace shows the text at each mark, so it needs the sweeps one by one.
  const bool reach_back = marks_reach_back(ctx);
  const bool one_sweep = how.one_sweep && how.rule == MarkRule::SkipMarked && !how.trace && runs_mark_alone(ctx);
  std::string buffer;
  int marks = 0;
  for (std::size_t i = 0; i < words.size();) {
    if (!one_sweep || !is_run_word(words[i])) {
      marks += mark_word(text, buffer, words[i], mark_colour, form, ctx, reach_back, how);
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < words.size() && is_run_word(words[j])) ++j;
    marks += mark_runs(text, buffer, words, i, j, mark_colour, form, ctx);
    i = j;
  }
  return marks;
}

int mark_in_context(std::string& text, const std::vector<std::string>& entries,
                    const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                    std::string_view line_comment, const MarkForm& form) {
  const MarkupContext ctx = markup_context(delimiters, line_comment);
  const bool reach_back = marks_reach_back(ctx);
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
    MarkedReader reader(marked);
    CodeTracker<MarkedReader> code(ctx);
    RawTagTracker tags;
    for (Pos p = marked.find(context, 0); p >= 0;) {
      // The word's place decides, as a keyword's would.
      if (tags.is_in_raw_tag(marked, p + b) ||
          !code.is_code_span(reader, static_cast<std::size_t>(p + b), word.size())) {
        p = marked.find(context, p + static_cast<Pos>(context.size()));
        continue;
      }
      marked.replace(p + b, static_cast<Pos>(word.size()), mark);
      tags.passed_mark(p + b + static_cast<Pos>(mark.size()));
      if (reach_back) code.restart(reader);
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
