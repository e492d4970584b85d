/*
 * Compares the help table with the manual page in the project tree and expects no differences, so
 * a failure prints what drifted.
 */
#include "subst1/options_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/option_reference.h"

namespace subst1 {
namespace {

TEST(OptionsTable, ManualPageHasAnEntryForEachOptionAndNoOther) {
  EXPECT_EQ(std::vector<std::string>{},
            testing_support::help_table_drift(help_table(), testing_support::read_project_file("man/man1/subst1.1")));
}

}  // namespace
}  // namespace subst1
