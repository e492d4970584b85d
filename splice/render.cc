// Escapes, line ends and line numbers of the listing.

#include "splice/render.h"

namespace splice {

std::string make_spaces(int count) { return std::string(count > 0 ? count : 0, ' '); }

std::string pad_number3(std::string_view digits) {
  std::string padded;
  if (digits.size() < 3) padded.assign(3 - digits.size(), '0');
  padded += digits;
  return padded;
}

namespace {

void write_line_end(const RenderOptions& opts, int indent_width, RenderState& st, std::string& out) {
  if (close_line_comment(st)) out += "</font>";
  out += opts.line_break;
  out += '\n';
  if (opts.indent_lines) out.append(static_cast<std::size_t>(indent_width) + 2, ' ');
  write_line_number(opts, st, out);
}

}  // namespace

bool close_line_comment(RenderState& st) {
  if (st.comment != CommentState::Line) return false;
  st.comment = CommentState::None;
  return true;
}

void write_line_number(const RenderOptions& opts, RenderState& st, std::string& out) {
  if (!opts.line_numbers) return;
  out += "<font color=\"#";
  out += opts.comment_colour;
  out += "\">";
  if (st.lines_numbered < st.line_numbers.size()) {
    st.line_counter = static_cast<int>(st.line_numbers[st.lines_numbered]);
  }
  ++st.lines_numbered;
  out += pad_number3(std::to_string(st.line_counter));
  out += "</font>&nbsp;&nbsp;";
  ++st.line_counter;
}

void render_char(unsigned char c, const RenderOptions& opts, int indent_width, RenderState& st,
                 std::string& out) {
  switch (c) {
    case '\n':
      write_line_end(opts, indent_width, st, out);
      break;
    case '\r':
      break;
    case ' ':
      out += st.raw_mode ? " " : "&nbsp;";
      break;
    case '"':
      out += st.raw_mode ? "\"" : "&quot;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += static_cast<char>(c);
  }
}

}  // namespace splice
