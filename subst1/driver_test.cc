/*
 * Tests subst1 from its argument rules up to whole runs on files in temporary directories. The
 * first test calls the parser alone with the first generation's settings; the others go through
 * run_subst1 and compare exit status, console text and page bytes exactly. Rendering rows pass
 * through listing_of, which builds a page and a source, runs the program and cuts the fixed
 * paragraph away, so that a row states only its listing. Rows of the "--check" test hold
 * placeholders instead of paths, because each directory is made inside the loop.
 */
#include "subst1/driver.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "generated/version.h"
#include "splice/page_job.h"
#include "splice/testing/check_run.h"
#include "splice/testing/console_text.h"
#include "splice/testing/temp_dir.h"

namespace subst1 {
namespace {

using testing_support::TempDir;
using namespace std::string_view_literals;

// A name is taken only from a line of exactly three arguments. Four or five still parse, but leave
// marker_name empty, and the third argument is a name even when it looks like an option, as "-n"
// does.
TEST(ParseCommandLine, OnlyThreeArgumentsNameTheMarker) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::optional<std::string> name;
  } cases[] = {
      {{}, false, std::nullopt},
      {{"t"}, false, std::nullopt},
      {{"t", "d"}, true, std::nullopt},
      {{"t", "d", "n"}, true, "n"},
      {{"t", "d", "-n"}, true, "-n"},
      {{"t", "d", "n", "x"}, true, std::nullopt},
      {{"t", "d", "n", "x", "y"}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    // The label is the argument count, which the "n" and "-n" rows share, as both have three.
    SCOPED_TRACE(c.args.size());
    std::string why;
    const std::optional<splice::PageJob> cmd =
        splice::parse_page_job(splice::kFirstGeneration, c.args, why);
    // Must stop the test on a mismatch: the lines below dereference cmd, which holds nothing after
    // a refused parse.
    ASSERT_EQ(c.ok, cmd.has_value());
    if (!c.ok) continue;
    EXPECT_EQ("t", cmd->template_path);
    EXPECT_EQ("d", cmd->source_dir);
    EXPECT_EQ(c.name, cmd->marker_name);
  }
}

using RunResult = testing_support::ConsoleRun;

RunResult run(const std::vector<std::string>& args) {
  return testing_support::run_console(run_subst1, args);
}

// CR LF line ends, so that the page is written with them.
const char kPage[] = "<!-- substitution a.c -->\r\n<!-- fin substitution a.c -->\r\n";
// kHead and kTail take in the marker lines as well as the paragraph, so cutting them off also
// checks that both markers stay in the page and that nothing stands before or after them. kHead
// has to follow the driver's paragraph opening byte for byte.
const char kHead[] = "<!-- substitution a.c -->\r\n<p><strong><font face=\"Courier New\" size=\"4\">";
const char kTail[] = "</font></strong></p>\r\n<!-- fin substitution a.c -->\r\n";

// The listing as it stands in the output page, between paragraph and closer.
std::string listing_of(std::string_view source) {
  TempDir dir;
  dir.write("page.htm", kPage);
  std::filesystem::create_directory(dir.path("src"));
  dir.write("src/a.c", source);
  // Only two arguments, so the marker is the page's first comment, the one for a.c.
  const RunResult r = run({dir.path("page.htm"), dir.path("src")});
  // Failures come back as text in angle brackets instead of stopping here, so the caller's
  // comparison prints the reason beside the expected listing.
  if (r.status != 0) return "<status " + std::to_string(r.status) + ": " + r.err + ">";
  if (!r.out.empty()) return "<printed " + r.out + ">";  // a run prints nothing
  const std::string page = dir.read("page.html");
  const std::string head = kHead;
  const std::string tail = kTail;
  // The size is tested first: it keeps page.size() - tail.size() from wrapping below zero and
  // keeps head and tail from sharing bytes. An empty source gives a page of exactly head plus
  // tail, which passes and yields an empty listing.
  if (page.size() < head.size() + tail.size() || page.compare(0, head.size(), head) != 0 ||
      page.compare(page.size() - tail.size(), tail.size(), tail) != 0) {
    return "<page " + page + ">";
  }
  return page.substr(head.size(), page.size() - head.size() - tail.size());
}

// The texts are string views so that a row can carry a zero byte: "a\0b"sv has three bytes, while
// a plain literal converted to a view would end after the "a".
struct RenderCase {
  const char* label;
  std::string_view source;
  std::string_view listing;
};

TEST(RunSubst1, RendersEscapesBreaksAndRawTokensOnly) {
  const RenderCase cases[] = {
      {"comments are written unchanged", "// a /* b */ c", "//&nbsp;a&nbsp;/*&nbsp;b&nbsp;*/&nbsp;c"},
      {"a comment's line end closes nothing", "//a\nb", "//a<br>\r\nb"},
      {"raw token, then the three bytes after it skipped", "/*# <b> */x", "<b>x"},
      {"font tag keeps its one attribute", "/*# <font color=#f00> */x/*# </font> */",
       "<font color=#f00>x</font>"},
      {"token glued to its closer takes it along", "/*# <b>*/ xyz", "<b>*/z"},
      {"line ends inside the raw escape write no break", "/*#\n<b>\n*/x", "<b>x"},
      {"a slash's look-ahead may start the raw escape", "//*# <b> */", "/<b>"},
      {"raw-mode switches are plain text", "<@b>@ \"q\"", "&lt;@b&gt;@&nbsp;&quot;q&quot;"},
      {"CR LF is one break, a lone CR is dropped", "a\r\nb\rc\n", "a<br>\r\nbc<br>\r\n"},
      {"empty lines", "\n\n", "<br>\r\n<br>\r\n"},
      {"spaces, tab, ampersand and high bytes", "a  b\t\xe9&", "a&nbsp;&nbsp;b\t\xe9&amp;"},
      {"0x1A ends the text", "a\x1a b", "a"},
      {"a zero byte is written like any other", "a\0b"sv, "a\0b"sv},
      // The input ends where a look-ahead or a raw token is wanted.
      {"slash at the end", "a/", "a/"},
      {"comment opener at the end", "a/*", "a/*"},
      {"raw escape at the end", "a/*#", "a"},
      {"raw escape with only white space after it", "a/*#  \n", "a"},
      {"font token at the end", "/*# <font", "<font"},
      {"empty source", "", ""},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.listing, listing_of(c.source));
  }
}

