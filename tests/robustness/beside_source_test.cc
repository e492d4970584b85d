// Runs that touch no file but their output: the user's files named like the
// scratch files of a pass chain written beside the source stay as they are,
// a check run needs no write access anywhere, and an output that is a link
// is written where the link leads.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"
#include "tests/robustness/locked_directory.h"
#include "tests/robustness/run_site.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

const Program kSplicers[] = {Program::Subst, Program::Subst2, Program::Subst1};

std::vector<std::string> splice_args(Program p, const Site& site, const std::string& name) {
  std::vector<std::string> args = {site.path("web/page.htm"), site.path("src"), name};
  // subst2 prints the whole text for every mark: a rare word only.
  if (p == Program::Subst) args.push_back("-m" + site.path("lists/k.txt"));
  if (p != Program::Subst1) args.push_back("-m" + site.path("lists/rare.txt"));
  return args;
}

TEST(BesideTheSource, NoFileAppearsChangesOrGoes) {
  // A source and what a folder holds beside it: names with "2", "3" or
  // ".lock" after the source's name, as a lock file, a tutorial's next
  // examples or a folder.
  const struct {
    const char* source;
    std::vector<std::string> files;
    std::vector<std::string> folders;
  } cases[] = {
      {"A.java", {"A.java2", "A.java.lock"}, {"A.java3"}},
      {"ex1", {"ex12", "ex13"}, {}},
      {"Gemfile", {"Gemfile.lock"}, {}},
  };
  for (const Program p : kSplicers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << program_name(p) << ", " << c.source);
      Site site;
      site.write("web/page.htm", "<!-- substitution " + std::string(c.source) +
                                     " -->\n<!-- fin substitution " + c.source + " -->\n");
      site.write(std::string("src/") + c.source, site.read("src/A.java"));
      for (const std::string& f : c.files) site.write("src/" + f, "mine: " + f);
      for (const std::string& d : c.folders) {
        fs::create_directory(site.path("src/" + d));
        site.write("src/" + d + "/inside", "mine");
      }
      Snapshot before = snapshot(site.root());
      const std::vector<std::string> args = splice_args(p, site, c.source);
      const Outcome made = run(p, args);
      ASSERT_EQ(0, made.status) << made.err;
      EXPECT_EQ("", made.err);
      Snapshot after = snapshot(site.root());
      EXPECT_NE(before["web/page.html"], after["web/page.html"]);
      before.erase("web/page.html");
      const std::string page = after["web/page.html"];
      after.erase("web/page.html");
      EXPECT_TRUE(before == after);

      // A check run on the page just made changes nothing at all.
      std::vector<std::string> check = args;
      check.push_back("--check");
      const Snapshot made_site = snapshot(site.root());
      const Outcome checked = run(p, check);
      EXPECT_EQ(0, checked.status) << checked.err;
      EXPECT_TRUE(made_site == snapshot(site.root()));
    }
  }
  // valpatch's Java file and files named after it.
  Site site;
  for (const char* f : {"web/Conf.java2", "web/Conf.java3", "web/Conf.java.lock"}) site.write(f, f);
  Snapshot before = snapshot(site.root());
  const Outcome o = run(Program::Valpatch, site.args(Program::Valpatch));
  ASSERT_EQ(0, o.status) << o.err;
  Snapshot after = snapshot(site.root());
  before.erase("web/Conf.java");
  after.erase("web/Conf.java");
  EXPECT_TRUE(before == after);
}

TEST(ReadOnlyTree, CheckRunsAndSourceFoldersNeedNoWriteAccess) {
  for (const Program p : kSplicers) {
    SCOPED_TRACE(program_name(p));
    Site site;
    const std::vector<std::string> args = splice_args(p, site, "A.java");
    ASSERT_EQ(0, run(p, args).status);
    std::vector<std::string> check = args;
    check.push_back("--check");
    {
      // Every folder of the site refuses new entries.
      LockedDirectory web(site.path("web"));
      LockedDirectory src(site.path("src"));
      LockedDirectory lists(site.path("lists"));
      if (!web.locked() || !src.locked() || !lists.locked()) {
        GTEST_SKIP() << "running as root on a file system without an immutable flag";
      }
      const Snapshot before = snapshot(site.root());
      const Outcome up_to_date = run(p, check);
      EXPECT_EQ(0, up_to_date.status);
      EXPECT_EQ("", up_to_date.err);
      EXPECT_TRUE(before == snapshot(site.root()));
    }
    site.write("web/page.html", "old page\r\n");
    {
      LockedDirectory src(site.path("src"));
      LockedDirectory lists(site.path("lists"));
      const std::string prog = program_name(p);
      const Outcome stale = run(p, check);
      EXPECT_EQ(1, stale.status);
      EXPECT_EQ(prog + ": '" + site.path("web/page.html") + "' is out of date\n", stale.err);
      // A run that writes the page needs only the page's folder.
      const Outcome written = run(p, args);
      EXPECT_EQ(0, written.status);
      EXPECT_EQ("", written.err);
      EXPECT_EQ(0, run(p, check).status);
    }
  }
}

