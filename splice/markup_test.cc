/*
 * Checks, mostly against literal strings, the HTML that render_listing makes of comments, raw
 * HTML, delimiter pairs, line numbers and marked lines, in the default and the pre form. Case
 * tables usually go through listing(), which renders with a new RenderState; tests that preset or
 * inspect the state build their own and call render_listing directly. Options from pre_options()
 * go with expectations wrapped by in_lines(), unless classes or wrapping change the code element.
 * The last test has no literals: it compares output, end state and delivery in blocks with a
 * reference renderer on random listings.
 */
#include "splice/render.h"

#include <random>

#include <gtest/gtest.h>

#include "splice/testing/reference_render.h"

namespace splice {
namespace {

// The tag that opens a comment in the default form under default options. Tests copy it into a
// std::string first, because two character arrays cannot be joined with a plus.
const char kTag[] = "<font color=\"#008000\">";

// The default arguments are temporaries that live until the caller's whole expression ends, so the
// references stay valid throughout the render.
std::string listing(std::string_view text, const DelimiterTable& delimiters = {},
                    RenderOptions opts = {}, const std::string& line_comment = "") {
  // A new state for each call keeps an open comment, an open pair, raw mode or the line counter of
  // one case from reaching the next.
  RenderState st;
  std::string out;
  render_listing(text, {opts, delimiters, 0, line_comment}, st, out);
  return out;
}

// The wanted text is a std::string because it is often joined from pieces at run time. The input
// is a C string, so a case cannot hold a zero byte.
struct MarkupCase {
  const char* name;
  const char* text;
  std::string want;
};

TEST(RenderListing, CommentsAndLookAhead) {
  const std::string t = kTag;
  const std::string mark = "<font color=\"#800000\">int</font>";
  // A byte that fails to complete a sequence must be looked at again as a possible start of the
  // next one. In the case with two stars, the first star is followed by a star and is plain text,
  // then the second star meets the slash and closes. Likewise a slash, star or angle bracket
  // before a raw switch must not swallow the switch's less-than sign.
  const MarkupCase cases[] = {
      {"line comment closes at line end", "a//b\nc", "a" + t + "//b</font><br />\n  c"},
      {"block comment spans lines", "/*a\nb*/c", t + "/*a<br />\n  b*/</font>c"},
      {"empty block comment closes", "/**/x", t + "/**/</font>x"},
      {"two stars close", "/*a**/", t + "/*a**/</font>"},
      {"banner of stars closes", "/*****/x", t + "/*****/</font>x"},
      {"closer with nothing open is text", "*/", "*/"},
      {"stars and closer with nothing open", "**/x", "**/x"},
      {"block opener inside line comment is text", "//a/*b\nc", t + "//a/*b</font><br />\n  c"},
      {"address inside block comment", "/* http://x.org */c", t + "/*&nbsp;http://x.org&nbsp;*/</font>c"},
      {"address inside block across lines", "/*a//b\nc*/", t + "/*a//b<br />\n  c*/</font>"},
      {"block closer inside line comment is text", "//a*/b\nc", t + "//a*/b</font><br />\n  c"},
      {"opener inside block ends at first closer", "/*a/*/b", t + "/*a/*/</font>b"},
      {"slash then other", "a/b", "a/b"},
      {"star then other", "a*b", "a*b"},
      {"star before line comment", "a*//b", "a*" + t + "//b</font>"},
      {"two less-thans then raw switch", "<<@b>@", "&lt;<b>"},
      {"raw mode switch", "<@b class=\"x\">@ y", "<b class=\"x\">&nbsp;y"},
      {"comment syntax is text in raw mode", "<@a href=\"//x/*\">@y", "<a href=\"//x/*\">y"},
      {"mark after slash", "/<@font color=\"#800000\">@int<@/font>@", "/" + mark},
      {"mark after star", "*<@font color=\"#800000\">@int<@/font>@", "*" + mark},
      {"mark after less-than", "<<@font color=\"#800000\">@int<@/font>@", "&lt;" + mark},
      {"mark after greater-than", "><@font color=\"#800000\">@int<@/font>@", "&gt;" + mark},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text));
  }
}

