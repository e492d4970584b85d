#include "splice/text_edit.h"

#include <climits>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/reference_search.h"

namespace splice {
namespace {

// The original encoding of a whole-word result, for tables: -1 none, -a partial.
Pos encoded(const testing_support::WordMatch& m) {
  if (m.pos < 0) return -1;
  return m.whole ? m.pos : -m.pos;
}

TEST(FindFirst, WorkedExamples) {
  EXPECT_EQ(2, find_first("xxab", "ab"));
  EXPECT_EQ(-1, find_first("xxa", "ab"));
  EXPECT_EQ(0, find_first("xxa", ""));
}

TEST(FindOrLast, FallsBackToLastCandidate) {
  EXPECT_EQ(2, find_or_last("/*-*/", "-"));
  EXPECT_EQ(2, find_or_last("abc", "-"));  // no match: the last index tried
  EXPECT_EQ(0, find_or_last("", "-"));
  EXPECT_EQ(0, find_or_last("a", "abc"));
}

TEST(FindFrom, StartBounds) {
  EXPECT_EQ(-1, find_from("abcab", "ab", 4));  // start closer to the end than the pattern
  EXPECT_EQ(3, find_from("abcab", "ab", 3));   // occurrence exactly at the start
  EXPECT_EQ(5, find_from("abcab", "", 5));
  EXPECT_EQ(-1, find_from("abc", "a", 4));
}

struct FindWordCase {
  const char* text;
  const char* word;
  Pos start;
  Pos want;  // -1 none, -a partial at a
};

const FindWordCase kFindWordCases[] = {
    {"int x", "int", 0, 0},
    {"intx", "int", 0, 0},  // index 0: no boundary test
    {"a int b", "int", 0, 2},
    {"a print", "int", 0, -4},
    {"a int1", "int", 0, -2},
    {"a my_int b", "int", 0, 5},  // '_' is not a word byte
    {"a int<@/font>@", "int", 0, -2},  // already marked
    {"a int<@/", "int", 0, -2},
    {"a int<@", "int", 0, 2},  // "<@/" test needs all three bytes inside the text
    {"a int", "int", 0, 2},    // ends at the end of the text
    {"\xe9int\xe9", "int", 0, 1},  // high bytes are not word bytes
    {"xint int", "int", 0, -1},    // partial at index 1 ...
    {"xint int", "int", 4, 5},     // ... and the search goes on after it
    {"abc", "x", 0, -1},
};

TEST(FindWordFrom, WholeWordRule) {
  for (const FindWordCase& c : kFindWordCases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" / \"" << c.word << "\" from " << c.start);
    EXPECT_EQ(c.want, encoded(testing_support::find_word_from(c.text, c.word, c.start)));
  }
}

TEST(FindWordFrom, PartialAtIndexOneIsToldApartFromNone) {
  const testing_support::WordMatch m = testing_support::find_word_from("xint int", "int", 0);
  EXPECT_EQ(1, m.pos);
  EXPECT_FALSE(m.whole);
}

TEST(FindWordFrom, IgnoreMarksFindsMarkedWordWhole) {
  EXPECT_EQ(2, encoded(testing_support::find_word_from("a int<@/font>@", "int", 0, MarkRule::IgnoreMarks)));
}

// Every text up to five bytes over a small alphabet, every word and start:
// the fast searches must agree with the plain candidate scan.
TEST(FindWordFrom, MatchesReferenceScan) {
  const std::vector<std::string> pieces = {"a", "b", " ", "_", "\xe9", "<@/"};
  std::vector<std::string> texts = {""};
  for (int round = 0; round < 4; ++round) {
    const std::size_t n = texts.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (const std::string& p : pieces) {
        if (texts[i].size() + p.size() <= 6) texts.push_back(texts[i] + p);
      }
    }
  }
  const std::vector<std::string> words = {"a", "ab", "b a", "<@", "_a", "aa"};
  for (const std::string& text : texts) {
    for (const std::string& word : words) {
      for (Pos start = 0; start <= static_cast<Pos>(text.size()); ++start) {
        SCOPED_TRACE(testing::Message() << '"' << text << "\" / \"" << word << "\" from " << start);
        ASSERT_EQ(testing_support::reference_find_from(text, word, start), find_from(text, word, start));
        for (const bool marks : {true, false}) {
          const testing_support::WordMatch m = testing_support::find_word_from(text, word, start, marks ? MarkRule::SkipMarked : MarkRule::IgnoreMarks);
          const Pos want = testing_support::reference_find_word_from(text, word, start, marks);
          ASSERT_EQ(want, encoded(m));
          if (m.pos == 1) {  // index 1 is ambiguous in the old encoding
            ASSERT_EQ(want == 1, m.whole);
          }
        }
      }
    }
  }
}

TEST(Edits, ReplaceAtInsertsMark) {
  std::string text = "a int b";
  const std::string mark = "<@font color=\"#800000\">@int<@/font>@";
  ASSERT_EQ(36u, mark.size());
  testing_support::replace_at(text, "int", mark, 2);
  EXPECT_EQ("a " + mark + " b", text);
  EXPECT_EQ(40u, text.size());
}

TEST(LeadingInteger, ParsesLikeStrtol) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"", 0},           {"abc", 0},         {"12", 12},          {"12px", 12},
      {"  -7", -7},      {"\t+3", 3},        {"- 5", 0},          {"0x1A", 0},
      {"007", 7},        {"3.9", 3},         {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, leading_integer(c.text));
  }
}

TEST(CutAtZero, EndsTextAtFirstZeroByte) {
  EXPECT_EQ("ab", cut_at_zero(std::string_view("ab\0cd", 5)));
  EXPECT_EQ("abc", cut_at_zero("abc"));
}

}  // namespace
}  // namespace splice
