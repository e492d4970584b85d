// The words are drawn first, so that the source can glue the very words of
// the lists to the bytes around them.

#include "splice/testing/random_listing.h"

#include <string_view>
#include <vector>

namespace testing_support {

namespace {

// Words that a list may hold besides random ones: those of the marks' own
// tags and colours, of the page's entities, and common keywords.
constexpr std::string_view kWords[] = {
    "font", "color", "800000", "0000ff", "008000", "int",      "vector", "template",
    "typename", "const", "char", "static_cast", "x", "T", "http", "org",
    "www", "gnu", "licenses", "nbsp", "quot", "amp", "lt", "br",
};

constexpr std::string_view kFragments[] = {
    "/*", "*/", "//", "/**/", "/*****/", "**/", "<", ">", "<<", ">>", "*", "/", "\"", "&", "#",
    "(", ")", " ", "  ", "\t", "\n", "\r\n", "\r", "\xe9", "\xff\xfe", "@", ";", "::",
    "http://example.org/", "<https://www.gnu.org/licenses/>", "/* see http://x.org */",
    "std::vector<int> v;", "template<typename T>", "static_cast<int>(x)",
    "(const char *const *)", "// copy dir/*", "&nbsp;", "&lt;", "<br />",
    "\n    ", "\n\t", "\n  \t", "\r\n  ", "--", "; ", "//////// a\n", "//////// b\n",
    "  ////////\n", "//////// a_b\n",
};

// Bytes a keyword is glued to.
constexpr std::string_view kGlue = "<>*/#\"() \n_";

constexpr std::string_view kDelimiters[] = {
    "(*-*)", "#-", "\"-\"", "{-}", "/*-*/", "#-\n", "'-'", "[-]", "(-)", "%-%", "$-",
};

constexpr std::string_view kColours[] = {"800000", "0000ff", "c000c0", "008000", "FF0000"};

// Line comment texts of real languages, and ones that share bytes with the
// comment syntax, the raw-HTML switches and the marks.
constexpr std::string_view kLineComments[] = {
    "#", "--", ";", "%", "'", "REM", "<", ">", "/", "*", "x", "\n#", "#<", "@", "\"",
};

constexpr std::string_view kRegionNames[] = {"a", "b"};

template <std::size_t N>
std::string_view one_of(const Pick& pick, const std::string_view (&table)[N]) {
  return table[pick(N)];
}

std::string random_word(const Pick& pick) {
  if (pick(2) == 0) return std::string(one_of(pick, kWords));
  constexpr std::string_view kWordBytes =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  std::string word;
  for (std::size_t n = 1 + pick(6); n > 0; --n) word += kWordBytes[pick(kWordBytes.size())];
  return word;
}

// Some words of `pool`, a few of them twice.
std::vector<std::string> random_list(const Pick& pick, std::vector<std::string>& pool) {
  std::vector<std::string> words;
  for (std::size_t n = pick(6); n > 0; --n) {
    if (!words.empty() && pick(5) == 0) {
      words.push_back(words[pick(words.size())]);
    } else {
      words.push_back(random_word(pick));
    }
    pool.push_back(words.back());
  }
  return words;
}

// Pairs of a context (words joined by source bytes) and a word, mostly one
// of the context's; now and then a lone last entry.
std::vector<std::string> random_context_list(const Pick& pick, std::vector<std::string>& pool) {
  constexpr std::string_view kJoints[] = {" ", "<", ">", "(", "*", "::", "", "/", "\""};
  std::vector<std::string> entries;
  for (std::size_t n = 1 + pick(3); n > 0; --n) {
    std::vector<std::string> words{random_word(pick)};
    std::string context = words[0];
    for (std::size_t k = pick(3); k > 0; --k) {
      words.push_back(random_word(pick));
      context += std::string(one_of(pick, kJoints)) + words.back();
    }
    entries.push_back(context);
    entries.push_back(pick(6) == 0 ? random_word(pick) : words[pick(words.size())]);
    pool.push_back(context);
    pool.push_back(entries.back());
  }
  if (pick(6) == 0) entries.push_back(random_word(pick));
  return entries;
}

std::vector<std::string> random_colours(const Pick& pick, std::size_t lists) {
  std::vector<std::string> colours;
  for (std::size_t n = pick(lists + 1); n > 0; --n) colours.emplace_back(one_of(pick, kColours));
  return colours;
}

}  // namespace

ListingCase random_listing_case(const Pick& pick, std::size_t pieces) {
  ListingCase c;
  SubstSettings& s = c.settings;
  std::vector<std::string> pool;
  for (std::size_t n = pick(4); n > 0; --n) s.keyword_lists.push_back(random_list(pick, pool));
  s.keyword_colours = random_colours(pick, s.keyword_lists.size());
  for (std::size_t n = pick(3); n > 0; --n) s.context_lists.push_back(random_context_list(pick, pool));
  s.context_colours = random_colours(pick, s.context_lists.size());
  for (std::size_t n = pick(4); n > 0; --n) s.delimiters.emplace_back(one_of(pick, kDelimiters));
  s.line_numbers = pick(2) == 1;
  std::string delimiter_bytes;
  for (const std::string& d : s.delimiters) delimiter_bytes += d;

  for (std::size_t n = pick(pieces + 1); n > 0; --n) {
    switch (pick(6)) {
      case 0:
        c.source += static_cast<char>(pick(256));
        break;
      case 1:
      case 2:
        c.source += one_of(pick, kFragments);
        break;
      case 3:
        if (!delimiter_bytes.empty()) c.source += delimiter_bytes[pick(delimiter_bytes.size())];
        break;
      default: {
        const std::string word = pool.empty() ? random_word(pick) : pool[pick(pool.size())];
        if (pick(2) == 0) c.source += kGlue[pick(kGlue.size())];
        c.source += word;
        if (pick(2) == 0) c.source += kGlue[pick(kGlue.size())];
      }
    }
  }

  // Drawn last, and each on only for a pick of 1, so that an input that runs
  // short leaves them off.
  if (pick(3) == 1) s.line_comment = one_of(pick, kLineComments);
  if (pick(3) == 1) s.tab_width = static_cast<int>(1 + pick(8));
  s.dedent_auto = pick(3) == 1;
  if (pick(3) == 1) {
    s.region = one_of(pick, kRegionNames);
    // Its opener somewhere, on a line of its own: a source seldom lacks it.
    c.source.insert(pick(c.source.size() + 1), "\n//////// " + s.region + "\n");
  }
  return c;
}

ListingCase keyword_listing_case(ListingCase c) {
  SubstSettings& s = c.settings;
  std::vector<std::string> words;
  for (const std::vector<std::string>& list : s.keyword_lists) {
    for (const std::string& word : list) {
      if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
          std::string::npos) {
        words.push_back(word);
      }
    }
  }
  s.keyword_lists = {words};
  s.keyword_colours = {"0000ff"};
  s.context_lists.clear();
  s.context_colours.clear();
  return c;
}

}  // namespace testing_support
