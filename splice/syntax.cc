// The lexer of --syntax: one forward pass over the listing that writes it as
// it reads it. What it writes goes through a sink, so the page and the tests'
// byte classes come from the very same pass.

#include "splice/syntax.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "splice/ascii.h"
#include "splice/markup_machine.h"
#include "splice/text_edit.h"

namespace splice {

namespace {

// Whether `word` is one of `words`, optionally without regard to ASCII case.
bool listed(const std::vector<std::string>& words, std::string_view word, bool any_case) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return any_case ? same_in_any_case(w, word) : w == word; });
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// The look of a run of bytes: its class, its colour inline, its class
// names; a run that merges goes on in the run before it when they look alike.
struct Paint {
  ByteClass cls;
  std::string_view colour;
  std::string_view name;
  bool merge = false;
};
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
// Two class names or colours alike: short, and compared often enough that a
// call to compare them costs more than the loop.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
bool is_hex(unsigned char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

constexpr ByteClass kKindBytes[kKindCount] = {
    ByteClass::Number,   ByteClass::Preprocessor, ByteClass::Escape,    ByteClass::Interpolation,
    ByteClass::Function, ByteClass::ClassName,    ByteClass::Namespace, ByteClass::Decorator,
    ByteClass::Operator, ByteClass::Doc};

// Writes the listing as HTML: the one place where colours open and close.
class HtmlSink {
 public:
  HtmlSink(std::string_view text, const MarkupContext& ctx, RenderState& st, const TextSink& emit,
           std::size_t block)
      : text_(text), ctx_(ctx), st_(st), emit_(emit), block_(block), lines_apart_(!ctx.opts.marked_lines.empty() || line_elements(ctx.opts, st)) {
    // Each byte's form as render_char writes it, in normal and in raw mode;
    // a line end alone needs render_char itself.
    for (int raw = 0; raw < 2; ++raw) {
      for (int c = 0; c < 256; ++c) {
        std::string form;
        RenderState probe;
        probe.raw_mode = raw == 1;
        if (c != '\n') render_char(static_cast<unsigned char>(c), ctx.opts, 0, probe, form);
        forms_[raw][c].length = static_cast<unsigned char>(form.size());
        std::copy(form.begin(), form.end(), forms_[raw][c].bytes);
        plain_[raw][c] = c != '\n' && form.size() == 1 && form[0] == static_cast<char>(c);
      }
    }
    // The buffer grows as it fills: a short listing gets a small one.
    buffer_.resize(std::min({block, text.size() * 2, std::size_t{1} << 20}) + 4096);
  }

  // Writes the bytes as render_char would: each form copied whole (its
  // length counts), a line end through render_char itself.
  void text(std::size_t pos, std::size_t n) {
    flush_close();
    if (n == 0) return;
    const Form* forms = forms_[st_.raw_mode ? 1 : 0];
    const char* p = text_.data() + pos;
    const char* const end = p + n;
    // Most runs are a short token written as it is: one copy of fixed size,
    // of which the bytes past the run are written over next.
    if (n <= 16 && pos + 16 <= text_.size() && all_plain(plain_[st_.raw_mode ? 1 : 0], p, n)) {
      flush_open();
      std::memcpy(room(16), p, 16);
      used_ += n;
      return;
    }
    // A line may be an element of its own (a marked line's background, an
    // id, a wrapped row): a colour open across the line end closes before it
    // and opens again at the next byte of the line after, so that a line of
    // none has no tags.
    const bool reopen = tagged_ && lines_apart_;
    while (p < end) {
      if (*p != '\n' || !reopen) flush_open();
      p = copy_to_line_end(p, end, forms);
      if (p == end) break;
      if (reopen && !open_pending_) append(ctx_.opts.form.end_tag());
      scratch_.clear();
      render_char('\n', ctx_.opts, ctx_.indent_width, st_, scratch_);
      append(scratch_);
      open_pending_ = reopen;
      ++p;
    }
  }

  // Whether a run of `p` shows: with class names every named run does,
  // inline only a run with a colour.
  bool shows(const Paint& p) const { return ctx_.opts.form.classes ? !p.name.empty() : !p.colour.empty(); }

  // With class names, a run's class is its kind's (a listed word's holds
  // its list's class, k1 or g2, and its section's); inline, its colour.
  // A run that may merge with the run of the same look just before it
  // leaves that one open.
  void open(const Paint& p) {
    const bool classes = ctx_.opts.form.classes;
    const std::string_view key = classes ? p.name : p.colour;
    if (close_pending_ && p.merge && open_tag_ && same_key(key, tags_[last_].key)) {
      close_pending_ = false;
      tagged_ = true;
      return;
    }
    flush_close();
    tagged_ = !key.empty();
    if (!tagged_) return;
    open_tag_ = &start_tag(key, classes);
    open_pending_ = true;
  }

  // A run that wrote nothing leaves no tags behind.
  void close() {
    if (tagged_ && !open_pending_) close_pending_ = true;
    tagged_ = false;
    open_pending_ = false;
  }

  // "<@" turns raw mode on and writes '<'; ">@" turns it off and writes '>'.
  void raw_switch(std::size_t, bool on) {
    flush_close();
    flush_open();
    st_.raw_mode = on;
    append(on ? "<" : ">");
  }

  void raw_token(std::size_t, std::size_t, std::string_view written) {
    flush_close();
    flush_open();
    append(written);
  }

  void start() {
    scratch_.clear();
    measure_pre_lines(text_, ctx_.opts, st_);
    begin_line(ctx_.opts, st_, scratch_);
    append(scratch_);
  }

  // After the last colour closed: the last line's background closes.
  void end() {
    flush_close();
    scratch_.clear();
    end_last_line(ctx_.opts, st_, scratch_);
    append(scratch_);
  }

  void maybe_flush() {
    if (used_ >= block_) finish();
  }

  void finish() {
    emit_(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 private:
  std::string_view text_;
  const MarkupContext& ctx_;
  RenderState& st_;
  const TextSink& emit_;
  std::size_t block_;
  bool lines_apart_;  // some lines are elements of their own (a mark, an id, a wrap)
  // Room for `n` more bytes at the end of what is written; the buffer
  // grows by doubling, so written pages cost no zero-filling per token.
  char* room(std::size_t n) {
    if (used_ + n > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, used_ + n));
    return buffer_.data() + used_;
  }
  void append(std::string_view s) {
    char* const o = room(s.size());
    const char* const p = s.data();
    const std::size_t n = s.size();
    // Tags are short: copied in overlapping pieces of fixed size, without a call.
    if (n >= 8 && n <= 16) {
      std::memcpy(o, p, 8);
      std::memcpy(o + n - 8, p + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(o, p, 4);
      std::memcpy(o + n - 4, p + n - 4, 4);
    } else if (n > 16 && n <= 32) {
      std::memcpy(o, p, 16);
      std::memcpy(o + n - 16, p + n - 16, 16);
    } else {
      std::memcpy(o, p, n);
    }
    used_ += n;
  }

  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string scratch_;  // a line end or number, as render_char writes it
  struct Form {
    char bytes[8] = {};
    unsigned char length = 0;
  };

  // Writes the bytes from `p` up to a line end or `end`, each in its form;
  // where it stopped.
  const char* copy_to_line_end(const char* p, const char* const end, const Form* forms) {
    char* o = room(static_cast<std::size_t>(end - p) * sizeof(Form::bytes));
    char* const o_start = o;
    const bool* plain = plain_[st_.raw_mode ? 1 : 0];
    while (p < end) {
      // Eight bytes that are written as they are go in one copy.
      if (end - p >= 8 && plain_eight(plain, p)) {
        std::memcpy(o, p, 8);
        o += 8;
        p += 8;
        continue;
      }
      if (*p == '\n') break;
      const Form& f = forms[static_cast<unsigned char>(*p)];
      std::memcpy(o, f.bytes, sizeof f.bytes);
      o += f.length;
      ++p;
    }
    used_ += static_cast<std::size_t>(o - o_start);
    return p;
  }

  Form forms_[2][256];
  bool plain_[2][256] = {};  // the byte is its own form, and no line end
  static bool all_plain(const bool* plain, const char* p, std::size_t n) {
    bool all = true;
    for (std::size_t i = 0; i < n; ++i) all &= plain[static_cast<unsigned char>(p[i])];
    return all;
  }
  static bool plain_eight(const bool* plain, const char* p) {
    const auto at = [&](int i) { return plain[static_cast<unsigned char>(p[i])]; };
    return at(0) & at(1) & at(2) & at(3) & at(4) & at(5) & at(6) & at(7);
  }
  bool tagged_ = false;
  bool close_pending_ = false;  // a run closed; its end tag waits for what comes next
  bool open_pending_ = false;   // a run opened; its start tag waits for its first byte
  void flush_open() {
    if (open_pending_) append(*open_tag_);
    open_pending_ = false;
  }
  void flush_close() {
    if (close_pending_) append(ctx_.opts.form.end_tag());
    close_pending_ = false;
  }
  // The start tag of a colour or class, kept for the next run that has it.
  const std::string& start_tag(std::string_view key, bool classes) {
    if (!same_key(tags_[last_].key, key)) {
      std::size_t i = 0;
      while (i < used_tags_ && !same_key(tags_[i].key, key)) ++i;
      if (i == used_tags_) {
        i = used_tags_ < kTags ? used_tags_++ : (next_evicted_++ % kTags);
        tags_[i].key = key;
        const OutputForm& form = ctx_.opts.form;
        tags_[i].start = classes ? form.colour_tag({}, key) : form.colour_tag(key, {});
      }
      last_ = i;
    }
    return tags_[last_].start;
  }
  struct Tag {
    std::string key;
    std::string start;
  };
  static constexpr std::size_t kTags = 16;
  Tag tags_[kTags];
  std::size_t used_tags_ = 0;
  std::size_t next_evicted_ = 0;
  std::size_t last_ = 0;
  const std::string* open_tag_ = nullptr;  // the start tag of the colour open now
};

// Records each byte's class instead of writing HTML.
class ClassSink {
 public:
  // Coarse: only code, words, comments, literals and raw HTML, as the
  // default colours show them.
  ClassSink(std::size_t size, bool fine)
      : classes_(size, static_cast<char>(ByteClass::Code)), fine_(fine) {}

  void text(std::size_t pos, std::size_t n) {
    std::fill_n(classes_.begin() + static_cast<std::ptrdiff_t>(pos), n,
                static_cast<char>(raw_ ? ByteClass::Raw : current_));
    if (boundary_ && n > 0) starts_.push_back(pos);
    boundary_ = boundary_ && n == 0;
  }
  bool shows(const Paint& p) const { return fine_ || coarse(p.cls) != ByteClass::Code; }
  void open(const Paint& p) {
    current_ = fine_ ? p.cls : coarse(p.cls);
    boundary_ = true;
  }
  void close() {
    current_ = ByteClass::Code;
    boundary_ = true;
  }
  void raw_switch(std::size_t pos, bool on) {
    raw_ = on;
    mark_raw(pos, 2);
  }
  void raw_token(std::size_t pos, std::size_t n, std::string_view) { mark_raw(pos, n); }
  void start() {}
  void end() {}
  void maybe_flush() {}
  void finish() {}

  std::string take() { return std::move(classes_); }
  // Where each colour opened or closed, in order.
  const std::vector<std::size_t>& starts() const { return starts_; }

 private:
  void mark_raw(std::size_t pos, std::size_t n) {
    n = std::min(n, classes_.size() - pos);
    std::fill_n(classes_.begin() + static_cast<std::ptrdiff_t>(pos), n, static_cast<char>(ByteClass::Raw));
  }

  static ByteClass coarse(ByteClass c) {
    switch (c) {
      case ByteClass::Code: case ByteClass::Word: case ByteClass::Comment: case ByteClass::Literal: case ByteClass::Raw:
        return c;
      case ByteClass::Doc: return ByteClass::Literal;
      default: return ByteClass::Code;
    }
  }

  std::string classes_;
  bool fine_;
  ByteClass current_ = ByteClass::Code;
  bool raw_ = false;
  bool boundary_ = false;  // the next text begins a token
  std::vector<std::size_t> starts_;
};

template <typename Sink>
class Lexer {
 public:
  Lexer(std::string_view text, const Syntax& syntax, const SyntaxColours& colours,
        const MarkupContext& ctx, Sink& sink)
      : text_(text), syntax_(syntax), colours_(colours), ctx_(ctx), sink_(sink) {
    if (!syntax.code_between.empty()) state_ = State::Outside;
    outside_ = !syntax.code_between.empty();
    byte_tables();
    stop_tables();
    interpolation_tables();
    for (const LiteralForm& form : syntax.literals) {
      for (const std::string& prefix : form.prefixes) longest_prefix_ = std::max(longest_prefix_, prefix.size());
    }
  }

  void run() {
    sink_.start();
    while (pos_ < text_.size()) {
      // Plain text is handed on in runs, not token by token, but never
      // more than a block of it at a time.
      if (pos_ - written_ >= kPendingText) emit();
      sink_.maybe_flush();
      if (raw_) {
        raw_step();
        continue;
      }
      switch (state_) {
        case State::Code: code_steps(); break;
        case State::Block: block_step(); break;
        case State::Line: line_step(); break;
        case State::Pair: pair_step(); break;
        case State::Literal: literal_step(); break;
        case State::Dead: dead_step(); break;
        case State::Heredoc: heredoc_step(); break;
        case State::Outside: outside_step(); break;
        case State::Rest: write_to(std::min(text_.size(), pos_ + kPendingText)); break;
      }
    }
    emit();
    if (state_ != State::Code) sink_.close();
    sink_.end();
    sink_.finish();
  }

 private:
  enum class State { Code, Block, Line, Pair, Literal, Dead, Heredoc, Outside, Rest };

  bool at(std::size_t i, std::string_view s) const {
    // The first byte decides most tests without a call to compare the rest.
    return !s.empty() && i < text_.size() && text_[i] == s[0] && text_.substr(i).starts_with(s);
  }
  unsigned char byte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

  // Writes the bytes from pos_ up to `end` in the current colour.
  // Takes the bytes up to `end` in the current colour; they are written
  // when the colour changes.
  void write_to(std::size_t end) { pos_ = std::max(pos_, end); }

  // Writes what was taken and not yet written.
  void emit() {
    // Most calls find nothing taken: the test alone is inline.
    if (pos_ > written_) return emit_taken();
    written_ = pos_;
  }
  void emit_taken() {
    sink_.text(written_, pos_ - written_);
    written_ = pos_;
  }

  void open(const Paint& paint, State state) {
    emit();
    sink_.open(paint);
    state_ = state;
  }

  // The bytes up to `end` as a run of their own, if it shows.
  void paint_to(const Paint& paint, std::size_t end) {
    if (sink_.shows(paint)) {
      emit();
      sink_.open(paint);
      write_to(end);
      emit();
      sink_.close();
    }
    write_to(end);
  }

  Paint kind_paint(Kind kind, std::string_view name) const {
    const std::size_t k = static_cast<std::size_t>(kind);
    std::string_view colour = colours_.kind_colours[k];
    if (kind == Kind::Doc && colour.empty()) colour = colours_.string_colour;
    return {kKindBytes[k], colour, name, kind != Kind::Doc};
  }

  // Code bytes of a kind; on a directive's line every code byte is the directive's.
  void code_to(Kind kind, std::string_view name, std::size_t end) {
    if (directive_) return paint_to(kind_paint(Kind::Preprocessor, "cp"), end);
    paint_to(kind_paint(kind, name), end);
  }

  void close_at(std::size_t end) {
    write_to(end);
    emit();
    sink_.close();
    state_ = outside_ ? State::Outside : State::Code;
  }

  // Raw HTML: "<@" switches raw mode on, "/*#" passes one tag; true when
  // one of them stands at pos_ and has been handled.
  bool raw_html() {
    if (at(pos_, "<@")) {
      emit();
      sink_.raw_switch(pos_, true);
      raw_ = true;
      pos_ = written_ = pos_ + 2;
      return true;
    }
    if (at(pos_, "/*#")) {
      raw_token();
      return true;
    }
    return false;
  }

  // One tag after "/*#", a font start tag with its attribute, then the three
  // bytes of " */" skipped, as the default form passes it.
  void raw_token() {
    ViewReader in(text_);
    in.seek(pos_ + 3);
    std::string written;
    markup_steps::pass_raw_token(in, written);
    const std::size_t p = in.pos();
    emit();
    sink_.raw_token(pos_, p - pos_, written);
    pos_ = written_ = p;
  }

  void raw_step() {
    const std::size_t end = text_.find(">@", pos_);
    if (end == std::string_view::npos) {
      write_to(text_.size());
      return;
    }
    write_to(end);
    emit();
    sink_.raw_switch(end, false);
    raw_ = false;
    pos_ = written_ = end + 2;
  }

  // Whether the --line-comment opener stands at pos_, not overlapping a raw
  // HTML sequence that the default form would take first.
  bool user_line_comment() const {
    const std::string_view opener = ctx_.line_comment;
    if (!at(pos_, opener)) return false;
    for (std::size_t i = 0; i < opener.size(); ++i) {
      if (starts_raw_sequence(text_.substr(pos_ + i))) return false;
    }
    return true;
  }

  // Which bytes are a word's and a number's.
  void byte_tables() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
      ident_start_[c] = letter;
      ident_[c] = letter || is_digit(static_cast<unsigned char>(c));
      number_[c] = ident_[c] && c < 0x80;
    }
    for (const char c : syntax_.identifier_extra) {
      ident_start_[static_cast<unsigned char>(c)] = ident_[static_cast<unsigned char>(c)] = true;
    }
    if (syntax_.digit_separator) number_[static_cast<unsigned char>(syntax_.digit_separator)] = true;
    number_['.'] = true;
  }

  // The bytes at which something may begin in code (stop_; any other byte is
  // text), and of those the ones that may begin more than a word or a number.
  void stop_tables() {
    const auto first = [](std::string_view s, std::array<bool, 256>& table) {
      if (!s.empty()) table[static_cast<unsigned char>(s[0])] = true;
    };
    for (const unsigned char c : {'\n', '<', '/', '#'}) opens_[c] = true;
    first(ctx_.line_comment, user_first_);
    for (const DelimiterPair& pair : ctx_.delimiters) first(pair.opener, user_first_);
    first(syntax_.line_comment, opens_);
    first(syntax_.block_open, opens_);
    for (const LiteralForm& form : syntax_.literals) {
      first(form.opener, opens_);
      first(form.opener, quote_);
      if (form.fence) fence_first(form.fence);
    }
    if (syntax_.verbatim_identifier) first(std::string_view(&syntax_.verbatim_identifier, 1), opens_);
    if (syntax_.decorator) first(std::string_view(&syntax_.decorator, 1), opens_);
    for (const char c : syntax_.operators) operator_[static_cast<unsigned char>(c)] = true;
    more_stops(first);
    for (int c = 0; c < 256; ++c) {
      opens_[c] = opens_[c] || user_first_[c];
      stop_[c] = opens_[c] || ident_[c] || operator_[c] || c == '.';
    }
    // Inside comments and dead code only these bytes may end them or begin raw HTML.
    for (const unsigned char c : {'<', '/'}) block_stop_[c] = line_stop_[c] = true;
    line_stop_['\n'] = true;
    if (!syntax_.block_close.empty()) block_stop_[static_cast<unsigned char>(syntax_.block_close[0])] = true;
    if (!syntax_.block_open.empty()) block_stop_[static_cast<unsigned char>(syntax_.block_open[0])] = true;
  }

  // Code, token after token, until something else begins or a block of
  // plain text has gathered.
  void code_steps() {
    const std::size_t stop = std::min(text_.size(), written_ + kPendingText);
    do {
      code_step();
    } while (pos_ < stop && state_ == State::Code && !raw_);
  }

  void code_step() {
    const unsigned char c = byte(pos_);
    first_on_line_ = line_start_;
    // Most tokens are words, numbers and operators that nothing else may begin with.
    if (!opens_[c] && (word_or_number(c) || operator_run(c))) return;
    if (region_closer_ && at(pos_, *region_closer_)) return leave_code();
    if (c == '\n' && !user_first_[c]) return line_end();
    if (!stop_[c]) return plain_text();
    if (raw_html() || open_comment()) return;
    if (c == '\n') return line_end();
    if (!frames_.empty() && interpolation_code(c)) return;
    const bool directive = line_start_ && c == '#' && syntax_.preprocessor;
    line_start_ = false;
    if (directive) return preprocessor_directive();
    if (regex_literal(c)) return;
    if (code_escape(c) || open_heredoc(c) || indented_string(c) || verbatim_identifier(c) || decorator(c) ||
        open_literal(pos_, pos_, {}) || word_or_number(c) ||
        operator_run(c)) {
      return;
    }
    pending_name_ = nullptr;
    last_ = Last::Other;
    text_to(pos_ + 1);
  }

  bool word_or_number(unsigned char c) {
    if (ident_start_[c]) {
      line_start_ = false;
      identifier();
      return true;
    }
    if (is_digit(c) || (c == '.' && pos_ + 1 < text_.size() && is_digit(byte(pos_ + 1)))) {
      line_start_ = false;
      number();
      return true;
    }
    return false;
  }

  // Whether '(' follows `end`, blanks between, and opens what may be a
  // parameter list: one begins with a name, an attribute, "..." or ')', never
  // with a literal, a number or an operator ("MACRO(\"x\")", "T x(1)", "f(&x)").
  bool before_paren(std::size_t end) const {
    while (end < text_.size() && is_blank(byte(end))) ++end;
    if (end >= text_.size() || byte(end) != '(') return false;
    ++end;
    while (end < text_.size() && (is_blank(byte(end)) || byte(end) == '\n' || byte(end) == '\r')) ++end;
    if (end == text_.size()) return true;
    const unsigned char b = byte(end);
    return ident_start_[b] || b == ')' || b == '.' || b == '[' ||
           (syntax_.decorator && b == static_cast<unsigned char>(syntax_.decorator));
  }

  // Where the name at pos_, ending at `end`, ends as a declared function's
  // name, through its qualifiers ("A::f"); 0 when it is none.
  std::size_t declared_name_end(std::size_t end) const {
    if (!syntax_.function_names || last_ == Last::Other) return 0;
    const std::string& q = syntax_.function_qualifier;
    while (!q.empty() && at(end, q) && end + q.size() < text_.size() && ident_start_[byte(end + q.size())]) {
      end = identifier_end(end + q.size());
    }
    return before_paren(end) ? end : 0;
  }

  // Brackets after a type that keep it one: "int[] f(", "List<T> f(",
  // "Class<?>[] f(": a '>' that ends type arguments, written right after
  // them and before a blank, or pairs of "[]" after one.
  bool type_suffix(std::string_view run, std::size_t end) const {
    while (syntax_.function_arrays && run.ends_with("[]")) run.remove_suffix(2);
    if (run.empty()) return syntax_.function_arrays;
    if (!syntax_.function_generics || run.back() != '>' || pos_ == 0 || is_blank(byte(pos_ - 1))) return false;
    return end == text_.size() || is_blank(byte(end)) || byte(end) == '\n' || byte(end) == '\r';
  }

  // A run of operator bytes, up to a byte that may open something else.
  bool operator_run(unsigned char c) {
    if (!operator_[c]) return false;
    // "from .m import n", "from .. import n": the dots are the namespace's.
    if (c == '.' && pending_name_ && pending_name_->class_name == "nn") {
      std::size_t end = pos_;
      while (end < text_.size() && byte(end) == '.') ++end;
      if (end < text_.size() && ident_start_[byte(end)]) end = identifier_end(end);
      pending_name_ = nullptr;
      code_to(Kind::Namespace, "nn", end);
      return true;
    }
    line_start_ = false;
    pending_name_ = nullptr;
    std::size_t end = pos_ + 1;
    while (end < text_.size() && operator_[byte(end)] && !opens_[byte(end)]) ++end;
    // "char *f(", "T &g(": a pointer or a reference after a type; "a && f(" is a call.
    const std::string_view run = text_.substr(pos_, end - pos_);
    const bool pointer =
        run == "&" || run.find_first_not_of('*') == std::string_view::npos || type_suffix(run, end);
    last_ = pointer && last_ != Last::Other ? Last::Pointer : Last::Other;
    after(true);
    code_to(Kind::Operator, "o", end);
    return true;
  }

  // '@' and a dotted name: a decorator or an annotation.
  bool decorator(unsigned char c) {
    if (!syntax_.decorator || c != static_cast<unsigned char>(syntax_.decorator) || pos_ + 1 >= text_.size() ||
        !ident_start_[byte(pos_ + 1)]) {
      return false;
    }
    std::size_t end = identifier_end(pos_ + 1);
    while (syntax_.decorator_dotted && end + 1 < text_.size() && byte(end) == '.' && ident_start_[byte(end + 1)]) {
      end = identifier_end(end + 1);
    }
    code_to(Kind::Decorator, "nd", end);
    return true;
  }

  // Text: on a directive's line, the directive's.
  void text_to(std::size_t end) {
    if (directive_) return paint_to(kind_paint(Kind::Preprocessor, "cp"), end);
    write_to(end);
  }

  void line_end() {
    // A backslash at the line's end carries a directive on.
    if (directive_ && !(pos_ > 0 && byte(pos_ - 1) == '\\')) directive_ = false;
    rule_word_ = {};
    line_start_ = true;
    write_to(pos_ + 1);
    after_line_end();
  }

  // Text up to the next byte at which something may begin.
  void plain_text() {
    std::size_t end = pos_;
    // Blanks at a line's start keep it a place where a directive may begin.
    for (; line_start_ && end < text_.size() && !stop_[byte(end)]; ++end) {
      if (!is_blank(byte(end))) line_start_ = false;
    }
    while (end < text_.size() && !stop_[byte(end)]) ++end;
    // Punctuation ends what a word before it may name or declare.
    if (last_ != Last::Other || pending_name_) {
      for (std::size_t i = pos_; i < end; ++i) {
        if (is_blank(byte(i)) || byte(i) == '\r') continue;
        last_ = Last::Other;
        pending_name_ = nullptr;
        break;
      }
    }
    after_punctuation(pos_, end);
    text_to(end);
  }

  // Opens the comment whose opener stands at pos_, if any: the user's line
  // comment and pairs first, then the language's own.
  bool open_comment() {
    if (user_line_comment()) return open_comment_of(State::Line, ctx_.line_comment.size(), false, "c");
    for (std::size_t k = 0; k < ctx_.delimiters.size(); ++k) {
      const DelimiterPair& pair = ctx_.delimiters[k];
      if (!can_open(pair) || !at(pos_, pair.opener)) continue;
      pair_ = k;
      return open_comment_of(State::Pair, pair.opener.size(), false, "c");
    }
    if (syntax_.block_level) return open_level_comment() || open_line_comment();
    if (open_line_comment()) return true;
    if (!at(pos_, syntax_.block_open)) return false;
    if (syntax_.block_line_start && !line_block_opens()) return false;
    block_depth_ = 0;
    return open_comment_of(State::Block, syntax_.block_open.size(), false, "cm");
  }

  // The language's line comment, or its second one (PHP's "#" beside "//").
  bool open_line_comment() {
    for (const std::string& opener : {std::cref(syntax_.line_comment), std::cref(syntax_.line_comment_alt)}) {
      if (at(pos_, opener) && comment_may_open()) {
        return open_comment_of(State::Line, opener.size(), syntax_.line_comment_continues, "c1");
      }
    }
    return false;
  }

  // A comment whose opener is followed by a level, a run of one byte and the
  // opener's last byte again (Lua's "--[==["): it ends at its closer with the
  // same level ("]==]").
  bool open_level_comment() {
    if (!at(pos_, syntax_.block_open)) return false;
    std::size_t open_end = pos_ + syntax_.block_open.size();
    if (!level_closer(syntax_.block_open, syntax_.block_close, syntax_.block_level, open_end, block_closer_)) {
      return false;
    }
    block_depth_ = 0;
    return open_comment_of(State::Block, open_end - pos_, false, "cm");
  }

  // After `opener` at open_end: a run of `level` and the opener's last byte
  // again; the closer is `closer`, the run and the closer's last byte again.
  bool level_closer(std::string_view opener, std::string_view closer, char level, std::size_t& open_end,
                    std::string& into) const {
    // A level of at most kLongestRun bytes, so that no run is read whole again at each byte.
    std::size_t p = open_end;
    while (p < text_.size() && text_[p] == level && p - open_end <= kLongestRun) ++p;
    if (p >= text_.size() || text_[p] != opener.back() || p - open_end > kLongestRun) return false;
    into.assign(closer);
    into.append(p - open_end, level);
    into.push_back(closer.back());
    open_end = p + 1;
    return true;
  }

  bool open_comment_of(State state, std::size_t opener_size, bool carried, std::string_view name) {
    carried_ = carried;
    open({ByteClass::Comment, ctx_.opts.comment_colour, name}, state);
    write_to(pos_ + opener_size);
    return true;
  }

  // C#'s "@class": a name, never a keyword.
  bool verbatim_identifier(unsigned char c) {
    const char v = syntax_.verbatim_identifier;
    if (!v || c != static_cast<unsigned char>(v) || pos_ + 1 >= text_.size() || !ident_start_[byte(pos_ + 1)]) {
      return false;
    }
    write_to(identifier_end(pos_ + 1));
    return true;
  }

  std::size_t identifier_end(std::size_t i) const {
    while (i < text_.size() && ident_[byte(i)]) ++i;
    return i;
  }

  void identifier() {
    const std::size_t end = identifier_end(pos_);
    after_word(pos_, end);
    // A literal's prefix is no word: u8"..", rb'..', R"x(..)x".
    if (end - pos_ <= longest_prefix_ && end < text_.size() && quote_[byte(end)] &&
        open_literal(pos_, end, text_.substr(pos_, end - pos_))) {
      return;
    }
    if (end_of_code(end) || labelled(end) || plain_word(end)) return;
    bool type = false;
    const std::optional<std::string_view> colour =
        syntax_.keywords_any_case ? folded_colour(end, &type) : colours_.words.colour_at(text_, pos_, end, &type);
    // "def abs": a function's name even where it is a built-in's.
    if (!colour || (pending_name_ && pending_name_->class_name == "nf")) return name(end);
    const std::string_view word = text_.substr(pos_, end - pos_);
    paint_to({ByteClass::Word, *colour, *colour}, end);
    last_ = type ? Last::Type : Last::Other;
    // "def f", "class C": the next name is a function's or a class's; in
    // "from m import n" only m is a namespace's.
    for (const NameRule& rule : syntax_.name_rules) {
      if (!same_key(word, rule.word) || (rule.class_name == "nn" && rule_word_ == "from")) continue;
      pending_name_ = &rule;
      rule_word_ = rule.word;
    }
  }

  // An identifier that is no listed word: a name that a word before it
  // makes a function's, class's or namespace's, or text.
  void name(std::size_t end) {
    const NameRule* rule = pending_name_;
    pending_name_ = nullptr;
    const std::size_t declared = rule ? 0 : declared_name_end(end);
    // "namespace std _GLIBCXX_VISIBILITY(default)": a namespace's name is no type.
    last_ = rule && rule->class_name == "nn" ? Last::Other : Last::Type;
    if (declared) return code_to(Kind::Function, "nf", declared);
    if (!rule) return text_to(end);
    // A namespace's name goes on through its dots: os.path, java.util.List.
    while (rule->class_name == "nn" && end + 1 < text_.size() && byte(end) == '.' && ident_start_[byte(end + 1)]) {
      end = identifier_end(end + 1);
    }
    const Kind kind = rule->class_name == "nf" ? Kind::Function
                      : rule->class_name == "nn" ? Kind::Namespace
                                                  : Kind::ClassName;
    code_to(kind, rule->class_name, end);
  }

  // A number is no word, and in C and C++ a ' inside it is a digit separator.
  void number() {
    const bool hex = at(pos_, "0x") || at(pos_, "0X");
    std::size_t end = pos_;
    bool fraction = false;
    while (end < text_.size()) {
      const unsigned char b = byte(end);
      const unsigned char before = end > pos_ ? byte(end - 1) | 0x20 : 0;
      // An exponent's sign: 1e-5, 0x1p+3.
      const bool sign = (b == '+' || b == '-') && (hex ? before == 'p' : before == 'e');
      if (!number_[b] && !sign) break;
      // "0..n": a range's dots follow the number.
      if (b == '.' && end + 1 < text_.size() && byte(end + 1) == '.') break;
      fraction = fraction || b == '.' || (!hex && (b | 0x20) == 'e') || sign;
      ++end;
    }
    pending_name_ = nullptr;
    last_ = Last::Other;
    after(false);
    code_to(Kind::Number, number_class(pos_, end, hex, fraction), end);
  }

  // Pygments' class of a number: mh hex, mb binary, mo octal, mf float, mi integer.
  std::string_view number_class(std::size_t begin, std::size_t end, bool hex, bool fraction) const {
    if (hex) return "mh";
    const std::string_view digits = text_.substr(begin, end - begin);
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'b') return "mb";
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'o') return "mo";
    if (fraction) return "mf";
    if (digits.size() > 1 && digits[0] == '0' && is_digit(static_cast<unsigned char>(digits[1]))) return "mo";
    return "mi";
  }

  // '#' first on a line: the directive's word is no keyword, and the file
  // name of an include in angle brackets is a literal.
  void preprocessor_directive() {
    std::size_t p = pos_ + 1;
    while (p < text_.size() && is_blank(byte(p))) ++p;
    const std::size_t word_end = identifier_end(p);
    const std::string_view word = text_.substr(p, word_end - p);
    directive_ = true;
    header_ = false;
    last_ = Last::Other;
    text_to(word_end);
    if (word == "if" && syntax_.if_zero_comment) {
      // Code the compiler never reads, as readers of C mark it: "#if 0".
      p = word_end;
      while (p < text_.size() && is_blank(byte(p))) ++p;
      if (p < text_.size() && byte(p) == '0' && (p + 1 == text_.size() || (!ident_[byte(p + 1)] && byte(p + 1) != '.'))) {
        text_to(p + 1);
        dead_depth_ = 0;
        directive_ = false;
        open({ByteClass::Comment, ctx_.opts.comment_colour, "c"}, State::Dead);
      }
      return;
    }
    if (word.empty() || !listed(syntax_.header_directives, word, false)) return;
    p = word_end;
    while (p < text_.size() && is_blank(byte(p))) ++p;
    header_ = true;
    if (p >= text_.size() || byte(p) != '<' || at(p, "<@")) return;
    text_to(p);
    std::size_t end = p + 1;
    while (end < text_.size() && byte(end) != '>' && byte(end) != '\n') ++end;
    if (end < text_.size() && byte(end) == '>') ++end;
    open({ByteClass::Literal, colours_.string_colour, "cpf"}, State::Literal);
    close_at(end);
  }

  // Opens a literal whose prefix runs from `start` to `body` when one of the
  // language's forms stands at `body` and takes that prefix; false otherwise.
  bool open_literal(std::size_t start, std::size_t body, std::string_view prefix) {
    for (const LiteralForm& form : syntax_.literals) {
      const std::size_t opener = form.fence ? fenced_opener(form, body) : body;
      if (!at(opener, form.opener)) continue;
      if (prefix.empty() ? !form.bare : !listed(form.prefixes, prefix, form.prefixes_any_case)) continue;
      if (form.word_start && !word_starts(start, form.after)) continue;
      std::size_t open_end = opener + form.opener.size();
      if (!literal_closer(form, opener, open_end) || !literal_shape(form, opener, open_end)) continue;
      form_ = &form;
      after(false);
      pos_ = start;
      pending_name_ = nullptr;
      last_ = Last::Other;
      literal_paint_ = literal_paint(form);
      escapes_shown_ = form.escapes && !form.character && sink_.shows(kind_paint(Kind::Escape, "se")) &&
                       !listed(form.plain_prefixes, prefix, form.prefixes_any_case);
      open(literal_paint_, State::Literal);
      write_to(open_end);
      return true;
    }
    return false;
  }

  // A literal's look: an include's file name, a docstring first on its line, or its form's.
  Paint literal_paint(const LiteralForm& form) {
    if (directive_ && header_) return {ByteClass::Literal, colours_.string_colour, "cpf"};
    if (!form.doc_class.empty() && first_on_line_) return kind_paint(Kind::Doc, form.doc_class);
    return {ByteClass::Literal, colours_.string_colour, form.class_name};
  }

  // The closer of the literal of `form` opened at `body`, into closer_, and
  // where its opening ends; false when the form does not stand there.
  bool literal_closer(const LiteralForm& form, std::size_t body, std::size_t& open_end) {
    if (form.end == LiteralEnd::Delimited) {
      // The delimiter is at most 16 bytes: look no further for its '('.
      const std::size_t length = text_.substr(std::min(open_end, text_.size()), 17).find('(');
      if (length == std::string_view::npos) return false;
      const std::string_view delim = text_.substr(open_end, length);
      if (delim.find_first_of(" ()\\\t\v\f\n\r\"") != std::string_view::npos) return false;
      closer_.assign(1, ')');
      closer_.append(delim);
      closer_.append(form.opener);
      open_end += length + 1;
    } else if (form.end == LiteralEnd::Paired) {
      return paired_closer(form, body, open_end);
    } else if (form.end == LiteralEnd::Word) {
      return word_closer(body, open_end);
    } else if (form.end == LiteralEnd::QuoteRun) {
      // The opener ends in a run of one byte; so many of it close the literal.
      const char quote = form.opener.back();
      const std::size_t run_start = body + form.opener.find_last_not_of(quote) + 1;
      while (open_end < text_.size() && text_[open_end] == quote) ++open_end;
      closer_.assign(open_end - run_start, quote);
    } else if (form.level) {
      return level_closer(form.opener, form.closer, form.level, open_end, closer_);
    } else {
      closer_ = form.closer;
      if (form.fence) closer_.append(fence_run_, form.fence);
    }
    return true;
  }

  // Where the opener of a fenced form stands when its literal begins at
  // `body`: after the run of its fence byte there, the opener's own leading
  // fence bytes counted in the run (Swift's "##\"" is the opener "#\"" after
  // one more '#'). The run's excess is kept for the closer.
  std::size_t fenced_opener(const LiteralForm& form, std::size_t body) {
    std::size_t run = 0;
    while (body + run < text_.size() && text_[body + run] == form.fence && run <= kLongestRun) ++run;
    const std::size_t own = std::min(form.opener.find_first_not_of(form.fence), form.opener.size());
    if (run < own || run > kLongestRun) return text_.size();
    fence_run_ = run - own;
    return body + fence_run_;
  }

  void fence_first(char fence) {
    opens_[static_cast<unsigned char>(fence)] = quote_[static_cast<unsigned char>(fence)] = true;
  }

  // A form that holds one character or one escape stands only where its
  // closer follows that: Rust's 'a' and '\n', not the lifetime 'a.
  bool literal_shape(const LiteralForm& form, std::size_t, std::size_t open_end) const {
    if (!form.short_body) return true;
    if (open_end >= text_.size() || byte(open_end) == '\n') return false;
    std::size_t end = open_end + 1;
    if (byte(open_end) == '\\' && form.escapes) {
      end = escape_end(open_end);
    } else {
      while (end < text_.size() && (byte(end) & 0xc0) == 0x80) ++end;  // the rest of a UTF-8 sequence
    }
    return at(end, closer_);
  }

  // An escape sequence inside a literal as a run of its own; where it ends.
  std::size_t escape(std::size_t i) {
    const std::size_t end = std::min(escape_end(i), text_.size());
    write_to(i);
    emit();
    sink_.close();
    paint_to(kind_paint(Kind::Escape, "se"), end);
    sink_.open(literal_paint_);
    return end;
  }

  // Where the escape sequence at the backslash `i` ends: \n, \x41, \u00e9,
  // \U0001f600, \101, \N{DASH}.
  std::size_t escape_end(std::size_t i) const {
    const std::size_t n = text_.size();
    std::size_t j = i + 2;
    if (j > n) return n;
    const auto run = [&](std::size_t most, bool (*fits)(unsigned char)) {
      for (std::size_t k = 0; k < most && j < n && fits(byte(j)); ++k) ++j;
    };
    const unsigned char e = byte(i + 1);
    if (e == 'x') run(2, is_hex);
    if (e == 'u' && at(j, "{")) run(9, [](unsigned char c) { return is_hex(c) || c == '{' || c == '}'; });
    else if (e == 'u') run(4, is_hex);
    if (e == 'U') run(8, is_hex);
    if (e >= '0' && e <= '7') run(2, [](unsigned char c) { return c >= '0' && c <= '7'; });
    if (e == 'N' && at(j, "{")) run(64, [](unsigned char c) { return c != '}' && c != '\n'; });
    if (e == 'N' && at(j, "}")) ++j;
    return j;
  }

  // A literal that ends at a closer of its own bracket depth, after its
  // word, or at the closer its opening made (a delimiter, a run of quotes).
  void literal_end_step(const LiteralForm& form) {
    if (form.end == LiteralEnd::Paired) return paired_step();
    if (form.end == LiteralEnd::Word) return close_at(word_end_);
    const std::size_t end = text_.find(closer_, pos_);
    close_at(end == std::string_view::npos ? text_.size() : end + closer_.size());
  }

  void literal_step() {
    const LiteralForm& form = *form_;
    if (form.end != LiteralEnd::Closer) return literal_end_step(form);
    std::size_t i = pos_;
    const std::array<unsigned char, 2> delimiters = interpolation_firsts(form);
    while (i < text_.size()) {
      const unsigned char b = byte(i);
      if ((b == delimiters[0] || b == delimiters[1]) && delimiters[0]) {
        const std::size_t next = form.interpolation_open.empty() ? placeholder(i) : interpolation_in_text(i);
        if (next == std::string_view::npos) return;
        if (next != i) {
          i = next;
          continue;
        }
      }
      if (b == '\\' && form.escapes) {
        i = escapes_shown_ ? escape(i) : i + 2;
      } else if (!closer_.empty() && b == static_cast<unsigned char>(closer_[0]) && at(i, closer_)) {
        if (form.doubled_closer && at(i + closer_.size(), closer_)) {
          i += 2 * closer_.size();
          continue;
        }
        close_at(i + closer_.size());
        end_spec();
        return;
      } else if (b == '\n' && form.one_line) {
        close_at(i);
        end_spec();
        return;
      } else {
        ++i;
      }
    }
    write_to(text_.size());
  }

  // Regular expression literals: a regex opener where a value may stand
  // (first on a line, after an operator, an opening bracket, punctuation or
  // a word of the language's list) opens one; after a name, a number, a
  // literal, ')' or ']' it divides.
  void after(bool regex_may_follow) {
    regex_may_follow_ = regex_may_follow;
    regex_word_ = {};
  }

  void after_word(std::size_t begin, std::size_t end) {
    regex_may_follow_ = false;
    regex_word_ = text_.substr(begin, end - begin);
  }

  // Code punctuation: what may follow its last byte that is no blank.
  void after_punctuation(std::size_t begin, std::size_t end) {
    if (!syntax_.regex) return;
    for (std::size_t i = end; i > begin; --i) {
      const unsigned char b = byte(i - 1);
      if (is_blank(b) || b == '\r') continue;
      return after(b != ')' && b != ']');
    }
  }

  bool regex_literal(unsigned char c) {
    if (!syntax_.regex || c != static_cast<unsigned char>(syntax_.regex)) return false;
    const bool value_may_stand = first_on_line_ || regex_may_follow_ ||
                                 (!regex_word_.empty() && listed(syntax_.regex_words, regex_word_, false));
    if (!value_may_stand || pos_ < regex_none_before_) return false;
    const std::size_t end = regex_end(pos_);
    if (end == std::string_view::npos) return false;
    pending_name_ = nullptr;
    last_ = Last::Other;
    after(false);
    paint_to({ByteClass::Literal, colours_.string_colour, "sr"}, end);
    return true;
  }

  // Where the regular expression opened at `p` ends, with its flags; none
  // when the line ends first (then it was no regular expression) or it is
  // empty. Every later '/' of a line without a closer is inside a class or
  // escaped: none of them opens one either, and the line is read once.
  std::size_t regex_end(std::size_t p) {
    const unsigned char closer = static_cast<unsigned char>(syntax_.regex);
    bool in_class = false;  // inside "[...]" the closer is text
    for (std::size_t i = p + 1; i < text_.size(); ++i) {
      const unsigned char b = byte(i);
      if (b == '\n' || (b == '\\' && (i + 1 == text_.size() || byte(i + 1) == '\n'))) break;
      if (b == '\\') {
        ++i;
      } else if (in_class || b == '[') {
        in_class = b != ']';
      } else if (b == closer) {
        if (i == p + 1) return std::string_view::npos;
        ++i;
        while (i < text_.size() && ((byte(i) | 0x20) >= 'a' && (byte(i) | 0x20) <= 'z')) ++i;
        return i;
      }
    }
    regex_none_before_ = text_.find('\n', p);
    return std::string_view::npos;
  }

  // Interpolations: the code inside a literal's interpolation is read as
  // code until the closer at its own bracket depth; a frame keeps the
  // literal to go back to, so that literals and interpolations nest.
  struct Frame {
    const LiteralForm* form;
    std::string closer;
    Paint paint;
    bool escapes_shown;
    int depth = 0;      // brackets opened in its code and not yet closed
    bool spec = false;  // its format spec is being read, as the literal's text
  };

  // While code is read inside an interpolation, brackets, closers, formats
  // and conversions stop plain text; the tables are swapped in and out.
  void interpolation_tables() {
    interpolating_stop_ = stop_;
    interpolating_opens_ = opens_;
    for (const LiteralForm& form : syntax_.literals) {
      if (form.interpolation_open.empty()) continue;
      const char bytes[] = {'(', ')', '[', ']', '{', '}', form.interpolation_close[0], form.format, form.conversion};
      for (const char c : bytes) {
        if (c) interpolating_stop_[static_cast<unsigned char>(c)] = interpolating_opens_[static_cast<unsigned char>(c)] = true;
      }
    }
  }

  void swap_tables() {
    std::swap(stop_, interpolating_stop_);
    std::swap(opens_, interpolating_opens_);
  }

  // The first bytes of what may stand in a literal's text besides escapes:
  // an interpolation's opener and closer, or placeholders.
  static std::array<unsigned char, 2> interpolation_firsts(const LiteralForm& form) {
    if (form.printf_placeholders || form.format_placeholders) {
      return {static_cast<unsigned char>(form.printf_placeholders ? '%' : '{'),
              static_cast<unsigned char>(form.format_placeholders ? '{' : '%')};
    }
    if (form.interpolation_open.empty()) return {0, 0};
    return {static_cast<unsigned char>(form.interpolation_open[0]),
            static_cast<unsigned char>(form.interpolation_close[0])};
  }

  // In an interpolating literal's text at `i`: a one-byte opener or closer
  // written twice is that byte; the opener opens code; in a format spec the
  // closer ends the interpolation. Where the text goes on: `i` when nothing
  // of these stands there, none when code begins.
  std::size_t interpolation_in_text(std::size_t i) {
    const std::string& open = form_->interpolation_open;
    const std::string& close = form_->interpolation_close;
    const bool spec = !frames_.empty() && frames_.back().spec;
    const bool doubles = open.size() == 1 && close.size() == 1;
    if (doubles && ((at(i, open) && at(i + 1, open)) || (!spec && at(i, close) && at(i + 1, close)))) {
      if (!escapes_shown_) return i + 2;
      delimiter_in_text(i, i + 2, kind_paint(Kind::Escape, "se"));
      sink_.open(literal_paint_);
      return i + 2;
    }
    if (at(i, open)) {
      delimiter_in_text(i, i + open.size(), kind_paint(Kind::Interpolation, "si"));
      if (frames_.empty()) swap_tables();
      frames_.push_back({form_, closer_, literal_paint_, escapes_shown_});
      state_ = State::Code;
      after(true);
      return std::string_view::npos;
    }
    if (!spec && form_->variables && at(i, open.substr(0, 1))) return variable_in_text(i);
    if (!spec || !at(i, close)) return i;
    delimiter_in_text(i, i + close.size(), kind_paint(Kind::Interpolation, "si"));
    pop_frame();
    sink_.open(literal_paint_);
    return i + close.size();
  }

  // "$x" at `i` of a literal's text: the sign and a name of letters, digits
  // and '_' (not a digit first), both of the class si; where the text goes on.
  std::size_t variable_in_text(std::size_t i) {
    const auto name_byte = [](unsigned char c) { return is_digit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    std::size_t end = i + 1;
    while (end < text_.size() && name_byte(byte(end))) ++end;
    if (end == i + 1 || is_digit(byte(i + 1))) return i;
    delimiter_in_text(i, end, kind_paint(Kind::Interpolation, "si"));
    sink_.open(literal_paint_);
    return end;
  }

  // A placeholder at `i` of a literal's text, of the class si (not in a
  // docstring): where the text goes on, `i` when none stands there.
  std::size_t placeholder(std::size_t i) {
    const bool percent = byte(i) == '%';
    if (percent ? !form_->printf_placeholders : !form_->format_placeholders) return i;
    const std::size_t end = percent ? printf_end(i) : format_end(i);
    if (end == i) return !percent && at(i + 1, "{") ? i + 2 : i;  // "{{" is text
    const Paint paint = kind_paint(Kind::Interpolation, "si");
    if (literal_paint_.cls == ByteClass::Doc || !sink_.shows(paint)) return end;
    delimiter_in_text(i, end, paint);
    sink_.open(literal_paint_);
    return end;
  }

  // Where the placeholder "%(name)#-08.3lf" at `i` ends; `i` when none stands there.
  std::size_t printf_end(std::size_t i) const {
    std::size_t j = i + 1;
    const auto skip = [&](std::string_view bytes) {
      while (j < text_.size() && bytes.find(text_[j]) != std::string_view::npos) ++j;
    };
    if (at(j, "(")) {
      const std::size_t name_end = identifier_end(j + 1);
      if (name_end == j + 1 || !at(name_end, ")")) return i;
      j = name_end + 1;
    }
    skip("-#0 +");
    if (at(j, "*")) ++j; else skip("0123456789");
    if (at(j, ".*")) {
      j += 2;
    } else if (at(j, ".") && j + 1 < text_.size() && is_digit(byte(j + 1))) {
      ++j;
      skip("0123456789");
    }
    if (j < text_.size() && std::string_view("hlL").find(text_[j]) != std::string_view::npos) ++j;
    const bool conversion = j < text_.size() && std::string_view("EFGXcdefgiorsaux%").find(text_[j]) != std::string_view::npos;
    return conversion ? j + 1 : i;
  }

  // Where the placeholder "{0.name[k]!r:>8.2f}" at `i` ends; `i` when none stands there.
  std::size_t format_end(std::size_t i) const {
    std::size_t j = i + 1;
    const auto skip = [&](std::string_view bytes, std::size_t most) {
      for (; most > 0 && j < text_.size() && bytes.find(text_[j]) != std::string_view::npos; --most) ++j;
    };
    const bool named = j < text_.size() && ident_[byte(j)];
    for (j = identifier_end(j); named && j + 1 < text_.size();) {
      const std::size_t key_end = byte(j) == '[' ? text_.find_first_of("]\n", j + 2) : std::string_view::npos;
      if (byte(j) == '.' && ident_[byte(j + 1)]) {
        j = identifier_end(j + 1);
      } else if (key_end != std::string_view::npos && byte(key_end) == ']' && byte(j + 1) != ']') {
        j = key_end + 1;
      } else {
        break;
      }
    }
    if (at(j, "!") && j + 1 < text_.size() && std::string_view("sra").find(text_[j + 1]) != std::string_view::npos) j += 2;
    if (at(j, ":")) {
      ++j;
      const std::string_view align = "<>=^";
      if (j + 1 < text_.size() && text_[j] != '\n' && align.find(text_[j + 1]) != std::string_view::npos) j += 2;
      else skip(align, 1);
      skip("-+ ", 1);
      skip("#", 1);
      skip("0", 1);
      skip("0123456789", std::string_view::npos);
      skip(",", 1);
      if (at(j, ".") && j + 1 < text_.size() && is_digit(byte(j + 1))) {
        ++j;
        skip("0123456789", std::string_view::npos);
      }
      skip("EFGXbcdefgnosx%", 1);
    }
    return at(j, "}") ? j + 1 : i;
  }

  // The literal's text up to `i`, then the bytes up to `end` as a run of
  // `paint`: all of it written.
  void delimiter_in_text(std::size_t i, std::size_t end, const Paint& paint) {
    write_to(i);
    emit();
    sink_.close();
    paint_to(paint, end);
    emit();
  }

  void pop_frame() {
    frames_.pop_back();
    if (frames_.empty()) swap_tables();
  }

  // A literal that ends inside its format spec ends the interpolation too.
  void end_spec() {
    if (!frames_.empty() && frames_.back().spec) pop_frame();
  }

  // In an interpolation's code at pos_: brackets counted, and at its own
  // depth the closer, a conversion or a format. False when none stands there.
  bool interpolation_code(unsigned char c) {
    Frame& f = frames_.back();
    if (f.depth == 0 && interpolation_end(c)) return true;
    if (c == '(' || c == '[' || c == '{') {
      ++f.depth;
    } else if ((c == ')' || c == ']' || c == '}') && f.depth > 0) {
      --f.depth;
    } else {
      return false;
    }
    pending_name_ = nullptr;
    last_ = Last::Other;
    line_start_ = false;
    after(c != ')' && c != ']');
    text_to(pos_ + 1);
    return true;
  }

  // "!r" before the closer or the format; the closer goes back to the
  // literal's text, the format into its spec.
  bool interpolation_end(unsigned char c) {
    const LiteralForm& form = *frames_.back().form;
    std::size_t end = pos_;
    if (form.conversion && c == static_cast<unsigned char>(form.conversion) && end + 2 < text_.size() &&
        ((byte(end + 1) | 0x20) >= 'a' && (byte(end + 1) | 0x20) <= 'z')) {
      end += 2;
    }
    const bool closes = at(end, form.interpolation_close);
    if (!closes && !(form.format && end < text_.size() && byte(end) == static_cast<unsigned char>(form.format))) {
      return false;
    }
    paint_to(kind_paint(Kind::Interpolation, "si"), end + (closes ? form.interpolation_close.size() : 1));
    Frame& f = frames_.back();
    form_ = f.form;
    closer_ = f.closer;
    literal_paint_ = f.paint;
    escapes_shown_ = f.escapes_shown;
    if (closes) pop_frame();
    else f.spec = true;
    after(false);
    open(literal_paint_, State::Literal);
    return true;
  }

  // Inside a comment the own closer ends it, and raw HTML works as in code;
  // where comments nest, each opener inside needs a closer of its own.
  void block_step() {
    if (syntax_.block_line_start) return line_block_step();
    std::size_t i = pos_;
    const std::string& closer = syntax_.block_level ? block_closer_ : syntax_.block_close;
    const std::string& opener = syntax_.block_open;
    const auto closer0 = static_cast<unsigned char>(closer[0]);
    const auto opener0 = static_cast<unsigned char>(syntax_.block_nests ? opener[0] : closer[0]);
    for (; i < text_.size(); ++i) {
      const unsigned char b = byte(i);
      if (!block_stop_[b]) continue;
      if (b == closer0 && at(i, closer)) {
        if (block_depth_ == 0) return close_at(i + closer.size());
        --block_depth_;
        i += closer.size() - 1;
      } else if (b == opener0 && syntax_.block_nests && at(i, opener)) {
        ++block_depth_;
        i += opener.size() - 1;
      } else if ((b == '<' || b == '/') && (at(i, "<@") || at(i, "/*#"))) {
        break;
      }
    }
    write_to(i);
    if (i < text_.size()) raw_html();
  }

  void line_step() {
    std::size_t i = pos_;
    for (; i < text_.size(); ++i) {
      const unsigned char b = byte(i);
      if (!line_stop_[b]) continue;
      if (b == '\n') {
        // As the compiler reads it, a backslash at the line's end carries
        // the comment on to the next line.
        if (carried_ && i > 0 && byte(i - 1) == '\\') continue;
        close_at(i);
        return;
      }
      if ((b == '<' || b == '/') && (at(i, "<@") || at(i, "/*#"))) break;
    }
    write_to(i);
    if (i < text_.size()) raw_html();
  }

  // The open pair's closer is tested first at each byte; an empty closer
  // runs to the end of the listing.
  void pair_step() {
    const std::string_view closer = ctx_.delimiters[pair_].closer;
    std::size_t i = pos_;
    for (; i < text_.size(); ++i) {
      if (at(i, closer)) {
        close_at(i + closer.size());
        return;
      }
      if (at(i, "<@") || at(i, "/*#")) break;
    }
    write_to(i);
    if (i < text_.size()) raw_html();
  }

  // The lines after "#if 0" up to the line of its own "#else", "#elif" or
  // "#endif", nested conditionals counted.
  void dead_step() {
    std::size_t i = pos_;
    for (; i < text_.size(); ++i) {
      const unsigned char b = byte(i);
      if (!line_stop_[b]) continue;
      if (b == '\n' && ends_dead_code(i + 1)) {
        close_at(i + 1);
        line_start_ = true;
        return;
      }
      if ((b == '<' || b == '/') && (at(i, "<@") || at(i, "/*#"))) break;
    }
    write_to(i);
    if (i < text_.size()) raw_html();
  }

  // Whether the line at `p` ends the dead code; counts the conditionals it opens and closes.
  bool ends_dead_code(std::size_t p) {
    while (p < text_.size() && is_blank(byte(p))) ++p;
    if (p >= text_.size() || byte(p) != '#') return false;
    ++p;
    while (p < text_.size() && is_blank(byte(p))) ++p;
    const std::string_view word = text_.substr(p, identifier_end(p) - p);
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      ++dead_depth_;
      return false;
    }
    if (word == "endif") {
      if (dead_depth_ == 0) return true;
      --dead_depth_;
      return false;
    }
    return dead_depth_ == 0 && (word == "else" || word == "elif" || word == "elifdef" || word == "elifndef");
  }