// Comment syntax is found wherever it stands: the renderer knows no string
// literals, so "//" in a string opens a line comment as it always has.
TEST(RenderListing, CommentOpenedInsideStringLiteral) {
  const std::string t = kTag;
  // The closing quote and the semicolon lie inside the comment colour, yet the quote is still
  // escaped; the colour ends before the line break, so y is plain.
  EXPECT_EQ("s&nbsp;=&nbsp;&quot;http:" + t + "//x&quot;;</font><br />\n  y",
            listing("s = \"http://x\";\ny"));
}

TEST(RenderListing, HighlightMarkBecomesColouredWord) {
  // Raw mode ends at the first switch back, before x, so the ampersand between the two tags is
  // escaped like ordinary text. The at signs of the switches are dropped.
  EXPECT_EQ("a&nbsp;<font color=\"#0000ff\">x&amp;y</font>&nbsp;b",
            listing("a <@font color=\"#0000ff\">@x&y<@/font>@ b"));
}

// The <pre> form as a page run sets it up: the text's own line ends, no
// indentation, spans for colours.
RenderOptions pre_options(bool classes = false) {
  RenderOptions opts;
  opts.form.format = ListingFormat::Pre;
  // False gives inline style attributes; true gives class names and a code element without a
  // style, which in_lines() does not match.
  opts.form.classes = classes;
  // The renderer writes this string and then a newline, so clearing it leaves the bare newline.
  opts.line_break.clear();
  opts.indent_lines = false;
  return opts;
}

// The <pre> form's lines sit in one block as wide as the longest of them.
std::string in_lines(const std::string& html) {
  // The minimum width keeps the block as wide as its container when the lines are short. Wrapped
  // output has another style on the code element and is spelled out in its own test.
  return "<code style=\"display:block;width:max-content;min-width:100%\">" + html + "</code>";
}

// Spaces, tabs and quotes pass unchanged here, while angle brackets and ampersands are still
// escaped. A carriage return with its line feed comes out as one newline.
TEST(RenderListing, PreFormKeepsTheTextAsItIs) {
  const std::string c = "<span style=\"color:#008000\">";
  const DelimiterTable braces = {{"{", "}"}};
  const MarkupCase cases[] = {
      {"spaces, tabs and quotes", "a b\t\"c\"  d", "a b\t\"c\"  d"},
      {"escapes", "x<y&z>", "x&lt;y&amp;z&gt;"},
      {"line ends", "a\n\nb\r\nc", "a\n\nb\nc"},
      {"block comment across lines", "/*x\ny*/z", c + "/*x\ny*/</span>z"},
      {"line comment closes at line end", "a//b\nc", "a" + c + "//b</span>\nc"},
      {"open comment closed at the end", "/*a", c + "/*a</span>"},
      {"delimiter pair", "a{b}c", "a" + c + "{b}</span>c"},
      {"raw HTML passes", "<@b class=\"x\">@y<@/b>@", "<b class=\"x\">y</b>"},
      {"mark", "<@span style=\"color:#0000ff\">@int<@/span>@ x",
       "<span style=\"color:#0000ff\">int</span> x"},
  };
  for (const MarkupCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(in_lines(k.want), listing(k.text, braces, pre_options()));
  }
  EXPECT_EQ("<code><span class=\"c\">/*a*/</span> <span class=\"c\">//b</span>\nc</code>",
            listing("/*a*/ //b\nc", {}, pre_options(true)));
  // A colour that would end the attribute stays inside it.
  RenderOptions odd = pre_options();
  // The quote is escaped inside the attribute, although the same byte in the listing's text is
  // written as it is in this form.
  odd.comment_colour = "\"><b>&";
  EXPECT_EQ(in_lines("<span style=\"color:#&quot;&gt;&lt;b&gt;&amp;\">/**/</span>"), listing("/**/", {}, odd));
}