// The usage expected here ends in "[--check]", as the first line of the help table does; the text
// of a usage error is a separate constant without it.
TEST(RunSubst1, LoneHelpOrVersionAnswersOnStandardOutput) {
  testing_support::expect_help_and_version_alone(
      "subst1", "usage: subst1 TEMPLATE SOURCEDIR [NAME] [--check]\n", {"src"}, [](const std::vector<std::string>& args) {
        return run(args);
      });
}

TEST(RunSubst1, CheckIsNotCountedAmongTheArguments) {
  using testing_support::OldPage;
  const std::string usage = "usage: subst1 TEMPLATE SOURCEDIR [NAME]\n";
  const struct {
    const char* label;
    std::vector<std::string> args;  // "{page}", "{src}": the files below
    OldPage old;  // made from the page of a run without "--check"
    int status;
    std::string err;  // "{out}": the output page's path
  } cases[] = {
      // Counted, it would turn three arguments into four and take the first
      // marker, a.c, instead of b.c.
      {"after the marker name", {"{page}", "{src}", "b.c", "--check"}, OldPage::AsMade, 0, ""},
      {"before the marker name", {"{page}", "{src}", "--check", "b.c"}, OldPage::AsMade, 0, ""},
      {"first, and twice", {"--check", "{page}", "{src}", "--check", "b.c"}, OldPage::AsMade, 0, ""},
      {"with four arguments", {"{page}", "{src}", "b.c", "x", "--check"}, OldPage::AsMade, 0,
       "subst1: warning: ignoring unknown option 'x'\n"},
      {"a byte changed", {"{page}", "{src}", "b.c", "--check"}, OldPage::ByteChanged, 1,
       "subst1: '{out}' is out of date\n"},
      {"a byte less", {"{page}", "{src}", "--check"}, OldPage::ByteLess, 1,
       "subst1: '{out}' is out of date\n"},
      {"no page", {"{page}", "{src}", "--check"}, OldPage::Missing, 1,
       "subst1: '{out}' does not exist\n"},
      {"alone", {"--check"}, OldPage::Missing, 2, usage},
      {"with the page only", {"{page}", "--check"}, OldPage::Missing, 2, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    // Both markers have a source and the two sources differ, so filling the wrong marker gives
    // another page. If "--check" were counted in the first row, the check run would fill a.c while
    // the old page has b.c filled, and the status would be 1 instead of 0.
    dir.write("page.htm", "<!-- substitution a.c -->\n<!-- substitution b.c -->\n");
    std::filesystem::create_directory(dir.path("src"));
    dir.write("src/a.c", "a\n");
    dir.write("src/b.c", "b\n");
    const std::map<std::string, std::string> names{
        {"page", dir.path("page.htm")}, {"src", dir.path("src")}, {"out", dir.path("page.html")}};
    std::vector<std::string> args;
    // Paths are put in here because the directory is new for each row; the expected diagnostics
    // are filled from the same map below.
    for (const std::string& a : c.args) args.push_back(testing_support::fill(a, names));
    const testing_support::RunOutput r =
        testing_support::run_on_old_page(run_subst1, args, dir.path(""), dir.path("page.html"), c.old);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(testing_support::fill(c.err, names), r.err);
  }
}

TEST(RunSubst1, HelpShowsAnExampleWithinEightyColumns) {
  const RunResult r = run({"--help"});
  ASSERT_EQ(0, r.status);
  // The newline at the front ties the heading to the start of a line, so the same word inside a
  // sentence does not count.
  EXPECT_NE(std::string::npos, r.out.find("\nExample:\n  subst1 ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\n  --check ")) << r.out;
  // Comparing with an empty list, not a count, makes a failure print the lines that are too long.
  EXPECT_EQ(std::vector<std::string>{}, testing_support::lines_over_80_columns(r.out));
  EXPECT_EQ('\n', r.out.back());
}

TEST(RunSubst1, FewerThanTwoArgumentsIsUsageError) {
  const std::vector<std::string> arg_lists[] = {{}, {"page.htm"}};
  for (const std::vector<std::string>& args : arg_lists) {
    SCOPED_TRACE(args.size());
    const RunResult r = run(args);
    // Status 2 is kept for a wrong command line; a page that is out of date or cannot be written
    // gives 1.
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("usage: subst1 TEMPLATE SOURCEDIR [NAME]\n", r.err);
  }
}

TEST(RunSubst1, UnwritableOutputPageIsAnError) {
  // The new page is written beside the old one under a longer name, which
  // this page name leaves no room for.
  TempDir dir;
  // With the "l" added the output name has 255 bytes, the usual limit for one file name, so the
  // output page's own name would still fit. Only the longer name used while writing goes over.
  const std::string page(254, 'P');
  dir.write(page, "<!-- a.c -->");
  std::filesystem::create_directory(dir.path("src"));
  dir.write("src/a.c", "x");
  const RunResult r = run({dir.path(page), dir.path("src")});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("subst1: cannot write output page '" + dir.path(page) + "l': File name too long\n",
            r.err);
  // The failed write must not leave a partial or empty output page behind.
  EXPECT_FALSE(dir.exists(page + "l"));
}

}  // namespace
}  // namespace subst1
