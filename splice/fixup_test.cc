/*
 * Checks the removal of colour ends after comment openers in three ways: on small pages with
 * written-out results, on random pages against a reference implementation, and through PageWriter
 * with its line ends and its sink. The random test runs the whole-page function and a hand-built
 * chain of two OpenerFix filters on the same page, so both must agree with the reference in bytes
 * and in count. In the chain the double-star filter feeds the single-star one.
 */
#include "splice/fixup.h"

#include <random>

#include <gtest/gtest.h>

#include "splice/page_writer.h"
#include "splice/testing/reference_fixup.h"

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

// The page fed in pieces of every size gives the bytes and count of the
// literal sweeps, on pages built from the fragments that decide a match.
TEST(OpenerFix, StreamingMatchesLiteralSweepsOnRandomPages) {
  const char* fragments[] = {"/**", "/*", "</font>", "<@/", "a", "_", " ", "\r\n", "/", "*", "<", "9"};
  // A fixed seed makes each run build the same pages, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int n = 0; n < 4000; ++n) {
    std::string page;
    // Gives 0 to 39 fragments, so empty pages are tried too.
    const int parts = static_cast<int>(rng() % 40);
    for (int i = 0; i < parts; ++i) page += fragments[rng() % std::size(fragments)];
    std::string want = page;
    const int want_removed = testing_support::reference_fix_comment_openers(want);

    std::string whole = page;
    EXPECT_EQ(want_removed, fix_comment_openers_text(whole)) << page;
    EXPECT_EQ(want, whole) << page;

    // Both filters fed in pieces, as a page arrives block by block: shorter
    // than an occurrence, or long enough to pass runs on at once.
    const std::size_t piece = n % 2 == 0 ? 1 + rng() % 5 : 1 + rng() % 60;
    OpenerFix double_star("/**");
    OpenerFix single_star("/*");
    std::string swept;
    std::string got;
    for (std::size_t i = 0; i < page.size(); i += piece) {
      double_star.feed(std::string_view(page).substr(i, piece), swept);
      single_star.feed(swept, got);
      // feed appends to its output, so without this the second filter would get the earlier bytes
      // again.
      swept.clear();
    }
    // The first filter must finish before the second: the bytes it held back still have to pass
    // through single_star.
    double_star.finish(swept);
    single_star.feed(swept, got);
    single_star.finish(got);
    EXPECT_EQ(want, got) << page;
    EXPECT_EQ(want_removed, double_star.removed() + single_star.removed()) << page;
  }
}

TEST(PageWriter, FixesAndTranslatesLineEnds) {
  std::string got;
  PageWriter writer(
      [&](std::string_view bytes, std::string&) {
        got.append(bytes);
        return true;
      },
      true);
  for (const char* piece : {"a\n/*", "*</font>\n", "/*</font>x /*</font>"}) writer.write(piece);
  std::string err;
  ASSERT_TRUE(writer.finish(err));
  EXPECT_EQ("a\r\n/**\r\n/*</font>x /*", got);
  EXPECT_EQ(2, writer.fixes());
}

TEST(PageWriter, PassesBlocksAndStopsAtTheFirstFailure) {
  std::string got;
  int calls = 0;
  PageWriter writer(
      [&](std::string_view bytes, std::string& err) {
        if (++calls == 2) {
          err = "disk full";
          return false;
        }
        got.append(bytes);
        return true;
      },
      false);
  const std::string line(1000, 'x');
  for (int i = 0; i < 200; ++i) writer.write(line + "\n");
  std::string err;
  EXPECT_FALSE(writer.finish(err));
  EXPECT_EQ("disk full", err);
  // The sink fails on its second call, and the writes that follow must not reach it again.
  EXPECT_EQ(2, calls);
  EXPECT_GE(got.size(), PageWriter::kBlock);
  EXPECT_EQ(std::string(line + "\r\n").substr(0, 100), got.substr(0, 100));
}

}  // namespace
}  // namespace splice
