#pragma once
// A program's --help text as data: its usage and description, one row per
// option, its examples. The help is made from the table, and the tests hold
// the table against the manual page and the README, so they say the same.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// One option as the help shows it.
struct OptionHelp {
  // As typed, its value named in capitals: "-mFILE", "--output=FILE", "-l".
  std::string_view spelling;
  // Its help, lines parted by '\n'; empty: the usage lines name it (--help).
  std::string_view text;
  // Other spellings its text speaks of, parted by spaces, each an entry of
  // the manual page ("--number-from=source" beside "--number-from=N").
  std::string_view also = {};
};

struct HelpTable {
  std::string_view head;  // the usage lines and the description, ending in a blank line
  std::span<const OptionHelp> options;
  std::string_view tail;  // "Example:" and the examples
};

// The help: the head, "Options:" and a row for each option that has text
// (its spelling, then its lines from the 17th column; a spelling too long
// for its column stands on a line of its own), or "Options: none.", then a
// blank line and the tail.
std::string format_help(const HelpTable& table);

}  // namespace platform
