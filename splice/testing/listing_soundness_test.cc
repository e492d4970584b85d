/*
 * Builds small output pages around hand-written listings and holds the verdict of check_listing,
 * and the wording of its fault, against what each listing and source should give. page_with wraps
 * a listing in the paragraph and markers of a form, and the table's loop hands that same form to
 * check_listing, so that both sides agree on indentation and line breaks. Separate tests pin the
 * full fault message and the search for the marker. The helpers expected_listing_text and
 * raw_html_at are tested on bare sources, without a page.
 */
#include "splice/testing/listing_soundness.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using namespace std::string_literals;  // sources with zero bytes

// With a width of 2 and indent_lines on, a continued line of a listing starts with four spaces:
// the page's two and two more.
const ListingForm kPlain{false, 2, "<br />", true};
const ListingForm kNumbered{true, 2, "<br />", true};
// Width 0 and indent_lines off: a continued line starts straight after the CR LF.
const ListingForm kSecondGeneration{true, 0, "<br>", false};

// A page around `listing` as subst (or, in its form, subst2) writes it.
std::string page_with(const std::string& listing, const ListingForm& form = kPlain) {
  const std::string indent(form.indent_width, ' ');
  // The choice hangs on indent_lines, not on line_break. Both openings leave a paragraph, a strong
  // and a font element open, which the shared closing tags below end.
  const std::string opening = form.indent_lines
                                  ? "<p style=\"font-size: 4;\"><strong><font face=\"Courier New\">"
                                  : "<p><strong><font face=\"Courier New\" size=\"4\">";
  return "<html>\r\n" + indent + "<!-- substitution x.c -->\r\n" + indent + opening + listing +
         "</font></strong></p>\r\n" + indent + "<!-- fin substitution x.c -->\r\n</html>\r\n";
}

struct ListingCheckCase {
  const char* name;
  ListingForm form;
  std::string listing;
  // A std::string, not a C string, so that a source can hold a zero byte and the bytes after it.
  std::string source;
  const char* fault;  // nullptr: sound; else a piece of the fault's explanation
};

// In the second row the source is cut at its zero byte and loses both CRs, which leaves "a\nb",
// the two lines its listing shows. Byte positions in the expected faults count from 0: the listing
// "ab" runs out at byte 2 of the source "ab\n".
const ListingCheckCase kListingCheckCases[] = {
    {"escapes and a line break", kPlain, "int&nbsp;x&nbsp;=&nbsp;a&lt;b&amp;&amp;c&gt;&quot;d&quot;;<br />\r\n    y",
     "int x = a<b&&c>\"d\";\ny", nullptr},
    {"CR gone, text ends at zero byte and at 0x1A", kPlain, "a<br />\r\n    b",
     "a\r\nb\r\0c\x1a"s, nullptr},
    {"text ends at 0x1A", kPlain, "a", "a\x1a\r\nb", nullptr},
    {"numbered, coloured, block comment across a line", kNumbered,
     "<font color=\"#008000\">001</font>&nbsp;&nbsp;<font color=\"#800000\">int</font>&nbsp;x;"
     "<font color=\"#008000\">/*&nbsp;c<br />\r\n    <font color=\"#008000\">002</font>&nbsp;&nbsp;"
     "*/</font>",
     "int x;/* c\n*/", nullptr},
    {"empty source, numbered", kNumbered, "<font color=\"#008000\">001</font>&nbsp;&nbsp;", "", nullptr},
    {"second generation line breaks", kSecondGeneration,
     "<font color=\"#008000\">001</font>&nbsp;&nbsp;a<br>\r\n<font color=\"#008000\">002</font>&nbsp;&nbsp;b",
     "a\nb", nullptr},

    {"stray font end", kPlain, "a</font>b", "ab", "'</font>' closes no <font>"},
    {"font left open by a web address in a comment", kPlain,
     "<font color=\"#008000\">/*&nbsp;see&nbsp;http:<font color=\"#008000\">//x.org&nbsp;*/</font>",
     "/* see http://x.org */", "still open at the listing's end (1 left open)"},
    {"mark shown as text after '<'", kPlain,
     "vector&lt;@font&nbsp;color=&quot;#800000&quot;&gt;@int&gt;", "vector<int>",
     "the page reads \"@font color=\\\"#800000\\\">@int>\" where the source has \"int>\""},
    {"text differs", kPlain, "ab<br />\r\n    c", "ab\nd", "(source line 2)"},
    {"line missing", kPlain, "ab", "ab\n", "at its byte 2"},
    {"text beyond the source", kPlain, "abc", "ab", "at its byte 2"},
    {"line numbers skip one", kNumbered,
     "<font color=\"#008000\">001</font>&nbsp;&nbsp;a<br />\r\n    <font color=\"#008000\">003</font>&nbsp;&nbsp;b",
     "a\nb", "line number '003' where 002 comes next"},
    {"line number missing", kNumbered, "a", "a", "line 001 has no line number"},
    {"break without its indentation", kPlain, "a<br />\r\nb", "a\nb", "CR LF and 4 spaces"},
    {"raw tag", kPlain, "<b>a</b>", "a", "'<' starts no tag"},
    {"stray '>'", kPlain, "a>b", "a>b", "stray '>'"},
    {"stray quote from a tag shown as text", kPlain, "color=\"#800000\"", "color=\"#800000\"",
     "stray '\"'"},
    {"plain space", kPlain, "a b", "a b", "plain space"},
    {"unknown entity", kPlain, "&copy;", "c", "'&' starts no entity"},
    {"line end without break", kPlain, "a\r\nb", "a\nb", "line end that follows no line break"},
    {"colour tag without colour", kPlain, "<font color=\"#\">a</font>", "a", "malformed"},
};

