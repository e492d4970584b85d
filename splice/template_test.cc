/*
 * Pins down, with tables of small pages, how a marker comment is found in a page and how the text
 * after it gives way to a listing. The scan fills a TemplateScan, and the splicing, old-block and
 * line tests hand that object on together with the page it was scanned from, because its marker
 * end is an offset into that page. Each loop names its row through SCOPED_TRACE, so a failure
 * shows which page broke.
 */
#include "splice/template.h"

#include <gtest/gtest.h>

namespace splice {
namespace {

struct ScanCase {
  const char* name;
  const char* page;
  // With std::nullopt the first marker that qualifies is taken, whatever its name.
  std::optional<std::string> wanted;
  bool found;
  const char* marker_name;
  // Offset just past the marker's last token: in the first row "-->" fills offsets 32 to 34, so
  // the end is 35. When the page stops after the name, it is the page's length.
  Pos marker_end;
  int indent;
};

TEST(ScanTemplate, FindsMarker) {
  const ScanCase cases[] = {
      {"named", "<p>\n    <!-- substitution a.cpp --> x", "a.cpp", true, "a.cpp", 35, 4},
      {"first", "x <!-- substitution a.cpp -->", std::nullopt, true, "a.cpp", 29, 1},
      {"without substitution", "<!-- b.c -->", "b.c", true, "b.c", 12, 0},
      {"paragraph form named", "\t  <p><!-- b.c -->", "b.c", true, "b.c", 18, 2},
      {"paragraph form passed over without name", "<p><!-- b.c --> <!-- c.c -->", std::nullopt, true, "c.c", 28, 1},
      {"first comment of page is taken", "<!-- hello --> <!-- substitution a.c -->", std::nullopt, true, "hello", 14, 0},
      {"name glued to closer, given", "<!-- a.c-->", "a.c", false, "", 0, 0},
      {"name glued to closer, first", "<!-- a.c-->", std::nullopt, true, "a.c-->", 11, 0},
      {"other name skipped", "<!-- x --> <!-- y -->", "y", true, "y", 21, 1},
      {"compared token is consumed", "<!-- <!-- y -->", "y", false, "", 0, 0},
      {"page ends after name", "<!-- y", "y", true, "y", 6, 0},
      {"no marker", "<html></html>", std::nullopt, false, "", 0, 0},
      {"page ends after opener", "<!--", std::nullopt, false, "", 0, 0},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateScan scan;
    ASSERT_EQ(c.found, scan_template(c.page, "dir", c.wanted, true, scan));
    // Rows without a marker hold fillers in their last three fields, so nothing more is compared
    // for them.
    if (!c.found) continue;
    EXPECT_EQ(c.marker_name, scan.marker_name);
    EXPECT_EQ(std::string("dir\\") + c.marker_name, scan.source_file);
    EXPECT_EQ(c.marker_end, scan.marker_end);
    EXPECT_EQ(c.indent, scan.indent_width);
  }
}

TEST(ScanTemplate, ParagraphFormCanBeRefused) {
  TemplateScan scan;
  // The name matches exactly, yet the fourth argument rules out a marker that stands right after a
  // paragraph tag.
  EXPECT_FALSE(scan_template("<p><!-- b.c -->", "d", std::string("b.c"), false, scan));
}

TEST(MeasureIndent, CountsSpacesBeforeAngle) {
  // The second argument is the offset of the line end before the marker, or 0 on the page's first
  // line. Tabs add nothing to the width, as the next check shows.
  EXPECT_EQ(4, measure_indent("x\n    <!--", 1));
  EXPECT_EQ(2, measure_indent("x\n\t  <!--", 1));
  EXPECT_EQ(0, measure_indent("<!--", 0));
  EXPECT_EQ(3, measure_indent("   <!--", 0));
}

TEST(OutputPagePath, AppendsL) {
  EXPECT_EQ("x.html", output_page_path("x.htm"));
  EXPECT_EQ("x.htmll", output_page_path("x.html"));
}

std::string spliced(std::string_view page, std::string_view listing, bool line_numbers = false) {
  TemplateScan scan;
  // ASSERT_TRUE cannot be used here: it returns without a value, and this function returns a
  // string.
  EXPECT_TRUE(scan_template(page, "d", std::nullopt, true, scan));
  RenderOptions opts;
  opts.line_numbers = line_numbers;
  RenderState st;
  const PageLayout layout{"\n<P>", "  "};
  return splice_page(page, scan, listing, layout, {opts, {}, scan.indent_width}, st);
}

struct SpliceCase {
  const char* name;
  const char* page;
  const char* want;
};

// The old block runs from the marker's end through the next comment opener and the four tokens
// after it. In the second row these are "x", "-->", "next" and "more", so " last" is what remains.
TEST(SplicePage, ReplacesOldBlock) {
  const SpliceCase cases[] = {
      {"usual", "h <!-- a --> old <!-- fin substitution a --> t\n",
       "h <!-- a -->\n<P>L</font></strong></p>\n  <!-- fin substitution a --> t\n"},
      {"four tokens dropped whatever they are", "<!-- a -->\nold <!-- x -->\nnext more last",
       "<!-- a -->\n<P>L</font></strong></p>\n  <!-- fin substitution a --> last"},
      {"inner comment ends the old block", "<!-- a --> <!-- c --> <!-- fin substitution a -->",
       "<!-- a -->\n<P>L</font></strong></p>\n  <!-- fin substitution a --> substitution a -->"},
      {"no closing comment keeps the rest", "<!-- a --> rest\n",
       "<!-- a -->\n<P>L</font></strong></p>\n  <!-- fin substitution a --> rest\n"},
      {"closing comment cut short", "<!-- a --> <!-- fin",
       "<!-- a -->\n<P>L</font></strong></p>\n  <!-- fin substitution a -->"},
      {"page ends after name", "<!-- a",
       "<!-- a\n<P>L</font></strong></p>\n  <!-- fin substitution a -->"},
  };
  for (const SpliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, spliced(c.page, "L"));
  }
}

TEST(SplicePage, EmptyListingWithLineNumber) {
  EXPECT_EQ("<!-- a -->\n<P></font></strong></p>\n  <!-- fin substitution a -->", spliced("<!-- a -->", ""));
  // A listing without a single byte still has one line, so number 001 is printed.
  EXPECT_EQ("<!-- a -->\n<P><font color=\"#008000\">001</font>&nbsp;&nbsp;</font></strong></p>\n  "
            "<!-- fin substitution a -->",
            spliced("<!-- a -->", "", true));
}

TEST(FindOldBlock, ClosedOnlyByTheMarkersOwnClosingMarker) {
  const struct {
    const char* name;
    const char* page;
    bool stop_at_markers;
    bool closed;
    const char* rest;  // the page after the old block
  } cases[] = {
      {"own closing marker", "<!-- a -->\nold\n<!-- fin substitution a -->\ntail", false, true,
       "\ntail"},
      {"another marker's closing marker", "<!-- a -->\n<!-- fin substitution b -->\ntail", false,
       false, "\ntail"},
      {"an ordinary comment", "<!-- a -->\nnotes\n<!-- a short note -->\ntail", false, false,
       "\ntail"},
      {"no comment after the marker", "<!-- a -->\nnotes", false, false, "\nnotes"},
      {"fewer than four tokens", "<!-- a -->\n<!-- fin", false, false, ""},
      {"the next marker with --all", "<!-- a -->\n<!-- substitution b -->", true, false,
       "\n<!-- substitution b -->"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateScan scan;
    ASSERT_TRUE(scan_template(c.page, "dir", std::nullopt, false, scan));
    // The block's end is set even when it is not closed; only the four tokens being this marker's
    // own closing marker make it closed.
    const OldBlock block = find_old_block(c.page, scan, c.stop_at_markers);
    EXPECT_EQ(c.closed, block.closed);
    // An end equal to the page's length is valid here and gives an empty rest, as in the row with
    // fewer than four tokens.
    EXPECT_EQ(std::string_view(c.rest), std::string_view(c.page).substr(block.end));
  }
}

TEST(MarkerLine, CountsTheLinesBeforeTheMarkersFirstToken) {
  const std::string page = "<html>\n\n  <p><!--  a -->\n<!-- b -->";
  TemplateScan scan;
  ASSERT_TRUE(scan_template(page, "dir", std::string("a"), true, scan));
  EXPECT_EQ(3, marker_line(page, scan));
  ASSERT_TRUE(scan_template(page, "dir", std::string("b"), true, scan));
  EXPECT_EQ(4, marker_line(page, scan));
  EXPECT_EQ(1, line_number_at(page, 0));
  // Offset 7 is itself a line end, the second one: a line end counts as part of the line it
  // finishes.
  EXPECT_EQ(2, line_number_at(page, 7));
}

}  // namespace
}  // namespace splice
