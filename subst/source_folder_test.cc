// A page cannot make a run read outside SOURCEDIR: over many names a page
// gives its markers, every path the file layer is asked to open or look up
// lies inside SOURCEDIR, or is the page itself or its output page.

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "splice/testing/temp_dir.h"
#include "subst/driver.h"

namespace subst {
namespace {

namespace fs = std::filesystem;

// Whether `path` lies inside `folder` once its "." and ".." parts are
// resolved by their spelling (both with '/' separators).
bool inside(const std::string& path, const fs::path& folder) {
  const fs::path p = fs::path(path).lexically_normal();
  const auto [f, q] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
  return f == folder.end() && q != p.end();
}

// A name made of pieces that paths, drives, parts and dots are made of.
std::string random_name(std::mt19937& rng) {
  static const char* const kPieces[] = {"..", ".", "a.c", "sub", "secret.txt", "/", "\\", "C:", "c:",
                                        "#r", ":1-2", "x", "...", "c"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> count(1, 6);
  std::string name;
  for (int n = count(rng); n > 0; --n) name += kPieces[piece(rng)];
  return name;
}

class SourceFolder : public testing::Test {
 protected:
  SourceFolder() {
    fs::create_directories(dir_.path("site/src/sub"));
    dir_.write("secret.txt", "outside\n");
    dir_.write("site/secret.txt", "outside too\n");
    dir_.write("site/src/a.c", "//////// r\nint a;\n////////\n");
    dir_.write("site/src/c", "one\ntwo\nthree\n");
    dir_.write("site/src/sub/a.c", "int b;\n");
    src_ = fs::path(dir_.path("site/src")).lexically_normal();
  }

  // Runs subst on a page whose one marker is `name`; returns the paths the
  // run handed the file layer, and the exit status and messages.
  std::vector<std::string> run_on(const std::string& name, bool all, int& status, std::string& err) {
    const std::string page = dir_.write("site/page.htm", "<!-- substitution " + name +
                                                             " -->\r\n<!-- fin substitution " +
                                                             name + " -->\r\n");
    fs::remove(dir_.path("site/page.html"));
    std::vector<std::string> args = {page, src_.string()};
    if (all) args.push_back("--all");
    std::vector<std::string> paths;
    std::ostringstream out;
    std::ostringstream errors;
    platform::record_paths_for_testing(&paths);
    status = run_subst(args, SubstVariant::Subst, out, errors);
    platform::record_paths_for_testing(nullptr);
    err = errors.str();
    return paths;
  }

  testing_support::TempDir dir_;
  fs::path src_;
};

TEST_F(SourceFolder, PageGivenNamesReadNothingOutside) {
  std::mt19937 rng(20261214);
  const std::string page = dir_.path("site/page.htm");
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string name = random_name(rng);
    for (const bool all : {true, false}) {
      SCOPED_TRACE(testing::Message() << "name '" << name << "'" << (all ? " under --all" : ""));
      int status = 0;
      std::string err;
      const std::vector<std::string> paths = run_on(name, all, status, err);
      for (const std::string& p : paths) {
        if (p != page && p != page + "l") {
          EXPECT_TRUE(inside(p, src_)) << p;
        }
      }
      if (err.find("' leaves the source folder (line 1 of '") == std::string::npos) continue;
      // Refused before any source was read: at most a file of the whole
      // name (inside SOURCEDIR) was looked for, to tell a part from a file.
      ++refused;
      EXPECT_EQ(1, status);
      EXPECT_LE(paths.size(), 2u);
      EXPECT_FALSE(dir_.exists("site/page.html"));
    }
  }
  // The names reach both sides of the rule.
  EXPECT_GT(refused, 100);
  EXPECT_LT(refused, 700);
}

// Names that hold no "..", no leading separator and no drive are taken as
// they always were.
TEST_F(SourceFolder, PlainNamesAreRead) {
  for (const std::string name : {"a.c", "sub/a.c", "sub\\a.c", "./a.c", "a.c#r", "c:1-2", "...x"}) {
    SCOPED_TRACE(name);
    int status = 0;
    std::string err;
    const std::vector<std::string> paths = run_on(name, true, status, err);
    EXPECT_EQ(name == "...x" ? 1 : 0, status) << err;
    EXPECT_EQ(std::string::npos, err.find("leaves the source folder"));
  }
}

}  // namespace
}  // namespace subst
