// The lexer of --syntax: one forward pass over the listing that writes it as
// it reads it. What it writes goes through a sink, so the page and the tests'
// byte classes come from the very same pass.

#include "splice/syntax.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "splice/markup_machine.h"
#include "splice/text_edit.h"

namespace splice {

namespace {

// Whether `word` is one of `words`, optionally without regard to ASCII case.
bool listed(const std::vector<std::string>& words, std::string_view word, bool any_case) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
    if (w.size() != word.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (any_case ? lower(w[i]) != lower(word[i]) : w[i] != word[i]) return false;
    }
    return true;
  });
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Writes the listing as HTML: the one place where colours open and close.
class HtmlSink {
 public:
  HtmlSink(std::string_view text, const MarkupContext& ctx, RenderState& st, const TextSink& emit,
           std::size_t block)
      : text_(text), ctx_(ctx), st_(st), emit_(emit), block_(block) {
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
      }
    }
    // The buffer grows as it fills: a short listing gets a small one.
    buffer_.resize(std::min({block, text.size() * 2, std::size_t{1} << 20}) + 4096);
  }

  // Writes the bytes as render_char would: each form copied whole (its
  // length counts), a line end through render_char itself.
  void text(std::size_t pos, std::size_t n) {
    const Form* forms = forms_[st_.raw_mode ? 1 : 0];
    const char* p = text_.data() + pos;
    const char* const end = p + n;
    while (p < end) {
      char* o = room(static_cast<std::size_t>(end - p) * sizeof(Form::bytes));
      char* const o_start = o;
      for (; p < end && *p != '\n'; ++p) {
        const Form& f = forms[static_cast<unsigned char>(*p)];
        std::memcpy(o, f.bytes, sizeof f.bytes);
        o += f.length;
      }
      used_ += static_cast<std::size_t>(o - o_start);
      if (p == end) break;
      // A marked line's background is an element of its own: a colour open
      // across the line end closes before it and opens again after.
      const bool reopen = tagged_ && !ctx_.opts.marked_lines.empty();
      if (reopen) append(ctx_.opts.form.end_tag());
      scratch_.clear();
      render_char('\n', ctx_.opts, ctx_.indent_width, st_, scratch_);
      append(scratch_);
      if (reopen) append(*open_tag_);
      ++p;
    }
  }

  // With class names, a listed word's "colour" is its list's class name
  // (k1, g2); comments and literals have classes of their own.
  void open(ByteClass c, std::string_view colour) {
    tagged_ = !colour.empty();
    if (!tagged_) return;
    const OutputForm& form = ctx_.opts.form;
    // Each kind keeps the tag it wrote last, for the next of its colour.
    Tag& tag = tags_[c == ByteClass::Comment ? 0 : c == ByteClass::Literal ? 1 : 2];
    if (tag.start.empty() || colour != tag.colour) {
      tag.colour = colour;
      const std::string_view class_name =
          c == ByteClass::Comment ? "c" : c == ByteClass::Literal ? "s" : colour;
      tag.start = form.classes ? form.colour_tag({}, class_name) : form.colour_tag(colour, {});
    }
    open_tag_ = &tag.start;
    append(tag.start);
  }

  void close() {
    if (tagged_) append(ctx_.opts.form.end_tag());
    tagged_ = false;
  }

  // "<@" turns raw mode on and writes '<'; ">@" turns it off and writes '>'.
  void raw_switch(std::size_t, bool on) {
    st_.raw_mode = on;
    append(on ? "<" : ">");
  }

  void raw_token(std::size_t, std::size_t, std::string_view written) { append(written); }

  void start() {
    scratch_.clear();
    measure_pre_lines(text_, ctx_.opts, st_);
    begin_line(ctx_.opts, st_, scratch_);
    append(scratch_);
  }

  // After the last colour closed: the last line's background closes.
  void end() {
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
  // Room for `n` more bytes at the end of what is written; the buffer
  // grows by doubling, so written pages cost no zero-filling per token.
  char* room(std::size_t n) {
    if (used_ + n > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, used_ + n));
    return buffer_.data() + used_;
  }
  void append(std::string_view s) {
    std::memcpy(room(s.size()), s.data(), s.size());
    used_ += s.size();
  }

  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string scratch_;  // a line end or number, as render_char writes it
  struct Form {
    char bytes[8] = {};
    unsigned char length = 0;
  };
  Form forms_[2][256];
  bool tagged_ = false;
  struct Tag {
    std::string colour;
    std::string start;
  };
  Tag tags_[3];                           // comments, literals, words
  const std::string* open_tag_ = nullptr;  // the start tag of the colour open now
};

// Records each byte's class instead of writing HTML.
class ClassSink {
 public:
  explicit ClassSink(std::size_t size) : classes_(size, static_cast<char>(ByteClass::Code)) {}

