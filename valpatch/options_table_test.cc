/*
 * Compares the table behind the help text with the manual page source; the list of differences
 * must be empty, so both change together.
 */
#include "valpatch/options_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/option_reference.h"

namespace valpatch {
namespace {

TEST(OptionsTable, ManualPageHasAnEntryForEachOptionAndNoOther) {
  EXPECT_EQ(std::vector<std::string>{},
            testing_support::help_table_drift(help_table(), testing_support::read_project_file("man/man1/valpatch.1")));
}

}  // namespace
}  // namespace valpatch
