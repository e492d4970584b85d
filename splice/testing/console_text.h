#pragma once
// Checks on the texts that programs print for people to read.

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The lines of `text` wider than a terminal's 80 columns.
inline std::vector<std::string> lines_over_80_columns(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 80) lines.push_back(line);
  }
  return lines;
}

// The start of `text` as long as `want`, or all of it when `want` is empty,
// so that comparing with `want` checks a prefix or that nothing was printed.
inline std::string head_as_long_as(const std::string& text, const std::string& want) {
  return want.empty() ? text : text.substr(0, want.size());
}

}  // namespace testing_support
