// subst's listings read as their sources: real code, laid-out sources of
// other languages, random sources of the kinds that break listings, and
// every header of the system.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "splice/marking.h"
#include "splice/syntax.h"
#include "splice/testing/random_listing.h"
#include "splice/testing/shipped_languages.h"
#include "splice/testing/subst_listing.h"

namespace testing_support {
namespace {

// Lists whose marks outgrow this are given up: only a faulty engine gets there.
constexpr std::size_t kMaxText = std::size_t{1} << 24;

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

// Runs `cases` random sources that `make` draws through `fault_of`, which
// gives none when no check applies to a source, or its fault (empty when
// sound). Reports the first few faults; returns how many sources it checked.
int check_random_sources(unsigned seed, int cases, const std::function<ListingCase(const Pick&)>& make,
                         const std::function<std::optional<std::string>(const ListingCase&)>& fault_of) {
  std::mt19937 rng(seed);
  const Pick pick = [&](std::size_t n) { return n <= 1 ? 0 : rng() % n; };
  constexpr int kShown = 3;
  int checked = 0;
  int faults = 0;
  for (int i = 0; i < cases; ++i) {
    const ListingCase c = make(pick);
    const std::optional<std::string> fault = fault_of(c);
    if (!fault) continue;
    ++checked;
    if (!fault->empty() && ++faults <= kShown) {
      ADD_FAILURE() << "case " << i << ": " << *fault << "\n" << describe(c.source, c.settings);
    }
  }
  EXPECT_EQ(0, faults) << "of " << checked << " sources checked (the first " << kShown
                       << " are shown)";
  return checked;
}

// A colour's element that holds no byte, if the page has one: the tags of
// a run that a token left empty, such as a string between two escapes.
std::optional<std::string> empty_colour_run(std::string_view page) {
  for (const std::string_view end : {std::string_view("></font>"), std::string_view("></span>")}) {
    for (std::size_t at = page.find(end); at != std::string_view::npos; at = page.find(end, at + 1)) {
      const std::size_t open = page.rfind('<', at);
      const std::string_view tag = page.substr(open, at + 1 - open);
      // The listing's own font and a marked line's background in the default
      // form are no colour runs: an empty region or line leaves them empty.
      if (tag.starts_with("<font color=") || tag.starts_with("<span class=")) {
        return "an empty colour run " + std::string(tag) + " at byte " + std::to_string(open);
      }
    }
  }
  return std::nullopt;
}

// The soundness check of a listing, in check_random_sources' terms; read as
// a language, an empty colour run is a fault too.
std::optional<std::string> page_fault(std::string_view source, const SubstSettings& settings) {
  const std::optional<std::string> shown = laid_out_source(source, settings);
  if (!shown || raw_html_at(*shown) != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> page = render_subst_page(source, settings, kMaxText);
  if (!page) return std::nullopt;
  const Soundness sound = check_listing(*page, kListingMarker, *shown, subst_listing_form(settings));
  if (!sound.sound) return sound.fault;
  if (settings.syntax.empty() && settings.language == nullptr) return std::string();
  return empty_colour_run(*page).value_or(std::string());
}

std::optional<std::string> soundness_fault(const ListingCase& c) { return page_fault(c.source, c.settings); }

TEST(SubstListingSweep, RandomSourcesAreSound) {
  const int checked = check_random_sources(
      20240614, 3000, [](const Pick& pick) { return random_listing_case(pick, 40); }, soundness_fault);
  // Skipped sources (raw HTML, runaway marks) must stay few, or this checks little.
  EXPECT_GT(checked, 3000 * 9 / 10);
}

// The literal and preprocessor forms of the languages, for sources read with --syntax.
constexpr std::string_view kLiteralBits[] = {
    "'", "\"", "'''", "\"\"\"", "`", "R\"x(", ")x\"", "@\"", "$\"", "$@\"", "\\", "\\\n",
    "#if 0\n", "#endif\n", "\n#include <", "u8\"", "rb'", "1'000", "${", "\"\"\"\"",
    "r#\"", "\"#", "br##\"", "#\"", "[[", "]]", "[==[", "]==]", "--[[", "--[=[", "#[[", "'a", "b'", "0..",
    // regular expressions and interpolations, closed or not
    "= /", "/", "[/", "f\"{", "F'''{", "{", "}", "{{", "!r:", "$\"{", "`${`", "return /",
};

// One of the shipped languages' names.
std::string any_language(const Pick& pick) {
  const std::vector<const splice::Syntax*> all = shipped_languages().all();
  if (all.empty()) {
    ADD_FAILURE() << "no shipped language to read the sources as";
    return {};
  }
  return all[pick(all.size())]->name;
}

// Some literal forms put in at random places.
std::string with_literals(const Pick& pick, std::string source) {
  for (std::size_t n = pick(8); n > 0; --n) {
    source.insert(pick(source.size() + 1), kLiteralBits[pick(std::size(kLiteralBits))]);
  }
  return source;
}

// The same sources in the <pre> form, with class names or inline colours and
// some lines marked: spans nest, marked lines' blocks are outermost, and the
// text without its line numbers is the source.
TEST(SubstListingSweep, RandomSourcesAreSoundInThePreForm) {
  const char* const marks[] = {"", "1", "2-3", "1,3-", "2-2,5,9-12"};
  const auto make = [&marks](const Pick& pick) {
    ListingCase c = random_listing_case(pick, 40);
    c.settings.pre = true;
    c.settings.classes = pick(2) == 1;
    c.settings.mark_lines = marks[pick(std::size(marks))];
    // A third of them read as a language, literals coloured.
    if (pick(3) == 0) {
      c.source = with_literals(pick, c.source);
      c.settings.syntax = any_language(pick);
      c.settings.string_colour = "a00000";
    }
    return c;
  };
  EXPECT_GT(check_random_sources(20261214, 2000, make, soundness_fault), 2000 * 9 / 10);
}

// Read as any of the languages, with literals coloured or not, every random
// source still reads as itself.
TEST(SubstListingSweep, RandomSourcesAreSoundWithSyntax) {
  const auto make = [](const Pick& pick) {
    ListingCase c = random_listing_case(pick, 40);
    c.source = with_literals(pick, c.source);
    c.settings.syntax = any_language(pick);
    if (pick(2) == 0) c.settings.string_colour = "a00000";
    return c;
  };
  EXPECT_GT(check_random_sources(20261214, 3000, make, soundness_fault), 3000 * 8 / 10);
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a source's listing must hold: it reads as the source, its keywords
// are marked exactly where it shows them as code, and the keyword passes
// give the same page in one sweep as word by word. The first fault, if any.
std::optional<std::string> listing_fault(const std::string& source, SubstSettings settings) {
  const std::optional<std::string> shown = laid_out_source(source, settings);
  const std::optional<std::string> page = render_subst_page(source, settings, kMaxText);
  if (!shown || !page) return "its marks grew without bound";
  const Soundness sound = check_listing(*page, kListingMarker, *shown, subst_listing_form(settings));
  if (!sound.sound) return sound.fault;
  const std::optional<Soundness> marks = subst_keyword_marks(source, settings, kMaxText, &*page);
  if (marks && !marks->sound) return marks->fault;
  settings.one_sweep = false;
  if (page != render_subst_page(source, settings, kMaxText)) {
    return "one sweep and word by word give different pages";
  }
  return std::nullopt;
}

TEST(SubstListingSweep, RandomKeywordMarksLieOnCode) {
  const auto make = [](const Pick& pick) { return keyword_listing_case(random_listing_case(pick, 40)); };
  const auto fault_of = [](const ListingCase& c) -> std::optional<std::string> {
    if (raw_html_at(c.source) != std::string::npos || !subst_keyword_marks(c.source, c.settings, kMaxText)) {
      return std::nullopt;
    }
    return listing_fault(c.source, c.settings).value_or("");
  };
  // Sources with raw HTML or lone CRs are passed over; most must be checked.
  EXPECT_GT(check_random_sources(20261214, 3000, make, fault_of), 3000 * 2 / 3);
}

std::vector<std::string> shipped_list(const char* name) {
  std::vector<std::string> words;
  std::string err;
  EXPECT_TRUE(splice::load_word_list(std::string(LISTING_KEYWORDS_DIR) + "/" + name, words, err))
      << err;
  return words;
}

// The sweeps check every CORPUS_SWEEP_STRIDE-th file of a corpus (set by
// the build: 1, or 4 under the sanitizers), each with both of its readings.
constexpr std::size_t kStride = CORPUS_SWEEP_STRIDE;
static_assert(kStride > 0);

// A corpus of the system's sources, the Debian package that brings it, and
// the two ways its files are read: with the language's list and comments,
// and as the language, literals coloured.
struct Corpus {
  const char* name;
  const char* package;
  std::vector<std::filesystem::path> files;
  SubstSettings plain;
  SubstSettings syntax;
  std::size_t raw_percent = 1;  // the sources that may hold raw HTML, in percent
};

std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir, bool recursive,
                                            std::string_view extension) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  const auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension)) {
      files.push_back(e.path());
    }
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      take(*it);
    }
  } else {
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      take(*it);
    }
  }
  return files;
}

