/*
 * Runs tables of small texts through expand_tabs and remove_common_indentation, comparing the
 * edited text with the one wanted. Both functions edit their argument in place, so each case
 * starts from a fresh std::string copy. The second table also checks the returned run of
 * indentation.
 */
#include "splice/text_layout.h"

#include <gtest/gtest.h>

namespace splice {
namespace {

TEST(ExpandTabs, SpacesToNextStop) {
  struct Case {
    const char* text;
    int width;
    const char* want;
  };
  // In the width 3 case, x ends at column 1, so its tab gives 2 spaces; y ends at column 4, so the
  // next two tabs give 2 and 3, which makes 5 before z.
  const Case cases[] = {
      {"\tx", 4, "    x"},
      {"ab\tc", 4, "ab  c"},
      {"abcd\te", 4, "abcd    e"},          // at a stop: a whole width
      {"a\n\tb", 4, "a\n    b"},            // a line end restarts the columns
      {"a\r\n\tb\t", 4, "a\r\n    b   "},   // the CR is a column of its line
      {"x\ty\t\tz", 3, "x  y     z"},
      {"\t\t", 1, "  "},
      {"\xc3\xa9\t", 4, "\xc3\xa9  "},     // columns are bytes
      {"a\tb", 0, "a\tb"},                 // no width: no change
      {"a\tb", -3, "a\tb"},
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width);
    std::string text = c.text;
    expand_tabs(text, c.width);
    EXPECT_EQ(c.want, text);
  }
}

TEST(RemoveCommonIndentation, LongestRunSharedByNonBlankLines) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
    const char* removed;
  };
  // In the case " \t" above two lines indented by two spaces, the shared run is two spaces; the
  // blank line matches only its first byte, so its tab stays.
  const Case cases[] = {
      {"deeper lines keep the rest", "    a\n      b\n    c", "a\n  b\nc", "    "},
      {"crlf line ends", "  a\r\n  b\r\n", "a\r\nb\r\n", "  "},
      {"blank lines lose what they have of it", "    a\n  \n\n      \r\n    b",
       "a\n\n\n  \r\nb", "    "},
      {"blank line that differs after the shared part", " \t\n  a\n  b", "\t\na\nb", "  "},
      {"tabs and spaces must agree byte for byte", "\t a\n\t  b", "a\n b", "\t "},
      {"tab against spaces: nothing shared", "\ta\n    b", "\ta\n    b", ""},
      {"a line at the margin", "a\n    b", "a\n    b", ""},
      {"only blank lines", "  \n   ", "  \n   ", ""},
      {"a CR ends a blank line's indentation", "  x\n \r \n  y", "x\n\r \ny", "  "},
      {"empty text", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    // The call must come before the check of the text, because it is what edits it.
    EXPECT_EQ(c.removed, remove_common_indentation(text));
    EXPECT_EQ(c.want, text);
  }
}

}  // namespace
}  // namespace splice
