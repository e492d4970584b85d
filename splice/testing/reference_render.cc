// The listing's rules written out one byte at a time, from a separate
// reading of them: every byte is looked at on its own, sequences by looking
// at the bytes after it. Only render_char and the line numbers are shared.

#include "splice/testing/reference_render.h"

namespace testing_support {

namespace {

using splice::CommentState;

struct Reference {
  std::string_view text;
  const splice::MarkupContext& ctx;
  splice::RenderState& st;
  std::string& out;
  std::size_t i = 0;

  bool at(std::size_t k, char c) const { return k < text.size() && text[k] == c; }
  void plain(unsigned char c) {
    splice::render_char(c, ctx.opts, ctx.indent_width, st, out);
  }
  void open_colour(CommentState kind) {
    out += "<font color=\"#";
    // An attribute value: the four bytes that could end it or start markup
    // are written as entities.
    for (const char c : ctx.opts.comment_colour) {
      if (c == '&') {
        out += "&amp;";
      } else if (c == '"') {
        out += "&quot;";
      } else if (c == '<') {
        out += "&lt;";
      } else if (c == '>') {
        out += "&gt;";
      } else {
        out += c;
      }
    }
    out += "\">";
    st.comment = kind;
  }

  // "/*# TOKEN */": the token, a font tag's one attribute, then three bytes skipped.
  void raw_token() {
    const auto token = [&] {
      while (i < text.size() && std::string_view(" \t\n\r\v\f").find(text[i]) != std::string_view::npos) ++i;
      const std::size_t start = i;
      while (i < text.size() && std::string_view(" \t\n\r\v\f").find(text[i]) == std::string_view::npos) ++i;
      return text.substr(start, i - start);
    };
    const std::string_view first = token();
    out += first;
    if (first == "<font") {
      const std::string_view attribute = token();
      if (!attribute.empty()) out += " " + std::string(attribute);
    }
    i = std::min(text.size(), i + 3);
  }

  // Whether the line comment's opener starts at k, no colour is open, and
  // none of its bytes begins a raw-mode switch or a raw token.
  bool line_comment_at(std::size_t k) const {
    const std::string& opener = ctx.line_comment;
    if (opener.empty() || st.raw_mode || st.comment != CommentState::None) return false;
    if (!text.substr(k).starts_with(opener)) return false;
    for (std::size_t j = k; j < k + opener.size(); ++j) {
      const std::string_view here = text.substr(j);
      if (here.starts_with("<@") || here.starts_with(">@") || here.starts_with("/*#")) return false;
    }
    return true;
  }

  // One byte at i (and what it starts); i moves past what was used.
  void step() {
    const bool markup = ctx.opts.full_markup;
    if (markup && line_comment_at(i)) {
      open_colour(CommentState::Line);
      for (const char b : ctx.line_comment) plain(static_cast<unsigned char>(b));
      i += ctx.line_comment.size();
      return;
    }
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    // An open pair's whole closer comes before everything else.
    if (markup && !st.raw_mode && st.comment == CommentState::Pair) {
      const std::string& closer = ctx.delimiters[st.pair].closer;
      if (!closer.empty() && text.substr(i - 1).starts_with(closer)) {
        for (const char b : closer) plain(static_cast<unsigned char>(b));
        i += closer.size() - 1;
        out += "</font>";
        st.comment = CommentState::None;
        return;
      }
    }
    if (c == '/' && at(i, '*') && at(i + 1, '#') && !(markup && st.raw_mode)) {
      i += 2;
      return raw_token();
    }
    if (!markup) {
      if (c == '/' && at(i, '*')) {
        ++i;
        out += "/*";
        return;
      }
      return plain(c);
    }
    // "<@" switches raw mode on in any mode, ">@" off only when it is on.
    if ((c == '<' || (c == '>' && st.raw_mode)) && at(i, '@')) {
      ++i;
      st.raw_mode = c == '<';
      out += static_cast<char>(c);
      return;
    }
    if (st.raw_mode) return plain(c);
    const bool none_open = st.comment == CommentState::None;
    if (c == '/' && none_open && (at(i, '*') || at(i, '/'))) {
      open_colour(at(i, '*') ? CommentState::Block : CommentState::Line);
      out += static_cast<char>(c);
      out += text[i++];
      return;
    }
    if (c == '*' && st.comment == CommentState::Block && at(i, '/')) {
      ++i;
      out += "*/</font>";
      st.comment = CommentState::None;
      return;
    }
    if (c == '/' || c == '*' || c == '<' || c == '>') return plain(c);
    for (std::size_t k = 0; none_open && k < ctx.delimiters.size(); ++k) {
      const std::string& opener = ctx.delimiters[k].opener;
      if (opener.empty() || !text.substr(i - 1).starts_with(opener)) continue;
      open_colour(CommentState::Pair);
      st.pair = k;
      for (const char b : opener) plain(static_cast<unsigned char>(b));
      i += opener.size() - 1;
      return;
    }
    plain(c);
  }
};

}  // namespace

void reference_render_listing(std::string_view listing, const splice::MarkupContext& ctx,
                              splice::RenderState& st, std::string& out) {
  Reference r{listing, ctx, st, out};
  splice::write_line_number(ctx.opts, st, out);
  while (r.i < listing.size()) r.step();
  if (st.comment != CommentState::None) out += "</font>";
  st.comment = CommentState::None;
}

}  // namespace testing_support
