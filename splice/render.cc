// Escapes, line ends and line numbers of the listing.

#include "splice/render.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace splice {

std::string make_spaces(int count) { return std::string(count > 0 ? count : 0, ' '); }

void append_number3(int number, std::string& out) {
  char digits[16];
  const std::size_t n =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  if (n < 3) out.append(3 - n, '0');
  out.append(digits, n);
}

namespace {

// How HTML writes `c` of a text or an attribute value, a double quote as
// `quote`; empty when `c` stands for itself.
std::string_view html_escape(char c, std::string_view quote) {
  switch (c) {
    case '"':
      return quote;
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return {};
  }
}

}  // namespace

bool line_elements(const RenderOptions& opts, const RenderState& st) {
  return opts.form.pre() && (opts.wrap || !st.anchor_prefix.empty());
}

void append_attribute_text(std::string_view text, std::string& out) {
  for (const char c : text) {
    const std::string_view escaped = html_escape(c, "&quot;");
    if (escaped.empty()) {
      out += c;
    } else {
      out += escaped;
    }
  }
}

std::string attribute_text(std::string_view text) {
  std::string escaped;
  append_attribute_text(text, escaped);
  return escaped;
}

std::string OutputForm::colour_tag(std::string_view colour, std::string_view class_name) const {
  std::string tag;
  if (!pre()) {
    tag.append("<font color=\"#").append(attribute_text(colour)).append("\">");
  } else if (classes) {
    tag.append("<span class=\"").append(class_name).append("\">");
  } else {
    tag.append("<span style=\"color:#").append(attribute_text(colour)).append("\">");
  }
  return tag;
}

namespace {

// The number that line `index` of the listing shows, numbered or not: its
// number in the source when known, else one more than the line before.
int shown_number(const RenderState& st, std::size_t index) {
  const std::vector<Pos>& known = st.line_numbers;
  if (index < known.size()) return static_cast<int>(known[index]);
  if (known.empty()) return st.first_number + static_cast<int>(index);
  return static_cast<int>(known.back() + 1 + static_cast<Pos>(index - known.size()));
}

bool colour_open(const RenderState& st) { return st.comment != CommentState::None; }

std::string comment_tag(const RenderOptions& opts) {
  return opts.form.colour_tag(opts.comment_colour, "c");
}

// The columns a wrapped line's later rows are indented by: its number's.
int hanging_indent(const RenderOptions& opts, const RenderState& st) {
  return opts.line_numbers ? st.number_width + 1 : 0;
}

std::string anchor_id(const RenderState& st, int number) {
  return st.anchor_prefix + "-" + std::to_string(number);
}

// The element around a line: a marked line's background, in the <pre> form a
// block the listing's width, there with the line's id when asked.
std::string line_tag(const RenderOptions& opts, const RenderState& st, bool marked, int number) {
  if (!opts.form.pre()) return "<span style=\"background-color:#" + attribute_text(opts.mark_colour) + "\">";
  std::string tag = "<span";
  if (!st.anchor_prefix.empty()) tag += " id=\"" + anchor_id(st, number) + "\"";
  const bool element = line_elements(opts, st);
  if (opts.form.classes) {
    return tag + " class=\"" + (element ? "line" : "") + (element && marked ? " " : "") +
           (marked ? "hl" : "") + "\">";
  }
  tag += " style=\"display:block";
  if (marked) tag += ";background-color:#" + attribute_text(opts.mark_colour);
  if (const int indent = opts.wrap ? hanging_indent(opts, st) : 0) {
    tag += ";padding-left:" + std::to_string(indent) + "ch;text-indent:-" + std::to_string(indent) + "ch";
  }
  return tag + "\">";
}

// The element that holds the <pre> form's lines: as wide as the longest line
// or the box, whichever is wider, so that a marked line's band covers the
// whole scrolled width; with wrapping, the box's width.
std::string lines_start_tag(const RenderOptions& opts, const RenderState& st) {
  if (opts.form.classes) {
    const int indent = opts.wrap ? hanging_indent(opts, st) : 0;
    return indent ? "<code class=\"n" + std::to_string(indent - 1) + "\">" : "<code>";
  }
  if (opts.wrap) return "<code style=\"display:block;white-space:pre-wrap;overflow-wrap:anywhere\">";
  return "<code style=\"display:block;width:max-content;min-width:100%\">";
}

void write_line_end(const RenderOptions& opts, int indent_width, RenderState& st, std::string& out) {
  if (close_line_comment(st)) out += opts.form.end_tag();
  // A marked line's background closes before the break, which in the <pre>
  // form is the line's own LF and so goes inside it. An open colour closes
  // first and opens again when the next line begins.
  const bool close_mark = st.line_marked;
  const bool colour_closed = close_mark && colour_open(st);
  if (colour_closed) out += opts.form.end_tag();
  if (close_mark && !opts.form.pre()) out += "</span>";
  if (!opts.line_break.empty()) out += opts.line_break;
  out += '\n';
  if (close_mark && opts.form.pre()) out += "</span>";
  if (opts.indent_lines) out.append(static_cast<std::size_t>(indent_width) + 2, ' ');
  begin_line(opts, st, out, colour_closed);
}

// A line's number, which a copy leaves out; with line ids, a link to its line.
// Written in place: every line of a listing has one.
void append_pre_line_number(const RenderOptions& opts, const RenderState& st, int number, std::string& out) {
  const bool link = !st.anchor_prefix.empty();
  if (link) out.append("<a href=\"#").append(anchor_id(st, number)).append("\"");
  // The start tag goes with the number in one piece where it is always the same.
  std::string_view start;
  if (opts.form.classes) {
    start = link ? " class=\"ln\">" : "<span class=\"ln\">";
  } else {
    out.append(link ? " style=\"color:#" : "<span style=\"color:#");
    append_attribute_text(opts.comment_colour, out);
    if (link) out.append(";text-decoration:none");
    out.append(";user-select:none;-webkit-user-select:none\">");
  }
  // The number padded to its width and the element's end, in one piece.
  char shown[64];
  char* const digits_end = std::to_chars(shown + 32, shown + 48, number).ptr;
  const std::ptrdiff_t n = digits_end - (shown + 32);
  const std::ptrdiff_t pad = std::clamp<std::ptrdiff_t>(st.number_width - n, 0, 12);
  char* begin = shown + 32 - pad;
  std::fill(begin, shown + 32, ' ');
  begin -= start.size();
  std::copy(start.begin(), start.end(), begin);
  const std::string_view end = link ? " </a>" : " </span>";
  std::copy(end.begin(), end.end(), digits_end);
  out.append(begin, static_cast<std::size_t>(digits_end + end.size() - begin));
}

}  // namespace

