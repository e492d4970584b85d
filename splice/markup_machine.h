#pragma once
// The listing's markup as one set of steps over a text, shared by the
// renderer, which writes each byte's HTML, and the marking passes, which only
// follow where the markup stands. Because both take the very same steps, a
// word is marked exactly where the page shows it as code.
//
// A step reads from a Reader (the byte at its position, look-ahead, tokens)
// and writes to an Out: a std::string, or NoOutput when only the state counts.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "splice/markup.h"
#include "splice/render.h"
#include "splice/text_edit.h"

namespace splice {

// Output that is thrown away: the marking passes follow only the state.
struct NoOutput {};

inline void put(std::string& out, std::string_view s) { out += s; }
inline void put(std::string& out, char c) { out += c; }
inline void put(NoOutput& /*out*/, std::string_view /*s*/) {}
inline void put(NoOutput& /*out*/, char /*c*/) {}

inline void put_byte(unsigned char c, const MarkupContext& ctx, RenderState& st, std::string& out) {
  render_char(c, ctx.opts, ctx.indent_width, st, out);
}
inline void put_byte(unsigned char c, const MarkupContext& /*ctx*/, RenderState& st, NoOutput& /*out*/) {
  if (c == '\n') close_line_comment(st);
}

// Reads a text held in one piece.
class ViewReader {
 public:
  explicit ViewReader(std::string_view text) : text_(text) {}
  // The next byte, or -1 at the end of the text.
  int get() {
    const int c = peek();
    if (c >= 0) ++pos_;
    return c;
  }
  // The byte `k` places on, or -1 past the end.
  int peek(std::size_t k = 0) const {
    return pos_ + k < text_.size() ? static_cast<unsigned char>(text_[pos_ + k]) : -1;
  }
  bool starts_with(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
  void skip(std::size_t n) { pos_ = std::min(text_.size(), pos_ + n); }
  void seek(std::size_t pos) { pos_ = pos; }
  std::size_t pos() const { return pos_; }
  // The bytes from the position on that lie in one piece.
  std::string_view chunk() const { return text_.substr(pos_); }
  // One white-space separated token; the white space after it stays unread.
  // False when the text ends before a token starts.
  bool read_token(std::string& token) {
    std::size_t k = 0;
    const std::string_view rest = text_.substr(pos_);
    const std::optional<std::string_view> found = next_token(rest, k);
    pos_ += k;
    if (!found) return false;
    token = *found;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The bytes the main loop cannot copy as they are: each may start a
// sequence, end a colour or end a line.
using HandledBytes = std::array<bool, 256>;

inline HandledBytes handled_bytes(const MarkupContext& ctx) {
  HandledBytes handled{};
  handled['\n'] = handled['/'] = true;
  if (!ctx.opts.full_markup) return handled;
  handled['*'] = handled['<'] = handled['>'] = true;
  if (!ctx.line_comment.empty()) handled[static_cast<unsigned char>(ctx.line_comment[0])] = true;
  for (const DelimiterPair& pair : ctx.delimiters) {
    if (!can_open(pair)) continue;
    handled[static_cast<unsigned char>(pair.opener[0])] = true;
    if (!pair.closer.empty()) handled[static_cast<unsigned char>(pair.closer[0])] = true;
  }
  return handled;
}

// Whether a raw-HTML sequence ("<@", ">@" or "/*#") starts at the front of
// `text`: a line comment's opener that holds one is no opener.
inline bool starts_raw_sequence(std::string_view text) {
  return text.starts_with("<@") || text.starts_with(">@") || text.starts_with("/*#");
}

namespace markup_steps {

inline void write_colour_tag(const MarkupContext& ctx, std::string& out) {
  out += ctx.opts.form.colour_tag(ctx.opts.comment_colour, "c");
}
inline void write_colour_tag(const MarkupContext& /*ctx*/, NoOutput& /*out*/) {}

template <typename Out>
void write_bytes(std::string_view bytes, const MarkupContext& ctx, RenderState& st, Out& out) {
  for (const char b : bytes) put_byte(static_cast<unsigned char>(b), ctx, st, out);
}

// After slash, star and '#': one tag passes into the page unescaped, a font
// start tag with its one attribute, then the " */" that ends the comment.
template <typename Reader, typename Out>
void pass_raw_token(Reader& in, Out& out) {
  std::string token;
  if (in.read_token(token)) {
    put(out, token);
    if (token == "<font" && in.read_token(token)) {
      put(out, ' ');
      put(out, token);
    }
  }
  for (int i = 0; i < 3; ++i) in.get();
}

template <typename Reader, typename Out>
void handle_slash(Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  // Inside a tag that reaches the page as HTML a slash is just a slash.
  if (st.raw_mode && ctx.opts.full_markup) {
    put(out, '/');
    return;
  }
  if (in.peek() == '*' && in.peek(1) == '#') {
    in.skip(2);
    pass_raw_token(in, out);
    return;
  }
  // Openers are found wherever they stand, inside string literals too
  // (splice.RenderListing.CommentOpenedInsideStringLiteral). An opener
  // counts only while no colour is open; inside one, the slash is
  // text and its look-ahead goes back to the main loop, so "/* a /*/" ends
  // at its first "*/" as a compiler reads it.
  const bool opens = ctx.opts.full_markup && st.comment == CommentState::None;
  const int next = in.peek();
  if (opens && (next == '*' || next == '/')) {
    in.get();
    write_colour_tag(ctx, out);
    put(out, next == '*' ? "/*" : "//");
    st.comment = next == '*' ? CommentState::Block : CommentState::Line;
    return;
  }
  if (!ctx.opts.full_markup && next == '*') {
    in.get();
    put(out, "/*");
    return;
  }
  put(out, '/');
}

template <typename Reader, typename Out>
void handle_star(Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  // Only a "/*" colour ends at "*/"; any other "*/" is text, and its slash
  // may still start a sequence of its own.
  if (!st.raw_mode && st.comment == CommentState::Block && in.peek() == '/') {
    in.get();
    st.comment = CommentState::None;
    put(out, "*/");
    put(out, ctx.opts.form.end_tag());
    return;
  }
  put(out, '*');
}

// "<@" turns raw mode on whatever mode it is in; ">@" turns it off only when
// it is on, and otherwise is a '>' with the '@' left to the main loop.
template <typename Reader, typename Out>
void handle_angle(unsigned char c, Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  if (in.peek() == '@' && (c == '<' || st.raw_mode)) {
    in.get();
    st.raw_mode = c == '<';
    put(out, static_cast<char>(c));
    return;
  }
  put_byte(c, ctx, st, out);
}

// The open pair's whole closer, tested before any other sequence.
template <typename Reader, typename Out>
bool try_closer(unsigned char c, Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  if (st.comment != CommentState::Pair || st.raw_mode) return false;
  const std::string& closer = ctx.delimiters[st.pair].closer;
  if (closer.empty() || c != static_cast<unsigned char>(closer[0]) ||
      !in.starts_with(std::string_view(closer).substr(1))) {
    return false;
  }
  in.skip(closer.size() - 1);
  write_bytes(closer, ctx, st, out);
  put(out, ctx.opts.form.end_tag());
  st.comment = CommentState::None;
  return true;
}

// While no colour is open, the first pair in table order whose whole opener
// starts here opens its colour.
template <typename Reader, typename Out>
bool try_opener(unsigned char c, Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  if (st.raw_mode || st.comment != CommentState::None) return false;
  for (std::size_t k = 0; k < ctx.delimiters.size(); ++k) {
    const DelimiterPair& pair = ctx.delimiters[k];
    if (!can_open(pair) || c != static_cast<unsigned char>(pair.opener[0]) ||
        !in.starts_with(std::string_view(pair.opener).substr(1))) {
      continue;
    }
    in.skip(pair.opener.size() - 1);
    write_colour_tag(ctx, out);
    st.comment = CommentState::Pair;
    st.pair = k;
    write_bytes(pair.opener, ctx, st, out);
    return true;
  }
  return false;
}

template <typename Reader, typename Out>
bool try_line_comment(unsigned char c, Reader& in, const MarkupContext& ctx, RenderState& st,
                      Out& out) {
  const std::string_view opener = ctx.line_comment;
  if (opener.empty() || c != static_cast<unsigned char>(opener[0]) || !ctx.opts.full_markup || st.raw_mode ||
      st.comment != CommentState::None || !in.starts_with(opener.substr(1))) {
    return false;
  }
  // The opener's bytes and the two after them, as the main loop would meet
  // them: an opener that holds a raw-mode switch or a raw token is none.
  std::string ahead(1, static_cast<char>(c));
  for (std::size_t k = 0; k <= opener.size() && in.peek(k) >= 0; ++k) ahead += static_cast<char>(in.peek(k));
  for (std::size_t i = 0; i < opener.size(); ++i) {
    if (starts_raw_sequence(std::string_view(ahead).substr(i))) return false;
  }
  in.skip(opener.size() - 1);
  write_colour_tag(ctx, out);
  // Set first, so that a line end in the opener closes the colour.
  st.comment = CommentState::Line;
  write_bytes(opener, ctx, st, out);
  return true;
}

}  // namespace markup_steps

// Takes the byte at the reader's position and the sequence it starts, and
// writes their HTML. The reader must not be at its end.
template <typename Reader, typename Out>
void markup_step(Reader& in, const MarkupContext& ctx, RenderState& st, Out& out) {
  using namespace markup_steps;
  const auto c = static_cast<unsigned char>(in.get());
  // The cheap tests first: most handled bytes meet no pair and no line comment.
  const bool closer = st.comment == CommentState::Pair && try_closer(c, in, ctx, st, out);
  if (closer || (!ctx.line_comment.empty() && try_line_comment(c, in, ctx, st, out))) return;
  if (c == '/') return handle_slash(in, ctx, st, out);
  if (!ctx.opts.full_markup) return put_byte(c, ctx, st, out);
  if (c == '*') return handle_star(in, ctx, st, out);
  if (c == '<' || c == '>') return handle_angle(c, in, ctx, st, out);
  if (ctx.delimiters.empty() || !try_opener(c, in, ctx, st, out)) put_byte(c, ctx, st, out);
}

// Follows the markup over a text without writing it, to tell where a byte
// is shown as code: the main loop meets it on its own (not inside a
// sequence), no comment colour is open, raw mode is off, and the byte starts
// no sequence itself. Asked at positions that never go back.
template <typename Reader>
class CodeTracker {
 public:
  explicit CodeTracker(const MarkupContext& ctx) : ctx_(ctx), handled_(handled_bytes(ctx)) {}

  bool is_code_at(Reader& in, std::size_t p) {
    while (in.pos() < p) {
      // Bytes that need no handler change nothing: skip them in one go.
      const std::string_view chunk = in.chunk();
      if (chunk.empty()) break;
      const std::size_t limit = std::min(chunk.size(), p - in.pos());
      std::size_t n = 0;
      while (n < limit && !handled_[static_cast<unsigned char>(chunk[n])]) ++n;
      in.skip(n);
      if (n < limit) markup_step(in, ctx_, st_, none_);
    }
    if (in.pos() != p || st_.comment != CommentState::None || st_.raw_mode) return false;
    const int c = in.peek();
    if (c < 0 || !handled_[static_cast<unsigned char>(c)]) return c >= 0;
    // The byte may start a sequence of its own: take the step, then go back.
    const CommentState comment = st_.comment;
    markup_step(in, ctx_, st_, none_);
    const bool code = in.pos() == p + 1 && st_.comment == CommentState::None && !st_.raw_mode;
    in.seek(p);
    st_.comment = comment;
    st_.raw_mode = false;
    return code;
  }

  // Whether the `n` bytes from `p` are all shown as code, so that a mark
  // around them holds no colour of its own. The tracker stays at `p`.
  bool is_code_span(Reader& in, std::size_t p, std::size_t n) {
    if (!is_code_at(in, p)) return false;
    const RenderState at_p = st_;
    bool code = true;
    for (std::size_t k = p + 1; k < p + n && code; ++k) code = is_code_at(in, k);
    st_ = at_p;
    in.seek(p);
    return code;
  }

  // Starts again from the text's beginning, after an edit that may change
  // how the markup reads what comes before it.
  void restart(Reader& in) {
    in.seek(0);
    st_ = RenderState{};
  }

 private:
  const MarkupContext& ctx_;
  HandledBytes handled_;
  RenderState st_;
  NoOutput none_;
};

}  // namespace splice
