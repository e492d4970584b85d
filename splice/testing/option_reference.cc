/*
 * Reduces the written forms of an option to the key option_key gives, so that a help table, a
 * manual page and Markdown text can be compared as strings. The readers split their text with
 * lines_of; the manual page's reader carries state from line to line, while the Markdown readers
 * judge each line alone. help_table_drift strikes the table's options off the manual page's keys
 * and reports what finds no partner on either side.
 */
#include "splice/testing/option_reference.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

namespace {

// The views point into `text`, which must outlive them. "a\nb\n" gives "a" and "b", with no empty
// line at the end, and a last line without LF still counts.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    lines.push_back(text.substr(0, lf));
    // npos needs its own case: npos + 1 wraps to 0, so nothing would be removed and the loop would
    // not end.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

// The first argument of a roff macro line (".BI \-m file": "-m"), its
// escaped hyphens plain and its quotes taken off.
std::string first_macro_argument(std::string_view line) {
  const std::size_t start = line.find(' ');
  if (start == std::string_view::npos) return "";
  line.remove_prefix(start + 1);
  const bool quoted = line.starts_with('"');
  if (quoted) line.remove_prefix(1);
  std::string word;
  for (std::size_t i = 0; i < line.size() && line[i] != (quoted ? '"' : ' '); ++i) {
    // Drops just the backslash; the next turn adds the hyphen, so "\-\-check" reads "--check".
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
    word += line[i];
  }
  return word;
}

// The spellings of options in backquotes on a line: "`-mFILE` / `-nRRGGBB`".
std::vector<std::string> backquoted_options(std::string_view line) {
  std::vector<std::string> found;
  for (std::size_t open = line.find("`-"); open != std::string_view::npos; open = line.find("`-", open)) {
    // For "`-mFILE`" open is 0 and close is 7, which gives the six bytes "-mFILE". A backquote
    // that is never closed ends the search.
    const std::size_t close = line.find('`', open + 1);
    if (close == std::string_view::npos) break;
    found.emplace_back(line.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return found;
}

}  // namespace

std::string read_project_file(std::string_view path) {
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/" + std::string(path), std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string option_key(std::string_view spelling) {
  // Without a capital the whole spelling is the key; one that starts with a capital gives an empty
  // key.
  std::size_t end = 0;
  while (end < spelling.size() && !std::isupper(static_cast<unsigned char>(spelling[end]))) ++end;
  return std::string(spelling.substr(0, end));
}

std::multiset<std::string> manual_page_options(std::string_view page) {
  std::multiset<std::string> keys;
  bool in_options = false;
  int depth = 0;
  bool heading_next = false;
  for (const std::string_view line : lines_of(page)) {
    // Any other section heading switches the reading off again.
    if (line.starts_with(".SH")) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    if (line.starts_with(".RS")) ++depth;
    if (line.starts_with(".RE")) --depth;
    if (heading_next && (line.starts_with(".B ") || line.starts_with(".BI ") || line.starts_with(".BR "))) {
      const std::string key = option_key(first_macro_argument(line));
      // Headings whose first word is no option are passed over.
      if (key.starts_with("-")) keys.insert(key);
    }
    // Set last, so that the test above sees what the line before was. Just the line right after a
    // ".TP" can be a heading.
    heading_next = depth == 0 && line == ".TP";
  }
  return keys;
}

std::set<std::string> markdown_table_options(std::string_view markdown) {
  std::set<std::string> keys;
  for (const std::string_view line : lines_of(markdown)) {
    if (!line.starts_with("| `-")) continue;
    // The search starts at 1 to pass the row's opening bar. Options named in later columns stay
    // out.
    const std::string_view first_cell = line.substr(0, line.find(" |", 1));
    for (const std::string& spelling : backquoted_options(first_cell)) keys.insert(option_key(spelling));
  }
  return keys;
}

std::set<std::string> markdown_options(std::string_view markdown) {
  std::set<std::string> keys;
  for (const std::string_view line : lines_of(markdown)) {
    for (const std::string& spelling : backquoted_options(line)) keys.insert(option_key(spelling));
  }
  return keys;
}

std::vector<std::string> help_table_drift(const platform::HelpTable& table, std::string_view page) {
  std::vector<std::string> drift;
  // Two spellings of one option (--syntax=LANG, --syntax=FILE.lang) take an
  // entry each.
  std::multiset<std::string> page_keys = manual_page_options(page);
  const auto take = [&](std::string_view spelling) {
    const auto entry = page_keys.find(option_key(spelling));
    if (entry == page_keys.end()) {
      drift.push_back("'" + std::string(spelling) + "' has no entry in the manual page");
    } else {
      // Erasing by iterator takes one entry; erasing by key would take the entries of both
      // --syntax= spellings at once.
      page_keys.erase(entry);
    }
  };
  for (const platform::OptionHelp& option : table.options) {
    take(option.spelling);
    // `also` can hold several spellings parted by white space, each of which needs its own entry
    // in the page.
    std::istringstream also{std::string(option.also)};
    for (std::string spelling; also >> spelling;) {
      take(spelling);
      if (option.text.find(spelling) == std::string_view::npos) {
        drift.push_back("'" + spelling + "' is not in the help of '" + std::string(option.spelling) + "'");
      }
    }
    if (option.text.empty() && table.head.find(option.spelling) == std::string_view::npos) {
      drift.push_back("'" + std::string(option.spelling) + "' has no help and no place in the usage");
    }
  }
  // Whatever no table spelling has taken is known to the page alone.
  for (const std::string& key : page_keys) drift.push_back("'" + key + "' is not in the help table");
  return drift;
}

}  // namespace testing_support
