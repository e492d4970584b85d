// Whole runs of the program on generated pages, sources, lists and options,
// compared byte for byte with the same run made by the reference algorithms.

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"
#include "subst/driver.h"
#include "subst/testing/reference_run.h"

namespace subst {
namespace {

// The pieces that decide what the passes and the renderer do.
const char* const kSourceFragments[] = {
    "int", "if", "in", "x", "count", "/*", "*/", "//", "/*#", " <font color=red> */", "<@",
    ">@", "\"", "'", "&", "<", ">", " ", "    ", "\r\n", "\n", "\r", "////////", "_", "9",
    "\xe9", "#", "-", "*", "/", "int x", "x=1", "a", std::string_view("\0", 1).data(), "\x1a"};
// Several of these are also source fragments, so that listed words do turn up in the sources; "i"
// and "nt" occur inside "int" and so also give matches on part of a word.
const char* const kWords[] = {"int", "if", "in", "x", "count", "a", "/*", "<@", "i", "nt"};
const char* const kContexts[] = {"int x", "x=1", "count", "if", "a b", "<@x", "in"};
// Each is appended to -c as it stands, quotes included; the empty one gives a bare -c.
const char* const kDelimiters[] = {"'-'", "#", "\"-\"", "ab-c", "-", ""};

// Draws all random choices from one mt19937, whose output for a given seed is fixed by the C++
// standard, so a seed repeats the same cases. Plain remainders keep this so across standard
// libraries, whose distributions may differ. Adding or moving a draw changes the cases after it.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1; n must not be 0, since it is the divisor.
  std::size_t below(std::size_t n) { return rng_() % n; }
  bool chance(unsigned in) { return rng_() % in == 0; }

  std::string source() {
    std::string text;
    for (std::size_t n = below(40); n > 0; --n) {
      // The zero byte is recognised by its place, second from the end of the table, so a new
      // fragment has to go in before it.
      const std::size_t k = below(std::size(kSourceFragments));
      // The zero byte is the one fragment that a C string cannot carry.
      text += k == std::size(kSourceFragments) - 2 ? std::string(1, '\0') : kSourceFragments[k];
    }
    return text;
  }

  // Every entry gets a line end, the last one too: LF for about one in four, else CRLF. With no
  // entries the list file is empty.
  std::string list(const char* const* items, std::size_t count, std::size_t entries) {
    std::string text;
    for (std::size_t i = 0; i < entries; ++i) {
      text += items[below(count)];
      text += chance(4) ? "\n" : "\r\n";
    }
    return text;
  }

 private:
  std::mt19937 rng_;
};

struct GeneratedCase {
  std::string page;
  std::string source;
  // List options carry bare file names here, such as -mk0; the test puts the scratch directory's
  // path in front of the name.
  std::vector<std::string> options;
  std::vector<std::pair<std::string, std::string>> list_files;
};

GeneratedCase generate(Generator& gen) {
  GeneratedCase c;
  c.page = "<html>\r\n" + std::string(gen.below(4), ' ') +
           "<!-- substitution x.c -->\r\nold\r\n<!-- fin substitution x.c -->\r\n/**</font>\r\n";
  c.source = gen.source();
  for (std::size_t n = gen.below(3); n > 0; --n) {
    // The number counts the lists of both kinds so far, so no two files of a case share a name:
    // after k0 and k1 the first context list is g2.
    const std::string name = "k" + std::to_string(c.list_files.size());
    c.list_files.emplace_back(name, gen.list(kWords, std::size(kWords), gen.below(5)));
    c.options.push_back("-m" + name);
    if (gen.chance(2)) c.options.push_back("-n" + std::to_string(gen.below(1000)));
  }
  for (std::size_t n = gen.below(3); n > 0; --n) {
    const std::string name = "g" + std::to_string(c.list_files.size());
    c.list_files.emplace_back(name, gen.list(kContexts, std::size(kContexts), gen.below(7)));
    c.options.push_back("-g" + name);
    if (gen.chance(2)) c.options.push_back("-h" + std::to_string(gen.below(1000)));
  }
  for (std::size_t n = gen.below(3); n > 0; --n) {
    c.options.push_back(std::string("-c") + kDelimiters[gen.below(std::size(kDelimiters))]);
  }
  if (gen.chance(2)) c.options.push_back("-l");
  if (gen.chance(3)) c.options.push_back("-r");
  if (gen.chance(4)) c.options.push_back("-ns");
  // Gives -sp-1 to -sp4. The cast comes before the subtraction because below returns an unsigned
  // type, in which 0 - 1 would wrap to a huge number.
  if (gen.chance(4)) c.options.push_back("-sp" + std::to_string(static_cast<int>(gen.below(6)) - 1));
  if (gen.chance(4)) c.options.push_back("-q123456");
  return c;
}

TEST(DifferentialSweep, WholeRunsMatchLiteralAlgorithms) {
  Generator gen(2024);
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.path("src"));
  for (int n = 0; n < 1500; ++n) {
    const GeneratedCase c = generate(gen);
    const SubstVariant variant = gen.chance(4) ? SubstVariant::SubstPre : SubstVariant::Subst;
    dir.write("page.htm", c.page);
    dir.write("src/x.c", c.source);
    std::vector<std::string> options;
    // The list files must be on disk before either run, as the options pass them by path.
    for (const auto& [name, bytes] : c.list_files) dir.write(name, bytes);
    for (const std::string& o : c.options) {
      // Among the generated options only list options begin with -m or -g, so the first two bytes
      // are enough to tell which ones need a path.
      const bool names_list = o.starts_with("-m") || o.starts_with("-g");
      options.push_back(names_list ? o.substr(0, 2) + dir.path(o.substr(2)) : o);
    }

    SubstRun run;
    std::vector<std::string> warnings;
    // The reference takes its options already parsed, while run_subst below gets the same strings
    // as arguments.
    parse_options(options, run, warnings);
    ReferenceResult want;
    ASSERT_TRUE(reference_subst(c.page, c.source, dir.path("src"), std::string("x.c"), run,
                                variant, want));

    std::vector<std::string> args = {dir.path("page.htm"), dir.path("src"), "x.c"};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_subst(args, variant, out, err);
    // The trace names the case and its source for the checks below it; the reference's own check
    // above runs without it.
    SCOPED_TRACE("case " + std::to_string(n) + ", source: " + c.source);
    ASSERT_EQ(0, status) << err.str();
    EXPECT_EQ(want.console, out.str());
    // All cases share one directory, so a run that wrote no page would leave the previous case's
    // page.html to be read here, or "<missing>" in the first case.
    EXPECT_EQ(want.page, dir.read("page.html"));
    EXPECT_FALSE(dir.exists("src/x.c2"));
  }
}

}  // namespace
}  // namespace subst