#include "splice/syntax_forms.inc"

  std::string_view text_;
  const Syntax& syntax_;
  const SyntaxColours& colours_;
  const MarkupContext& ctx_;
  Sink& sink_;
  std::array<bool, 256> ident_start_{};
  std::array<bool, 256> ident_{};
  std::array<bool, 256> stop_{};
  std::array<bool, 256> opens_{};  // bytes at which more than a word or number may begin
  std::array<bool, 256> quote_{};  // first bytes of the literals' openers
  std::array<bool, 256> number_{};  // bytes of a number that a digit begins
  std::size_t longest_prefix_ = 0;  // of the literals' prefixes
  std::array<bool, 256> user_first_{};  // first bytes of --line-comment and the -c openers
  static constexpr std::size_t kPendingText = 1 << 14;
  std::size_t pos_ = 0;
  std::size_t written_ = 0;  // the bytes before it are with the sink
  State state_ = State::Code;
  bool raw_ = false;
  bool line_start_ = true;
  bool carried_ = false;     // the open line comment goes on after a backslash
  std::size_t pair_ = 0;     // with State::Pair: whose opener it was
  const LiteralForm* form_ = nullptr;  // with State::Literal
  std::string closer_;       // with State::Literal
  std::size_t fence_run_ = 0;  // the fence bytes before the opener of the form tried now
  // The longest fence or level run: on a longer run of '#' each byte would
  // look at the whole run again.
  static constexpr std::size_t kLongestRun = 255;
  std::string block_closer_;   // with State::Block and a leveled comment: its closer
  int dead_depth_ = 0;       // with State::Dead: the conditionals opened inside it
  int block_depth_ = 0;      // with State::Block: the nested comments open inside it
  bool first_on_line_ = false;  // the token read now stands first on its line
  bool directive_ = false;   // on a directive's line
  bool header_ = false;      // the directive names a file to include
  const NameRule* pending_name_ = nullptr;  // the word before made the next name a kind's
  std::string_view rule_word_;  // the last word of a name rule on this line
  Paint literal_paint_{ByteClass::Literal, {}, {}};  // with State::Literal
  bool escapes_shown_ = false;  // with State::Literal: escapes are runs of their own
  std::array<bool, 256> operator_{};
  std::array<bool, 256> block_stop_{};  // bytes a block comment's step looks at
  std::array<bool, 256> line_stop_{};   // bytes a line comment's and dead code's steps look at
  bool regex_may_follow_ = true;  // a regular expression may open here
  std::string_view regex_word_;    // the word just before, which may let one open
  std::size_t regex_none_before_ = 0;  // no regular expression opens before it: the end of a line without one
  std::vector<Frame> frames_;      // the interpolations whose code is being read, innermost last
  std::array<bool, 256> interpolating_stop_{};  // stop_ and opens_ inside an interpolation's code
  std::array<bool, 256> interpolating_opens_{};
  // The token before: a type's name (or any name), a pointer after one, or else.
  enum class Last { Other, Type, Pointer };
  Last last_ = Last::Other;
};

}  // namespace

