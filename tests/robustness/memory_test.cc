// The real programs run with less memory than their input needs: each must
// say so and exit with 1, not die of a signal, and leave every file as it was.

#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/robustness/child_process.h"
#include "tests/robustness/run_site.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace robustness {
namespace {

constexpr rlim_t kLimit = rlim_t{48} << 20;

TEST(OutOfMemory, SaysSoAndChangesNothing) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer's allocator ends a run that runs out of memory itself";
#endif
  Site site;
  // A source larger than the limit, and one that keyword marks make grow
  // past it: read whole, or grown pass by pass.
  std::string big(kLimit + (kLimit / 4), 'x');
  for (std::size_t i = 79; i < big.size(); i += 80) big[i] = '\n';
  site.write("src/big.c", big);
  big.clear();
  big.shrink_to_fit();
  std::string words;
  for (int i = 0; i < (1 << 21); ++i) words += "int ";
  site.write("src/words.c", words);
  site.write("lists/int.txt", "int");
  site.write("web/big.htm", "<!-- substitution big.c -->\n");
  site.write("web/words.htm", "<!-- substitution words.c -->\n");
  site.write("web/big.html", "old page\r\n");
  site.write("web/words.html", "old page\r\n");
  const std::string k = "-m" + site.path("lists/int.txt");

  const struct {
    const char* program;
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {SUBST_PROGRAM, "subst", {site.path("web/big.htm"), site.path("src"), "big.c", "-l"}},
      {SUBST_PROGRAM, "subst", {site.path("web/words.htm"), site.path("src"), "words.c", k}},
      {SUBST_PROGRAM, "subst", {site.path("web/words.htm"), site.path("src"), "words.c", k, "--check"}},
      {SUBST2_PROGRAM, "subst2", {site.path("web/big.htm"), site.path("src")}},
      {SUBST1_PROGRAM, "subst1", {site.path("web/big.htm"), site.path("src")}},
      {VALPATCH_PROGRAM, "valpatch", {site.path("src/big.c"), "x", "1"}},
  };
  const Snapshot before = snapshot(site.root());
  const testing_support::TempDir logs;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ' ' << c.args[0] << ' ' << c.args.back());
    const int status =
        wait_status(start_program(c.program, c.args, logs.path("out"), logs.path("err"), kLimit));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(std::string(c.name) + ": out of memory\n", logs.read("err"));
    EXPECT_TRUE(before == snapshot(site.root()));
  }
}

}  // namespace
}  // namespace robustness
