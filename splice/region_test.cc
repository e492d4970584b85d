/*
 * Checks the region cuts on literal texts and the dedent loop on random ones. The table tests run
 * a cut and compare its text with the wanted one: extract_region's result goes on through
 * show_cut, so the progress marks are checked too, and extract_named_region's lines are checked
 * against their source line numbers. The dedent test holds dedent_after_line_ends to a plain
 * search-and-replace loop.
 */
#include "splice/region.h"

#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "splice/testing/reference_search.h"
#include "splice/text_edit.h"

namespace splice {
namespace {

// One run of extract_region and show_cut: `pending` goes in as default_dedent_pending,
// `pending_after` is its value afterwards, and `print` becomes show_width.
struct RegionCase {
  const char* name;
  std::string text;
  int dedent;
  bool no_default;
  bool pending;
  bool print;
  std::string want;
  const char* console;
  bool pending_after;
};

const std::string kExample =
    "code();\r\n//////// begin\r\n\r\n    a = 1;\r\n    b = 2;\r\n  ////////\r\nmore\r\n";
const std::string kExampleLf = "code();\n//////// begin\n\n    a = 1;\n    b = 2;\n  ////////\nmore\n";

// In kExample the default dedent passes over the first kept line and the region dedent does not,
// hence "*|" for the one and "**|" for the other. With both, taking 4 leaves no spaces for the
// default's 2, yet the pending flag is still cleared.
TEST(ExtractRegion, CutsAndDedents) {
  const RegionCase cases[] = {
      {"region dedent, no default", kExample, 4, true, true, false, "a = 1;\r\nb = 2;", "**|", true},
      {"default dedent only", kExample, 0, false, true, false, "    a = 1;\r\n  b = 2;", "*|", false},
      {"default dedent already spent", kExample, 0, false, false, false, "    a = 1;\r\n    b = 2;", "|", false},
      {"both dedents", kExample, 4, false, true, false, "a = 1;\r\nb = 2;", "**|", false},
      {"dedent width printed", kExample, 4, true, true, true, "a = 1;\r\nb = 2;", "4\n**|", true},
      {"bare line feeds", kExampleLf, 0, false, true, false, "    a = 1;\n  b = 2;", "*|", false},
      {"bare line feeds, region dedent", kExampleLf, 4, true, true, false, "a = 1;\nb = 2;", "**|", true},
      {"no marker", "a\r\n  b", 4, false, true, true, "a\r\n  b", "", true},
      {"no closing marker", "//////// x\r\n  a\r\n\r\n", 0, false, true, false, "  a\r\n\r\n", "|", false},
      {"closing marker after blank lines only", "//////// x\r\n\r\n////////\r\ny", 0, true, true, false,
       "////////\r\ny", "|", true},
      {"sixteen slashes are one marker", "////////////////\r\n  x\r\n////////\r\n", 0, true, true, false, "  x", "|", true},
      {"fewer spaces kept, more reduced", "////////\r\nx\r\n y\r\n     z\r\n", 2, true, true, false,
       "x\r\n y\r\n   z\r\n", "*|", true},
      {"marker line never ends", "a ////////", 0, false, true, false, "", "|", false},
      {"negative dedent removes nothing", kExample, -2, true, true, true, "    a = 1;\r\n    b = 2;", "-2\n|", true},
      {"huge dedent", kExample, 2000000000, true, true, false, "    a = 1;\r\n    b = 2;", "|", true},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    bool pending = c.pending;
    std::ostringstream console;
    // One stream serves as both outputs, so `console` collects the marks whichever of them is
    // written to.
    Status status("subst-pre", console, console);
    show_cut(extract_region(text, {c.dedent, c.no_default}, pending), c.print, status);
    EXPECT_EQ(c.want, text);
    EXPECT_EQ(c.console, console.str());
    EXPECT_EQ(c.pending_after, pending);
  }
}

// The dedent loop as first written: search, splice, resume after the LF.
int reference_dedent(std::string& text, int width) {
  // `width` must not be negative, since the cast would make it a huge length; the test draws 1 to
  // 3.
  const std::string pattern = "\n" + std::string(static_cast<std::size_t>(width), ' ');
  int removed = 0;
  // The LF is still at k after the replacement, so going on from k + 1 strips a line once at most:
  // with width 2, "\n    x" becomes "\n  x" and counts 1. Searching from k again would take all
  // four spaces.
  for (Pos k = find_from(text, pattern, 0); k != -1; k = find_from(text, pattern, k + 1)) {
    testing_support::replace_at(text, pattern, "\n", k);
    ++removed;
  }
  return removed;
}

TEST(DedentAfterLineEnds, MatchesPlainLoopOnRandomTexts) {
  // The fixed seed gives the same texts on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  const char alphabet[] = {' ', ' ', ' ', '\n', '\r', 'x'};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) text += alphabet[rng() % sizeof alphabet];
    const int width = 1 + static_cast<int>(rng() % 3);
    std::string fast = text;
    std::string plain = text;
    SCOPED_TRACE(testing::Message() << '"' << text << "\" width " << width);
    // Both calls edit their own copy in place, so the texts can be compared only after this line.
    ASSERT_EQ(reference_dedent(plain, width), dedent_after_line_ends(fast, width));
    ASSERT_EQ(plain, fast);
  }
}


struct NamedRegionCase {
  const char* name;
  std::string text;
  const char* region;
  std::optional<std::string> want;  // nullopt: not found
  // The source line of each line in `want`; not read when the region is not found.
  std::vector<Pos> lines;
};

TEST(ExtractNamedRegion, KeepsLinesBetweenItsMarkers) {
  const NamedRegionCase cases[] = {
      {"bare closer", "a\n//////// one\n  x\n  y\n////////\nz\n", "one", "  x\n  y", {3, 4}},
      {"crlf line ends kept, the last dropped", "a\r\n//////// one\r\n  x\r\n  y\r\n  ////////  \r\nz",
       "one", "  x\r\n  y", {3, 4}},
      {"not found", "//////// two\nx\n////////\n", "one", std::nullopt, {}},
      {"the name is a whole word", "//////// one_two\na\n//////// one-2\nb\n//////// onex\nc\n//////// one\nd",
       "one", "d", {8}},
      {"only the word right after the marker names", "//////// begin one\nx\n", "one", std::nullopt, {}},
      {"empty name names nothing", "//////// \nx\n////////\n", "", std::nullopt, {}},
      {"nested: inner markers left out", "//////// outer\na\n//////// inner\nb\n//////// inner\nc\n"
       "//////// outer\nd", "outer", "a\nb\nc", {2, 4, 6}},
      {"nested: the inner one", "//////// outer\na\n//////// inner\nb\n//////// inner\nc\n"
       "//////// outer\nd", "inner", "b", {4}},
      {"overlapping, first", "//////// a\n1\n//////// b\n2\n//////// a\n3\n//////// b\n4", "a", "1\n2", {2, 4}},
      {"overlapping, second", "//////// a\n1\n//////// b\n2\n//////// a\n3\n//////// b\n4", "b", "2\n3", {4, 6}},
      {"first opener wins", "//////// a\nx\n//////// a\n//////// a\ny\n", "a", "x", {2}},
      {"no closer: to the end", "//////// a\nx\n  y\n", "a", "x\n  y", {2, 3}},
      {"blank lines at both ends dropped", "//////// a\n\n \t\r\n  x\n\n  y\n  \n////////", "a",
       "  x\n\n  y", {4, 5, 6}},
      {"text after the slashes: not a closer", "//////// a\nx\n////////end\ny\n////////", "a", "x\ny", {2, 4}},
      {"code before the marker", "int x; ////////\ta\ny\nint z; ////////\n", "a", "y", {2}},
      {"longer run of slashes", "//////////////// a\nx\n////////////////\n", "a", "x", {2}},
      {"empty region: the line after the opener", "//////// a\n////////\nx", "a", "", {2}},
      {"opener on the last line", "x\n//////// a", "a", "", {3}},
      {"a bare CR ends no line", "//////// a\nx\ry\n", "a", "x\ry", {2}},
  };
  for (const NamedRegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<NamedRegion> got = extract_named_region(c.text, c.region);
    // This must stop the case on a mismatch: past the next line `got` holds a region, and
    // `*c.want` is read without another check.
    ASSERT_EQ(c.want.has_value(), got.has_value());
    if (!got) continue;
    EXPECT_EQ(*c.want, got->text);
    EXPECT_EQ(c.lines, got->line_numbers);
  }
}

}  // namespace
}  // namespace splice