bool types_before_functions(const Syntax& syntax, std::string_view section) {
  return std::find(syntax.function_after.begin(), syntax.function_after.end(), section) !=
         syntax.function_after.end();
}

void WordTables::note(std::string_view word) {
  longest_ = std::max(longest_, word.size());
  if (word.empty()) return;
  lengths_[static_cast<unsigned char>(word[0])] |= std::uint64_t{1} << std::min<std::size_t>(word.size(), 63);
  last_lengths_[static_cast<unsigned char>(word.back())] |= std::uint64_t{1} << std::min<std::size_t>(word.size(), 63);
}

void WordTables::add_keywords(const std::vector<std::string>& words, std::string_view colour, bool types) {
  for (const std::string& w : words) {
    if (keywords_.emplace(w, Keyword{std::string(colour), types}).second) note(w);
  }
}

void WordTables::add_contexts(const std::vector<std::string>& entries, std::string_view colour) {
  for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
    const std::string& context = entries[i];
    const std::string& word = entries[i + 1];
    const std::size_t offset = word.empty() ? std::string::npos : context.find(word);
    if (offset == std::string::npos) continue;
    contexts_[word].push_back({context, offset, std::string(colour)});
    note(word);
  }
}

std::optional<std::string_view> WordTables::colour_at(std::string_view text, std::size_t begin,
                                                      std::size_t end, bool* type) const {
  const std::size_t length = end - begin;
  // Most identifiers are no listed word: a word of this length must begin
  // with this byte before a lookup is worth its hash.
  if (length > longest_ || length == 0 ||
      !(lengths_[static_cast<unsigned char>(text[begin])] >> std::min<std::size_t>(length, 63) & 1) ||
      !(last_lengths_[static_cast<unsigned char>(text[end - 1])] >> std::min<std::size_t>(length, 63) & 1)) {
    return std::nullopt;
  }
  const std::string_view word = text.substr(begin, end - begin);
  if (!contexts_.empty()) {
    if (const auto found = contexts_.find(word); found != contexts_.end()) {
      for (const ContextWord& c : found->second) {
        if (begin >= c.offset && text.substr(begin - c.offset).starts_with(c.context)) return c.colour;
      }
    }
  }
  if (const auto found = keywords_.find(word); found != keywords_.end()) {
    if (type) *type = found->second.type;
    return found->second.colour;
  }
  return std::nullopt;
}

