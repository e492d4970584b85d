// Hostile inputs for whole runs: empty, binary and huge template pages,
// sources with zero bytes, 0x1A, lone CRs and huge lines, huge word lists
// and -c values, paths with spaces and non-ASCII bytes. Each run ends as
// the programs' rules say, and changes no file but its output page.

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "splice/testing/temp_dir.h"
#include "tests/robustness/run_site.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The substitution programs' paragraph openings, each around a listing.
std::string paragraph(Program p, const std::string& listing) {
  const char* opening = p == Program::Subst ? "<p style=\"font-size: 4;\"><strong><font face=\"Courier New\">"
                                            : "<p><strong><font face=\"Courier New\" size=\"4\">";
  return opening + listing + "</font></strong></p>\n";
}

// The output page made from `page` (LF text) for a marker "a.c" at the page's
// start with no indentation: the head to the marker end, the listing, the
// closing marker and the tail, in text mode.
// The page made from `template_page`: its head, the listing and its tail,
// with bare LF line ends when the template has them and CR LF otherwise.
std::string spliced(Program p, const std::string& template_page, const std::string& head,
                    const std::string& listing, const std::string& tail) {
  const std::string text = head + "\n" + paragraph(p, listing) + "<!-- fin substitution a.c -->" + tail;
  return platform::has_bare_lf_line_ends(template_page) ? text : platform::to_text_mode(text);
}

// A run over one template page and one source src/a.c in a scratch
// directory, with the files it must not change checked afterwards.
class BadInput : public testing::Test {
 protected:
  BadInput() { fs::create_directory(dir_.path("src")); }

  Outcome run_on(Program p, const std::string& page, const std::string& source,
                 std::vector<std::string> options = {}) {
    dir_.write("p.htm", page);
    dir_.write("src/a.c", source);
    dir_.write("p.html", "old page\r\n");
    before_ = snapshot(dir_.path(""));
    std::vector<std::string> args = {dir_.path("p.htm"), dir_.path("src")};
    if (p != Program::Subst1 || !options.empty()) args.push_back("a.c");
    args.insert(args.end(), options.begin(), options.end());
    return run(p, args);
  }

  // Every file but the output page is as it was, and nothing was added.
  void expect_only_page_changed() {
    Snapshot after = snapshot(dir_.path(""));
    after.erase("p.html");
    before_.erase("p.html");
    EXPECT_TRUE(before_ == after);
  }

  std::string page() const {
    std::string bytes;
    std::string err;
    return platform::read_file(dir_.path("p.html"), bytes, err) ? bytes : "<missing>";
  }

  TempDir dir_;
  Snapshot before_;
};

const Program kSplicers[] = {Program::Subst, Program::Subst2, Program::Subst1};

std::string noise(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
  return bytes;
}

TEST_F(BadInput, TemplatePageWithoutAMarkerChangesNothing) {
  const struct {
    const char* label;
    std::string page;
  } cases[] = {
      {"empty page", ""},
      {"binary noise", noise(1 << 16, 7)},
      {"opener as the last token", "<html>\n<!--"},
      {"opener and 'substitution' as the last tokens", "<html>\n<!-- substitution"},
  };
  for (const Program p : kSplicers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << program_name(p) << ", " << c.label);
      const Outcome o = run_on(p, c.page, "int x;");
      EXPECT_EQ(1, o.status);
      EXPECT_EQ("", o.out);
      // subst1 takes the first marker; the others are given its name.
      const std::string what = p == Program::Subst1 ? "no marker found" : "marker 'a.c' not found";
      EXPECT_EQ(std::string(program_name(p)) + ": " + what + " in template page '" +
                    dir_.path("p.htm") + "'\n",
                o.err);
      EXPECT_EQ("old page\r\n", page());
      expect_only_page_changed();
    }
  }
}

