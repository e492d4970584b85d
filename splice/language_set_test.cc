/*
 * Writes small description files into a temporary folder and reads them back through LanguageSet.
 * One test loads two folders in turn and checks which language answers for a name, an extension or
 * a whole file name when both folders claim it; the other provokes faults and checks their text
 * and exit status. Load order decides the winners, so each fault case starts from a fresh set.
 */
#include "splice/language_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "splice/testing/temp_dir.h"

namespace splice {
namespace {

using testing_support::TempDir;

// A folder's descriptions are read in name order, a base found beside its
// user; an earlier folder wins a name or an extension.
TEST(LanguageSet, EarlierFolderWinsNamesAndExtensions) {
  TempDir dir;
  std::filesystem::create_directories(dir.path("mine"));
  std::filesystem::create_directories(dir.path("shipped"));
  // Its base b stands in a file that comes later in name order, so b must be loaded on demand and
  // still be listed once by names().
  dir.write("mine/a.lang", "name c\nbase b\nextensions .h\n");
  dir.write("mine/b.lang", "name b\nline-comment ;\n");
  dir.write("mine/notes.txt", "not a description\n");
  dir.write("shipped/c.lang", "name c\nextensions .c .h\nline-comment //\n");
  dir.write("shipped/d.lang", "name d\nfiles Dfile\n");
  LanguageSet set;
  LanguageError error;
  // This folder has to be added first: its c then wins the name and .h over the shipped c.
  ASSERT_TRUE(set.add_directory(dir.path("mine"), LanguageOrigin::User, error)) << error.message;
  ASSERT_TRUE(set.add_directory(dir.path("shipped"), LanguageOrigin::Shipped, error)) << error.message;
  EXPECT_EQ("b, c, d", set.names());
  EXPECT_EQ(";", set.find("c")->line_comment);  // the base's, not the shipped c's
  EXPECT_EQ(set.find("c"), set.for_path("x/y.h"));
  // The shipped c loses its name and .h but still answers for .c, which mine/a.lang does not
  // claim.
  EXPECT_EQ("//", set.for_path("y.c")->line_comment);
  EXPECT_EQ(set.find("d"), set.for_path("src\\Dfile"));
  // A files entry matches the whole file name, so a further extension no longer fits.
  EXPECT_EQ(nullptr, set.for_path("Dfile.x"));
}

TEST(LanguageSet, FaultsSayWhereAndGiveTheOriginsStatus) {
  TempDir dir;
  std::filesystem::create_directories(dir.path("two"));
  std::filesystem::create_directories(dir.path("loop"));
  dir.write("two/a.lang", "name same\n");
  dir.write("two/b.lang", "name same\n");
  dir.write("loop/a.lang", "name a\nbase b\n");
  dir.write("loop/b.lang", "name b\nbase a\n");
  dir.write("bad.lang", "name x\nstring\n");
  const struct {
    std::string path;
    LanguageOrigin origin;
    std::string message;
    int status;
  } cases[] = {
      {dir.path("two"), LanguageOrigin::User,
       dir.path("two") + "/b.lang: the language 'same' is also described in '" + dir.path("two") + "/a.lang'", 2},
      {dir.path("loop"), LanguageOrigin::Shipped,
       dir.path("loop") + "/a.lang:2: expected the name of a known language after 'base'", 1},
      {dir.path("none"), LanguageOrigin::Shipped, "cannot read the shipped language folder '" + dir.path("none"), 1},
      {dir.path("none"), LanguageOrigin::User, "cannot read the language folder '" + dir.path("none"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LanguageSet set;
    LanguageError error;
    EXPECT_FALSE(set.add_directory(c.path, c.origin, error));
    // Compares the beginning only: the expected texts of the missing folder stop before the
    // closing quote, whatever follows it.
    EXPECT_EQ(c.message, error.message.substr(0, c.message.size()));
    EXPECT_EQ(c.status, error.status);
  }
  LanguageSet set;
  LanguageError error;
  EXPECT_EQ(nullptr, set.add_file(dir.path("bad.lang"), LanguageOrigin::User, error));
  EXPECT_EQ(dir.path("bad.lang") + ":2: expected an opener and a closer, 'delimited', 'quote-run', 'paired' or 'word' after 'string'",
            error.message);
  EXPECT_EQ(2, error.status);
}

}  // namespace
}  // namespace splice
