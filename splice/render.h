#pragma once
// The character renderer: one byte of the listing in its HTML form, and the
// rendering state that the markup handlers share with it.

#include <cstddef>
#include <string>
#include <string_view>

namespace splice {

// Which comment colour is open: what opened it decides what closes it.
enum class CommentState { None, Block, Line, Pair };

// One per run, never reset: a run renders one listing.
struct RenderState {
  CommentState comment = CommentState::None;
  std::size_t pair = 0;  // with Pair: the delimiter pair whose opener it was
  bool raw_mode = false;
  int line_counter = 2;  // line 1 is numbered by the splice itself
};

inline constexpr char kDefaultCommentColour[] = "008000";

// What the generations render differently.
struct RenderOptions {
  std::string comment_colour = kDefaultCommentColour;
  bool line_numbers = false;
  std::string line_break = "<br />";  // written before the "\n" of each line end
  bool indent_lines = true;           // indent width + 2 spaces after each break
  bool full_markup = true;            // false: only "/*#" raw tokens, no colours or raw mode
};

// `count` spaces.
std::string make_spaces(int count);

// Pads a decimal number to at least three digits: "7" -> "007", "1000" stays.
std::string pad_number3(std::string_view digits);

// Appends the HTML form of `c` to `out`. A line end closes a line comment's
// colour, writes the break, the indentation and the next line's number.
void render_char(unsigned char c, const RenderOptions& opts, int indent_width, RenderState& st,
                 std::string& out);

}  // namespace splice
