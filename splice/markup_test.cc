#include "splice/markup.h"

#include <random>

#include <gtest/gtest.h>

#include "splice/testing/reference_render.h"

namespace splice {
namespace {

const char kTag[] = "<font color=\"#008000\">";

std::string listing(std::string_view text, const DelimiterTable& delimiters = {},
                    RenderOptions opts = {}) {
  RenderState st;
  std::string out;
  render_listing(text, {opts, delimiters, 0}, st, out);
  return out;
}

struct MarkupCase {
  const char* name;
  const char* text;
  std::string want;
};

TEST(RenderListing, CommentsAndLookAhead) {
  const std::string t = kTag;
  const MarkupCase cases[] = {
      {"line comment closes at line end", "a//b\nc", "a" + t + "//b</font><br />\n  c"},
      {"block comment spans lines", "/*a\nb*/c", t + "/*a<br />\n  b*/</font>c"},
      {"empty block comment stays open", "/**/x", t + "/**/x"},
      {"two stars do not close", "/*a**/", t + "/*a**/"},
      {"three stars close", "/*a***/", t + "/*a***/</font>"},
      {"closer with nothing open", "*/", "*/</font>"},
      {"block inside line comment", "//a/*b\nc", t + "//a" + t + "/*b<br />\n  c"},
      {"line inside block, block ends on line", "/*a//b*/c\n", t + "/*a" + t + "//b*/</font>c<br />\n  "},
      {"line inside block, block goes on", "/*a//b\nc*/", t + "/*a" + t + "//b</font><br />\n  c*/</font>"},
      {"slash then other", "a/b", "a/b"},
      {"star then other", "a*b", "a*b"},
      {"two less-thans", "<<@", "&lt;&lt;@"},
      {"raw mode switch", "<@b class=\"x\">@ y", "<b class=\"x\">&nbsp;y"},
      {"mark after slash", "/<@font color=\"#800000\">@int<@/font>@",
       "/&lt;@font&nbsp;color=&quot;#800000&quot;>int</font>"},
      {"mark after star", "*<@font>@a<@/font>@", "*&lt;@font>a</font>"},
      {"mark after less-than", "<<@font>@a<@/font>@", "&lt;&lt;@font>a</font>"},
      {"mark after greater-than", "><@font>@a<@/font>@", "&gt;&lt;@font>a</font>"},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text));
  }
}

TEST(RenderListing, HighlightMarkBecomesColouredWord) {
  EXPECT_EQ("a&nbsp;<font color=\"#0000ff\">x&amp;y</font>&nbsp;b",
            listing("a <@font color=\"#0000ff\">@x&y<@/font>@ b"));
}

TEST(RenderListing, RawTokens) {
  const MarkupCase cases[] = {
      {"one tag", "/*# <b> */x", "<b>x"},
      {"font with one attribute", "/*# <font color=\"red\"> */x", "<font color=\"red\">x"},
      {"font with two attributes is cut", "/*# <font a=1 b=2> */x", "<font a=12&gt;&nbsp;*/</font>x"},
      {"token glued to closer", "/*# <b>*/ abc", "<b>*/c"},
      {"line ends skipped", "/*#\n<i>\n*/\nx", "<i><br />\n  x"},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text));
  }
}

TEST(RenderListing, InputEndsInsideSequence) {
  const std::string t = kTag;
  const MarkupCase cases[] = {
      {"slash", "a/", "a/"},
      {"star", "a*", "a*"},
      {"less-than", "a<", "a&lt;"},
      {"greater-than", "a>", "a&gt;"},
      {"comment opener", "a/*", "a" + t + "/*"},
      {"raw escape", "a/*#", "a"},
      {"raw escape and space", "a/*# ", "a"},
      {"font without attribute", "/*# <font", "<font"},
      {"font with short skip", "/*# <font x *", "<font x"},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text));
  }
}

