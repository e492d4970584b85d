#include "splice/fixup.h"

#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"

namespace splice {
namespace {

struct FixCase {
  const char* name;
  const char* page;
  const char* want;
  int removed;
};

TEST(FixCommentOpenersText, Sweeps) {
  const FixCase cases[] = {
      {"nothing to fix", "a</font>b", "a</font>b", 0},
      {"two double-star and one single", "/**</font> /**</font> /*</font>", "/** /** /*", 3},
      {"pattern forms again in place", "/**</font></font>z", "/**z", 2},
      {"double star not counted as single", "//**</font>", "//**", 1},
      {"word byte before is not whole", "x/*</font> /*</font>", "x/*</font> /*", 1},
      {"partial at index one does not end the sweep", "a/*</font>/*</font>", "a/*</font>/*", 1},
      {"word byte after is not whole", " /*</font>a /*</font>", " /*</font>a /*", 1},
      {"at index zero always whole", "/*</font>a", "/*a", 1},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string page = c.page;
    EXPECT_EQ(c.removed, fix_comment_openers_text(page));
    EXPECT_EQ(c.want, page);
  }
}

TEST(FixCommentOpeners, RewritesOnlyWhenSomethingChanged) {
  testing_support::TempDir dir;
  const std::string clean = dir.write("clean.html", "<p>\r\n/* a */</font>\r\n");
  const auto before = std::filesystem::last_write_time(clean);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ostringstream console;
  std::string err;
  ASSERT_TRUE(fix_comment_openers(clean, console, err)) << err;
  EXPECT_EQ("\n", console.str());
  EXPECT_EQ(before, std::filesystem::last_write_time(clean));

  const std::string dirty = dir.write("dirty.html", "/**</font>\r\n/**</font>/*</font>\r\n");
  console.str("");
  ASSERT_TRUE(fix_comment_openers(dirty, console, err)) << err;
  EXPECT_EQ("...\n", console.str());
  EXPECT_EQ("/**\r\n/**/*\r\n", dir.read("dirty.html"));
}

TEST(FixCommentOpeners, ReportsMissingPage) {
  testing_support::TempDir dir;
  std::ostringstream console;
  std::string err;
  EXPECT_FALSE(fix_comment_openers(dir.path("none.html"), console, err));
  EXPECT_NE(std::string::npos, err.find("No such file or directory"));
}

}  // namespace
}  // namespace splice