// The corpora of the languages read from a folder of the system's: every
// file with the extension under it.
struct FolderCorpus {
  const char* language;
  const char* name;
  const char* package;
  const char* folder;
  const char* extension;
};
constexpr FolderCorpus kFolderCorpora[] = {
    {"go", "Go's library in /usr/share/go-1.19/src", "golang-1.19-src", "/usr/share/go-1.19/src", ".go"},
    {"rust", "Rust crates in /usr/share/cargo/registry", "librust-clap-dev", "/usr/share/cargo/registry", ".rs"},
    {"toml", "Cargo.toml files in /usr/share/cargo/registry", "librust-clap-dev", "/usr/share/cargo/registry",
     ".toml"},
    {"lua", "Lua modules in /usr/share/lua", "lua-penlight, lua-busted and lua-ldoc", "/usr/share/lua", ".lua"},
    {"cmake", "CMake's modules in /usr/share/cmake-3.25/Modules", "cmake-data", "/usr/share/cmake-3.25/Modules",
     ".cmake"},
    {"css", "style sheets in /usr/share", "the style sheets of /usr/share", "/usr/share", ".css"},
};

Corpus system_corpus(std::string_view name) {
  namespace fs = std::filesystem;
  SubstSettings c_like;
  c_like.delimiters = {"(*-*)"};
  c_like.line_numbers = true;
  SubstSettings python;
  python.line_comment = "#";
  python.line_numbers = true;
  Corpus corpus;
  if (name == "c") {
    // The C headers: /usr/include's own, not its subfolders.
    corpus = {"C headers in /usr/include", "libc6-dev", files_in("/usr/include", false, ".h"), c_like, {}};
  } else if (name == "cpp") {
    corpus = {"C++ headers in /usr/include/c++", "libstdc++-12-dev (with g++)",
              files_in("/usr/include/c++", true, ""), c_like, {}};
  } else if (const auto* folder = std::find_if(std::begin(kFolderCorpora), std::end(kFolderCorpora),
                                               [&](const FolderCorpus& f) { return f.language == name; });
             folder != std::end(kFolderCorpora)) {
    SubstSettings plain;
    plain.line_numbers = true;
    corpus = {folder->name, folder->package, files_in(folder->folder, true, folder->extension), plain, {}};
  } else {
    corpus = {"Python modules in /usr/lib/python3*", "libpython3-stdlib (with python3)", {}, python, {}};
    std::error_code ec;
    for (auto it = fs::directory_iterator("/usr/lib", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (it->is_directory() && it->path().filename().string().rfind("python3", 0) == 0) {
        std::vector<fs::path> found = files_in(it->path(), true, ".py");
        corpus.files.insert(corpus.files.end(), found.begin(), found.end());
      }
    }
  }
  corpus.plain.keyword_lists = {shipped_list((std::string(name) + ".txt").c_str())};
  corpus.syntax = corpus.plain;
  corpus.syntax.syntax = std::string(name);
  corpus.syntax.string_colour = "a00000";
  std::sort(corpus.files.begin(), corpus.files.end());
  return corpus;
}

// Whether the file at `path` begins with a "#!" line that names sh or bash.
bool shell_script(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(32, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  for (const char* shell : {"#!/bin/sh", "#!/bin/bash", "#!/usr/bin/env bash", "#!/usr/bin/env sh"}) {
    if (head.starts_with(shell)) return true;
  }
  return false;
}

// The script languages and markup: the files of this machine's packages
// with the language's extension (or file name, or "#!" line), each read with
// the language's list (if it has one) and as its language.
Corpus script_corpus(std::string_view name) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    const char* package;
    const char* dir;
    const char* match;  // ".ext", a whole file name, or "#!"
    std::size_t raw_percent;  // Perl's "<@ARGV>" and SQL's "<@" operator are raw HTML's opener
  } kSources[] = {
      {"shell", "(the scripts of /usr/bin)", "/usr/bin", "#!", 1},
      {"sql", "postgresql-15", "/usr/share/postgresql", ".sql", 8},
      {"ruby", "libruby3.1", "/usr/lib/ruby/3.1.0", ".rb", 2},
      {"perl", "perl-modules-5.36", "/usr/share/perl/5.36.0", ".pm", 13},
      {"php", "php-getid3", "/usr/share/php", ".php", 2},
      {"makefile", "golang-1.19-src", "/usr/share", "Makefile", 1},
      {"yaml", "(YAML files under /usr/share)", "/usr/share", ".yml", 1},
      {"xml", "(XML files under /usr/share)", "/usr/share", ".xml", 1},
  };
  const auto source = std::find_if(std::begin(kSources), std::end(kSources), [&](const auto& s) { return s.name == name; });
  Corpus corpus{source->name, source->package, {}, {}, {}, source->raw_percent};
  const std::string_view match = source->match;
  for (fs::path& path : files_in(source->dir, match != "#!", match.starts_with('.') ? match : "")) {
    const bool fits = match == "#!" ? shell_script(path) : match.starts_with('.') || path.filename() == match;
    if (fits && !fs::is_symlink(path)) corpus.files.push_back(std::move(path));
  }
  const std::string list = std::string(LISTING_KEYWORDS_DIR) + "/" + std::string(name) + ".txt";
  corpus.plain.line_numbers = true;
  if (fs::exists(list)) corpus.plain.keyword_lists = {shipped_list((std::string(name) + ".txt").c_str())};
  corpus.syntax = corpus.plain;
  corpus.syntax.syntax = std::string(name);
  corpus.syntax.string_colour = "a00000";
  std::sort(corpus.files.begin(), corpus.files.end());
  return corpus;
}

