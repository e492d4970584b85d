/*
 * Feeds short texts to render_char one byte at a time and compares the HTML, mostly in the default
 * paragraph form. Tests that pass their own RenderState also check what a line end leaves in it:
 * the open comment colour, raw mode and the line counter.
 */
#include "splice/render.h"

#include <gtest/gtest.h>

namespace splice {
namespace {

// Calls neither begin_line nor end_last_line itself, so the first line gets no number; numbers
// appear only after an LF.
std::string rendered(std::string_view text, const RenderOptions& opts, int indent_width,
                     RenderState& st) {
  std::string out;
  for (const char c : text) render_char(static_cast<unsigned char>(c), opts, indent_width, st, out);
  return out;
}

std::string rendered(std::string_view text, const RenderOptions& opts = {}, int indent_width = 0) {
  RenderState st;
  return rendered(text, opts, indent_width, st);
}

struct RenderCase {
  const char* name;
  const char* text;
  const char* want;
};

TEST(RenderChar, Escapes) {
  const RenderCase cases[] = {
      {"spaces", "a b  c", "a&nbsp;b&nbsp;&nbsp;c"},
      {"specials", "\"&<>", "&quot;&amp;&lt;&gt;"},
      {"cr dropped", "a\rb", "ab"},
      {"tab and high bytes unchanged", "\t\xe9\xff\x01", "\t\xe9\xff\x01"},
      {"crlf is one break", "a\r\nb", "a<br />\n  b"},
      {"empty line", "\n\n", "<br />\n  <br />\n  "},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, rendered(c.text));
  }
}

// The wanted text ends in three spaces: two are the line end's indentation at width 0, the third
// is the text's own, kept plain by raw mode.
TEST(RenderChar, RawModeKeepsSpaceAndQuoteOnly) {
  RenderState st;
  st.raw_mode = true;
  EXPECT_EQ(" \"&amp;&lt;&gt;<br />\n   ", rendered(" \"&<>\n ", {}, 0, st));
  EXPECT_TRUE(st.raw_mode);  // a line end does not end raw mode
}

TEST(RenderChar, LineEndIndentsByWidthPlusTwo) {
  EXPECT_EQ("<br />\n      x", rendered("\nx", {}, 4));
}

TEST(RenderChar, LineEndClosesOnlyLineComment) {
  RenderState st;
  st.comment = CommentState::Line;
  EXPECT_EQ("</font><br />\n  ", rendered("\n", {}, 0, st));
  EXPECT_EQ(CommentState::None, st.comment);
  // A block or pair colour stays open, and remembered, until its closer.
  for (const CommentState open : {CommentState::Block, CommentState::Pair}) {
    st.comment = open;
    EXPECT_EQ("<br />\n  ", rendered("\n", {}, 0, st));
    EXPECT_EQ(open, st.comment);
  }
}

// With `line_numbers` in the state empty, the counter alone supplies the number, so setting it
// between calls picks the next one. It is written first and then raised, which leaves 1001 after
// 1000.
TEST(RenderChar, LineNumbersArePaddedAndCount) {
  RenderOptions opts;
  opts.line_numbers = true;
  opts.comment_colour = "112233";
  RenderState st;
  st.line_counter = 2;
  EXPECT_EQ("<br />\n  <font color=\"#112233\">002</font>&nbsp;&nbsp;", rendered("\n", opts, 0, st));
  st.line_counter = 10;
  EXPECT_EQ("<br />\n  <font color=\"#112233\">010</font>&nbsp;&nbsp;", rendered("\n", opts, 0, st));
  st.line_counter = 1000;
  EXPECT_EQ("<br />\n  <font color=\"#112233\">1000</font>&nbsp;&nbsp;", rendered("\n", opts, 0, st));
  EXPECT_EQ(1001, st.line_counter);
}

// write_line_number returns before it counts when numbers are off, though begin_line still counts
// the lines begun.
TEST(RenderChar, CounterStaysWithoutLineNumbers) {
  RenderState st;
  rendered("\n\n\n", {}, 0, st);
  EXPECT_EQ(1, st.line_counter);
}

// With `indent_lines` off, the width of 8 has no effect.
TEST(RenderChar, OlderBreakWithoutIndentation) {
  RenderOptions opts;
  opts.line_break = "<br>";
  opts.indent_lines = false;
  EXPECT_EQ("a<br>\nb", rendered("a\nb", opts, 8));
}

// The leading "|" shows that the digits are appended and `out` is not overwritten.
TEST(AppendNumber3, PadsToThreeDigits) {
  const auto padded = [](int n) {
    std::string out = "|";
    append_number3(n, out);
    return out;
  };
  EXPECT_EQ("|007", padded(7));
  EXPECT_EQ("|042", padded(42));
  EXPECT_EQ("|100", padded(100));
  EXPECT_EQ("|12345", padded(12345));
}

TEST(MakeSpaces, Count) {
  EXPECT_EQ("", make_spaces(0));
  EXPECT_EQ("   ", make_spaces(3));
}

}  // namespace
}  // namespace splice