// Padding depends on the widest number in the listing, so that width must be known before the
// first line is written: starting at 9 with two lines, the last number is 10 and the first is
// padded to two places. Numbers take the comment colour, and one inside an open comment nests in
// the comment's span.
TEST(RenderListing, PreFormNumbersPaddedToWidest) {
  const std::string n = "<span style=\"color:#112233;user-select:none;-webkit-user-select:none\">";
  RenderOptions opts = pre_options();
  opts.line_numbers = true;
  opts.comment_colour = "112233";
  const struct {
    const char* name;
    int first;
    // Source line numbers, taking precedence over the starting counter. When they run out,
    // counting goes on from the last: 8 and 120 for three lines give 8, 120, 121.
    std::vector<Pos> numbers;
    const char* text;
    std::string want;
  } cases[] = {
      {"one digit", 1, {}, "a\nb", n + "1 </span>a\n" + n + "2 </span>b"},
      {"the last is widest", 9, {}, "a\nb", n + " 9 </span>a\n" + n + "10 </span>b"},
      {"numbers of the source", 1, {8, 120}, "a\nb\nc",
       n + "  8 </span>a\n" + n + "120 </span>b\n" + n + "121 </span>c"},
      {"inside a comment colour", 1, {}, "/*a\nb*/",
       n + "1 </span><span style=\"color:#112233\">/*a\n" + n + "2 </span>b*/</span>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderState st;
    // The counter and the numbers must be in the state before rendering starts, which is why this
    // test does not use listing().
    st.line_counter = c.first;
    st.line_numbers = c.numbers;
    std::string out;
    render_listing(c.text, {opts, {}, 0}, st, out);
    EXPECT_EQ(in_lines(c.want), out);
  }
}

// A marked line's background nests with a comment colour open across it.
TEST(RenderListing, MarkedLinesInBothForms) {
  const std::string t = kTag;
  const std::string bg = "<span style=\"background-color:#ffff99\">";
  const std::string block = "<span style=\"display:block;background-color:#ffff99\">";
  const std::string c = "<span style=\"color:#008000\">";
  const struct {
    const char* name;
    bool pre;
    const char* marked;
    const char* text;
    std::string want;
  } cases[] = {
      {"default, one line", false, "2", "a\nb\nc", "a<br />\n  " + bg + "b</span><br />\n  c"},
      {"default, last line", false, "2", "a\nb", "a<br />\n  " + bg + "b</span>"},
      {"default, comment across", false, "2", "/*a\nb\nc*/",
       t + "/*a<br />\n  </font>" + bg + t + "b</font></span><br />\n  " + t + "c*/</font>"},
      {"pre, one line", true, "2", "a\nb\nc", "a\n" + block + "b\n</span>c"},
      {"pre, two lines", true, "1-2", "a\nb", block + "a\n</span>" + block + "b</span>"},
      {"pre, comment across", true, "2-", "/*a\nb\nc*/",
       c + "/*a\n</span>" + block + c + "b</span>\n</span>" + block + c + "c*/</span></span>"},
      {"pre, nothing listed is there", true, "7", "a\nb", "a\nb"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RenderOptions opts = k.pre ? pre_options() : RenderOptions{};
    opts.marked_lines = *parse_line_list(k.marked);
    EXPECT_EQ(k.pre ? in_lines(k.want) : k.want, listing(k.text, {}, opts));
  }
}

// The last line end ends the last line: nothing is numbered, marked or
// given an id after it, and a colour open across it still nests.
TEST(RenderListing, PreFormLastLineEndBeginsNoLine) {
  // The open-ended mark would also cover a third line, so a line wrongly begun after the final
  // line end would show up as an extra background as well as an extra number.
  RenderOptions opts = pre_options(true);
  opts.line_numbers = true;
  opts.marked_lines = *parse_line_list("2-");
  const std::string n1 = "<span class=\"ln\">1 </span>";
  const std::string n2 = "<span class=\"ln\">2 </span>";
  EXPECT_EQ("<code>" + n1 + "a\n<span class=\"hl\">" + n2 + "b\n</span></code>",
            listing("a\nb\n", {}, opts));
  EXPECT_EQ("<code>" + n1 + "<span class=\"c\">/*\n</span><span class=\"hl\"><span class=\"c\">" + n2 +
                "</span>\n</span><span class=\"c\"></span></code>",
            listing("/*\n\n", {}, opts));
  // Nine lines and a line end: one digit is the widest number.
  RenderState st;
  std::string out;
  // Counting a tenth line would make the width 2 and pad the other numbers. The search below
  // matches the text of a number element, closing and opening bracket included.
  render_listing("1\n2\n3\n4\n5\n6\n7\n8\n9\n", {opts, {}, 0}, st, out);
  EXPECT_EQ(1, st.number_width);
  EXPECT_EQ(std::string::npos, out.find(">10 <"));
}

// With ids each line is an element that carries its id, and its number links
// to it; with wrapping each line is an element too, indented past its number.
TEST(RenderListing, PreFormLineElements) {
  RenderOptions opts = pre_options(true);
  opts.line_numbers = true;
  // Marks follow the source numbers set below, not the position in the text: 10 marks the second
  // line.
  opts.marked_lines = *parse_line_list("10");
  RenderState st;
  st.anchor_prefix = "p";
  st.line_numbers = {9, 10};
  std::string out;
  render_listing("a\n/*b*/", {opts, {}, 0}, st, out);
  EXPECT_EQ("<code><span id=\"p-9\" class=\"line\"><a href=\"#p-9\" class=\"ln\"> 9 </a>a\n</span>"
            "<span id=\"p-10\" class=\"line hl\"><a href=\"#p-10\" class=\"ln\">10 </a>"
            "<span class=\"c\">/*b*/</span></span></code>",
            out);
  RenderOptions wrap = pre_options();
  // The padding and the equal negative indent cancel out on a line's first row, so continued rows
  // start past the number. One digit and a space make 2ch.
  wrap.wrap = true;
  wrap.line_numbers = true;
  wrap.comment_colour = "112233";
  EXPECT_EQ("<code style=\"display:block;white-space:pre-wrap;overflow-wrap:anywhere\">"
            "<span style=\"display:block;padding-left:2ch;text-indent:-2ch\">"
            "<span style=\"color:#112233;user-select:none;-webkit-user-select:none\">1 </span>a</span></code>",
            listing("a", {}, wrap));
}

// A raw token runs up to whitespace, and the two bytes after that whitespace are dropped, whatever
// they are. Normally they are the comment closer. When the closer is glued to the tag it counts as
// part of the token, and the two bytes dropped from abc are ab, leaving c. After a font token one
// more token is copied, so that its attribute survives.
TEST(RenderListing, RawTokens) {
  const MarkupCase cases[] = {
      {"one tag", "/*# <b> */x", "<b>x"},
      {"font with one attribute", "/*# <font color=\"red\"> */x", "<font color=\"red\">x"},
      {"font with two attributes is cut", "/*# <font a=1 b=2> */x", "<font a=12&gt;&nbsp;*/x"},
      {"raw token inside a comment colour", "/* a /*# <b> */ */", kTag + std::string("/*&nbsp;a&nbsp;<b>&nbsp;*/</font>")},
      {"token glued to closer", "/*# <b>*/ abc", "<b>*/c"},
      {"line ends skipped", "/*#\n<i>\n*/\nx", "<i><br />\n  x"},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text));
  }
}

