// subst's listings read as their sources: real code, laid-out sources of
// other languages, random sources of the kinds that break listings, and
// every header of the system.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splice/marking.h"
#include "splice/syntax.h"
#include "splice/testing/random_listing.h"
#include "splice/testing/subst_listing.h"

namespace testing_support {
namespace {

// Lists whose marks outgrow this are given up: only a faulty engine gets there.
constexpr std::size_t kMaxText = std::size_t{1} << 20;

struct RealCodeCase {
  const char* source;
  std::vector<std::string> keywords;
  std::vector<std::string> delimiters;
};

const RealCodeCase kRealCode[] = {
    {"std::vector<int> v;\n", {"int"}, {}},
    {"template<typename T>\nT f(T* p) { return *p; }\n", {"template", "typename", "return"}, {}},
    {"y = static_cast<int>(x);\n", {"int", "static_cast"}, {}},
    {"f((const char *const *)argv);\n", {"const", "char"}, {}},
    {"/* see http://x.org */\nint x;\n", {"int"}, {}},
    {"/* You should have received a copy of the GNU Lesser General Public\n"
     "   License along with the GNU C Library; if not, see\n"
     "   <https://www.gnu.org/licenses/>.  */\n\n#include <stdio.h>\nint main(void);\n",
     {"int", "void", "include"}, {}},
    {"/*****/\nint a;\n/**/ int b;\n/* x **/ int c;\n", {"int"}, {}},
    {"// copy dir/*\nint x; /* a */\n", {"int"}, {}},
    {"int a; // x */ int b;\nint c;\n", {"int"}, {}},
    {"a < b && c > d >> 1 << 2;\n", {"b", "c"}, {}},
    {"int font color 800000;\n", {"int", "font", "color", "font", "800000"}, {}},
    {"# int here\nint there\n", {"int"}, {"#-\n"}},
    {"s = \"int\" + int;\n", {"int"}, {"\"-\""}},
    {"x := (* int *) int;\n", {"int"}, {"(*-*)", "{-}"}},
};

// Each a way real code broke listings: a keyword after '<', '*' or '/', web
// addresses and banners in comments, the marks' own words, '#' and '"' pairs.
TEST(SubstListing, RealCodeIsSound) {
  for (const bool numbered : {false, true}) {
    for (const RealCodeCase& c : kRealCode) {
      SubstSettings s;
      s.keyword_lists = {c.keywords};
      s.delimiters = c.delimiters;
      s.line_numbers = numbered;
      SCOPED_TRACE(describe(c.source, s));
      const std::optional<Soundness> got = subst_listing_soundness(c.source, s, kMaxText);
      ASSERT_TRUE(got);
      EXPECT_TRUE(got->sound) << got->fault;
    }
  }
}

// Sources of other languages, laid out before marking: a line comment text
// that shares bytes with the markup, tabs, a region among others, dedent.
TEST(SubstListing, LaidOutSourcesAreSound) {
  struct Case {
    const char* source;
    std::vector<std::string> keywords;
    std::string line_comment;
    int tab_width;
    std::string region;
    bool dedent_auto;
  };
  const Case cases[] = {
      {"def f(x):\n\t# return x<y\n\treturn x # int\n", {"def", "return", "int"}, "#", 4, "", true},
      {"SELECT a -- a <b> & \"c\"\nFROM t; --\n", {"SELECT", "FROM"}, "--", 0, "", false},
      {"int a;\n//////// outer\n    int b; // x\n    //////// inner\n    int c;\n"
       "    //////// inner\n//////// outer\nint d;\n",
       {"int"}, "", 0, "outer", true},
      {"int x <b> && y\n", {"int"}, "<", 0, "", false},
      {"/*\ta\t*/ int\r\n\tint // b\r\n", {"int"}, ";", 8, "", true},
  };
  for (const Case& c : cases) {
    SubstSettings s;
    s.keyword_lists = {c.keywords};
    s.line_numbers = true;
    s.line_comment = c.line_comment;
    s.tab_width = c.tab_width;
    s.region = c.region;
    s.dedent_auto = c.dedent_auto;
    SCOPED_TRACE(describe(c.source, s));
    const std::optional<Soundness> got = subst_listing_soundness(c.source, s, kMaxText);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->sound) << got->fault;
  }
}

TEST(SubstListing, RandomSourcesAreSound) {
  std::mt19937 rng(20240614);
  const Pick pick = [&](std::size_t n) { return n <= 1 ? 0 : rng() % n; };
  constexpr int kCases = 3000;
  constexpr int kShown = 3;
  int checked = 0;
  int unsound = 0;
  for (int i = 0; i < kCases; ++i) {
    const ListingCase c = random_listing_case(pick, 40);
    const std::optional<Soundness> got = subst_listing_soundness(c.source, c.settings, kMaxText);
    if (!got) continue;
    ++checked;
    if (got->sound) continue;
    if (++unsound <= kShown) {
      ADD_FAILURE() << "case " << i << ": " << got->fault << "\n" << describe(c.source, c.settings);
    }
  }
  EXPECT_EQ(0, unsound) << "of " << checked << " sources checked (the first " << kShown
                        << " are shown)";
  // Skipped sources (raw HTML, runaway marks) must stay few, or this checks little.
  EXPECT_GT(checked, kCases * 9 / 10);
}

// The literal and preprocessor forms of the languages, for sources read with --syntax.
constexpr std::string_view kLiteralBits[] = {
    "'", "\"", "'''", "\"\"\"", "`", "R\"x(", ")x\"", "@\"", "$\"", "$@\"", "\\", "\\\n",
    "#if 0\n", "#endif\n", "\n#include <", "u8\"", "rb'", "1'000", "${", "\"\"\"\"",
};

// Some literal forms put in at random places.
std::string with_literals(const Pick& pick, std::string source) {
  for (std::size_t n = pick(8); n > 0; --n) {
    source.insert(pick(source.size() + 1), kLiteralBits[pick(std::size(kLiteralBits))]);
  }
  return source;
}

// Read as any of the languages, with literals coloured or not, every random
// source still reads as itself.
TEST(SubstListing, RandomSourcesAreSoundWithSyntax) {
  std::mt19937 rng(20261214);
  const Pick pick = [&](std::size_t n) { return n <= 1 ? 0 : rng() % n; };
  const std::span<const splice::Syntax* const> languages = splice::languages();
  constexpr int kCases = 3000;
  constexpr int kShown = 3;
  int checked = 0;
  int unsound = 0;
  for (int i = 0; i < kCases; ++i) {
    ListingCase c = random_listing_case(pick, 40);
    c.source = with_literals(pick, c.source);
    c.settings.syntax = languages[pick(languages.size())]->name;
    if (pick(2) == 0) c.settings.string_colour = "a00000";
    const std::optional<Soundness> got = subst_listing_soundness(c.source, c.settings, kMaxText);
    if (!got) continue;
    ++checked;
    if (got->sound) continue;
    if (++unsound <= kShown) {
      ADD_FAILURE() << "case " << i << ": " << got->fault << "\n" << describe(c.source, c.settings);
    }
  }
  EXPECT_EQ(0, unsound) << "of " << checked << " sources checked (the first " << kShown
                        << " are shown)";
  EXPECT_GT(checked, kCases * 8 / 10);
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Headers that pass HTML through, which no listing can show as text; the
// C++ headers named without their version folder.
const std::map<std::string, const char*> kRawHtmlHeaders = {
    {"pnglibconf.h", "\"/*#undef ...*/\" lines are raw tokens"},
    {"c++/bits/random.h", "\"@f$...@f$\" after \"</td><td>\" gives \">@\""},
    {"c++/tr1/random.h", "\"@f$...@f$\" after \"</td><td>\" gives \">@\""},
    {"c++/ext/random", "\"@f$...@f$\" after \"</td><td>\" gives \">@\""},
};

// "c++/12/bits/random.h" as "c++/bits/random.h".
std::string without_version(const std::string& name) {
  if (name.rfind("c++/", 0) != 0) return name;
  const std::size_t slash = name.find('/', 4);
  return slash == std::string::npos ? name : "c++" + name.substr(slash);
}

TEST(SubstListing, SystemHeadersAreSound) {
  namespace fs = std::filesystem;
  const fs::path include = "/usr/include";
  if (!fs::is_directory(include / "c++")) GTEST_SKIP() << "no C++ headers in " << include;
  const auto list = [](const char* name) {
    std::vector<std::string> words;
    std::string err;
    EXPECT_TRUE(splice::load_word_list(std::string(LISTING_KEYWORDS_DIR) + "/" + name, words, err))
        << err;
    return words;
  };
  SubstSettings c_run;
  c_run.keyword_lists = {list("c.txt")};
  c_run.delimiters = {"(*-*)"};
  c_run.line_numbers = true;
  SubstSettings cpp_run = c_run;
  cpp_run.keyword_lists = {list("cpp.txt")};
  // Read as their language, each with its literals coloured.
  SubstSettings c_syntax = c_run;
  c_syntax.syntax = "c";
  c_syntax.string_colour = "a00000";
  SubstSettings cpp_syntax = cpp_run;
  cpp_syntax.syntax = "cpp";
  cpp_syntax.string_colour = "a00000";

  std::vector<std::pair<fs::path, const SubstSettings*>> files;
  for (const fs::directory_entry& e : fs::directory_iterator(include)) {
    if (e.is_regular_file() && e.path().extension() == ".h") {
      files.emplace_back(e.path(), &c_run);
      files.emplace_back(e.path(), &c_syntax);
    }
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(include / "c++")) {
    if (e.is_regular_file()) {
      files.emplace_back(e.path(), &cpp_run);
      files.emplace_back(e.path(), &cpp_syntax);
    }
  }
  std::sort(files.begin(), files.end());

  constexpr int kShown = 5;
  int unsound = 0;
  std::string names;
  for (const auto& [path, settings] : files) {
    const std::string name = path.lexically_relative(include).generic_string();
    const std::string source = read_bytes(path);
    if (const std::size_t raw = raw_html_at(source); raw != std::string::npos) {
      EXPECT_TRUE(kRawHtmlHeaders.count(without_version(name)))
          << name << " asks for raw HTML at byte " << raw << ": name it with its reason";
      continue;
    }
    const std::optional<Soundness> got = subst_listing_soundness(source, *settings, kMaxText);
    if (got && got->sound) continue;
    names += "\n  " + name + (settings->syntax.empty() ? "" : " --syntax=" + settings->syntax);
    if (++unsound <= kShown) {
      ADD_FAILURE() << name << ": " << (got ? got->fault : "its marks grew without bound");
    }
  }
  EXPECT_EQ(0, unsound) << "of " << files.size() << " headers are not sound:" << names;
}

}  // namespace
}  // namespace testing_support