TEST(AddDelimiterPair, SplitsAtFirstDash) {
  struct Case {
    const char* value;
    const char* opener;
    const char* closer;
  };
  const Case cases[] = {
      {"/*-*/", "/*", "*/"}, {"(*-*)", "(*", "*)"}, {"a-b-c", "a", "b-c"},
      {"abc", "ab", ""},     {"x", "", ""},         {"", "", ""},
      {"-", "", ""},         {"a-", "a", ""},
      {"{{{{{{{{{{{-}}}}}}}}}}}}", "{{{{{{{{{{{", "}}}}}}}}}}}}"},  // longer than the old fields
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DelimiterTable table;
    add_delimiter_pair(c.value, table);
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(c.opener, table[0].opener);
    EXPECT_EQ(c.closer, table[0].closer);
  }
}

TEST(TryDelimiter, OneByteOpenersColour) {
  const std::string t = kTag;
  DelimiterTable table;
  add_delimiter_pair("#-!", table);
  add_delimiter_pair("ab-c", table);  // longer opener: no part in rendering
  add_delimiter_pair("*-x", table);   // '*' never reaches the delimiters
  add_delimiter_pair("$-$", table);   // same byte opens every time
  EXPECT_EQ("a" + t + "#b!</font>c", listing("a#b!c", table));
  EXPECT_EQ("abc", listing("abc", table));
  EXPECT_EQ("*x", listing("*x", table));  // the look-ahead is never offered
  EXPECT_EQ("x</font>", listing("x", table));    // a closer with nothing open
  EXPECT_EQ(t + "$" + t + "$", listing("$$", table));
  EXPECT_EQ(t + "#a<br />\n  b!</font>", listing("#a\nb!", table));  // colour runs across lines
}

TEST(RenderListing, FirstGenerationOnlyPassesRawTokens) {
  RenderOptions opts;
  opts.full_markup = false;
  opts.line_break = "<br>";
  opts.indent_lines = false;
  EXPECT_EQ("//&nbsp;a<br>\n/*b*/", listing("// a\n/*b*/", {}, opts));
  EXPECT_EQ("//*#", listing("//*#", {}, opts));
  EXPECT_EQ("<b>x", listing("/*# <b> */x", {}, opts));
  EXPECT_EQ("&lt;@a&gt;@", listing("<@a>@", {}, opts));
  EXPECT_EQ("/*", listing("/*", {}, opts));
}

// The loop that copies runs gives the bytes and end state of the byte-by-byte
// loop, in one piece and in small blocks, for every kind of settings.
TEST(RenderListing, RunsMatchByteByByteLoopOnRandomListings) {
  const char* fragments[] = {"/*", "*/", "//", "/*#", "<font", " color=x", "<@", ">@", "<",
                             ">", "\"", "&", " ", "    ", "\r\n", "\n", "\r", "a", "int", "#",
                             "'", "-", "*", "/", "\t", "\xe9", "@"};
  const char* delimiter_values[] = {"'-'", "#", "\"-\"", "ab-c", " -x", "-", ""};
  std::mt19937 rng(11);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int parts = static_cast<int>(rng() % 20);
    for (int i = 0; i < parts; ++i) text += fragments[rng() % std::size(fragments)];
    DelimiterTable delimiters;
    for (unsigned d = rng() % 3; d > 0; --d) {
      add_delimiter_pair(delimiter_values[rng() % std::size(delimiter_values)], delimiters);
    }
    RenderOptions opts;
    opts.line_numbers = rng() % 2 == 0;
    opts.full_markup = rng() % 4 != 0;
    opts.indent_lines = rng() % 2 == 0;
    const MarkupContext ctx{opts, delimiters, static_cast<int>(rng() % 3)};

    RenderState want_state;
    std::string want;
    testing_support::reference_render_listing(text, ctx, want_state, want);

    RenderState st;
    std::string got;
    render_listing(text, ctx, st, got);
    EXPECT_EQ(want, got) << text;
    EXPECT_EQ(want_state.comment, st.comment) << text;
    EXPECT_EQ(want_state.raw_mode, st.raw_mode) << text;

    RenderState block_state;
    std::string blocks;
    render_listing(text, ctx, block_state, [&](std::string_view b) { blocks += b; }, 1 + rng() % 8);
    EXPECT_EQ(want, blocks) << text;
  }
}

}  // namespace
}  // namespace splice