// The fault of a file's listing in one reading, if any. Read as its
// language, a listing colours words by other rules: it must read as its source.
std::optional<std::string> system_source_fault(const std::string& source, const SubstSettings& settings) {
  if (settings.syntax.empty()) return listing_fault(source, settings);
  const std::optional<std::string> fault = page_fault(source, settings);
  if (!fault) return "its text grew without bound";
  if (!fault->empty()) return fault;
  return std::nullopt;
}

// Checks the listings of a corpus's files, both readings of each. A corpus
// that is not there fails: it must be installed.
void expect_sound_listings(const Corpus& corpus) {
  ASSERT_FALSE(corpus.files.empty()) << "no " << corpus.name << ": install Debian's " << corpus.package;
  constexpr int kShown = 5;
  int faults = 0;
  std::string names;
  std::size_t sources = 0;
  std::size_t checked = 0;
  std::size_t raw_count = 0;
  std::string raw;
  for (std::size_t index = 0; index < corpus.files.size(); index += kStride) {
    const std::filesystem::path& path = corpus.files[index];
    const std::string name = path.lexically_relative(path.root_path()).generic_string();
    const std::string source = read_bytes(path);
    // Raw HTML shows tags of the author's, not text: such a source is
    // passed over (a few headers and Python modules that hold "<@" or "/*#").
    if (raw_html_at(source) != std::string::npos) {
      raw += "\n  " + name;
      ++raw_count;
      continue;
    }
    ++sources;
    for (const SubstSettings* settings : {&corpus.plain, &corpus.syntax}) {
      ++checked;
      const std::optional<std::string> fault = system_source_fault(source, *settings);
      if (!fault) continue;
      names += "\n  " + name + (settings->syntax.empty() ? "" : " --syntax=" + settings->syntax);
      if (++faults <= kShown) ADD_FAILURE() << name << ": " << *fault;
    }
  }
  EXPECT_EQ(0, faults) << "of " << checked << " listings fail:" << names;
  // One such source more than the share is let pass: a sample of a few
  // files (every fourth, under the sanitizers) may hold one.
  EXPECT_LT(raw_count * 100, sources * corpus.raw_percent + 100) << "too many sources hold raw HTML:" << raw;
}