TEST(LinkedOutput, TheTargetIsReplacedAndTheLinkStays) {
  const Program kAll[] = {Program::Subst, Program::Subst2, Program::Subst1, Program::Valpatch};
  for (const Program p : kAll) {
    for (const bool target_exists : {true, false}) {
      SCOPED_TRACE(testing::Message() << program_name(p) << (target_exists ? "" : ", no target yet"));
      Site site;
      const std::string output = site.output(p);
      const std::vector<std::string> args =
          p == Program::Valpatch ? site.args(p) : splice_args(p, site, "A.java");
      const Outcome want = run(p, args);
      ASSERT_EQ(0, want.status) << want.err;
      const std::string want_output = site.read(output);

      site.reset();
      // The output's place holds a link into a deploy folder; valpatch's
      // file is there already.
      fs::create_directory(site.path("deploy"));
      const std::string old = site.read(output);
      fs::remove(site.path(output));
      if (target_exists) {
        site.write("deploy/target", old);
        ASSERT_EQ(0, ::chmod(site.path("deploy/target").c_str(), 0640));
      } else if (p == Program::Valpatch) {
        continue;  // nothing to edit
      }
      fs::create_symlink("../deploy/target", site.path(output));
      const Outcome o = run(p, args);
      ASSERT_EQ(0, o.status) << o.err;
      EXPECT_TRUE(fs::is_symlink(site.path(output)));
      EXPECT_TRUE(want_output == site.read("deploy/target"));
      struct stat st;
      ASSERT_EQ(0, ::stat(site.path("deploy/target").c_str(), &st));
      // A new file gets the mode the umask leaves, an old one keeps its own.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      EXPECT_EQ(target_exists ? 0640u : 0666u & ~mask, st.st_mode & 07777);
      EXPECT_EQ(1, std::distance(fs::directory_iterator(site.path("deploy")), fs::directory_iterator()));
      if (p != Program::Valpatch) {
        std::vector<std::string> check = args;
        check.push_back("--check");
        EXPECT_EQ(0, run(p, check).status);
      }
    }
  }
}

// --output naming the template through a link writes the page in place:
// a marker without its own closing marker would lose the text after it, so
// the run fails and changes nothing; with the closing marker the template
// itself gets the listing, and the link stays.
TEST(OutputLinkedToTemplate, WrittenInPlaceWithItsGuard) {
  for (const Program p : kSplicers) {
    SCOPED_TRACE(program_name(p));
    testing_support::TempDir dir;
    fs::create_directory(dir.path("src"));
    dir.write("src/a.c", "int x;\n");
    const std::string open_only = "<html>\n<!-- substitution a.c -->\n<p>old</p><!-- a comment --><p>keep\n";
    const std::string page = dir.write("page.htm", open_only);
    fs::create_symlink("page.htm", dir.path("link.htm"));
    std::vector<std::string> args = {page, dir.path("src"), "a.c", "--output=" + dir.path("link.htm")};
    const Snapshot before = snapshot(dir.path(""));
    const Outcome o = run(p, args);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ(std::string(program_name(p)) + ": no closing marker for 'a.c' (opened at line 2 of '" +
                  page + "')\n",
              o.err);
    EXPECT_EQ(before, snapshot(dir.path("")));

    dir.write("page.htm", "<html>\n<!-- substitution a.c -->\n<!-- fin substitution a.c -->\n</html>\n");
    ASSERT_EQ(0, run(p, args).status);
    EXPECT_TRUE(fs::is_symlink(dir.path("link.htm")));
    const std::string made = dir.read("page.htm");
    EXPECT_NE(std::string::npos, made.find("int&nbsp;x;")) << made;
    // The template's bare LF line ends stay, and a second run changes nothing.
    EXPECT_EQ(std::string::npos, made.find('\r'));
    ASSERT_EQ(0, run(p, args).status);
    EXPECT_EQ(made, dir.read("page.htm"));
    EXPECT_FALSE(dir.exists("page.html"));
  }
}

}  // namespace
}  // namespace robustness