void render_syntax_listing(std::string_view listing, const Syntax& syntax,
                           const SyntaxColours& colours, const MarkupContext& ctx, RenderState& st,
                           const TextSink& emit, std::size_t block) {
  HtmlSink sink(listing, ctx, st, emit, block);
  Lexer<HtmlSink>(listing, syntax, colours, ctx, sink).run();
}

std::string render_syntax_listing(std::string_view listing, const Syntax& syntax,
                                  const SyntaxColours& colours, const MarkupContext& ctx,
                                  RenderState& st) {
  std::string out;
  render_syntax_listing(listing, syntax, colours, ctx, st,
                        [&](std::string_view piece) { out += piece; }, std::string::npos);
  return out;
}

std::string classify_listing(std::string_view listing, const Syntax& syntax,
                             const SyntaxColours& colours, const MarkupContext& ctx) {
  ClassSink sink(listing.size(), false);
  Lexer<ClassSink>(listing, syntax, colours, ctx, sink).run();
  return sink.take();
}

std::string classify_kinds(std::string_view listing, const Syntax& syntax, const SyntaxColours& colours,
                           const MarkupContext& ctx) {
  ClassSink sink(listing.size(), true);
  Lexer<ClassSink>(listing, syntax, colours, ctx, sink).run();
  return sink.take();
}

std::vector<LexedRun> lex_runs(std::string_view listing, const Syntax& syntax,
                               const SyntaxColours& colours, const MarkupContext& ctx) {
  ClassSink sink(listing.size(), false);
  Lexer<ClassSink>(listing, syntax, colours, ctx, sink).run();
  const std::string classes = sink.take();
  std::vector<LexedRun> runs;
  auto start = sink.starts().begin();
  for (std::size_t i = 0; i < classes.size(); ++i) {
    while (start != sink.starts().end() && *start < i) ++start;
    const bool opened = start != sink.starts().end() && *start == i;
    if (runs.empty() || opened || static_cast<char>(runs.back().kind) != classes[i]) {
      runs.push_back({static_cast<ByteClass>(classes[i]), i, i});
    }
    runs.back().end = i + 1;
  }
  return runs;
}

}  // namespace splice