// Every Python module with the python list and '#' comments, every C++
// header with the cpp list and every C header with the c list, each also read
// as its language. The longest first, so that the others run beside it.
TEST(SystemSourcesSweep, PythonLibraryIsSound) { expect_sound_listings(system_corpus("python")); }
TEST(SystemSourcesSweep, CppHeadersAreSound) { expect_sound_listings(system_corpus("cpp")); }
TEST(SystemSourcesSweep, CHeadersAreSound) { expect_sound_listings(system_corpus("c")); }
// The sources of the languages read from a folder, each with its list and as
// the language; one test each, so that they may run side by side.
TEST(SystemSourcesSweep, GoLibraryIsSound) { expect_sound_listings(system_corpus("go")); }
TEST(SystemSourcesSweep, RustCratesAreSound) { expect_sound_listings(system_corpus("rust")); }
TEST(SystemSourcesSweep, CargoManifestsAreSound) { expect_sound_listings(system_corpus("toml")); }
TEST(SystemSourcesSweep, LuaModulesAreSound) { expect_sound_listings(system_corpus("lua")); }
TEST(SystemSourcesSweep, CMakeModulesAreSound) { expect_sound_listings(system_corpus("cmake")); }
TEST(SystemSourcesSweep, StyleSheetsAreSound) { expect_sound_listings(system_corpus("css")); }

// The shell scripts, SQL, Ruby, Perl, PHP, Makefiles, YAML and XML of the
// installed packages, each file with its list and as its language.
TEST(SystemSourcesSweep, ScriptsAndMarkupAreSound) {
  for (const char* name : {"shell", "sql", "ruby", "perl", "php", "makefile", "yaml", "xml"}) {
    SCOPED_TRACE(name);
    expect_sound_listings(script_corpus(name));
  }
}

}  // namespace
}  // namespace testing_support