TEST_F(BadInput, MarkerInBinaryNoiseKeepsTheNoiseAround) {
  // A text stream ends the page at its first 0x1A, so the noise around the
  // marker has none; nor does it hold a "<!--" that could open a marker.
  std::string before_marker = noise(1 << 15, 11);
  std::string after_marker = noise(1 << 15, 12);
  for (std::string* s : {&before_marker, &after_marker}) {
    for (char& c : *s) {
      if (c == '\x1a') c = 'z';
    }
    ASSERT_EQ(std::string::npos, s->find("<!--"));
  }
  const std::string marker = "\n<!-- a.c -->";  // a line of its own: no indentation
  const std::string page = before_marker + marker + " " + after_marker + "\x1a" + noise(100, 13);
  const std::string head = platform::from_text_mode(before_marker + marker);
  const std::string tail = platform::from_text_mode(" " + after_marker);
  for (const Program p : kSplicers) {
    SCOPED_TRACE(program_name(p));
    const Outcome o = run_on(p, page, "x");
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_TRUE(spliced(p, page, head, "x", tail) == this->page());
    expect_only_page_changed();
  }
}

TEST_F(BadInput, TenMegabyteTokens) {
  const std::string big(10 << 20, 'x');
  const std::string before_head = "<html> " + big + "\n<!-- a.c -->";
  const std::string plain_head = "<html>\n<!-- a.c -->";
  const std::string old_block = "\n<p>" + big + "</p>\n<!-- fin substitution a.c -->";
  // The generations share the splice: each case once, subst in both.
  const struct {
    Program program;
    const char* label;
    const std::string& head;  // to the marker end
    std::string old_block;
  } cases[] = {
      {Program::Subst, "before the marker", before_head, ""},
      {Program::Subst1, "before the marker", before_head, ""},
      {Program::Subst, "in the old listing", plain_head, old_block},
      {Program::Subst2, "in the old listing", plain_head, old_block},
  };
  const std::string tail = "\n</html>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << program_name(c.program) << ", " << c.label);
    const std::string template_page = c.head + c.old_block + tail;
    const Outcome o = run_on(c.program, template_page, "int x;");
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_TRUE(spliced(c.program, template_page, c.head, "int&nbsp;x;", tail) == page());
    expect_only_page_changed();
  }
  // A marker name of ten megabytes names no file that can be opened.
  dir_.write("p.htm", "<!-- " + big + " -->\n");
  dir_.write("p.html", "old page\r\n");
  before_ = snapshot(dir_.path(""));
  const Outcome o = run(Program::Subst, {dir_.path("p.htm"), dir_.path("src")});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ(0u, o.err.rfind("subst: cannot open source file '", 0));
  EXPECT_TRUE(o.err.ends_with(big + "': File name too long\n"));
  EXPECT_EQ("old page\r\n", page());
  expect_only_page_changed();
}

TEST_F(BadInput, MarkerAtTheVeryEnd) {
  const struct {
    const char* label;
    std::string page;
  } cases[] = {
      {"page ends after the name", "<html>\n<!-- substitution a.c"},
      {"page ends after the marker", "<html>\n<!-- a.c -->"},
  };
  for (const Program p : kSplicers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << program_name(p) << ", " << c.label);
      const Outcome o = run_on(p, c.page, "int x;");
      ASSERT_EQ(0, o.status) << o.err;
      EXPECT_EQ(spliced(p, c.page, c.page, "int&nbsp;x;", ""), page());
      expect_only_page_changed();
    }
  }
}