bool close_line_comment(RenderState& st) {
  if (st.comment != CommentState::Line) return false;
  st.comment = CommentState::None;
  return true;
}

void write_line_number(const RenderOptions& opts, RenderState& st, std::string& out) {
  if (!opts.line_numbers) return;
  if (st.lines_numbered < st.line_numbers.size()) {
    st.line_counter = static_cast<int>(st.line_numbers[st.lines_numbered]);
  }
  ++st.lines_numbered;
  if (opts.form.pre()) {
    append_pre_line_number(opts, st, st.line_counter, out);
  } else {
    out += "<font color=\"#";
    append_attribute_text(opts.comment_colour, out);
    out += "\">";
    append_number3(st.line_counter, out);
    out += "</font>&nbsp;&nbsp;";
  }
  ++st.line_counter;
}

void begin_line(const RenderOptions& opts, RenderState& st, std::string& out, bool colour_closed) {
  if (st.lines_begun >= st.line_limit) {
    // Past the text's last line end: only a colour closed there opens again.
    if (colour_open(st) && colour_closed) out += comment_tag(opts);
    st.line_marked = false;
    return;
  }
  if (st.lines_begun == 0) {
    st.first_number = st.line_counter;
    if (opts.form.pre()) out += lines_start_tag(opts, st);
  }
  const int number = shown_number(st, st.lines_begun);
  const bool marked = !opts.marked_lines.empty() && line_listed(opts.marked_lines, number);
  st.line_marked = marked || line_elements(opts, st);
  ++st.lines_begun;
  if (st.line_marked) {
    if (colour_open(st) && !colour_closed) out += opts.form.end_tag();
    out += line_tag(opts, st, marked, number);
  }
  if (colour_open(st) && (st.line_marked || colour_closed)) out += comment_tag(opts);
  write_line_number(opts, st, out);
}

void end_last_line(const RenderOptions& opts, RenderState& st, std::string& out) {
  if (st.line_marked) {
    if (colour_open(st)) out += opts.form.end_tag();
    out += "</span>";
    if (colour_open(st)) out += comment_tag(opts);
    st.line_marked = false;
  }
  if (opts.form.pre()) out += "</code>";
}

int last_line_number(std::string_view listing, const RenderState& st) {
  std::size_t lines = static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
  if (lines == 0 || !listing.ends_with('\n')) ++lines;
  RenderState from = st;
  from.first_number = st.line_counter;
  return shown_number(from, lines - 1);
}

void measure_pre_lines(std::string_view listing, const RenderOptions& opts, RenderState& st) {
  if (!opts.form.pre()) return;
  std::size_t lines = 1;
  // memchr finds line ends many bytes at a time.
  for (const char* p = listing.data(), *end = p + listing.size();
       p < end && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p) {
    ++lines;
  }
  if (lines > 1 && listing.ends_with('\n')) --lines;
  st.line_limit = lines;
  if (!opts.line_numbers) return;
  RenderState from = st;
  from.first_number = st.line_counter;
  int widest = shown_number(from, lines - 1);
  for (const Pos n : st.line_numbers) widest = std::max(widest, static_cast<int>(n));
  st.number_width = static_cast<int>(std::to_string(widest).size());
}

void render_char(unsigned char c, const RenderOptions& opts, int indent_width, RenderState& st,
                 std::string& out) {
  if (c == '\n') {
    write_line_end(opts, indent_width, st, out);
  } else if (c == ' ') {
    out += st.raw_mode ? std::string_view(" ") : opts.form.space();
  } else if (c != '\r') {
    const std::string_view escaped = html_escape(static_cast<char>(c), st.raw_mode ? "\"" : opts.form.quote());
    if (escaped.empty()) {
      out += static_cast<char>(c);
    } else {
      out += escaped;
    }
  }
}

}  // namespace splice
