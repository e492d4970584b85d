// The listing's main loop: runs of plain bytes written in one step, every
// other byte handed to the markup's steps (markup_machine.h). At most one
// comment colour is open at a time and only its own closer ends it, so the
// page's font elements always nest.

#include "splice/markup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "splice/markup_machine.h"
#include "splice/render.h"
#include "splice/text_edit.h"

namespace splice {

void add_delimiter_pair(std::string_view value, DelimiterTable& table) {
  const std::size_t k = static_cast<std::size_t>(find_or_last(value, "-"));
  // An empty or one-byte value has nothing after index k: an empty closer.
  const std::string_view closer = k + 1 <= value.size() ? value.substr(k + 1) : std::string_view();
  table.push_back({std::string(value.substr(0, k)), std::string(closer)});
}

void take_delimiter_option(std::string_view arg, DelimiterTable& table,
                           std::vector<std::string>& warnings) {
  DelimiterTable taken;
  add_delimiter_pair(arg.substr(std::min<std::size_t>(2, arg.size())), taken);
  if (can_open(taken.front())) {
    table.push_back(std::move(taken.front()));
  } else {
    warnings.push_back("ignoring comment pair '" + std::string(arg) + "': it can never open");
  }
}

namespace {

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
    const HandledBytes handled = handled_bytes(ctx);
    for (int c = 0; c < 256; ++c) {
      if (handled[static_cast<std::size_t>(c)]) length_[c] = kHandled;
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
  ViewReader in(listing);
  measure_pre_lines(listing, ctx.opts, st);
  begin_line(ctx.opts, st, out);  // the first line's start; each line end begins the next
  for (;;) {
    if (out.size() >= block) flush();
    // A run that needs no handler, written in one step, then one byte that does.
    in.skip((st.raw_mode ? raw : normal).write_run(in.chunk().substr(0, block), out));
    if (in.peek() < 0) break;
    markup_step(in, ctx, st, out);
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
