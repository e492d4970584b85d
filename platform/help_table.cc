/*
 * Builds the help in one pass: format_help copies the head, has append_option lay out each option
 * that has text, and ends with the tail.
 */
#include "platform/help_table.h"

namespace platform {

namespace {

// Where an option's lines begin, after two spaces and the spelling.
constexpr std::size_t kTextColumn = 16;

void append_option(const OptionHelp& option, std::string& rows) {
  rows.append("  ").append(option.spelling);
  const std::size_t used = 2 + option.spelling.size();
  // At least one space must part spelling and text: 13 characters fill 15 columns and get one
  // space, while 14 fill all 16 and send the text to the next line.
  if (used < kTextColumn) {
    rows.append(kTextColumn - used, ' ');
  } else {
    rows.append("\n").append(kTextColumn, ' ');
  }
  std::string_view rest = option.text;
  for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
    rows.append(rest.substr(0, lf + 1)).append(kTextColumn, ' ');
    rest.remove_prefix(lf + 1);
  }
  rows.append(rest).append("\n");
}

}  // namespace

std::string format_help(const HelpTable& table) {
  std::string help(table.head);
  std::string rows;
  for (const OptionHelp& option : table.options) {
    if (!option.text.empty()) append_option(option, rows);
  }
  // The rows are gathered first because only then is it known whether any option has text.
  help.append(rows.empty() ? "Options: none.\n" : "Options:\n" + rows);
  help.append("\n").append(table.tail);
  return help;
}

}  // namespace platform
