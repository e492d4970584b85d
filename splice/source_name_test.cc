/*
 * Table-driven checks of the two name functions: each loop passes a row's name to the function and
 * compares the answer with the row. Both work on the name's bytes alone, so no named file has to
 * exist.
 */
#include "splice/source_name.h"

#include <gtest/gtest.h>

namespace splice {
namespace {

// Only a part that is exactly ".." leaves, so "..." and "a/..b/c" stay; "1:/x" and "ab:/x" lack
// the single letter before the colon that makes a drive.
TEST(LeavesSourceFolder, AbsoluteNamesAndParentParts) {
  const struct {
    const char* name;
    bool leaves;
  } cases[] = {
      {"a.c", false},        {"sub/a.c", false},     {"sub\\a.c", false},   {"./a.c", false},
      {"...", false},        {"..a", false},         {"a..", false},        {"a/..b/c", false},
      {"c:1-2", false},      {"c:a", false},         {"1:/x", false},       {"ab:/x", false},
      {"..", true},          {"../a.c", true},       {"..\\a.c", true},     {"a/../b", true},
      {"a\\..\\b", true},    {"a/..", true},         {"a\\..", true},       {"/etc/passwd", true},
      {"\\a.c", true},       {"\\\\server\\share", true}, {"C:\\x", true},  {"c:/x", true},
      {"Z:\\", true},        {"a//../b", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.leaves, leaves_source_folder(c.name));
  }
}

// In "c:/x:2" the last colon is at index 4, not 1, so the drive exception does not apply and "2"
// becomes the lines.
TEST(SplitPartName, FileAndItsPart) {
  const struct {
    const char* name;
    const char* file;    // nullptr: no part
    const char* region;  // nullptr: none
    const char* lines;   // nullptr: none
  } cases[] = {
      {"a.c", nullptr, nullptr, nullptr},
      {"a.c#push", "a.c", "push", nullptr},
      {"a.c#x#y", "a.c#x", "y", nullptr},     // the last '#'
      {"#r", nullptr, nullptr, nullptr},      // no file before it
      {"a.c#", nullptr, nullptr, nullptr},    // no region after it
      {"a.c:3-5", "a.c", nullptr, "3-5"},
      {"a.c:", "a.c", nullptr, ""},
      {"c:1-2", "c", nullptr, "1-2"},         // lines of file "c", not a drive
      {"c:\\x", nullptr, nullptr, nullptr},   // a drive
      {"c:/x:2", "c:/x", nullptr, "2"},
      {"../x#r", "../x", "r", nullptr},
      {"a.c#../../r", "a.c", "../../r", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PartName> part = split_part_name(c.name);
    ASSERT_EQ(c.file != nullptr, part.has_value());
    // Rows without a part end here, before the empty optional is read or the null file compared.
    if (!part) continue;
    EXPECT_EQ(c.file, part->file);
    EXPECT_EQ(c.region ? std::optional<std::string>(c.region) : std::nullopt, part->region);
    // Absent and empty differ: "a.c:" must give lines that hold "", not nullopt.
    EXPECT_EQ(c.lines ? std::optional<std::string>(c.lines) : std::nullopt, part->lines);
  }
}

}  // namespace
}  // namespace splice