// A sequence cut off by the end of the text must neither read past it nor lose or repeat the
// pending byte, and an open colour still gets its closing tag. A raw escape with no token after it
// writes nothing.
TEST(RenderListing, InputEndsInsideSequence) {
  const std::string t = kTag;
  const MarkupCase cases[] = {
      {"slash", "a/", "a/"},
      {"star", "a*", "a*"},
      {"less-than", "a<", "a&lt;"},
      {"greater-than", "a>", "a&gt;"},
      {"comment opener", "a/*", "a" + t + "/*</font>"},
      {"line comment", "a//", "a" + t + "//</font>"},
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

// Later dashes belong to the closer: a-b-c gives a and b-c. Without a dash the last byte is
// dropped and the closer is empty.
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
    // Even an empty value adds a row. This is an assertion that stops the test, because the next
    // lines index the row.
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(c.opener, table[0].opener);
    EXPECT_EQ(c.closer, table[0].closer);
  }
}

TEST(TryDelimiter, WholeOpenersAndClosersColour) {
  const std::string t = kTag;
  DelimiterTable table;
  add_delimiter_pair("#-!", table);
  add_delimiter_pair("ab-c", table);  // openers and closers are compared whole
  add_delimiter_pair("*-x", table);   // '*' never reaches the delimiters
  add_delimiter_pair("$-$", table);   // same byte: opens, then closes
  // Shares its closer with the first pair, so the closer alone does not tell which pair is open.
  add_delimiter_pair("%-!", table);
  EXPECT_EQ("a" + t + "#b!</font>c", listing("a#b!c", table));
  EXPECT_EQ(t + "abc</font>", listing("abc", table));
  EXPECT_EQ("acb", listing("acb", table));
  EXPECT_EQ("*x", listing("*x", table));
  EXPECT_EQ("x!", listing("x!", table));  // a closer with nothing open is text
  // The third dollar sign finds nothing open, so it opens a new colour that the listing's end
  // closes.
  EXPECT_EQ(t + "$a$</font>" + t + "$</font>", listing("$a$$", table));
  EXPECT_EQ(t + "#a<br />\n  b!</font>", listing("#a\nb!", table));  // colour runs across lines
  // While one colour is open, other openers and closers are text.
  EXPECT_EQ(t + "#$/*x$!</font>", listing("#$/*x$!", table));
  EXPECT_EQ(t + "/*&nbsp;#!*/</font>", listing("/* #!*/", table));
  EXPECT_EQ(t + "$#!$</font>", listing("$#!$", table));
  // An open pair's closer is tested before the listing's own sequences.
  DelimiterTable pascal;
  // The closer starts with a star, which would otherwise be taken for the listing's own syntax; it
  // is matched because the open pair comes first. A block comment closer inside this pair is plain
  // text, as no block comment is open.
  add_delimiter_pair("(*-*)", pascal);
  EXPECT_EQ(t + "(*&nbsp;a&nbsp;*)</font>x", listing("(* a *)x", pascal));
  EXPECT_EQ(t + "(*&nbsp;*/&nbsp;*)</font>", listing("(* */ *)", pascal));
  EXPECT_EQ("(&nbsp;*)", listing("( *)", pascal));
  // Inside a raw tag no byte belongs to a pair.
  EXPECT_EQ("<font color=\"#ff0000\">x", listing("<@font color=\"#ff0000\">@x", table));
  EXPECT_EQ(t + "#x</font>", listing("#x", table));  // closed at the listing's end
}

