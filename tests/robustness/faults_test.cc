// Runs that meet failing files and writes: each must say what failed, exit
// with 1 and leave every file that was there before as it was; a list that
// cannot be read only warns.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "tests/robustness/locked_directory.h"
#include "tests/robustness/run_site.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

const Program kAll[] = {Program::Subst, Program::Subst2, Program::Subst1, Program::Valpatch};

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A failed run's console output: what a good run prints, cut short (marks
// already printed stay, nothing follows them).
void expect_cut_short(const Outcome& good, const Outcome& failed) {
  EXPECT_TRUE(starts_with(good.out, failed.out)) << "console output is no prefix of a good run's";
}

// The n-th write of file bytes fails, for every n up to the first run that
// makes fewer writes than that.
class WriteFault : public testing::TestWithParam<Program> {
 protected:
  void TearDown() override { platform::fail_write_for_testing(0); }
};

TEST_P(WriteFault, EveryWriteFailingLeavesEveryFileAsItWas) {
  const Program p = GetParam();
  const std::string prog = program_name(p);
  Site site;
  const Outcome good = run(p, site.args(p));
  ASSERT_EQ(0, good.status) << good.err;
  const std::string good_output = site.read(site.output(p));

  const std::regex message("^" + prog + ": cannot write (output page|file) '[^']*': " +
                           std::strerror(ENOSPC) + "\n$");
  int page_faults = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << prog << ", write " << n << " fails");
    site.reset();
    const Snapshot before = snapshot(site.root());
    platform::fail_write_for_testing(n);
    const Outcome o = run(p, site.args(p));
    const bool fired = platform::write_failed_for_testing();
    platform::fail_write_for_testing(0);
    if (!fired) {
      // Fewer writes than n: the run is a good one.
      EXPECT_EQ(0, o.status) << o.err;
      EXPECT_EQ(good.out, o.out);
      EXPECT_TRUE(good_output == site.read(site.output(p)));
      break;
    }
    EXPECT_EQ(1, o.status);
    EXPECT_TRUE(std::regex_match(o.err, message)) << o.err;
    expect_cut_short(good, o);
    EXPECT_TRUE(before == snapshot(site.root()));
    if (o.err.find("output page") != std::string::npos) ++page_faults;
    ASSERT_LT(n, 100) << "the seam never lets the run through";
  }
  // The page went out in blocks: a failure in its middle was among them.
  if (p != Program::Valpatch) {
    EXPECT_GE(page_faults, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, WriteFault, testing::ValuesIn(kAll),
                         [](const testing::TestParamInfo<Program>& info) {
                           return std::string(program_name(info.param));
                         });

TEST(OutputPageIsADirectory, NothingChanges) {
  for (const Program p : kAll) {
    const std::string prog = program_name(p);
    SCOPED_TRACE(prog);
    Site site;
    const Outcome good = run(p, site.args(p));
    site.reset();
    const std::string out = site.path(site.output(p));
    fs::remove(out);
    fs::create_directory(out);
    site.write(site.output(p) + "/keep", "kept");
    const Snapshot before = snapshot(site.root());
    const Outcome o = run(p, site.args(p));
    EXPECT_EQ(1, o.status);
    if (p == Program::Valpatch) {
      // valpatch reads the file it edits first.
      EXPECT_EQ("valpatch: cannot open file '" + out + "': Is a directory\n", o.err);
      EXPECT_TRUE(o.out.ends_with("Probleme!!!\n")) << o.out;
    } else {
      EXPECT_EQ(prog + ": cannot write output page '" + out + "': Is a directory\n", o.err);
      expect_cut_short(good, o);
    }
    EXPECT_TRUE(before == snapshot(site.root()));
  }
}

TEST(OutputDirectoryReadOnly, NothingChanges) {
  for (const Program p : kAll) {
    const std::string prog = program_name(p);
    SCOPED_TRACE(prog);
    Site site;
    const Outcome good = run(p, site.args(p));
    site.reset();
    const Snapshot before = snapshot(site.root());
    Outcome o;
    int refused = 0;
    {
      LockedDirectory web(site.path("web"));
      if (!web.locked()) {
        GTEST_SKIP() << "running as root on a file system without an immutable flag: "
                        "a read-only directory would not stop this run";
      }
      refused = web.refused;
      o = run(p, site.args(p));
    }
    const std::string out = site.path(site.output(p));
    EXPECT_EQ(1, o.status);
    if (p == Program::Valpatch) {
      EXPECT_EQ("valpatch: cannot write file '" + out + "': " + std::strerror(refused) + "\n", o.err);
    } else {
      EXPECT_EQ(prog + ": cannot write output page '" + out + "': " + std::strerror(refused) + "\n",
                o.err);
    }
    expect_cut_short(good, o);
    EXPECT_TRUE(before == snapshot(site.root()));
  }
}

// A list file that cannot be read: a warning, and the run goes on as if the
// list were not given (subst2 keeps an empty group, which marks nothing).
TEST(ListFileUnreadable, WarnsAndGoesOn) {
  enum class Kind { Directory, UnderAFile, Missing, NoPermission };
  const struct {
    Program program;
    const char* option;
    const char* what;
    Kind kind;
    const char* reason;
  } cases[] = {
      {Program::Subst, "-m", "keyword list", Kind::Directory, "Is a directory"},
      {Program::Subst, "-m", "keyword list", Kind::UnderAFile, "Not a directory"},
      {Program::Subst, "-m", "keyword list", Kind::NoPermission, "Permission denied"},
      {Program::Subst, "-g", "context list", Kind::Directory, "Is a directory"},
      {Program::Subst, "-g", "context list", Kind::Missing, "No such file or directory"},
      {Program::Subst, "-g", "context list", Kind::NoPermission, "Permission denied"},
      {Program::Subst2, "-m", "keyword list", Kind::Directory, "Is a directory"},
      {Program::Subst2, "-m", "keyword list", Kind::UnderAFile, "Not a directory"},
      {Program::Subst2, "-m", "keyword list", Kind::NoPermission, "Permission denied"},
  };
  for (const auto& c : cases) {
    const std::string prog = program_name(c.program);
    SCOPED_TRACE(testing::Message() << prog << ' ' << c.option << ' ' << c.reason);
    if (c.kind == Kind::NoPermission && ::geteuid() == 0) continue;  // root reads it anyway
    Site site;
    std::vector<std::string> args = {site.path("web/page.htm"), site.path("src"), "A.java", "-l"};
    const Outcome want = run(c.program, args);
    const std::string want_page = site.read("web/page.html");
    site.reset();
    std::string list = site.path("lists/bad.txt");
    if (c.kind == Kind::Directory) fs::create_directory(list);
    if (c.kind == Kind::UnderAFile) list = site.path("lists/k.txt") + "/bad.txt";
    if (c.kind == Kind::NoPermission) {
      site.write("lists/bad.txt", "int");
      ::chmod(list.c_str(), 0);
    }
    Snapshot before = snapshot(site.root());
    args.push_back(c.option + list);
    const Outcome o = run(c.program, args);
    EXPECT_EQ(0, o.status);
    EXPECT_EQ(prog + ": warning: cannot open " + c.what + " '" + list + "': " + c.reason + "\n", o.err);
    EXPECT_EQ(want.out, o.out);
    Snapshot after = snapshot(site.root());
    EXPECT_TRUE(want_page == after["web/page.html"]);
    before.erase("web/page.html");
    after.erase("web/page.html");
    EXPECT_TRUE(before == after);
  }
}

// The source is removed after the page was scanned and before the first
// pass: the run reads a keyword list from a pipe, and the test removes the
// source before it lets the list through.
TEST(SourceVanishesBetweenScanAndPass, NothingChanges) {
  for (const Program p : {Program::Subst, Program::Subst2}) {
    const std::string prog = program_name(p);
    SCOPED_TRACE(prog);
    Site site;
    const std::string fifo = site.path("lists/fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    Snapshot want = snapshot(site.root());
    want.erase("src/A.java");
    std::thread remover([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);  // returns once the run opens the list
      fs::remove(site.path("src/A.java"));
      if (fd >= 0) {
        EXPECT_EQ(3, ::write(fd, "int", 3));
        ::close(fd);
      }
    });
    const Outcome o = run(p, {site.path("web/page.htm"), site.path("src"), "A.java", "-m" + fifo});
    // Lets the remover go should the run never have opened the list.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    remover.join();
    if (unblock >= 0) ::close(unblock);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("", o.out);
    EXPECT_EQ(prog + ": cannot open source file '" + site.path("src") +
                  "/A.java': No such file or directory\n",
              o.err);
    EXPECT_TRUE(want == snapshot(site.root()));
  }
}

}  // namespace
}  // namespace robustness