TEST(CheckListing, FindsFirstFault) {
  for (const ListingCheckCase& c : kListingCheckCases) {
    SCOPED_TRACE(c.name);
    const Soundness got = check_listing(page_with(c.listing, c.form), "x.c", c.source, c.form);
    if (c.fault == nullptr) {
      EXPECT_TRUE(got.sound) << got.fault;
      EXPECT_EQ("", got.fault);
    } else {
      EXPECT_FALSE(got.sound);
      // Looking for a piece of the fault keeps page offsets out of the table; the whole text is
      // printed on failure.
      EXPECT_NE(std::string::npos, got.fault.find(c.fault)) << got.fault;
    }
  }
}

TEST(CheckListing, FaultShowsPageOffsetAndBytesAround) {
  const std::string page = page_with("ab<br />\r\n    c</font>d");
  // The source agrees with the listing up to "c", so the stray tag is the first fault.
  const Soundness got = check_listing(page, "x.c", "ab\ncd", kPlain);
  // The "d" in the search ties it to the listing's own stray tag, since the page's closing
  // "</font>" is followed by "</strong>". The message quotes 40 bytes on either side of the fault.
  EXPECT_EQ("at page offset " + std::to_string(page.find("</font>d")) +
                " (listing line 2): '</font>' closes no <font> opened in the listing\n"
                "  page there: \"<font face=\\\"Courier New\\\">ab<br />\\r\\n    c\" >>> "
                "\"</font>d</font></strong></p>\\r\\n  <!-- fin\"",
            got.fault);
}

TEST(CheckListing, FindsTheParagraphOfItsMarker) {
  const std::string listing = "a";
  const std::string page = page_with(listing);
  EXPECT_TRUE(check_listing(page, "x.c", "a", kPlain).sound);
  EXPECT_EQ("no closing marker '<!-- fin substitution y.c -->'",
            check_listing(page, "y.c", "a", kPlain).fault);
  // The closing marker's indentation differs from the form's.
  EXPECT_NE(std::string::npos,
            check_listing(page, "x.c", "a", {false, 4, "<br />", true}).fault.find("indentation"));
  // This page starts with the marker, so the marker is found but nothing stands before it to read.
  EXPECT_EQ("no listing paragraph before the closing marker",
            check_listing("<!-- fin substitution x.c -->", "x.c", "", kPlain).fault);
}

TEST(ExpectedListingText, CutsAndDropsCarriageReturns) {
  // The last CR goes too, though no LF follows it.
  EXPECT_EQ("a\nb", expected_listing_text("a\r\nb\r"));
  // The text ends before whichever of the two bytes comes first, so swapping them in the next line
  // changes nothing.
  EXPECT_EQ("ab", expected_listing_text("ab\0\x1a"s));
  EXPECT_EQ("ab", expected_listing_text("ab\x1a\0"s));
  EXPECT_EQ("", expected_listing_text("\0ab"s));
}

TEST(RawHtmlAt, FirstRawSequenceBeforeTheCut) {
  // The bytes of a switch must stand together; with spaces between them they are plain text.
  EXPECT_EQ(std::string::npos, raw_html_at("a < @ > @ /* # <"));
  EXPECT_EQ(2u, raw_html_at("x <@b>@"));
  EXPECT_EQ(std::string::npos, raw_html_at("x>@"));  // raw mode is off: text
  // The ">@" at 1 is passed over and the "<@" at 3 is the answer.
  EXPECT_EQ(3u, raw_html_at("x>@<@b>@"));
  EXPECT_EQ(0u, raw_html_at("/*# <b> */"));
  EXPECT_EQ(std::string::npos, raw_html_at("ab\0<@"s));
  EXPECT_EQ(std::string::npos, raw_html_at("ab\x1a<@"s));
}

}  // namespace
}  // namespace testing_support
