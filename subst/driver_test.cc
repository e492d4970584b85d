/*
 * Tests the option reading, the two page layouts and the whole program, against real files in
 * temporary folders where files are needed. The option tests call parse_options, which reads the
 * arguments and then loads the lists, so one expected vector holds the warnings of both stages in
 * argument order. One test splits those stages to show that reading touches no file. The layout
 * tests need only a RunOptions. The run tests hand run_subst two string streams, and between them
 * check the exit status, what went to console and diagnostics, and the files left on disk.
 */
#include "subst/driver.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "generated/version.h"
#include "platform/file_io.h"
#include "splice/testing/check_run.h"
#include "splice/testing/console_text.h"
#include "splice/testing/temp_dir.h"

namespace subst {
namespace {

using testing_support::TempDir;

// googletest builds a new fixture for each TEST_F, so no test sees the files or warnings of
// another.
class ParseOptionsTest : public testing::Test {
 protected:
  // Writes two readable lists and works out a path at which nothing is written: options that name
  // missing_ must fail to open it. The two good lists differ in line ends, none in one and CR LF
  // in the other.
  ParseOptionsTest() {
    good_ = dir_.write("k.txt", "int float");
    other_ = dir_.write("g.txt", "ctx\r\nword\r\n");
    missing_ = dir_.path("missing.txt");
  }

  // Starts from an empty SubstRun and empty warnings, so a test may parse several times and
  // compare what the last call alone gave. A test that needs the warnings of one call must check
  // them before the next.
  SubstRun parse(const std::vector<std::string>& options) {
    SubstRun run;
    warnings_.clear();
    parse_options(options, run, warnings_);
    return run;
  }

