/*
 * Checks line lists from text to selected lines: parse_line_list must accept well-formed lists and
 * refuse the rest, line_listed must answer for single numbers, and select_lines must cut a text by
 * a parsed list. The later tests dereference the parser's result unchecked, so their lists have to
 * be valid.
 */
#include "splice/line_list.h"

#include <gtest/gtest.h>

namespace splice {
namespace {

// The ranges as text, "first-last" with "*" for the open end: one string to compare.
std::string shown(const std::vector<LineRange>& ranges) {
  std::string text;
  for (const LineRange& r : ranges) {
    if (!text.empty()) text += ',';
    text += std::to_string(r.first) + "-" + (r.last == kLastLine ? "*" : std::to_string(r.last));
  }
  return text;
}

TEST(ParseLineList, ReadsNumbersRangesAndOpenRanges) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"3", "3-3"},          {"10-40", "10-40"},  {"5-9,20-", "5-9,20-*"},
      {"3,5-7", "3-3,5-7"},  {"7-7", "7-7"},      {"1-,2", "1-*,2-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::vector<LineRange>> ranges = parse_line_list(c.text);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(c.want, shown(*ranges));
  }
}

TEST(ParseLineList, RefusesWhatIsNoList) {
  // The number reader takes neither blanks nor a plus sign and must use up its whole item: in
  // "1-2-3" the part after the first dash is "2-3", which stops at the second dash. The last entry
  // overflows Pos.
  for (const char* text : {"", "0", "9-3", "x", "1,,3", ",1", "1,", "-5", "3-x", "1-2-3", " 1",
                           "1 ", "+1", "99999999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_line_list(text));
  }
}

TEST(LineListed, AsksEveryRange) {
  const std::vector<LineRange> ranges = *parse_line_list("2,5-6,9-");
  std::string listed;
  // Running to 11 shows that the open range goes on past its first line, 9.
  for (Pos n = 1; n <= 11; ++n) listed += line_listed(ranges, n) ? 'x' : '.';
  EXPECT_EQ(".x..xx..xxx", listed);
}

TEST(SelectLines, KeepsListedLinesInOrder) {
  const struct {
    const char* name;
    const char* text;
    const char* list;
    const char* want;
    std::vector<Pos> numbers;
  } cases[] = {
      {"middle lines", "a\nb\nc\nd\n", "2-3", "b\nc", {2, 3}},
      {"gaps joined", "a\nb\nc\nd\n", "1,4", "a\nd", {1, 4}},
      {"order of the text, not of the list", "a\nb\nc", "3,1", "a\nc", {1, 3}},
      {"range past the end is cut", "a\nb", "2-9", "b", {2}},
      {"open range to the end", "a\nb\nc\n", "2-", "b\nc", {2, 3}},
      // A line end at the text's end opens no line of its own.
      {"nothing after the last line end", "a\nb\n", "3", "", {}},
      {"no line listed", "a\nb", "5-", "", {}},
      {"CR LF kept between lines", "a\r\nb\r\nc\r\n", "1-2", "a\r\nb", {1, 2}},
      {"text without line end", "abc", "1", "abc", {1}},
      {"empty lines count", "\n\nx\n", "2-3", "\nx", {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a stale entry, so the cases that select nothing also prove that select_lines
    // clears the vector.
    std::vector<Pos> numbers = {99};
    // For "\n\nx\n" with 2-3 the first line kept is empty, so the LF before x depends on numbers
    // being filled, not on the kept text.
    EXPECT_EQ(c.want, select_lines(c.text, *parse_line_list(c.list), numbers));
    EXPECT_EQ(c.numbers, numbers);
  }
}

}  // namespace
}  // namespace splice