TEST(RenderListing, LineCommentTextColoursToLineEnd) {
  const std::string t = kTag;
  DelimiterTable hash_pair;
  add_delimiter_pair("#-!", hash_pair);
  struct Case {
    const char* name;
    const char* line_comment;
    const char* text;
    std::string want;
    // The default lets the rows leave out the table; the last row alone fills it.
    DelimiterTable delimiters = {};
  };
  // Several rows settle which rule wins. With a slash as the comment text, the usual block opener
  // starts a line comment and closes at the line end. With the hash pair present, the colour runs
  // on past the exclamation mark. Raw switches and raw tokens come before the comment text, even
  // when they begin in the middle of it.
  const Case cases[] = {
      {"line end closes", "#", "a#b\nc", "a" + t + "#b</font><br />\n  c"},
      {"closed at the listing's end", "--", "a-b--c", "a-b" + t + "--c</font>"},
      {"written escaped", "<!", "a<!\"", "a" + t + "&lt;!&quot;</font>"},
      {"text inside a block colour", "#", "/* #x */y", t + "/*&nbsp;#x&nbsp;*/</font>y"},
      {"text inside a line comment", "#", "// #\n#", t + "//&nbsp;#</font><br />\n  " + t + "#</font>"},
      {"text in raw mode", "#", "<@b #>@x", "<b #>x"},
      {"a line end in the opener closes it", "#\n", "#\nx", t + "#</font><br />\n  x"},
      {"before a block opener's meaning", "/", "/*b\nc", t + "/*b</font><br />\n  c"},
      {"a raw switch wins", "<", "<@b>@<a", "<b>" + t + "&lt;a</font>"},
      {"an opener that runs into a raw switch", "#<", "#<@b>@", "#<b>"},
      {"an opener that runs into a raw token", "x/", "x/*# <b> */", "x<b>"},
      {"before a pair with its byte", "#", "#a!b", t + "#a!b</font>", hash_pair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, listing(c.text, c.delimiters, {}, c.line_comment));
  }
  RenderOptions first_generation;
  // Without full markup the line comment text is ignored and the hash stays plain.
  first_generation.full_markup = false;
  EXPECT_EQ("a#b", listing("a#b", {}, first_generation, "#"));
}