  void text(std::size_t pos, std::size_t n) {
    std::fill_n(classes_.begin() + static_cast<std::ptrdiff_t>(pos), n,
                static_cast<char>(raw_ ? ByteClass::Raw : current_));
    if (boundary_ && n > 0) starts_.push_back(pos);
    boundary_ = boundary_ && n == 0;
  }
  void open(ByteClass c, std::string_view) {
    current_ = c;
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

  std::string classes_;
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
    byte_tables();
    stop_tables();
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
      }
    }
    emit();
    if (state_ != State::Code) sink_.close();
    sink_.end();
    sink_.finish();
  }

 private:
  enum class State { Code, Block, Line, Pair, Literal, Dead };

  bool at(std::size_t i, std::string_view s) const {
    return !s.empty() && text_.substr(std::min(i, text_.size())).starts_with(s);
  }
  unsigned char byte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

  // Writes the bytes from pos_ up to `end` in the current colour.
  // Takes the bytes up to `end` in the current colour; they are written
  // when the colour changes.
  void write_to(std::size_t end) { pos_ = std::max(pos_, end); }

  // Writes what was taken and not yet written.
  void emit() {
    if (pos_ > written_) sink_.text(written_, pos_ - written_);
    written_ = pos_;
  }

  void open(ByteClass c, std::string_view colour, State state) {
    emit();
    sink_.open(c, colour);
    state_ = state;
  }

  void close_at(std::size_t end) {
    write_to(end);
    emit();
    sink_.close();
    state_ = State::Code;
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
    }
    if (syntax_.verbatim_identifier) first(std::string_view(&syntax_.verbatim_identifier, 1), opens_);
    for (int c = 0; c < 256; ++c) {
      opens_[c] = opens_[c] || user_first_[c];
      stop_[c] = opens_[c] || ident_[c];
    }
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
    // Most tokens are words and numbers that nothing else may begin with.
    if (!opens_[c] && word_or_number(c)) return;
    if (c == '\n' && !user_first_[c]) return line_end();
    if (!stop_[c]) return plain_text();
    if (raw_html() || open_comment()) return;
    if (c == '\n') return line_end();
    const bool directive = line_start_ && c == '#' && syntax_.preprocessor;
    line_start_ = false;
    if (directive) return preprocessor_directive();
    if (verbatim_identifier(c) || open_literal(pos_, pos_, {}) || word_or_number(c)) return;
    write_to(pos_ + 1);
  }

  bool word_or_number(unsigned char c) {
    if (ident_start_[c]) {
      line_start_ = false;
      identifier();
      return true;
    }
    if (is_digit(c)) {
      line_start_ = false;
      number();
      return true;
    }
    return false;
  }

  void line_end() {
    line_start_ = true;
    write_to(pos_ + 1);
  }

  // Text up to the next byte at which something may begin.
  void plain_text() {
    std::size_t end = pos_;
    // Blanks at a line's start keep it a place where a directive may begin.
    for (; line_start_ && end < text_.size() && !stop_[byte(end)]; ++end) {
      if (!is_blank(byte(end))) line_start_ = false;
    }
    while (end < text_.size() && !stop_[byte(end)]) ++end;
    write_to(end);
  }

  // Opens the comment whose opener stands at pos_, if any: the user's line
  // comment and pairs first, then the language's own.
  bool open_comment() {
    if (user_line_comment()) return open_comment_of(State::Line, ctx_.line_comment.size(), false);
    for (std::size_t k = 0; k < ctx_.delimiters.size(); ++k) {
      const DelimiterPair& pair = ctx_.delimiters[k];
      if (!can_open(pair) || !at(pos_, pair.opener)) continue;
      pair_ = k;
      return open_comment_of(State::Pair, pair.opener.size(), false);
    }
    if (at(pos_, syntax_.line_comment)) {
      return open_comment_of(State::Line, syntax_.line_comment.size(), syntax_.line_comment_continues);
    }
    if (!at(pos_, syntax_.block_open)) return false;
    block_depth_ = 0;
    return open_comment_of(State::Block, syntax_.block_open.size(), false);
  }

  bool open_comment_of(State state, std::size_t opener_size, bool carried) {
    carried_ = carried;
    open(ByteClass::Comment, ctx_.opts.comment_colour, state);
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
    // A literal's prefix is no word: u8"..", rb'..', R"x(..)x".
    if (end - pos_ <= longest_prefix_ && end < text_.size() && quote_[byte(end)] &&
        open_literal(pos_, end, text_.substr(pos_, end - pos_))) {
      return;
    }
    const std::optional<std::string_view> colour = colours_.words.colour_at(text_, pos_, end);
    if (!colour) {
      write_to(end);
      return;
    }
    emit();
    sink_.open(ByteClass::Word, *colour);
    write_to(end);
    emit();
    sink_.close();
  }

  // A number is no word, and in C and C++ a ' inside it is a digit separator.
  void number() {
    std::size_t end = pos_;
    while (end < text_.size() && number_[byte(end)]) ++end;
    write_to(end);
  }

  // '#' first on a line: the directive's word is no keyword, and the file
  // name of an include in angle brackets is a literal.
  void preprocessor_directive() {
    std::size_t p = pos_ + 1;
    while (p < text_.size() && is_blank(byte(p))) ++p;
    const std::size_t word_end = identifier_end(p);
    const std::string_view word = text_.substr(p, word_end - p);
    write_to(word_end);
    if (word == "if" && syntax_.if_zero_comment) {
      // Code the compiler never reads, as readers of C mark it: "#if 0".
      p = word_end;
      while (p < text_.size() && is_blank(byte(p))) ++p;
      if (p < text_.size() && byte(p) == '0' && (p + 1 == text_.size() || (!ident_[byte(p + 1)] && byte(p + 1) != '.'))) {
        write_to(p + 1);
        dead_depth_ = 0;
        open(ByteClass::Comment, ctx_.opts.comment_colour, State::Dead);
      }
      return;
    }
    if (word.empty() || !listed(syntax_.header_directives, word, false)) return;
    p = word_end;
    while (p < text_.size() && is_blank(byte(p))) ++p;
    if (p >= text_.size() || byte(p) != '<' || at(p, "<@")) return;
    write_to(p);
    std::size_t end = p + 1;
    while (end < text_.size() && byte(end) != '>' && byte(end) != '\n') ++end;
    if (end < text_.size() && byte(end) == '>') ++end;
    open(ByteClass::Literal, colours_.string_colour, State::Literal);
    close_at(end);
  }

  // Opens a literal whose prefix runs from `start` to `body` when one of the
  // language's forms stands at `body` and takes that prefix; false otherwise.
  bool open_literal(std::size_t start, std::size_t body, std::string_view prefix) {
    for (const LiteralForm& form : syntax_.literals) {
      if (!at(body, form.opener)) continue;
      if (prefix.empty() ? !form.bare : !listed(form.prefixes, prefix, form.prefixes_any_case)) continue;
      std::size_t open_end = body + form.opener.size();
      if (!literal_closer(form, body, open_end)) continue;
      form_ = &form;
      pos_ = start;
      open(ByteClass::Literal, colours_.string_colour, State::Literal);
      write_to(open_end);
      return true;
    }
    return false;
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
    } else if (form.end == LiteralEnd::QuoteRun) {
      // The opener ends in a run of one byte; so many of it close the literal.
      const char quote = form.opener.back();
      const std::size_t run_start = body + form.opener.find_last_not_of(quote) + 1;
      while (open_end < text_.size() && text_[open_end] == quote) ++open_end;
      closer_.assign(open_end - run_start, quote);
    } else {
      closer_ = form.closer;
    }
    return true;
  }

  void literal_step() {
    const LiteralForm& form = *form_;
    if (form.end != LiteralEnd::Closer) {
      const std::size_t end = text_.find(closer_, pos_);
      close_at(end == std::string_view::npos ? text_.size() : end + closer_.size());
      return;
    }
    std::size_t i = pos_;
    while (i < text_.size()) {
      const unsigned char b = byte(i);
      if (b == '\\' && form.escapes) {
        i += 2;
      } else if (at(i, closer_)) {
        if (form.doubled_closer && at(i + closer_.size(), closer_)) {
          i += 2 * closer_.size();
          continue;
        }
        close_at(i + closer_.size());
        return;
      } else if (b == '\n' && form.one_line) {
        close_at(i);
        return;
      } else {
        ++i;
      }
    }
    write_to(text_.size());
  }

  // Inside a comment the own closer ends it, and raw HTML works as in code;
  // where comments nest, each opener inside needs a closer of its own.
  void block_step() {
    std::size_t i = pos_;
    const std::string& closer = syntax_.block_close;
    const std::string& opener = syntax_.block_open;
    const auto closer0 = static_cast<unsigned char>(closer[0]);
    const auto opener0 = static_cast<unsigned char>(syntax_.block_nests ? opener[0] : closer[0]);
    for (; i < text_.size(); ++i) {
      const unsigned char b = byte(i);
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
  int dead_depth_ = 0;       // with State::Dead: the conditionals opened inside it
  int block_depth_ = 0;      // with State::Block: the nested comments open inside it
};

}  // namespace

void WordTables::note(std::string_view word) {
  longest_ = std::max(longest_, word.size());
  if (word.empty()) return;
  lengths_[static_cast<unsigned char>(word[0])] |= std::uint64_t{1} << std::min<std::size_t>(word.size(), 63);
}

void WordTables::add_keywords(const std::vector<std::string>& words, std::string_view colour) {
  for (const std::string& w : words) {
    if (keywords_.emplace(w, std::string(colour)).second) note(w);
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
                                                      std::size_t end) const {
  const std::size_t length = end - begin;
  // Most identifiers are no listed word: a word of this length must begin
  // with this byte before a lookup is worth its hash.
  if (length > longest_ || length == 0 ||
      !(lengths_[static_cast<unsigned char>(text[begin])] >> std::min<std::size_t>(length, 63) & 1)) {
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
  if (const auto found = keywords_.find(word); found != keywords_.end()) return found->second;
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
  ClassSink sink(listing.size());
  Lexer<ClassSink>(listing, syntax, colours, ctx, sink).run();
  return sink.take();
}

std::vector<LexedRun> lex_runs(std::string_view listing, const Syntax& syntax,
                               const SyntaxColours& colours, const MarkupContext& ctx) {
  ClassSink sink(listing.size());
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
