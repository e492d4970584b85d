// Runs of the real program stopped by SIGINT, SIGTERM or SIGHUP at random
// moments, often while the page is being written: each must end by the signal
// that stopped it, leave the old page or the new one whole, and leave no
// scratch file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"
#include "tests/robustness/child_process.h"

namespace {

using testing_support::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int kRunsPerSignal = 12;

// The files a run may leave in the folder: its inputs, its page, its console.
std::set<std::string> files_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path(""))) {
    names.insert(std::filesystem::relative(e.path(), dir.path("")).string());
  }
  return names;
}

struct SignalCase {
  int sig;
  const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Interruption : public testing::TestWithParam<SignalCase> {};

TEST_P(Interruption, LeavesTheOldOrTheNewPageAndNoScratchFile) {
  const int sig = GetParam().sig;
  TempDir dir;
  std::filesystem::create_directory(dir.path("src"));
  // About 1 MB of source: its page of some 7 MB takes a while to write.
  std::string source;
  for (int line = 0; line < 30000; ++line) source += "int x = 1; /* a <b> & c */ // y\n";
  dir.write("src/a.c", source);
  dir.write("page.htm", "<!-- substitution a.c -->\n<!-- fin substitution a.c -->\n");
  const std::string old_page = "the page before the run\n";
  const std::vector<std::string> args = {dir.path("page.htm"), dir.path("src"), "a.c", "-l",
                                         "--quiet"};
  const std::string out = dir.path("out.txt");
  const std::string err = dir.path("err.txt");

  // A whole run: the new page, and how long a run takes.
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(0, robustness::exit_status(robustness::start_program(SUBST_PROGRAM, args, out, err)));
  const auto run_time = Clock::now() - start;
  const std::string new_page = dir.read("page.html");
  ASSERT_NE(std::string::npos, new_page.find("fin substitution a.c"));
  const std::set<std::string> files = files_in(dir);

  std::mt19937 random(static_cast<unsigned>(sig) * 7919u);
  const auto moment = [&](auto within) {
    return std::chrono::microseconds(std::uniform_int_distribution<long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(within).count())(random));
  };
  int ended_by_signal = 0;
  int stopped_while_writing = 0;
  for (int r = 0; r < kRunsPerSignal; ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    dir.write("page.html", old_page);
    const pid_t pid = robustness::start_program(SUBST_PROGRAM, args, out, err);
    ASSERT_GT(pid, 0);
    const std::string scratch = dir.path("page.html.tmp" + std::to_string(pid));
    if (r % 2 == 0) {
      // Any moment of the run, its first steps included.
      std::this_thread::sleep_for(moment(run_time * 3 / 4));
    } else {
      // A moment after the page has begun.
      const Clock::time_point give_up = Clock::now() + run_time * 4;
      while (!std::filesystem::exists(scratch) && Clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      std::this_thread::sleep_for(moment(run_time / 8));
    }
    if (std::filesystem::exists(scratch)) ++stopped_while_writing;
    ASSERT_EQ(0, ::kill(pid, sig));
    const int status = robustness::wait_status(pid);
    const std::string page = dir.read("page.html");
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(sig, WTERMSIG(status));
      ++ended_by_signal;
      EXPECT_TRUE(page == old_page || page == new_page) << "a page of " << page.size() << " bytes";
    } else {
      // The run was done before the signal came.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_TRUE(page == new_page) << "a page of " << page.size() << " bytes";
    }
    EXPECT_EQ(files, files_in(dir));
  }
  EXPECT_GT(ended_by_signal, 0);
  EXPECT_GT(stopped_while_writing, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interruption,
                         testing::Values(SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"},
                                         SignalCase{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