TEST(RenderListing, FirstGenerationOnlyPassesRawTokens) {
  RenderOptions opts;
  opts.full_markup = false;
  opts.line_break = "<br>";
  opts.indent_lines = false;
  EXPECT_EQ("//&nbsp;a<br>\n/*b*/", listing("// a\n/*b*/", {}, opts));
  EXPECT_EQ("/", listing("//*#", {}, opts));  // the second slash starts a raw token
  EXPECT_EQ("<b>x", listing("/*# <b> */x", {}, opts));
  EXPECT_EQ("/*<b>", listing("/*/*# <b> */", {}, opts));
  EXPECT_EQ("&lt;@a&gt;@", listing("<@a>@", {}, opts));
  EXPECT_EQ("/*", listing("/*", {}, opts));
}

// The loop that copies runs gives the bytes and end state of the byte-by-byte
// loop, in one piece and in small blocks, for every kind of settings.
TEST(RenderListing, RunsMatchByteByByteLoopOnRandomListings) {
  // Whole sequences stand beside their single bytes, so joins also build sequences across
  // fragments: a less-than sign and an at sign make a raw switch. The byte above 127 is negative
  // where char is signed.
  const char* fragments[] = {"/*", "*/", "//", "/*#", "<font", " color=x", "<@", ">@", "<",
                             ">", "\"", "&", " ", "    ", "\r\n", "\n", "\r", "a", "int", "#",
                             "'", "-", "*", "/", "\t", "\xe9", "@"};
  // The last two values, and the lone hash, give an empty opener and closer, so empty rows are
  // covered too.
  const char* delimiter_values[] = {"'-'", "#", "\"-\"", "ab-c", " -x", "-", ""};
  const char* line_comments[] = {"", "", "#", "--", "<", "x/", "\n", "'", "a"};
  // The fixed seed gives the same listings on each run, so a failure can be repeated. Adding or
  // reordering draws changes the cases that follow.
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
    // Braced initialisers are evaluated from left to right, which fixes the order of the two
    // draws.
    const MarkupContext ctx{opts, delimiters, static_cast<int>(rng() % 3),
                            line_comments[rng() % std::size(line_comments)]};
    SCOPED_TRACE(testing::Message() << "line comment \"" << ctx.line_comment << '"');

    RenderState want_state;
    std::string want;
    testing_support::reference_render_listing(text, ctx, want_state, want);

    RenderState st;
    std::string got;
    render_listing(text, ctx, st, got);
    EXPECT_EQ(want, got) << text;
    // Equal output does not prove an equal end state, so the open comment, the open pair and raw
    // mode are compared as well.
    EXPECT_EQ(want_state.comment, st.comment) << text;
    EXPECT_EQ(want_state.pair, st.pair) << text;
    EXPECT_EQ(want_state.raw_mode, st.raw_mode) << text;

    RenderState block_state;
    std::string blocks;
    // Blocks of 1 to 8 bytes make boundaries fall inside tags and escapes; joined together, the
    // blocks must still give the reference output.
    render_listing(text, ctx, block_state, [&](std::string_view b) { blocks += b; }, 1 + rng() % 8);
    EXPECT_EQ(want, blocks) << text;
  }
}

}  // namespace
}  // namespace splice
