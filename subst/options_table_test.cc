/*
 * Holds the option table against its two documents, the manual page and docs/options.md, and then
 * tries the manual page check on a small made-up table and page. Both documents are compared in
 * both directions, so an option missing on either side fails a test.
 */
#include "subst/options_table.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/option_reference.h"

namespace subst {
namespace {

using testing_support::option_key;

// Comparing with an empty list, not just testing for emptiness, makes a failure print each
// difference found.
TEST(OptionsTable, ManualPageHasAnEntryForEachOptionAndNoOther) {
  EXPECT_EQ(std::vector<std::string>{},
            testing_support::help_table_drift(help_table(), testing_support::read_project_file("man/man1/subst.1")));
}

// The option reference's tables are subst's; its text names every option.
TEST(OptionsTable, ReadmeNamesEveryOptionAndListsNoOther) {
  // The keys come from the main spellings and from the further ones in `also`, which is split at
  // white space and may be empty.
  const std::string readme = testing_support::read_project_file("docs/options.md");
  std::set<std::string> keys;
  for (const platform::OptionHelp& option : help_table().options) {
    keys.insert(option_key(option.spelling));
    std::istringstream also{std::string(option.also)};
    for (std::string spelling; also >> spelling;) keys.insert(option_key(spelling));
  }
  // Two sets are needed: what the tables list must be in the help table, while an option counts as
  // documented if the text names it anywhere. An empty `listed` would let the first loop pass
  // without checking anything.
  const std::set<std::string> listed = testing_support::markdown_table_options(readme);
  EXPECT_FALSE(listed.empty());
  for (const std::string& key : listed) EXPECT_TRUE(keys.contains(key)) << key << " is not in the help table";
  const std::set<std::string> named = testing_support::markdown_options(readme);
  for (const std::string& key : keys) EXPECT_TRUE(named.contains(key)) << key << " is not in docs/options.md";
}

// The check itself: each way a page and a table can part is reported, and
// an indented list inside an entry holds no options.
TEST(OptionsTable, DriftIsReportedEachWay) {
  // Only -mFILE agrees everywhere. The second entry's help leaves out its further spelling, and
  // --help has no help text.
  const platform::OptionHelp options[] = {
      {"-mFILE", "keyword list"},
      {"--number-from=N", "number the first line N", "--number-from=source"},
      {"--help", ""},
  };
  // The usage names --version but not --help, so the empty help of --help is not excused.
  const platform::HelpTable table{"usage: x --version\n\n", options, "Example:\n"};
  // -x sits between .RS and .RE and -y under another heading, so neither may be reported.
  const std::string page =
      ".SH OPTIONS\n.TP\n.BI \\-m file\nA list.\n.RS\n.TP\n.B \\-x\nnot an entry\n.RE\n"
      ".TP\n.BI \\-\\-number\\-from= n\nThe first number.\n.TP\n.B \\-\\-number\\-from=source\n"
      "Numbers of the source.\n.TP\n.B \\-\\-quiet\nQuiet.\n.SH FILES\n.TP\n.B \\-y\n";
  // The order matters: differences found from the table's entries come first, then the page's
  // extra --quiet.
  EXPECT_EQ((std::vector<std::string>{
                "'--number-from=source' is not in the help of '--number-from=N'",
                "'--help' has no entry in the manual page",
                "'--help' has no help and no place in the usage",
                "'--quiet' is not in the help table",
            }),
            testing_support::help_table_drift(table, page));
}

}  // namespace
}  // namespace subst