TEST_F(BadInput, SourceBytes) {
  const std::string long_line(1 << 20, 'x');
  std::string spaced_line;
  for (int i = 0; i < 1 << 18; ++i) spaced_line += "a ";
  std::string spaced_html;
  for (int i = 0; i < 1 << 18; ++i) spaced_html += "a&nbsp;";
  const struct {
    const char* label;
    std::string source;
    std::string listing;         // subst and subst2: the passes cut at a zero byte
    std::string subst1_listing;  // a text stream passes zero bytes
    std::string cut;             // where the warning says the listing ends
    std::string subst1_cut;
  } cases[] = {
      {"empty", "", "", "", "", ""},
      {"zero byte", std::string("ab\0cd\r\nef", 9), "ab", std::string("ab\0cd", 5) + "<br>\nef",
       "2 (a zero byte)", ""},
      {"0x1A ends the text", "ab\x1a\r\ncd", "ab", "ab", "2 (a byte 0x1A)", "2 (a byte 0x1A)"},
      {"zero byte after 0x1A", std::string("abc\x1a\0", 5), "abc", "abc", "3 (a byte 0x1A)",
       "3 (a byte 0x1A)"},
      {"0x1A after a zero byte", std::string("abc\0d\x1a", 6), "abc", std::string("abc\0d", 5),
       "3 (a zero byte)", "5 (a byte 0x1A)"},
      {"UTF-16", std::string("\xff\xfei\0n\0t\0", 8), "\xff\xfei", std::string("\xff\xfei\0n\0t\0", 8),
       "3 (a zero byte)", ""},
      {"only CR", "a\rb\rc\r", "abc", "abc", "", ""},
      {"one line of a megabyte", long_line, long_line, long_line, "", ""},
      {"a long line of spaces", spaced_line, spaced_html, spaced_html, "", ""},
  };
  for (const Program p : kSplicers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << program_name(p) << ", " << c.label);
      const Outcome o = run_on(p, "<!-- a.c -->\n", c.source);
      ASSERT_EQ(0, o.status) << o.err;
      const std::string& listing = p == Program::Subst1 ? c.subst1_listing : c.listing;
      EXPECT_TRUE(spliced(p, "<!-- a.c -->\n", "<!-- a.c -->", listing, "\n") == page());
      const std::string& cut = p == Program::Subst1 ? c.subst1_cut : c.cut;
      EXPECT_EQ(cut.empty() ? "" : std::string(program_name(p)) + ": warning: '" + dir_.path("src") +
                                       "/a.c' is cut at byte " + cut + "\n",
                o.err);
      expect_only_page_changed();
    }
  }
}

TEST_F(BadInput, KeywordListOfAHundredThousandWords) {
  // Words that do not occur mark nothing: the page is the page of the one
  // word that does.
  std::string words;
  for (int i = 0; i < 100000; ++i) {
    words += "w" + std::to_string(i) + (i % 10 == 0 ? "\r\n" : " ");
    if (i == 50000) words += "int ";
  }
  dir_.write("big.txt", words);
  dir_.write("one.txt", "int");
  std::string source;
  for (int i = 0; i < 200; ++i) source += "int v" + std::to_string(i) + "; // w1 int\r\n";
  for (const Program p : {Program::Subst, Program::Subst2}) {
    SCOPED_TRACE(program_name(p));
    const Outcome want = run_on(p, "<!-- a.c -->\n", source, {"-m" + dir_.path("one.txt")});
    const std::string want_page = page();
    ASSERT_EQ(0, want.status) << want.err;
    const Outcome o = run_on(p, "<!-- a.c -->\n", source, {"-m" + dir_.path("big.txt")});
    EXPECT_EQ(0, o.status) << o.err;
    EXPECT_EQ("", o.err);
    EXPECT_TRUE(want.out == o.out);
    EXPECT_TRUE(want_page == page());
    expect_only_page_changed();
  }
}

TEST_F(BadInput, KeywordsAllAlongAMegabyteLine) {
  // One mark per whole word outside comments, the marks made in one sweep.
  std::string source;
  for (int i = 0; i < 150000; ++i) source += "int x; ";
  source += "// int\n";
  for (int i = 0; i < 50000; ++i) source += "/* int */ int ";
  dir_.write("k.txt", "int x");
  const Outcome o = run_on(Program::Subst, "<!-- a.c -->\n", source, {"-m" + dir_.path("k.txt"), "-l"});
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ(std::string(350000, '*') + "|\n", o.out.substr(0, o.out.find('\n') + 1));
  expect_only_page_changed();
}

