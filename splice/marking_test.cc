/*
 * Checks which bytes of a listing count as code, and what text, mark count and trace the marking
 * passes make of it. Fixed cases cover the spelling of a mark, the comment and raw-mode rules and
 * the splitting of list files; the marking tests edit a string in place and compare the whole
 * result. The random tests run a pass and a reference marking on two copies of the same text, with
 * the same list and settings, and the copies must end up equal. Their generator starts from a
 * fixed seed, so a failing round comes back on the next run.
 */
#include "splice/marking.h"

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "splice/testing/reference_marking.h"
#include "splice/testing/temp_dir.h"

namespace splice {
namespace {

// The mark a pass writes when it gets no colour and no form: the default colour here matches
// std::nullopt in the calls below.
std::string mark(std::string_view word, std::string_view colour = kDefaultMarkColour) {
  return highlight_mark(colour, word);
}

// The 36 bytes are 24 of start tag, 3 of word and 9 of end tag. The 24 returns in the trace test
// below, where a word marked at 2 is found again at 26.
TEST(HighlightMark, Form) {
  EXPECT_EQ("<@font color=\"#800000\">@int<@/font>@", mark("int"));
  EXPECT_EQ(36u, mark("int").size());
}

// The same colour and class go through three forms. The font form drops the class name, the pre
// form puts the colour in a style, and with classes on the class name replaces the colour, which
// then appears nowhere in the tag.
TEST(HighlightMark, TagsOfEachOutputForm) {
  OutputForm pre;
  pre.format = ListingFormat::Pre;
  OutputForm classes = pre;
  classes.classes = true;
  EXPECT_EQ("<@font color=\"#0000ff\">@int<@/font>@", highlight_mark("0000ff", "int", {{}, "k1"}));
  EXPECT_EQ("<@span style=\"color:#0000ff\">@int<@/span>@", highlight_mark("0000ff", "int", {pre, "k1"}));
  EXPECT_EQ("<@span class=\"k1\">@int<@/span>@", highlight_mark("0000ff", "int", {classes, "k1"}));
}

// The span tags' own words are never marked again, as the font tags' are not.
TEST(MarkKeywords, SpanTagsOfThePreFormAreNotMarked) {
  OutputForm pre;
  pre.format = ListingFormat::Pre;
  for (const bool classes : {false, true}) {
    pre.classes = classes;
    const MarkForm form{pre, "k1"};
    std::string text = "span style class color";
    // "k1" stands only in the class tag, and the second "span" comes when the tags already hold
    // that word. Neither may add a mark, so six words give four.
    const std::vector<std::string> words = {"span", "style", "class", "color", "k1", "span"};
    EXPECT_EQ(4, mark_keywords(text, words, std::string("0000ff"), {}, {}, {}, form));
    EXPECT_EQ(highlight_mark("0000ff", "span", form) + " " + highlight_mark("0000ff", "style", form) +
                  " " + highlight_mark("0000ff", "class", form) + " " +
                  highlight_mark("0000ff", "color", form),
              text);
  }
}

// `word` may be several bytes long, but the question is put only for its first byte, at the first
// place where `text` holds it.
struct CodeCase {
  const char* name;
  const char* text;
  const char* word;  // position: its first occurrence
  bool code;
  const char* line_comment = "";
};

TEST(IsCodeAt, TheMarkupGoingForwardDecides) {
  const CodeCase cases[] = {
      {"plain", "a x", "x", true},
      {"block", "/* x */", "x", false},
      {"after block", "/* a */ x", "x", true},
      {"line", "// x", "x", false},
      {"next line crlf", "// a\r\nx", "x", true},
      {"next line bare lf", "// a\nx", "x", true},
      {"address inside block", "/* a\r\n http://b\r\n x */", "x", false},
      {"after address inside block", "/* http://b */ x", "x", true},
      {"block opener inside line comment", "// copy dir/*\nx", "x", true},
      {"closer with nothing open", "*/ x", "x", true},
      {"context starting with opener", "a /*x", "/*x", false},
      {"context starting with closer", "/* a */x", "*/x", false},
      {"context starting with line comment", "a //x", "//x", false},
      {"slash before a word", "a /x", "/x", true},
      {"raw token", "/*# <b> */ x", "b", false},
      {"inside raw mode", "<@b x>@ y", "x", false},
      {"after raw mode", "<@b x>@ y", "y", true},
      {"closing switch with raw mode off", "a >@x", "x", true},
      {"hash as line comment", "# x", "x", false, "#"},
      {"hash without the setting", "# x", "x", true},
      {"next line after hash, bare lf", "# a\nx", "x", true, "#"},
      {"next line after dashes, crlf", "-- a\r\nx", "x", true, "--"},
      {"half of a two-byte opener", "- x", "x", true, "--"},
      {"three-byte opener", "REM x", "x", false, "REM"},
      {"block opener after hash", "# /* a */ x", "x", false, "#"},
      {"hash inside block", "/* a\n# b\n x */", "x", false, "#"},
      {"hash after block", "/* a */\nx", "x", true, "#"},
      {"context starting with the opener", "a #x", "#x", false, "#"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view text = c.text;
    // Each case's text has to contain its word, since the result of find is used as a position
    // unchecked.
    EXPECT_EQ(c.code, is_code_at(text, static_cast<Pos>(text.find(c.word)), {}, c.line_comment));
  }
}

TEST(IsCodeAt, EveryDelimiterPairWhole) {
  DelimiterTable table;
  add_delimiter_pair("(*-*)", table);
  add_delimiter_pair("#-!", table);
  // The numbers are byte positions of the letter asked about: in "(* x *)" the x is at 3. In the
  // last check of this group x is at 8, between a possible '#' opener and its '!', and counts as
  // code only because the first pair was open when '#' was met.
  EXPECT_FALSE(is_code_at("(* x *)", 3, table));
  EXPECT_TRUE(is_code_at("(* a *) x", 8, table));
  EXPECT_TRUE(is_code_at("( x", 2, table));      // half an opener opens nothing
  EXPECT_FALSE(is_code_at("# x ! y", 2, table));  // the second pair counts too
  EXPECT_TRUE(is_code_at("# x ! y", 6, table));
  EXPECT_TRUE(is_code_at("(* # *) x ! y", 8, table));  // '#' inside a colour opens nothing
  // take_delimiter_option would leave both of these pairs out, so they go in through
  // add_delimiter_pair, which appends without asking can_open. The markup steps then have to pass
  // over them on their own.
  DelimiterTable never;
  add_delimiter_pair("x", never);    // empty opener: never opens
  add_delimiter_pair("*-*", never);  // an opener that starts a sequence of the listing's own
  EXPECT_TRUE(is_code_at("a b", 2, never));
  EXPECT_TRUE(is_code_at("a * b", 4, never));
}

// `console` holds one star for each mark expected, so "**" means the call returns 2.
struct KeywordCase {
  const char* name;
  std::string text;
  std::vector<std::string> words;
  std::string want;
  const char* console;
  const char* line_comment = "";
};

// Later words are sought in text that already holds the marks of earlier ones. With "#" as line
// comment, marking "for" first puts a '#' into its tag; that one is met in raw mode and opens
// nothing, so the "in" after it is still marked, while the "in" behind the source's own '#' is
// not.
TEST(MarkKeywords, MarksWholeWordsOutsideComments) {
  const KeywordCase cases[] = {
      {"int then in", "int in", {"int", "in"}, mark("int") + " " + mark("in"), "**"},
      {"word listed twice", "a int", {"int", "int"}, "a " + mark("int"), "*"},
      {"block comment", "/* int */ int", {"int"}, "/* int */ " + mark("int"), "*"},
      {"line comment crlf", "// int\r\nint", {"int"}, "// int\r\n" + mark("int"), "*"},
      {"line comment bare lf", "// int\nint", {"int"}, "// int\n" + mark("int"), "*"},
      {"partial at index one does not end the search", "xint int", {"int"}, "xint " + mark("int"), "*"},
      {"index zero followed by letter", "intx int", {"int"}, mark("int") + "x " + mark("int"), "**"},
      {"hash line comment", "int # int\nint", {"int"}, mark("int") + " # int\n" + mark("int"), "**", "#"},
      // The '#' of an earlier mark's colour is no comment: "in" after it is marked.
      {"hash in a mark's tag", "for _ in x # in", {"for", "in"},
       mark("for") + " _ " + mark("in") + " x # in", "**", "#"},
      {"quote in a mark's tag", "for _ in \"in", {"for", "in"}, mark("for") + " _ " + mark("in") + " \"in",
       "**", "\""},
      {"dashes: a word after them on the same line", "-- int\r\n- int", {"int"},
       "-- int\r\n- " + mark("int"), "*", "--"},
      // The "/*" opens first and nothing closes it: the line comment that
      // starts inside it is text.
      {"line comment inside an open block", "/*a\nx x", {"x"}, "/*a\nx x", "", "a\nx"},
      {"address in a block comment", "/* http://a */ int", {"int"}, "/* http://a */ " + mark("int"), "*"},
      {"block opener in a line comment", "// dir/*\nint", {"int"}, "// dir/*\n" + mark("int"), "*"},
      {"hash in a string opens a line comment", "'#' int\nint", {"int"}, "'#' int\n" + mark("int"), "*", "#"},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    // Without a colour the marks take kDefaultMarkColour, which is what mark() writes into `want`.
    const int marks = mark_keywords(text, c.words, std::nullopt, {}, {}, c.line_comment);
    EXPECT_EQ(c.want, text);
    EXPECT_EQ(c.console, std::string(static_cast<std::size_t>(marks), '*'));
  }
}

TEST(MarkKeywords, NothingInsideRawTagsIsMarked) {
  // The words of the marks' own tags, repeated, and the colour's digits: each
  // is marked in the text only, so the text cannot grow from pass to pass.
  std::string text = "a font color 0000ff";
  // When "font" comes up a second time, both finished marks hold it in their start and end tags,
  // and "0000ff" stands in each start tag. Those places are in raw mode, so five listed words give
  // three marks.
  const int marks =
      mark_keywords(text, {"font", "color", "font", "0000ff", "color"}, std::string("0000ff"), {});
  EXPECT_EQ("a " + highlight_mark("0000ff", "font") + " " + highlight_mark("0000ff", "color") +
                " " + highlight_mark("0000ff", "0000ff"),
            text);
  EXPECT_EQ(3, marks);
  // Raw HTML written in the source is left whole; the text after it is not.
  text = "<@a href=\"int\">@ int <@/a>@ int";
  mark_keywords(text, {"int", "a"}, std::nullopt, {});
  EXPECT_EQ("<@a href=\"int\">@ " + mark("int") + " <@/a>@ " + mark("int"), text);
  // A context's word is tested where it would be marked.
  text = "<@b x>@x x";
  // The pairs are ("b x", "x") and (" x", "x"). The first context occurs only inside the raw tag.
  // The second occurs at 3, where its x is in the tag, and at 8, where its x at 9 is code and gets
  // the mark.
  mark_in_context(text, {"b x", "x", " x", "x"}, std::nullopt, {});
  EXPECT_EQ("<@b x>@x " + mark("x"), text);
}

TEST(MarkKeywords, SecondGenerationTracesAndWrapsTwice) {
  std::string text = "a int";
  std::ostringstream trace;
  // IgnoreMarks lets a word be found again inside a mark made earlier, so listing it twice wraps
  // it twice.
  const KeywordMarking how{MarkRule::IgnoreMarks, testing_support::trace_to(trace)};
  EXPECT_EQ(2, mark_keywords(text, {"int", "int"}, std::nullopt, {}, how));
  const std::string once = "a " + mark("int");
  EXPECT_EQ("a <@font color=\"#800000\">@" + mark("int") + "<@/font>@", text);
  // Each trace line shows the text before that mark is made, then its position. The second
  // position is 2 plus the 24 bytes of the first start tag.
  EXPECT_EQ("a int 2\n" + once + " 26\n", trace.str());
}

TEST(MarkInContext, MarksWordInEveryContextOutsideComments) {
  std::string text = "f(x); f(x); /* f(x); */ f(x);";
  // Entries are read two at a time, so the third, which has no partner, is ignored. The context
  // occurs four times, once inside the block comment, which leaves three marks.
  EXPECT_EQ(3, mark_in_context(text, {"f(x)", "x", "unpaired"}, std::string("00ff00"), {}));
  const std::string m = highlight_mark("00ff00", "x");
  EXPECT_EQ("f(" + m + "); f(" + m + "); /* f(x); */ f(" + m + ");", text);
}

TEST(MarkInContext, SkipsBrokenPairs) {
  std::string text = "ab ab";
  // Four pairs: an empty context, an empty word, a word its context does not contain, and a sound
  // one. The first three are passed over without shifting the pairing, so only ("ab", "b") marks.
  mark_in_context(text, {"", "a", "ab", "", "ab", "z", "ab", "b"}, std::nullopt, {});
  EXPECT_EQ("a" + mark("b") + " a" + mark("b"), text);
}

// Random texts full of comment marks, words and line ends: the one-sweep
// passes must give the same text, marks and trace as the reference marking.
class RandomMarking : public testing::Test {
 protected:
  // `from` must not be empty, as its size is the divisor.
  std::string pick(const std::vector<std::string>& from) { return from[rng_() % from.size()]; }

  // Mostly none; else short and long ones, one that is a word, and ones
  // that hold a line end (a word after it is outside, so it may be marked
  // and the opener broken up).
  std::string random_line_comment() {
    // "<@" is an opener that holds a raw-mode switch, so try_line_comment turns it down and the
    // bytes keep their usual meaning.
    return pick({"", "", "#", "--", "a x", "in", "\n#", "<@", "a\nx", "#\na"});
  }

  std::string random_text() {
    // The pieces are joined with nothing between them, so they also form sequences by chance: "/"
    // and "*" make an opener, "in" and "x" make a longer word that must not match as a whole.
    static const std::vector<std::string> pieces = {
        "a", "in", "int", " ", "x", "/", "*", "//", "/*", "*/", "\n", "\r\n", "(*", "*)",
        "#", "<@/", "@", "<", "font", "ab", "_", "--"};
    std::string text;
    // 0 to 39 pieces, so the empty text is covered too.
    const int n = static_cast<int>(rng_() % 40);
    for (int i = 0; i < n; ++i) text += pick(pieces);
    return text;
  }

  DelimiterTable random_delimiters() {
    // Besides ordinary pairs there are "x" and "-", whose opener is empty, "ab", whose empty
    // closer can never end the colour that "a" opens, and "in-a", whose opener and closer are
    // words the lists may ask to mark.
    static const std::vector<std::string> values = {"(*-*)", "#-!", "x", "ab", "@-<", "-", "in-a"};
    DelimiterTable table;
    const int n = static_cast<int>(rng_() % 3);
    for (int i = 0; i < n; ++i) add_delimiter_pair(pick(values), table);
    return table;
  }

  // GoogleTest builds a new fixture for each test, so each starts from this seed whatever ran
  // before it. Within a test, adding or moving a draw changes the rounds that follow.
  std::mt19937 rng_{2024};
};

TEST_F(RandomMarking, KeywordsMatchInPlaceMarking) {
  const std::vector<std::string> words = {"int", "in", "a", "font", "x", "ab", "*/", "//", "@"};
  for (int round = 0; round < 4000; ++round) {
    const std::string text = random_text();
    const DelimiterTable delimiters = random_delimiters();
    std::vector<std::string> list;
    // Counting down to 0 inclusive gives 1 to 4 words, never an empty list, and the same word may
    // come up more than once.
    for (int i = static_cast<int>(rng_() % 4); i >= 0; --i) list.push_back(pick(words));
    const MarkRule rule = rng_() % 2 ? MarkRule::SkipMarked : MarkRule::IgnoreMarks;
    const bool traced = rng_() % 2 == 0;
    // The slashes in this colour land inside the start tag of a mark. They are read in raw mode
    // there and must not open a line comment for later words.
    const std::optional<std::string> colour = rng_() % 2 ? std::optional<std::string>("f//") : std::nullopt;
    SCOPED_TRACE(testing::Message() << "round " << round << " text \"" << text << '"');
    std::string fast = text;
    std::string reference = text;
    std::ostringstream fast_trace, reference_trace;
    // `one_sweep` keeps its default of true here, so the quick way is open to this call. Without a
    // trace the function is empty, and both trace strings compare equal as empty ones.
    const KeywordMarking fast_how{rule, traced ? testing_support::trace_to(fast_trace) : nullptr};
    const KeywordMarking reference_how{rule, traced ? testing_support::trace_to(reference_trace) : nullptr};
    const std::string line_comment = random_line_comment();
    SCOPED_TRACE(testing::Message() << "line comment \"" << line_comment << '"');
    const int fast_marks = mark_keywords(fast, list, colour, delimiters, fast_how, line_comment);
    const int reference_marks = testing_support::reference_mark_keywords(reference, list, colour, delimiters,
                                                                     reference_how, line_comment);
    ASSERT_EQ(reference, fast);
    ASSERT_EQ(reference_marks, fast_marks);
    ASSERT_EQ(reference_trace.str(), fast_trace.str());
  }
}

TEST_F(RandomMarking, ContextsMatchInPlaceMarking) {
  const std::vector<std::string> entries = {"int", "in", "a x", "x", "@a", "a", "t a", "*/", "/ x", "/", ""};
  for (int round = 0; round < 4000; ++round) {
    const std::string text = random_text();
    const DelimiterTable delimiters = random_delimiters();
    std::vector<std::string> list;
    // 1 to 6 entries, so a list may end in an entry without a partner, and a pair may have an
    // empty side or a word that is not in its context.
    for (int i = static_cast<int>(rng_() % 6); i >= 0; --i) list.push_back(pick(entries));
    SCOPED_TRACE(testing::Message() << "round " << round << " text \"" << text << '"');
    std::string fast = text;
    std::string reference = text;
    const std::string line_comment = random_line_comment();
    SCOPED_TRACE(testing::Message() << "line comment \"" << line_comment << '"');
    // The colour holds both an "a" and an '@', bytes that the entries look for. A start tag also
    // ends in '@', so marking an "a" makes a new "@a" in the text, and pass and reference must
    // treat it alike.
    const int fast_marks = mark_in_context(fast, list, std::string("a@"), delimiters, line_comment);
    const int reference_marks = testing_support::reference_mark_in_context(
        reference, list, std::string("a@"), delimiters, line_comment);
    ASSERT_EQ(reference, fast);
    ASSERT_EQ(reference_marks, fast_marks);
  }
}

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> want;
};

// One CR anywhere decides that the file is split at CR, and an LF elsewhere is then part of its
// entry. The byte after a CR goes whatever it is: "ab\rcd\ref" loses c and e. A final line end
// leaves an empty last entry, but a CR as the very last byte does not.
TEST(SplitLineList, Entries) {
  const SplitCase cases[] = {
      {"crlf", "ctx\r\nword", {"ctx", "word"}},
      {"crlf with final line end", "ctx\r\nword\r\n", {"ctx", "word", ""}},
      {"blank line", "a\r\n\r\nb", {"a", "", "b"}},
      {"empty file", "", {""}},
      {"bare cr drops first byte", "ab\rcd\ref", {"ab", "d", "f"}},
      {"bare lf file", "ctx\nword\n", {"ctx", "word", ""}},
      {"bare lf without final", "a\nb", {"a", "b"}},
      {"lf inside cr file", "a\nb\r\nc", {"a\nb", "c"}},
      {"ends with cr", "a\r", {"a"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, split_line_list(c.bytes));
  }
}

TEST(SplitWordList, Words) {
  using namespace std::string_literals;
  // Bytes from 0x80 up belong to words, even 0xa0, which some character sets treat as a space.
  const SplitCase cases[] = {
      {"empty", "", {}},
      {"only white space", " \t\r\n\v\f", {}},
      {"every white-space byte separates", "a\tb\vc\fd\re\nf g", {"a", "b", "c", "d", "e", "f", "g"}},
      {"duplicates kept in order", "int  int\r\nfor", {"int", "int", "for"}},
      {"high bytes are word bytes", "\xe9t \xa0", {"\xe9t", "\xa0"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, split_word_list(c.bytes));
  }
  // A zero byte is no separator: the word keeps it.
  EXPECT_EQ((std::vector<std::string>{"a\0b"s, "c"}), split_word_list("a\0b c"s));
}

TEST(LoadLists, ReadFilesAndReportMissing) {
  testing_support::TempDir dir;
  // The old content shows that loading replaces the list rather than adding to it; the file of
  // white space alone must likewise leave it empty.
  std::vector<std::string> words = {"old"};
  std::string err;
  ASSERT_TRUE(load_word_list(dir.write("k", " int\r\n\tfloat  \xe9t\n"), words, err));
  EXPECT_EQ((std::vector<std::string>{"int", "float", "\xe9t"}), words);
  ASSERT_TRUE(load_word_list(dir.write("empty", " \r\n"), words, err));
  EXPECT_TRUE(words.empty());
  EXPECT_FALSE(load_word_list(dir.path("none"), words, err));
  // The message is the system's own text for a missing file.
  EXPECT_EQ("No such file or directory", err);
  std::vector<std::string> entries;
  ASSERT_TRUE(load_line_list(dir.write("g", "ctx\r\nword"), entries, err));
  EXPECT_EQ((std::vector<std::string>{"ctx", "word"}), entries);
  EXPECT_FALSE(load_line_list(dir.path("none"), entries, err));
}

}  // namespace
}  // namespace splice
