// Runs of the real programs started at once over one source file: each must
// write the page a lone run writes, and leave nothing beside the source.

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"
#include "tests/robustness/child_process.h"

namespace {

using testing_support::TempDir;

const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "eps", "zeta", "eta", "theta"};
constexpr int kRuns = 8;

// A source of short lines over a small vocabulary; each word stands on a few
// lines only, so that subst2's trace (the whole text per mark) stays small.
std::string make_source() {
  std::string text;
  for (int line = 0; line < 1000; ++line) {
    text += "  int x" + std::to_string(line) + " = ";
    text += line % 25 == 0 ? kWords[line / 25 % kRuns] : "y";
    text += (line % 7 == 0) ? "; // note\r\n" : ";\r\n";
  }
  return text;
}

struct ParallelCase {
  const char* program;
  const char* label;
};

void PrintTo(const ParallelCase& c, std::ostream* os) { *os << c.label; }

class ParallelRuns : public testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelRuns, EachPageIsTheLoneRunsPage) {
  const std::string program = GetParam().program;
  TempDir dir;
  std::filesystem::create_directory(dir.path("src"));
  dir.write("src/Shared.java", make_source());
  dir.write("none.txt", "absent");
  std::vector<std::vector<std::string>> args(kRuns);
  for (int r = 0; r < kRuns; ++r) {
    const std::string n = std::to_string(r);
    dir.write("p" + n + ".htm", "<html>\n  <!-- substitution Shared.java -->\n</html>\n");
    // A different list for every run, then passes that mark nothing: many
    // passes over one source at once.
    dir.write("k" + n + ".txt", kWords[r]);
    args[r] = {dir.path("p" + n + ".htm"), dir.path("src"), "Shared.java",
               "-m" + dir.path("k" + n + ".txt"), "-n" + std::to_string(100000 + r), "-l"};
    for (int pass = 0; pass < 6; ++pass) args[r].push_back("-m" + dir.path("none.txt"));
  }

  // Each run alone: the page and console output to expect.
  std::vector<std::string> want_page(kRuns), want_out(kRuns);
  for (int r = 0; r < kRuns; ++r) {
    const std::string n = std::to_string(r);
    const pid_t pid = robustness::start_program(program, args[r], dir.path("out" + n), dir.path("err" + n));
    ASSERT_EQ(0, robustness::exit_status(pid)) << dir.read("err" + n);
    want_page[r] = dir.read("p" + n + ".html");
    want_out[r] = dir.read("out" + n);
    ASSERT_NE(want_page[r], "<missing>");
  }
  for (int r = 1; r < kRuns; ++r) ASSERT_NE(want_page[0], want_page[r]) << "run " << r;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<pid_t> runs;
    for (int r = 0; r < kRuns; ++r) {
      const std::string n = std::to_string(r);
      std::filesystem::remove(dir.path("p" + n + ".html"));
      runs.push_back(
          robustness::start_program(program, args[r], dir.path("out" + n), dir.path("err" + n)));
    }
    int wrong_pages = 0;
    for (int r = 0; r < kRuns; ++r) {
      SCOPED_TRACE(testing::Message() << "run " << r);
      const std::string n = std::to_string(r);
      EXPECT_EQ(0, robustness::exit_status(runs[r]));
      EXPECT_EQ("", dir.read("err" + n));
      EXPECT_TRUE(want_out[r] == dir.read("out" + n)) << "console output differs";
      if (want_page[r] != dir.read("p" + n + ".html")) ++wrong_pages;
    }
    EXPECT_EQ(0, wrong_pages);
    // Nothing but the source stands in its folder.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path("src")),
                               std::filesystem::directory_iterator()));
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ParallelRuns,
                         testing::Values(ParallelCase{SUBST_PROGRAM, "subst"},
                                         ParallelCase{SUBST2_PROGRAM, "subst2"}),
                         [](const testing::TestParamInfo<ParallelCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