TEST_F(BadInput, DelimiterValueOfAThousandBytes) {
  // A pair of 500-byte opener and 499-byte closer takes part in the comment
  // test; a value without '-' is an opener of all but its last byte.
  const std::string opener(500, '(');
  const std::string closer(499, ')');
  const std::string source = "int a; " + opener + " int b; " + closer + " int c;";
  const struct {
    const char* label;
    std::string value;
    int marks;
  } cases[] = {
      {"pair", opener + "-" + closer, 2},  // 'int' between them is inside a comment
      {"opener alone", opener + closer + "x", 3},
  };
  for (const Program p : {Program::Subst, Program::Subst2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << program_name(p) << ", " << c.label);
      dir_.write("k.txt", "int");
      const Outcome o = run_on(p, "<!-- a.c -->\n", source, {"-m" + dir_.path("k.txt"), "-c" + c.value});
      ASSERT_EQ(0, o.status) << o.err;
      const std::string html = page();
      int marks = 0;
      for (std::size_t at = html.find("int</font>"); at != std::string::npos;
           at = html.find("int</font>", at + 1)) {
        ++marks;
      }
      EXPECT_EQ(c.marks, marks);
      // The long runs are listed whole: no colour tag comes of a long opener.
      EXPECT_NE(std::string::npos, html.find(opener));
      EXPECT_NE(std::string::npos, html.find(closer));
      expect_only_page_changed();
    }
  }
}

TEST(BadPaths, SpacesAndNonAsciiBytes) {
  // The same site under plain names and under names with spaces, UTF-8 and
  // a Latin-1 byte that is no UTF-8: the same pages and Java file.
  const std::string odd_dirs[] = {"web site", "src d\xc3\xbcr", "l\xe9sts"};
  for (const Program p : {Program::Subst, Program::Subst2, Program::Subst1, Program::Valpatch}) {
    SCOPED_TRACE(program_name(p));
    Site plain;
    const Outcome want = run(p, plain.args(p));
    ASSERT_EQ(0, want.status) << want.err;
    const std::string want_output = plain.read(plain.output(p));
    plain.reset();

    TempDir dir;
    const std::string root = dir.path("my files \xe9t\xc3\xa9");
    fs::create_directories(root);
    // The same files, with every directory renamed.
    for (const fs::directory_entry& e : fs::directory_iterator(plain.root())) {
      const std::string name = e.path().filename().string();
      const std::string to = name == "web" ? odd_dirs[0] : name == "src" ? odd_dirs[1] : odd_dirs[2];
      fs::copy(e.path(), root + "/" + to, fs::copy_options::recursive);
    }
    std::vector<std::string> args = plain.args(p);
    for (std::string& a : args) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"web", odd_dirs[0]},
                                     {"src", odd_dirs[1]}, {"lists", odd_dirs[2]}}) {
        const std::string old_prefix = plain.path(from);
        const std::size_t at = a.find(old_prefix);
        if (at != std::string::npos) a.replace(at, old_prefix.size(), root + "/" + to);
      }
    }
    const Outcome o = run(p, args);
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_EQ("", o.err);
    const std::string output = p == Program::Valpatch ? odd_dirs[0] + "/Conf.java" : odd_dirs[0] + "/page.html";
    EXPECT_TRUE(want_output == dir.read("my files \xe9t\xc3\xa9/" + output));
    if (p != Program::Valpatch) {
      EXPECT_TRUE(want.out == o.out);  // valpatch prints the path
    }
    // Nothing left beside the source.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(root + "/" + odd_dirs[1]), fs::directory_iterator()));
  }
}

TEST_F(BadInput, NonAsciiMarkerName) {
  // The source's own name holds a Latin-1 byte and a space-free UTF-8 name.
  for (const std::string name : {"\xe9t\xe9.c", "gr\xc3\xbc\xc3\x9f" "e.c"}) {
    SCOPED_TRACE(name);
    dir_.write("p.htm", "<!-- " + name + " -->\n");
    dir_.write("src/" + name, "int x;");
    const Outcome o = run(Program::Subst, {dir_.path("p.htm"), dir_.path("src"), name});
    ASSERT_EQ(0, o.status) << o.err;
    // The template's bare LF line ends stay.
    EXPECT_EQ("<!-- " + name + " -->\n" + paragraph(Program::Subst, "int&nbsp;x;") +
                  "<!-- fin substitution " + name + " -->\n",
              page());
    EXPECT_FALSE(fs::exists(dir_.path("src/" + name + "2")));
    EXPECT_FALSE(fs::exists(dir_.path("src/" + name + ".lock")));
  }
}

}  // namespace
}  // namespace robustness
