#pragma once
// The markup state machine: comment colours, raw HTML tokens, raw-mode
// switches and one-byte comment delimiters in the listing's byte stream.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/render.h"

namespace splice {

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

struct DelimiterPair {
  std::string opener;
  std::string closer;
};
using DelimiterTable = std::vector<DelimiterPair>;

// Splits a delimiter option's value at its first '-' (opener before, closer
// after); without '-', the opener is all but the last byte and the closer is
// empty. Appends the pair to `table`.
void add_delimiter_pair(std::string_view value, DelimiterTable& table);

// Everything the handlers read besides the stream and the rendering state.
struct MarkupContext {
  const RenderOptions& opts;
  const DelimiterTable& delimiters;
  int indent_width;
  std::string line_comment = {};  // opens a colour to the line's end, as "//" does; empty: none
};

// Each handler is called right after the main loop has read its character and
// may read what follows from `in`. A byte it looks at without using stays
// unread, so the main loop dispatches it like any other byte.
void handle_slash(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out);
void handle_star(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out);
void handle_open_angle(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out);
void handle_close_angle(ByteReader& in, const MarkupContext& ctx, RenderState& st, std::string& out);

// Writes `c` with its colour tag when it opens a pair's colour (nothing open,
// the first pair whose one-byte opener it is) or closes the open pair's colour
// (the first byte of that pair's closer); returns whether it did. In raw mode
// no byte belongs to a pair.
bool try_delimiter(unsigned char c, const MarkupContext& ctx, RenderState& st, std::string& out);

// Called with each byte `c` the main loop reads, before any other handler:
// when no colour is open and not in raw mode, and `c` and the bytes after it
// spell the context's line comment, writes the colour tag and the opener's
// bytes as text, takes them from `in` and returns true. An opener one of
// whose bytes starts "<@", ">@" or "/*#" is left to those sequences: they
// carry the marks and the author's tags.
bool try_line_comment(unsigned char c, ByteReader& in, const MarkupContext& ctx, RenderState& st,
                      std::string& out);

// Writes the end tag of a comment colour that is still open.
void close_open_colour(RenderState& st, std::string& out);

// Receives rendered text in pieces.
using TextSink = std::function<void(std::string_view)>;

// The streaming loop: renders the whole listing through the handlers.
void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    std::string& out);

// The same, handing the output to `emit` in blocks of about `block` bytes
// instead of holding all of it.
void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    const TextSink& emit, std::size_t block = std::size_t{1} << 16);

}  // namespace splice