  TempDir dir_;
  std::string good_, other_, missing_;
  std::vector<std::string> warnings_;
};

// A colour goes to the list with the same index in its own table, not to the list just before it
// on the command line. Two lists and then one colour thus leave list 0 coloured and list 1 without
// a colour.
TEST_F(ParseOptionsTest, ColoursPairWithLoadedListsByOrder) {
  SubstRun run = parse({"-m" + good_, "-m" + good_, "-n0000ff"});
  ASSERT_EQ(2u, run.keyword_groups.lists.size());
  EXPECT_EQ(std::optional<std::string>("0000ff"), run.keyword_groups.colour(0));
  EXPECT_EQ(std::nullopt, run.keyword_groups.colour(1));

  // A colour given while there is no list yet is dropped, not kept for the list that follows.
  run = parse({"-n0000ff", "-m" + good_});
  ASSERT_EQ(1u, run.keyword_groups.lists.size());
  EXPECT_EQ(std::nullopt, run.keyword_groups.colour(0));

  // A list that cannot be read takes no index. "-n111111" therefore still has no list before it
  // and is dropped, and "-n222222" colours the good list, which is group 0 although it was named
  // second.
  run = parse({"-m" + missing_, "-n111111", "-m" + good_, "-n222222"});
  ASSERT_EQ(1u, run.keyword_groups.lists.size());
  EXPECT_EQ(std::optional<std::string>("222222"), run.keyword_groups.colour(0));
  EXPECT_EQ((std::vector<std::string>{
                "cannot open keyword list '" + missing_ + "': No such file or directory",
                "ignoring colour '-n111111': no keyword list before it to colour"}),
            warnings_);

  // Here the failed list comes second. One context list is loaded and already has its colour, so
  // "333333" is left over and must not stay in the table of colours. The empty third entry of the
  // list comes from the CR LF that ends the file.
  run = parse({"-g" + other_, "-h00ff00", "-g" + missing_, "-h333333"});
  ASSERT_EQ(1u, run.context_groups.lists.size());
  EXPECT_EQ((std::vector<std::string>{"ctx", "word", ""}), run.context_groups.lists[0]);
  EXPECT_EQ(std::optional<std::string>("00ff00"), run.context_groups.colour(0));
  EXPECT_EQ((std::vector<std::string>{"00ff00"}), run.context_groups.colours);
}

// Reading the options reads no file: each list waits, in argument order
// among the warnings, until the page is open; a list gone by then is warned
// of then.
TEST_F(ParseOptionsTest, ReadingReadsNoFile) {
  using What = splice::ListStep::What;
  // The file exists while the options are read and is removed before the lists are loaded. The
  // failure to open it below shows that reading kept only its path.
  const std::string later = dir_.write("later.txt", "int");
  const SubstOptions read = read_options({"-m" + later, "-x", "-nzz", "-g" + other_, "-h00ff00"});
  // A list step holds the path without its prefix, while a colour step holds the whole argument,
  // since its warnings quote it. The unknown option takes its place among them as a step of its
  // own.
  const std::vector<std::pair<What, std::string>> want = {
      {What::KeywordList, later}, {What::Warning, "ignoring unknown option '-x'"},
      {What::KeywordColour, "-nzz"}, {What::ContextList, other_}, {What::ContextColour, "-h00ff00"}};
  // An ASSERT, because the loop and the two checks after it index the steps.
  ASSERT_EQ(want.size(), read.lists.steps.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(want[k].first, read.lists.steps[k].what) << k;
    EXPECT_EQ(want[k].second, read.lists.steps[k].text) << k;
  }
  // The verdict on a colour's value travels with its step instead of becoming a warning at once.
  // Only loading knows whether the colour is used: "-nzz" is dropped below, and then only the
  // dropping is reported.
  EXPECT_TRUE(read.lists.steps[2].value_warning.has_value());
  EXPECT_FALSE(read.lists.steps[4].value_warning.has_value());
  std::filesystem::remove(later);
  splice::LoadedLists lists;
  std::vector<std::string> warnings;
  splice::load_lists(read.lists, lists, warnings);
  EXPECT_EQ((std::vector<std::string>{"cannot open keyword list '" + later + "': No such file or directory",
                                      "ignoring unknown option '-x'",
                                      "ignoring colour '-nzz': no keyword list before it to colour"}),
            warnings);
  // The list that could not be opened is not among the files read.
  EXPECT_EQ(std::vector<std::string>{other_}, lists.files_read);
}

TEST_F(ParseOptionsTest, MoreThanTenGroupsAreHeld) {
  // The options alternate, so colour i follows list i and pairs with it. The numbers are not six
  // hex digits, but such a value is used as given, which lets the last check recognise group 11 by
  // the text "11".
  std::vector<std::string> options;
  for (int i = 0; i < 12; ++i) {
    options.push_back("-m" + good_);
    options.push_back("-n" + std::to_string(i));
  }
  const SubstRun run = parse(options);
  ASSERT_EQ(12u, run.keyword_groups.lists.size());
  EXPECT_EQ(std::optional<std::string>("11"), run.keyword_groups.colour(11));
}

TEST_F(ParseOptionsTest, PrefixRows) {
  // Rows that share a first letter are mixed on purpose: "-sp4" must not become a font size, nor
  // "-ns" a keyword colour. "-f" and "-p" are given twice, and the later value replaces the
  // earlier.
  SubstRun run = parse({"-sp4", "-s12px", "-ns", "-l", "-q123456", "-ffoo", "-fbar", "-p1,2,3", "-p4,5,6", "-r"});
  const RunOptions& o = run.options;
  EXPECT_EQ(4, o.region_dedent);
  EXPECT_EQ("12px", o.font_size);
  EXPECT_TRUE(o.no_default_dedent);
  EXPECT_TRUE(o.line_numbers);
  EXPECT_EQ("123456", o.comment_colour);
  EXPECT_EQ("bar", o.font_face);
  EXPECT_EQ(std::optional<std::string>("4,5,6"), o.background_colour);
  EXPECT_TRUE(o.region_only);

  // "-sp" with no number after it gives a dedent of 0. "-l" counts only as the whole argument, so
  // "-l2" leaves the line numbers off.
  run = parse({"-sp", "-l2", "-m" + good_, "-ns"});
  EXPECT_EQ(0, run.options.region_dedent);
  EXPECT_EQ("4", run.options.font_size);  // "-sp" is not a font size
  EXPECT_FALSE(run.options.line_numbers);
  EXPECT_TRUE(run.keyword_groups.colours.empty());  // "-ns" is not a colour

  // The opener is what stands before the separating '-', so "-c(*-*)" gives "(*" and "-c#-!" gives
  // "#". The dedent's number may have a space before it and a minus sign, so "-sp -2" is read as
  // -2.
  run = parse({"-c(*-*)", "-c#", "-c#-!", "x", "-sp -2"});
  ASSERT_EQ(2u, run.delimiters.size());  // "-c#" has an empty opener: it never opens
  EXPECT_EQ("(*", run.delimiters[0].opener);
  EXPECT_EQ("#", run.delimiters[1].opener);
  EXPECT_EQ(-2, run.options.region_dedent);
}

// An argument that meets no row is reported; one that meets a row by its
// prefix is an option, whatever follows the prefix.
TEST_F(ParseOptionsTest, WarnsOfArgumentsNoRowTakes) {
  // `ignored` names the arguments expected to be reported as unknown. Letters match by case, so
  // "-L" and "-R" meet no row; "-" and "" are too short to meet one, and the second character of
  // "--l" is no option letter.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> ignored;
  } cases[] = {
      {{"-sfoo", "-nsx", "-spx", "-rx", "-q", "-p", "-f", "-c-x", "-h", "-n"}, {}},
      {{"-x", "chek", "-L", "-l2", "l", "-", "", "--l", "-R"},
       {"-x", "chek", "-L", "-l2", "l", "-", "", "--l", "-R"}},
      {{"-m", "keywords.txt", "-l"}, {"keywords.txt"}},  // the path given apart from its option
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    parse(c.args);
    std::vector<std::string> want;
    // "-m" by itself is still a list option, with an empty path that cannot be opened. Its warning
    // comes first because "-m" is the first argument of its row.
    if (c.args.front() == "-m") want.push_back("cannot open keyword list '': No such file or directory");
    // These arguments are all taken by some row, so none is unknown, but three have values that
    // are warned of. "-spx", "-nsx" and "-rx" bring no warning at all.
    if (c.args.front() == "-sfoo") {
      want = {"size '-sfoo' is not a number with a CSS unit; it is written as given",
              "background '-p' is not three numbers from 0 to 255; it is written as given",
              "ignoring comment pair '-c-x': it can never open"};
    }
    for (const std::string& a : c.ignored) want.push_back("ignoring unknown option '" + a + "'");
    // Colours that colour nothing are warned of too; ColourWarnings has those.
    std::erase_if(warnings_, [](const std::string& w) { return w.find("colour '") != std::string::npos; });
    // Compares the whole vector, so a surplus warning fails the test as much as a missing one, and
    // so does a wrong order.
    EXPECT_EQ(want, warnings_);
  }
}

// A size or background that CSS cannot read is warned of, in argument
// order, and still written as given.
TEST_F(ParseOptionsTest, SizeAndBackgroundWarnings) {
  // The edges of both checks. A size needs digits on both sides of its point, so "1." and ".5em"
  // fail, while the case of a unit does not matter. A background may have spaces after a comma but
  // not before one, and leading zeros are fine: "007" is 7. The eleven-digit number saturates
  // instead of wrapping round, so it is still above 255.
  const struct {
    const char* arg;
    bool fit;
  } cases[] = {
      {"-s4", true},          {"-s12px", true},       {"-s1.5em", true},     {"-s100%", true},
      {"-s2REM", true},       {"-s0.75vw", true},     {"-sfoo", false},      {"-s", false},
      {"-s1.", false},        {"-s.5em", false},      {"-s12 px", false},    {"-s12px;", false},
      {"-s12furlongs", false}, {"-p255,0,0", true},   {"-p0, 10,  200", true}, {"-p007,0,0", true},
      {"-p256,0,0", false},   {"-p999,0,0", false},   {"-p1,2", false},      {"-p1,2,3,4", false},
      {"-p 1,2,3", false},    {"-p1 ,2,3", false},    {"-p-1,0,0", false},   {"-p", false},
      {"-p99999999999,0,0", false}, {"-pred", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    const SubstRun run = parse({c.arg});
    const std::string arg = c.arg;
    std::vector<std::string> want;
    // `arg` holds the prefix too, which picks the message here and is quoted inside it.
    if (!c.fit && arg.starts_with("-s")) {
      want.push_back("size '" + arg + "' is not a number with a CSS unit; it is written as given");
    } else if (!c.fit) {
      want.push_back("background '" + arg + "' is not three numbers from 0 to 255; it is written as given");
    }
    EXPECT_EQ(want, warnings_);
    // The value is stored whether it fits or not. The optional is read only for a "-p" row, where
    // it has been set, if only to an empty string for the bare "-p".
    EXPECT_EQ(arg.substr(2), arg.starts_with("-s") ? run.options.font_size : *run.options.background_colour);
  }
  // Among the colour warnings, in the order of the arguments.
  parse({"-nab", "-sx", "-m" + good_, "-nzz", "-p1"});
  // "-nab" is malformed as well, but it has no list before it and so gets only the warning that it
  // is ignored. "-nzz" finds a list and is reported for its value instead.
  EXPECT_EQ((std::vector<std::string>{
                "ignoring colour '-nab': no keyword list before it to colour",
                "size '-sx' is not a number with a CSS unit; it is written as given",
                "colour '-nzz' is not six hex digits; it is written as given",
                "background '-p1' is not three numbers from 0 to 255; it is written as given"}),
            warnings_);
}

TEST_F(ParseOptionsTest, ColourWarnings) {
  // A colour beyond the number of lists is not settled when it is met. With "-m -n0000ff -nff0000"
  // the second colour is left over, but one more "-m" at the end gives it list 1 and the warning
  // goes away. A colour given before the first list has no such second chance.
  const struct {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> want;
  } cases[] = {
      {"each list with its colour", {"-m" + good_, "-n0000ff", "-g" + other_, "-hC000C0"}, {}},
      {"a colour before any list", {"-n0000ff", "-m" + good_},
       {"ignoring colour '-n0000ff': no keyword list before it to colour"}},
      {"a context colour before any list", {"-h00ff00", "-g" + other_},
       {"ignoring colour '-h00ff00': no context list before it to colour"}},
      {"a colour after a list that failed", {"-m" + missing_, "-n0000ff"},
       {"cannot open keyword list '" + missing_ + "': No such file or directory",
        "ignoring colour '-n0000ff': no keyword list before it to colour"}},
      {"more colours than lists", {"-m" + good_, "-n0000ff", "-nff0000"},
       {"ignoring colour '-nff0000': more colours than keyword lists"}},
      {"a spare colour that a later list takes", {"-m" + good_, "-n0000ff", "-nff0000", "-m" + good_},
       {}},
      {"not six hex digits", {"-m" + good_, "-nblue", "-g" + other_, "-h12345"},
       {"colour '-nblue' is not six hex digits; it is written as given",
        "colour '-h12345' is not six hex digits; it is written as given"}},
      {"a comment colour", {"-q#008000"},
       {"colour '-q#008000' is not six hex digits; it is written as given"}},
      {"a dropped colour is warned of once", {"-nblue"},
       {"ignoring colour '-nblue': no keyword list before it to colour"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    parse(c.args);
    EXPECT_EQ(c.want, warnings_);
  }
  // Written as given all the same.
  const SubstRun run = parse({"-m" + good_, "-nblue", "-q#008000"});
  // Only the two characters of the option are cut off, so the '#' of the comment colour stays in
  // the value.
  EXPECT_EQ(std::optional<std::string>("blue"), run.keyword_groups.colour(0));
  EXPECT_EQ("#008000", run.options.comment_colour);
}

// Runs the whole program as subst, with both output streams held in memory.
class RunSubstTest : public testing::Test {
 protected:
  // Empties both streams first, so that they hold the output of the latest call only.
  int run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return run_subst(args, SubstVariant::Subst, out_, err_);
  }
  TempDir dir_;
  std::ostringstream out_, err_;
};

// The default font size has no unit, as pages made before always had.
TEST(PageLayout, DefaultFontSizeHasNoUnit) {
  // No background is set, so the style holds the size alone. The opening begins with a line end
  // and the two spaces asked for, and the same two spaces come back as the indentation of the
  // closing marker.
  const splice::PageLayout layout = page_layout(RunOptions{}, 2);
  EXPECT_EQ("\n  <p style=\"font-size: 4;\"><strong><font face=\"Courier New\">",
            layout.paragraph_opening);
  EXPECT_EQ("  ", layout.closing_indent);
}

TEST(PreLayout, FaceSizeAndBackgroundBecomeCss) {
  // The family list has to end in monospace, and ui-monospace does not count as that, so the
  // fallback is added after it. Escaping happens twice: first for CSS, where a quote or backslash
  // in a name gets a backslash, and then for the attribute, where '<', '&' and '"' become
  // entities. The single quotes around a name stay as they are.
  const struct {
    const char* name;
    const char* face;
    const char* size;  // nullptr: no -s
    const char* background;
    const char* style;
  } cases[] = {
      {"default face, no size", "Courier New", nullptr, nullptr,
       "font-family: 'Courier New', monospace; overflow-x: auto;"},
      {"a list that ends in monospace", "Courier New, monospace", nullptr, nullptr,
       "font-family: 'Courier New', monospace; overflow-x: auto;"},
      {"generic and quoted names stay", "\"Fira Code\", ui-monospace", nullptr, nullptr,
       "font-family: &quot;Fira Code&quot;, ui-monospace, monospace; overflow-x: auto;"},
      {"quote and backslash escaped", "It's\\", nullptr, nullptr,
       "font-family: 'It\\'s\\\\', monospace; overflow-x: auto;"},
      {"empty face", "", nullptr, nullptr, "font-family: monospace; overflow-x: auto;"},
      {"bare size in pixels, background", "Courier New", "14", "248,248,240",
       "font-family: 'Courier New', monospace; font-size: 14px; background-color: rgb(248,248,240); "
       "overflow-x: auto;"},
      {"size with a unit", "Courier New", "0.9em", nullptr,
       "font-family: 'Courier New', monospace; font-size: 0.9em; overflow-x: auto;"},
      {"markup in a value escaped", "a<b&c", nullptr, nullptr,
       "font-family: 'a&lt;b&amp;c', monospace; overflow-x: auto;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions o;
    o.font_face = c.face;
    // The size and its flag are set together, as reading "-s" does. Without the flag the default
    // size "4" must not show up in the CSS.
    if (c.size) {
      o.font_size = c.size;
      o.font_size_given = true;
    }
    if (c.background) o.background_colour = c.background;
    // The class names are off by default, so the family and the overflow rule are expected in
    // every row.
    const splice::PageLayout layout = pre_layout(o, 2);
    EXPECT_EQ("\n  <pre style=\"" + std::string(c.style) + "\">\n", layout.paragraph_opening);
    EXPECT_EQ("  ", layout.closing_indent);
    EXPECT_EQ("</pre>", layout.paragraph_closing);
  }
}

TEST(RunSubst, LoneHelpOrVersionAnswersOnStandardOutput) {
  for (const SubstVariant variant : {SubstVariant::Subst, SubstVariant::SubstPre}) {
    const std::string name = variant == SubstVariant::Subst ? "subst" : "subst-pre";
    testing_support::expect_help_and_version_alone(
        name, "usage: " + name + " TEMPLATE SOURCEDIR [NAME [OPTION...]]", {"src"},
        [&](const std::vector<std::string>& args) {
          // New streams for each call, so the helper gets the output of that call by itself.
          std::ostringstream out, err;
          const int status = run_subst(args, variant, out, err);
          return testing_support::ConsoleRun{status, out.str(), err.str()};
        });
  }
}

// A source whose page takes several of the page writer's blocks.
std::string big_source() {
  // The line is 35 bytes long, so the loop stops after 2286 lines, at 80010 bytes.
  std::string text;
  while (text.size() < 80000) text += "int value = 12345; /* a comment */\n";
  return text;
}

TEST(RunSubst, CheckComparesThePageAndWritesNothing) {
  using testing_support::OldPage;
  const std::string usage = "usage: subst TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
  const std::string out_of_date = "subst: '{out}' is out of date\n";
  // Three outcomes are told apart by status: 0 for a page that is up to date, 1 for one that
  // differs, is absent or could not be checked, and 2 for a wrong command line. "--check" may
  // stand anywhere and more than once. It is taken out before the places are counted, so "a.c" is
  // still the marker name after it.
  const struct {
    const char* label;
    SubstVariant variant;
    std::vector<std::string> args;  // "{page}", "{src}", "{k}": the files below
    OldPage old;  // made from the page of a run without "--check"
    int status;
    std::string err;  // "{out}": the output page's path
  } cases[] = {
      {"after the options", SubstVariant::Subst, {"{page}", "{src}", "a.c", "-m{k}", "--check"},
       OldPage::AsMade, 0, ""},
      {"first", SubstVariant::Subst, {"--check", "{page}", "{src}"}, OldPage::AsMade, 0, ""},
      {"in the marker name's place", SubstVariant::Subst, {"{page}", "{src}", "--check", "a.c", "-l"},
       OldPage::AsMade, 0, ""},
      {"twice", SubstVariant::Subst, {"--check", "{page}", "--check", "{src}", "a.c", "-l"},
       OldPage::AsMade, 0, ""},
      {"page of several blocks", SubstVariant::Subst, {"{page}", "{src}", "big.c", "--check"},
       OldPage::AsMade, 0, ""},
      {"no dedent width from subst-pre", SubstVariant::SubstPre,
       {"{page}", "{src}", "r.c", "-r", "-sp2", "--check"}, OldPage::AsMade, 0, ""},
      {"warnings still shown", SubstVariant::Subst, {"{page}", "{src}", "a.c", "-m{none}", "--check"},
       OldPage::AsMade, 0, "subst: warning: cannot open keyword list '{none}': No such file or directory\n"},
      {"a byte changed", SubstVariant::Subst, {"{page}", "{src}", "a.c", "-m{k}", "--check"},
       OldPage::ByteChanged, 1, out_of_date},
      {"a byte changed in a later block", SubstVariant::Subst, {"{page}", "{src}", "big.c", "--check"},
       OldPage::ByteChanged, 1, out_of_date},
      {"a byte more", SubstVariant::Subst, {"{page}", "{src}", "a.c", "--check"}, OldPage::ByteMore, 1,
       out_of_date},
      {"a byte less", SubstVariant::Subst, {"{page}", "{src}", "big.c", "--check"}, OldPage::ByteLess, 1,
       out_of_date},
      {"no page", SubstVariant::Subst, {"{page}", "{src}", "--check"}, OldPage::Missing, 1,
       "subst: '{out}' does not exist\n"},
      {"a folder in the page's place", SubstVariant::Subst, {"{page}", "{src}", "--check"},
       OldPage::Folder, 1, "subst: cannot read output page '{out}': Is a directory\n"},
      {"a failed run is no verdict", SubstVariant::Subst, {"{page}", "{src}", "none.c", "--check"},
       OldPage::AsMade, 1, "subst: marker 'none.c' not found in template page '{page}'\n"},
      // Taken out, it leaves too few arguments behind.
      {"alone", SubstVariant::Subst, {"--check"}, OldPage::Missing, 2, usage},
      {"with the page only", SubstVariant::Subst, {"{page}", "--check"}, OldPage::Missing, 2, usage},
      {"help is not alone", SubstVariant::Subst, {"--help", "--check"}, OldPage::Missing, 2,
       "subst: unknown option '--help'\n" + usage},
      {"only the exact word counts", SubstVariant::Subst, {"{page}", "{src}", "--check=yes"},
       OldPage::Missing, 2, "subst: unknown option '--check=yes'\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A folder of its own for each row, so that the page left by one row cannot serve as the old
    // page of the next.
    TempDir dir;
    // There is a marker for each of the three sources and none for "none.c", which makes that row
    // fail before there is a page to compare.
    dir.write("page.htm",
              "<!-- substitution a.c -->\n<!-- fin substitution a.c -->\n"
              "<!-- substitution big.c -->\n<!-- substitution r.c -->\n");
    std::filesystem::create_directory(dir.path("src"));
    dir.write("src/a.c", "int x; /* int */\n");
    dir.write("src/big.c", big_source());
    // For the row with "-r": subst-pre otherwise prints the dedent width of its region, and the
    // empty console expected below shows that "--check" keeps it back.
    dir.write("src/r.c", "x\n////////\n    int a;\n      int b;\n////////\n");
    dir.write("k.txt", "int");
    // "none" is a path at which no file is made. "out" is the template's name with the extension
    // .html, and appears only in the expected messages.
    const std::map<std::string, std::string> names{
        {"page", dir.path("page.htm")}, {"src", dir.path("src")},   {"k", dir.path("k.txt")},
        {"none", dir.path("none.txt")}, {"out", dir.path("page.html")}};
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(testing_support::fill(a, names));
    // Binds the row's variant, so the helper can start the program without knowing which build is
    // tested.
    const auto program = [&](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
      return run_subst(a, c.variant, out, err);
    };
    const testing_support::RunOutput r =
        testing_support::run_on_old_page(program, args, dir.path(""), dir.path("page.html"), c.old);
    EXPECT_EQ(c.status, r.status);
    // The console stays empty in every row, the failing ones too: verdicts, warnings and the usage
    // text go to the diagnostics.
    EXPECT_EQ("", r.out);
    EXPECT_EQ(testing_support::fill(c.err, names), r.err);
  }
}

TEST(RunSubst, HelpListsEveryOptionWithinEightyColumns) {
  for (const SubstVariant variant : {SubstVariant::Subst, SubstVariant::SubstPre}) {
    std::ostringstream out, err;
    // An ASSERT, since the checks below make sense only on a help text that was really printed.
    ASSERT_EQ(0, run_subst({"--help"}, variant, out, err));
    const std::string help = out.str();
    for (const char* option : {"-m", "-n", "-g", "-h", "-c", "-l", "-q", "-s", "-f", "-p", "-r",
                               "-sp", "-ns", "--check"}) {
      // The line end and two spaces before the option tie the match to the start of a row, so a
      // mention of the option inside a description does not count.
      EXPECT_NE(std::string::npos, help.find(std::string("\n  ") + option)) << option;
    }
    EXPECT_EQ(std::vector<std::string>{}, testing_support::lines_over_80_columns(help));
    EXPECT_EQ('\n', help.back());
  }
}

TEST_F(RunSubstTest, UsageOnTooFewArguments) {
  // A template without a source folder is one argument too few. The usage text then belongs to the
  // diagnostics, not to the console.
  EXPECT_EQ(2, run({"page.htm"}));
  EXPECT_EQ("", out_.str());
  EXPECT_NE(std::string::npos, err_.str().find("usage: subst TEMPLATE SOURCEDIR"));
}

TEST_F(RunSubstTest, UnreadableSourceChangesNothing) {
  // No marker name is given on the command line, so the source's name comes from the page's own
  // marker. The folder is created but left empty, which makes opening a.c the step that fails.
  const std::string page = dir_.write("p.htm", "<!-- a.c -->\n<!-- fin substitution a.c -->\n");
  dir_.write("p.html", "old page");
  std::filesystem::create_directory(dir_.path("src"));
  EXPECT_EQ(1, run({page, dir_.path("src")}));
  EXPECT_EQ("", out_.str());
  EXPECT_EQ("subst: cannot open source file '" + dir_.path("src") + "/a.c': No such file or directory\n",
            err_.str());
  // The earlier page must survive a failed run unchanged, and no a.c2 may appear beside the
  // source.
  EXPECT_EQ("old page", dir_.read("p.html"));
  EXPECT_FALSE(dir_.exists("src/a.c2"));
}

TEST_F(RunSubstTest, WritesPageAndLeavesTheFilesBesideTheSource) {
  // This template has no closing marker, yet the page expected below ends with one: the run adds
  // it.
  const std::string page = dir_.write("p.htm", "<!-- a.c -->\n");
  std::filesystem::create_directory(dir_.path("src"));
  dir_.write("src/a.c", "x\n");
  // The user's own files under the names of the stage and lock files of old.
  dir_.write("src/a.c2", "mine 2");
  dir_.write("src/a.c3", "mine 3");
  dir_.write("k.txt", "x");
  // The same word stands in both lists and twice in this one, yet the page must mark 'x' just
  // once, in the context colour. With no "-h" given, that is #800000.
  dir_.write("g.txt", "x\r\nx\r\n");
  EXPECT_EQ(0, run({page, dir_.path("src"), "a.c", "-m" + dir_.path("k.txt"), "-g" + dir_.path("g.txt")}));
  // The keyword pass finds 'x' only inside the context pass's mark.
  EXPECT_EQ("*||\n\n", out_.str());
  EXPECT_EQ("", err_.str());
  // A template with bare LF line ends gives a page with them.
  EXPECT_EQ("<!-- a.c -->\n<p style=\"font-size: 4;\"><strong><font face=\"Courier New\">"
            "<font color=\"#800000\">x</font><br />\n  </font></strong></p>\n"
            "<!-- fin substitution a.c -->\n",
            dir_.read("p.html"));
  EXPECT_EQ("mine 2", dir_.read("src/a.c2"));
  EXPECT_EQ("mine 3", dir_.read("src/a.c3"));
  // Nor may the run leave a lock file of its own beside the source.
  EXPECT_FALSE(dir_.exists("src/a.c.lock"));
}

// The shipped lists that --syntax reads without -m are inputs of the page
// like any list named with -m; with -m they are not read, and not named.
TEST_F(RunSubstTest, DepfileNamesTheShippedListItRead) {
  const std::string page = dir_.write("p.htm", "<!-- a.c -->\r\n");
  std::filesystem::create_directory(dir_.path("src"));
  dir_.write("src/a.c", "int x;\n");
  const std::string keys = dir_.write("k.txt", "x");
  // Every list of the language's description, its sections too, in its order.
  const std::string folder = platform::program_directory() + "/../share/listing-tools/languages/";
  std::string shipped;
  for (const char* list : {"c.txt", "c-types.txt", "c-constants.txt", "c-builtins.txt"}) {
    // Checked list by list, so that a list that is not installed is named here instead of showing
    // up as a puzzling difference in the rule.
    ASSERT_TRUE(std::filesystem::exists(folder + list)) << list;
    // A space goes between the paths but not before the first, because the rule they are added to
    // already ends in one.
    shipped += (shipped.empty() ? "" : " ") + folder + list;
  }
  const std::string depfile = "--depfile=" + dir_.path("p.d");
  // The target is the page written, and its inputs follow in a fixed order: the template, the
  // source, then the lists.
  const std::string rule = dir_.path("p.html") + ": " + page + " " + dir_.path("src") + "/a.c ";
  EXPECT_EQ(0, run({page, dir_.path("src"), "a.c", "--syntax=c", depfile})) << err_.str();
  EXPECT_EQ(rule + shipped + "\n", dir_.read("p.d"));
  // The second run writes the same depfile again. Naming one list with "-m" is enough to keep all
  // four shipped ones out, even though "--syntax=c" is still given.
  EXPECT_EQ(0, run({page, dir_.path("src"), "a.c", "-m" + keys, "--syntax=c", depfile})) << err_.str();
  EXPECT_EQ(rule + keys + "\n", dir_.read("p.d"));
}

}  // namespace
}  // namespace subst
