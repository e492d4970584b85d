/*
 * Tests subst2 in two layers: parse_options on argument lists, then run_subst2 on files in
 * temporary directories. The first layer flattens the options to one line, so that a row also
 * catches an argument that changes a field it should leave alone, and it checks the text and order
 * of the warnings. Lists and colours have tests of their own, because they pair by position and
 * need real files. The second layer compares exit status, both output streams and, after a failed
 * write, the names of the files left behind.
 */
#include "subst2/driver.h"

#include <algorithm>
#include <climits>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/version.h"
#include "splice/testing/check_run.h"
#include "splice/testing/console_text.h"
#include "splice/testing/temp_dir.h"

namespace subst2 {
namespace {

using testing_support::TempDir;

// The options as one line, so that a table row states all of them at once.
std::string describe(const RunOptions& o) {
  std::ostringstream s;
  // Brackets keep an empty value apart from a missing one: "-p" with nothing after it gives p=[],
  // no "-p" at all gives p=-.
  s << "l=" << o.line_numbers << " s=" << o.font_size << " f=" << o.font_face
    << " p=" << (o.background_colour ? "[" + *o.background_colour + "]" : "-") << " n=";
  // Each colour has its own brackets, so an empty one still shows its place: "-n0000ff", "-n",
  // "-nff0000" give [0000ff][][ff0000].
  for (const std::string& c : o.colours) s << '[' << c << ']';
  s << " c=";
  for (const splice::DelimiterPair& d : o.delimiters) s << '[' << d.opener << '|' << d.closer << ']';
  // Only the number of lists is shown; the tests that load files check their words.
  s << " m=" << o.keyword_lists.size();
  return s.str();
}

// What describe gives for untouched options. Rows whose arguments are all ignored expect it too,
// which shows that an unknown argument changes nothing.
const char kDefaults[] = "l=0 s=4 f=Courier New p=- n= c= m=0";

// A row that leaves out the last field expects no warning about unknown options.
struct OptionCase {
  const char* label;
  std::vector<std::string> args;
  const char* want;
  std::vector<std::string> ignored = {};  // the arguments warned of, in order
};

// Only "-l" is compared whole; the other options go by two bytes and the rest is their value. So
// "-sp4" is a size with the text "p4", which has no leading digits and gives 0, "-ns2" is the
// colour "s2", and "-l2" matches no row at all. In "-s 9" the blank before the digit is skipped,
// giving 9.
TEST(ParseOptions, MatchesWholeLAndTwoBytePrefixes) {
  const OptionCase cases[] = {
      {"no options", {}, kDefaults},
      {"-l as the whole argument", {"-l"}, "l=1 s=4 f=Courier New p=- n= c= m=0"},
      {"-l with more after it matches nothing", {"-l2", "-lx"}, kDefaults, {"-l2", "-lx"}},
      {"size from the leading integer", {"-s12px"}, "l=0 s=12 f=Courier New p=- n= c= m=0"},
      {"size without digits is 0", {"-sabc"}, "l=0 s=0 f=Courier New p=- n= c= m=0"},
      {"size with nothing after it is 0", {"-s"}, "l=0 s=0 f=Courier New p=- n= c= m=0"},
      {"-sp is a size, not a dedent", {"-sp4"}, "l=0 s=0 f=Courier New p=- n= c= m=0"},
      {"a second size replaces the first", {"-s7", "-s 9"}, "l=0 s=9 f=Courier New p=- n= c= m=0"},
      {"empty background still given", {"-p"}, "l=0 s=4 f=Courier New p=[] n= c= m=0"},
      {"a second background replaces the first", {"-p1,2,3", "-p4,5,6"},
       "l=0 s=4 f=Courier New p=[4,5,6] n= c= m=0"},
      {"face", {"-fArial Narrow"}, "l=0 s=4 f=Arial Narrow p=- n= c= m=0"},
      {"-ns is a colour", {"-ns"}, "l=0 s=4 f=Courier New p=- n=[s] c= m=0"},
      {"every -n adds a colour, none belongs to a list yet", {"-n0000ff", "-n", "-nff0000"},
       "l=0 s=4 f=Courier New p=- n=[0000ff][][ff0000] c= m=0"},
      {"every -c adds one pair", {"-c(-)", "-c{-}", "-c(*-*)"},
       "l=0 s=4 f=Courier New p=- n= c=[(|)][{|}][(*|*)] m=0"},
      {"options of the current generation are ignored",
       {"-q123456", "-r", "-gk.txt", "-h00ff00", "-ns2"},
       "l=0 s=4 f=Courier New p=- n=[s2] c= m=0", {"-q123456", "-r", "-gk.txt", "-h00ff00"}},
      {"arguments without a row are ignored", {"x", "-", "", "l", "--l"}, kDefaults,
       {"x", "-", "", "l", "--l"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.label);
    RunOptions o;
    std::vector<std::string> warnings;
    // No row has a "-m", so no file is read and m stays 0.
    parse_options(c.args, o, warnings);
    EXPECT_EQ(c.want, describe(o));
    std::vector<std::string> want_warnings;
    // This is the bare text; a whole run prints a warning after "subst2: warning: ".
    for (const std::string& a : c.ignored) want_warnings.push_back("ignoring unknown option '" + a + "'");
    // Colours that colour nothing are warned of too; ColourWarnings has those.
    std::erase_if(warnings, [](const std::string& w) { return w.find("colour '") != std::string::npos; });
    EXPECT_EQ(want_warnings, warnings);
  }
}

// Two separate checks can warn of a colour: its form, six hex digits in either case, and its rank,
// which must be below the number of lists. With one list, "-n0000ff" has rank 0 and is used, while
// "-nff0000" has rank 1 and is reported as ignored. The place of "-n" before or after "-m" does
// not matter.
TEST(ParseOptions, ColourWarnings) {
  TempDir dir;
  const std::string k = dir.write("k.txt", "int");
  const struct {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> want;
  } cases[] = {
      {"a colour before its list", {"-n0000ff", "-m" + k}, {}},
      {"upper-case hex digits", {"-m" + k, "-nABCDEF"}, {}},
      {"a colour of no list's rank", {"-m" + k, "-n0000ff", "-nff0000"},
       {"ignoring colour '-nff0000': more colours than keyword lists"}},
      {"no list at all", {"-n0000ff"},
       {"ignoring colour '-n0000ff': more colours than keyword lists"}},
      {"not six hex digits, still used", {"-m" + k, "-nblue"},
       {"colour '-nblue' is not six hex digits; it is written as given"}},
      {"a '#' before the digits", {"-m" + k, "-n#0000ff"},
       {"colour '-n#0000ff' is not six hex digits; it is written as given"}},
      {"seven digits", {"-m" + k, "-n0000fff"},
       {"colour '-n0000fff' is not six hex digits; it is written as given"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RunOptions o;
    std::vector<std::string> warnings;
    parse_options(c.args, o, warnings);
    EXPECT_EQ(c.want, warnings);
  }
  // The rows compare warnings only. This part shows that a badly formed colour is still kept: with
  // one list, group 0 gets "blue".
  RunOptions o;
  std::vector<std::string> warnings;
  parse_options({"-m" + k, "-nblue"}, o, warnings);
  EXPECT_EQ("blue", o.colour(0));
}

TEST(ParseOptions, PairsColoursWithListsByOrdinal) {
  TempDir dir;
  // The CR of a line end must not stay on a word, or "int\r" would be loaded in place of "int".
  const std::string k1 = dir.write("k1.txt", "int\r\nchar\r\n");
  const std::string k2 = dir.write("k2.txt", " \t");
  RunOptions o;
  std::vector<std::string> warnings;
  // Colours and lists are counted apart, so "-nA" goes to k1 although it comes first, "-nB" goes
  // to k2, and "-nC" has rank 2 with only two lists. It therefore gets two warnings, one for its
  // form and a later one for its rank.
  parse_options({"-nA", "-m" + k1, "-m" + k2, "-nB", "-nC"}, o, warnings);
  EXPECT_EQ((std::vector<std::string>{"colour '-nA' is not six hex digits; it is written as given",
                                      "colour '-nB' is not six hex digits; it is written as given",
                                      "colour '-nC' is not six hex digits; it is written as given",
                                      "ignoring colour '-nC': more colours than keyword lists"}),
            warnings);
  // Stops the test before the list is indexed when a group is missing.
  ASSERT_EQ(2u, o.keyword_lists.size());
  EXPECT_EQ((std::vector<std::string>{"int", "char"}), o.keyword_lists[0]);
  EXPECT_TRUE(o.keyword_lists[1].empty());  // a list without words is still a group
  EXPECT_EQ("A", o.colour(0));
  EXPECT_EQ("B", o.colour(1));
}

TEST(ParseOptions, UnreadableListKeepsAnEmptyGroupWithAWarning) {
  TempDir dir;
  const std::string k = dir.write("k.txt", "int");
  const std::string missing = dir.path("none.txt");
  RunOptions o;
  std::vector<std::string> warnings;
  // Two of the three lists fail: one file does not exist, and the bare "-m" gives an empty path.
  // If failed lists were not counted, the words of k would form group 0 and take colour "1", and
  // "-n2" and "-n3" would be reported as colours without a list.
  parse_options({"-m" + missing, "-m", "-m" + k, "-n1", "-n2", "-n3"}, o, warnings);
  ASSERT_EQ(3u, o.keyword_lists.size());
  EXPECT_TRUE(o.keyword_lists[0].empty());
  EXPECT_TRUE(o.keyword_lists[1].empty());
  EXPECT_EQ(std::vector<std::string>{"int"}, o.keyword_lists[2]);
  // The third list keeps the third colour although two lists failed.
  EXPECT_EQ("3", o.colour(2));
  // Warnings follow the order of the arguments, the two lists before the three colours. None is
  // about rank, as three colours meet three groups.
  EXPECT_EQ((std::vector<std::string>{
                "cannot open keyword list '" + missing + "': No such file or directory",
                "cannot open keyword list '': No such file or directory",
                "colour '-n1' is not six hex digits; it is written as given",
                "colour '-n2' is not six hex digits; it is written as given",
                "colour '-n3' is not six hex digits; it is written as given"}),
            warnings);
}

TEST(ParseOptions, BackslashInListPathSeparatesDirectories) {
  TempDir dir;
  std::filesystem::create_directory(dir.path("lists"));
  dir.write("lists/k.txt", "int");
  RunOptions o;
  std::vector<std::string> warnings;
  // The list path goes through platform::native_path, so the backslash leads into the lists
  // directory. Left as it is, it would be part of a file name on a POSIX system, and the group
  // would come back empty with a warning.
  parse_options({"-m" + dir.path("lists") + "\\k.txt"}, o, warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(1u, o.keyword_lists.size());
  EXPECT_EQ(std::vector<std::string>{"int"}, o.keyword_lists[0]);
}

using RunResult = testing_support::ConsoleRun;

RunResult run(const std::vector<std::string>& args) {
  return testing_support::run_console(run_subst2, args);
}

// Names only, without descending: a subdirectory is listed like a file, but what it holds is not.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no set order, so they are sorted before a comparison
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// As with subst1, "[--check]" belongs to the help's usage line and is absent from the usage error
// tested further down.
TEST(RunSubst2, LoneHelpOrVersionAnswersOnStandardOutput) {
  testing_support::expect_help_and_version_alone(
      "subst2", "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n", {"src"}, [](const std::vector<std::string>& args) {
        return run(args);
      });
}

// In the marker name's place, a counted "--check" would become the name and push a.c among the
// options, where it would be warned of as unknown; the row expects no diagnostics. A keyword list
// that cannot be opened is only a warning: the run that made the page had the same empty group, so
// the pages agree and the status is 0.
TEST(RunSubst2, CheckComparesThePageAndWritesNothing) {
  using testing_support::OldPage;
  const std::string usage = "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
  const struct {
    const char* label;
    std::vector<std::string> args;  // "{page}", "{src}", "{k}": the files below
    OldPage old;  // made from the page of a run without "--check"
    int status;
    std::string err;  // "{out}": the output page's path
  } cases[] = {
      // The keyword list makes trace lines, which a check run does not print.
      {"last", {"{page}", "{src}", "a.c", "-m{k}", "-n0000ff", "--check"}, OldPage::AsMade, 0, ""},
      {"in the marker name's place", {"{page}", "{src}", "--check", "a.c", "-m{k}"}, OldPage::AsMade,
       0, ""},
      {"twice", {"--check", "{page}", "--check", "{src}"}, OldPage::AsMade, 0, ""},
      {"warnings still shown", {"{page}", "{src}", "a.c", "-m{none}", "--check"}, OldPage::AsMade, 0,
       "subst2: warning: cannot open keyword list '{none}': No such file or directory\n"},
      {"a byte changed", {"{page}", "{src}", "a.c", "-m{k}", "--check"}, OldPage::ByteChanged, 1,
       "subst2: '{out}' is out of date\n"},
      {"a byte more", {"{page}", "{src}", "--check"}, OldPage::ByteMore, 1,
       "subst2: '{out}' is out of date\n"},
      {"no page", {"{page}", "{src}", "--check"}, OldPage::Missing, 1,
       "subst2: '{out}' does not exist\n"},
      {"alone", {"--check"}, OldPage::Missing, 2, usage},
      {"with the page only", {"{page}", "--check"}, OldPage::Missing, 2, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.write("page.htm", "<!-- substitution a.c -->\n<!-- fin substitution a.c -->\n");
    std::filesystem::create_directory(dir.path("src"));
    dir.write("src/a.c", "int x; /* int */\n");
    dir.write("k.txt", "int");
    // The file behind "none" is never written, which makes its list unreadable. "out" is the
    // template's name with "l" added.
    const std::map<std::string, std::string> names{{"page", dir.path("page.htm")},
                                                   {"src", dir.path("src")},
                                                   {"k", dir.path("k.txt")},
                                                   {"none", dir.path("none.txt")},
                                                   {"out", dir.path("page.html")}};
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(testing_support::fill(a, names));
    const testing_support::RunOutput r =
        testing_support::run_on_old_page(run_subst2, args, dir.path(""), dir.path("page.html"), c.old);
    EXPECT_EQ(c.status, r.status);
    // Expected of every row, so a trace line or a usage text on the wrong stream fails the test.
    EXPECT_EQ("", r.out);
    EXPECT_EQ(testing_support::fill(c.err, names), r.err);
  }
}

TEST(RunSubst2, HelpListsEveryOptionWithinEightyColumns) {
  const RunResult r = run({"--help"});
  ASSERT_EQ(0, r.status);
  // The search includes the line break and the two blanks before a row, so an option that is
  // merely mentioned in another option's description does not count.
  for (const char* option : {"-m", "-n", "-c", "-l", "-s", "-f", "-p", "--check"}) {
    EXPECT_NE(std::string::npos, r.out.find(std::string("\n  ") + option)) << option;
  }
  EXPECT_EQ(std::vector<std::string>{}, testing_support::lines_over_80_columns(r.out));
  EXPECT_EQ('\n', r.out.back());
}

TEST(RunSubst2, FewerThanTwoArgumentsIsUsageError) {
  const std::vector<std::string> arg_lists[] = {{}, {"page.htm"}};
  for (const std::vector<std::string>& args : arg_lists) {
    SCOPED_TRACE(args.size());
    const RunResult r = run(args);
    EXPECT_EQ(2, r.status);
    // The usage error goes to the error stream alone, leaving standard output empty for a caller
    // that reads it.
    EXPECT_EQ("", r.out);
    EXPECT_EQ("usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]]\n", r.err);
  }
}

TEST(RunSubst2, UnwritableOutputPageLeavesEveryFile) {
  // The new page is written beside the old one under a longer name, which
  // this page name leaves no room for.
  TempDir dir;
  // 254 bytes plus the added "l" make 255, which still fits the usual limit for a file name; the
  // longer name used while writing does not.
  const std::string page(254, 'P');
  dir.write(page, "<!-- a.c -->");
  std::filesystem::create_directory(dir.path("src"));
  dir.write("src/a.c", "int x;");
  const std::string k = dir.write("k.txt", "int x");
  // The same list twice gives two keyword groups and so two traced passes, with x and int as words
  // found in the source.
  const RunResult r = run({dir.path(page), dir.path("src"), "a.c", "-m" + k, "-m" + k});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("subst2: cannot write output page '" + dir.path(page) + "l': File name too long\n",
            r.err);
  // Neither the passes nor the failed write may leave a file beside the source.
  EXPECT_EQ(std::vector<std::string>{"a.c"}, files_in(dir.path("src")));
  // No output page and no half-written file may remain next to the template. The sort is by byte
  // value, so the upper-case page name comes before "k.txt" and "src".
  EXPECT_EQ((std::vector<std::string>{page, "k.txt", "src"}), files_in(dir.path("")));
}

}  // namespace
}  // namespace subst2
