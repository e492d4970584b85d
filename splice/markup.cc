// Handlers of the listing's markup. At most one comment colour is open at a
// time and only its own closer ends it, so the page's font elements always
// nest.

#include "splice/markup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "splice/render.h"
#include "splice/text_edit.h"

namespace splice {

void add_delimiter_pair(std::string_view value, DelimiterTable& table) {
  const std::size_t k = static_cast<std::size_t>(find_or_last(value, "-"));
  // An empty or one-byte value has nothing after index k: an empty closer.
  const std::string_view closer = k + 1 <= value.size() ? value.substr(k + 1) : std::string_view();
  table.push_back({std::string(value.substr(0, k)), std::string(closer)});
}

namespace {

// Reads the listing one byte at a time; handlers take their look-ahead here.
class ByteReader {
 public:
  explicit ByteReader(std::string_view text) : text_(text) {}
  // The next byte, or -1 at the end of the input.
  int get() {
    const int c = peek();
    if (c >= 0) ++pos_;
    return c;
  }
  // The next byte without consuming it, or -1 at the end of the input.
  int peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
  // The bytes not read yet, and a way past the first `n` of them.
  std::string_view rest() const { return text_.substr(pos_); }
  void skip(std::size_t n) { pos_ += n; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Reads one white-space separated token; the white space after it stays
// unread. Returns false when the input ends before a token starts.
bool read_token(ByteReader& in, std::string& token) {
  std::size_t pos = 0;
  const std::optional<std::string_view> found = next_token(in.rest(), pos);
  in.skip(pos);
  if (!found) return false;
  token = *found;
  return true;
}

void write_colour_tag(const MarkupContext& ctx, std::string& out) {
  out += ctx.opts.form.colour_tag(ctx.opts.comment_colour, "c");
}

// Renders a look-ahead byte; the end of the input renders nothing.
void render(int c, const MarkupContext& ctx, RenderState& st, std::string& out) {
  if (c >= 0) render_char(static_cast<unsigned char>(c), ctx.opts, ctx.indent_width, st, out);
}

// After slash, star and '#': one tag passes into the page unescaped, a font
// start tag with its one attribute, then the " */" that ends the comment.
void pass_raw_token(ByteReader& in, std::string& out) {
  std::string token;
  if (read_token(in, token)) {
    out += token;
    if (token == "<font" && read_token(in, token)) {
      out += ' ';
      out += token;
    }
  }
  for (int i = 0; i < 3; ++i) in.get();
}

void handle_slash(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out) {
  // Inside a tag that reaches the page as HTML a slash is just a slash.
  if (st.raw_mode && ctx.opts.full_markup) {
    out += '/';
    return;
  }
  const std::string_view ahead = in.rest();
  if (ahead.size() >= 2 && ahead[0] == '*' && ahead[1] == '#') {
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
  if (opens && in.peek() == '*') {
    in.get();
    write_colour_tag(ctx, out);
    out += "/*";
    st.comment = CommentState::Block;
    return;
  }
  if (opens && in.peek() == '/') {
    in.get();
    write_colour_tag(ctx, out);
    out += "//";
    st.comment = CommentState::Line;
    return;
  }
  if (!ctx.opts.full_markup && in.peek() == '*') {
    in.get();
    out += "/*";
    return;
  }
  out += '/';
}

void handle_star(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out) {
  // Only a "/*" colour ends at "*/"; any other "*/" is text, and its slash
  // may still start a sequence of its own.
  if (!st.raw_mode && st.comment == CommentState::Block && in.peek() == '/') {
    in.get();
    st.comment = CommentState::None;
    out += "*/";
    out += ctx.opts.form.end_tag();
    return;
  }
  out += '*';
}

void handle_open_angle(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out) {
  if (in.peek() == '@') {
    in.get();
    st.raw_mode = true;
    out += '<';
    return;
  }
  render('<', ctx, st, out);
}

void handle_close_angle(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out) {
  if (in.peek() == '@') {
    in.get();
    st.raw_mode = false;
    out += '>';
    return;
  }
  render('>', ctx, st, out);
}

bool try_delimiter(unsigned char c, const MarkupContext& ctx, RenderState& st, std::string& out) {
  if (st.raw_mode) return false;
  if (st.comment == CommentState::Pair) {
    // Only the closer of the pair that opened the colour ends it.
    const std::string& closer = ctx.delimiters[st.pair].closer;
    if (closer.empty() || c != static_cast<unsigned char>(closer[0])) return false;
    render(c, ctx, st, out);
    out += ctx.opts.form.end_tag();
    st.comment = CommentState::None;
    return true;
  }
  if (st.comment != CommentState::None) return false;
  for (std::size_t k = 0; k < ctx.delimiters.size(); ++k) {
    const DelimiterPair& pair = ctx.delimiters[k];
    if (pair.opener.size() != 1 || c != static_cast<unsigned char>(pair.opener[0])) continue;
    write_colour_tag(ctx, out);
    st.comment = CommentState::Pair;
    st.pair = k;
    render(c, ctx, st, out);
    return true;
  }
  return false;
}

bool try_line_comment(unsigned char c, ByteReader& in, const MarkupContext& ctx, RenderState& st,
                      std::string& out) {
  const std::string_view opener = ctx.line_comment;
  if (opener.empty() || c != static_cast<unsigned char>(opener[0]) || !ctx.opts.full_markup ||
      st.raw_mode || st.comment != CommentState::None) {
    return false;
  }
  const std::string_view rest = in.rest();
  if (!rest.starts_with(opener.substr(1))) return false;
  // The opener's bytes and the two after them, as the main loop would meet them.
  const std::string ahead = static_cast<char>(c) + std::string(rest.substr(0, opener.size() + 1));
  for (std::size_t i = 0; i < opener.size(); ++i) {
    const std::string_view at = std::string_view(ahead).substr(i);
    if (at.starts_with("<@") || at.starts_with(">@") || at.starts_with("/*#")) return false;
  }
  in.skip(opener.size() - 1);
  write_colour_tag(ctx, out);
  // Set first, so that a line end in the opener closes the colour.
  st.comment = CommentState::Line;
  for (const char b : opener) render(static_cast<unsigned char>(b), ctx, st, out);
  return true;
}

void close_open_colour(const MarkupContext& ctx, RenderState& st, std::string& out) {
  if (st.comment == CommentState::None) return;
  out += ctx.opts.form.end_tag();
  st.comment = CommentState::None;
}

// How the main loop writes each byte outside a markup sequence, in normal
// and in raw mode: most bytes are copied as they are or escaped on their
// own; only line ends and the bytes that may start a sequence need a handler.
class PlainForms {
 public:
  static constexpr unsigned char kHandled = 0xff;  // the length of a byte that needs a handler

  PlainForms(const MarkupContext& ctx, bool raw_mode) {
    for (int c = 0; c < 256; ++c) set(static_cast<unsigned char>(c), std::string(1, static_cast<char>(c)));
    set('\r', "");
    set(' ', raw_mode ? " " : std::string(ctx.opts.form.space()));
    set('"', raw_mode ? "\"" : std::string(ctx.opts.form.quote()));
    set('&', "&amp;");
    set('<', "&lt;");
    set('>', "&gt;");
    for (const unsigned char c : {'\n', '/'}) length_[c] = kHandled;
    if (!ctx.opts.full_markup) return;
    for (const unsigned char c : {'*', '<', '>'}) length_[c] = kHandled;
    if (!ctx.line_comment.empty()) {
      length_[static_cast<unsigned char>(ctx.line_comment[0])] = kHandled;
    }
    for (const DelimiterPair& pair : ctx.delimiters) {
      if (pair.opener.size() != 1) continue;
      length_[static_cast<unsigned char>(pair.opener[0])] = kHandled;
      if (!pair.closer.empty()) length_[static_cast<unsigned char>(pair.closer[0])] = kHandled;
    }
  }

  // Writes the bytes of `text` up to the first one that needs a handler, as
  // render_char would write them, in one step: their written length is
  // counted first, so the page grows once, and each byte's form is copied
  // whole (8 bytes, of which its length count). Returns how many bytes it took.
  std::size_t write_run(std::string_view text, std::string& out) const {
    std::size_t n = 0;
    std::size_t length = 0;
    for (; n < text.size(); ++n) {
      const unsigned char l = length_[static_cast<unsigned char>(text[n])];
      if (l == kHandled) break;
      length += l;
    }
    const std::size_t start = out.size();
    out.resize(start + length + kForm);
    char* p = out.data() + start;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      std::memcpy(p, form_[c], kForm);
      p += length_[c];
    }
    out.resize(start + length);
    return n;
  }

 private:
  static constexpr std::size_t kForm = 8;

  void set(unsigned char c, const std::string& form) {
    length_[c] = static_cast<unsigned char>(form.size());
    std::memcpy(form_[c], form.data(), form.size());
  }

  unsigned char length_[256];
  char form_[256][kForm] = {};
};

// `flush` runs whenever `out` has grown to `block` bytes.
template <typename Flush>
void render_blocks(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                   std::string& out, std::size_t block, const Flush& flush) {
  const PlainForms normal(ctx, false);
  const PlainForms raw(ctx, true);
  ByteReader in(listing);
  if (ctx.opts.form.pre() && ctx.opts.line_numbers) measure_line_numbers(listing, st);
  begin_line(ctx.opts, st, out);  // the first line's start; each line end begins the next
  for (;;) {
    if (out.size() >= block) flush();
    // A run that needs no handler, written in one step, then one byte that does.
    in.skip((st.raw_mode ? raw : normal).write_run(in.rest().substr(0, block), out));
    const int c = in.get();
    if (c < 0) break;
    if (try_line_comment(static_cast<unsigned char>(c), in, ctx, st, out)) continue;
    if (c == '/') {
      handle_slash(in, ctx, st, out);
    } else if (!ctx.opts.full_markup) {
      render(c, ctx, st, out);
    } else if (c == '*') {
      handle_star(in, ctx, st, out);
    } else if (c == '<') {
      handle_open_angle(in, ctx, st, out);
    } else if (c == '>') {
      handle_close_angle(in, ctx, st, out);
    } else if (!try_delimiter(static_cast<unsigned char>(c), ctx, st, out)) {
      render(c, ctx, st, out);
    }
  }
  // The paragraph's own end tags follow: a colour still open closes first.
  close_open_colour(ctx, st, out);
  end_last_line(ctx.opts, st, out);
}

}  // namespace

void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    std::string& out) {
  render_blocks(listing, ctx, st, out, std::string::npos, [] {});
}

void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    const TextSink& emit, std::size_t block) {
  std::string out;
  out.reserve(block + 256);
  render_blocks(listing, ctx, st, out, block, [&] {
    emit(out);
    out.clear();
  });
  emit(out);
}

}  // namespace splice
