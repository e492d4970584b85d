#pragma once
// The listing in HTML: the rendering state, one byte's HTML form, and the
// whole listing with its markup (render.cc holds the bytes, markup.cc the
// sequences and the main loop).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/line_list.h"
#include "splice/markup.h"
#include "splice/text_edit.h"

namespace splice {

// Which comment colour is open: what opened it decides what closes it.
enum class CommentState { None, Block, Line, Pair };

// One per run, never reset: a run renders one listing.
struct RenderState {
  CommentState comment = CommentState::None;
  std::size_t pair = 0;  // with Pair: the delimiter pair whose opener it was
  bool raw_mode = false;
  int line_counter = 1;  // the number of the next line to number
  // When not empty, the numbers of the listing's lines in order (a region's
  // lines keep their numbers in the source); past its end the counter goes on.
  std::vector<Pos> line_numbers;
  std::size_t lines_numbered = 0;
  // Which lines have begun, and whether the current one is marked; kept apart
  // from the numbering above, which counts only while numbers are shown.
  std::size_t lines_begun = 0;
  int first_number = 1;
  bool line_marked = false;  // an element holds the current line (its mark, its id)
  int number_width = 3;  // the <pre> form pads numbers to the widest one
  // The <pre> form's lines: a line end that ends the text begins no line
  // after it, so no empty line is numbered or marked there.
  std::size_t line_limit = static_cast<std::size_t>(-1);
  // The <pre> form's line ids are this prefix, '-' and the number shown;
  // empty: no ids. Each listing of a page has its own.
  std::string anchor_prefix;
};

inline constexpr char kDefaultCommentColour[] = "008000";
inline constexpr char kDefaultMarkLineColour[] = "ffff99";

// The forms of a listing: the paragraph of font elements that pages have
// always had, one <pre> element whose text a reader can copy as it is, or a
// Markdown code block that holds the source's text alone.
enum class ListingFormat { Paragraph, Pre, Markdown };

// How the listing's markup is written. Colours are font elements in the
// paragraph form, spans in the <pre> form: with an inline colour, or with a
// class name that the site's stylesheet colours.
struct OutputForm {
  ListingFormat format = ListingFormat::Paragraph;
  bool classes = false;  // only the <pre> form takes class names

  bool pre() const { return format == ListingFormat::Pre; }
  bool markdown() const { return format == ListingFormat::Markdown; }
  // The start tag that shows text in `colour` (RRGGBB) or gives it the class
  // `class_name`: "c" comments, "s" literals, "kN" and "gN" the N-th keyword
  // and context list, "ln" line numbers, "hl" marked lines.
  std::string colour_tag(std::string_view colour, std::string_view class_name) const;
  std::string_view end_tag() const { return pre() ? "</span>" : "</font>"; }
  // How a space and a double quote of the text are written outside raw HTML.
  std::string_view space() const { return pre() ? " " : "&nbsp;"; }
  std::string_view quote() const { return pre() ? "\"" : "&quot;"; }
};

// What the generations render differently.
struct RenderOptions {
  std::string comment_colour = kDefaultCommentColour;
  bool line_numbers = false;
  std::string line_break = "<br />";  // written before the "\n" of each line end
  bool indent_lines = true;           // indent width + 2 spaces after each break
  bool full_markup = true;            // false: only "/*#" raw tokens, no colours or raw mode
  OutputForm form;
  // The lines to mark, in the numbers they show, and their background.
  std::vector<LineRange> marked_lines;
  std::string mark_colour = kDefaultMarkLineColour;
  bool wrap = false;  // the <pre> form's long lines wrap, continued under their text
};

// Whether each line of the <pre> form is an element of its own: for its id
// and for the indentation of its wrapped rows.
bool line_elements(const RenderOptions& opts, const RenderState& st);

// An option's value inside a double-quoted attribute: '&', '"', '<' and '>'
// as entities, so that it cannot end the attribute or start markup.
std::string attribute_text(std::string_view text);
// The same, appended to `out`.
void append_attribute_text(std::string_view text, std::string& out);

// `count` spaces.
std::string make_spaces(int count);

// Appends `number` in decimal, padded to at least three digits: 7 -> "007",
// 1000 stays "1000".
void append_number3(int number, std::string& out);

// With line numbers on, writes the next line's number, padded to three
// digits, in the comment colour, and counts it.
void write_line_number(const RenderOptions& opts, RenderState& st, std::string& out);

// A line end closes a line comment's colour; any other colour stays open
// across it. Returns whether it closed one.
bool close_line_comment(RenderState& st);

// Starts the listing's next line: its background when it is marked, then its
// number. A comment colour open across the line's start is closed (unless
// `colour_closed` says the line end before did) and opened again inside the
// background, so that the elements nest.
void begin_line(const RenderOptions& opts, RenderState& st, std::string& out,
                bool colour_closed = false);

// Ends the listing's last line: closes its background when it is marked.
void end_last_line(const RenderOptions& opts, RenderState& st, std::string& out);

// The number that the last line of `listing` shows (numbered or not) when
// it is rendered from `st`; the empty line after a last line end is none.
int last_line_number(std::string_view listing, const RenderState& st);

// Prepares the <pre> form's lines of `listing`: its last line end begins no
// line, and with numbers on they are padded to the widest of them.
void measure_pre_lines(std::string_view listing, const RenderOptions& opts, RenderState& st);

// Appends the HTML form of `c` to `out`. A line end closes a line comment's
// colour, writes the break, the indentation and the next line's number.
void render_char(unsigned char c, const RenderOptions& opts, int indent_width, RenderState& st,
                 std::string& out);

// Everything the listing's markup reads besides the text and the state.
struct MarkupContext {
  const RenderOptions& opts;
  const DelimiterTable& delimiters;
  int indent_width;
  std::string line_comment = {};  // opens a colour to the line's end, as "//" does; empty: none
};

// Receives rendered text in pieces.
using TextSink = std::function<void(std::string_view)>;

// Renders the whole listing: escapes, line breaks and numbers, comment
// colours, raw-mode switches, raw HTML tokens and delimiter pairs.
// At most one comment colour is open at a time and only its own closer ends
// it; one still open at the end is closed there, so the result is always
// well-formed.
void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    std::string& out);

// The same, handing the output to `emit` in blocks of about `block` bytes
// instead of holding all of it.
void render_listing(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                    const TextSink& emit, std::size_t block = std::size_t{1} << 16);

}  // namespace splice
