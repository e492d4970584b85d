#pragma once
// Checks on the texts that programs print for people to read. GoogleTest
// checks inside: for test files only.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/version.h"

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

// What a program printed and returned.
struct ConsoleRun {
  int status = 0;
  std::string out;
  std::string err;
};
// Runs a program's run function with its console caught.
inline ConsoleRun run_console(
    const std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>& run,
    const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

using ConsoleProgram = std::function<ConsoleRun(const std::vector<std::string>& args)>;

// A lone --help answers with `help_start` and a lone --version with the
// program's name and version on standard output; among other arguments, in
// another case or spelt otherwise they are a bad command line: the usage on
// standard error, exit status 2.
inline void expect_help_and_version_alone(const std::string& program, const std::string& help_start,
                                          const std::vector<std::string>& other_args,
                                          const ConsoleProgram& run) {
  const std::string usage = "usage: " + program + " ";
  const auto unknown = [&](const std::string& arg) {
    return program + ": unknown option '" + arg + "'\n" + usage;
  };
  std::vector<std::string> help_and_more = {"--help"};
  help_and_more.insert(help_and_more.end(), other_args.begin(), other_args.end());
  const struct {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string out_begins;  // the start of standard output; empty: nothing printed
    std::string err_begins;
  } cases[] = {
      {"help", {"--help"}, 0, help_start, ""},
      {"version", {"--version"}, 0, program + " " + build_info::kVersion + "\n", ""},
      {"help and more", help_and_more, 2, "", unknown("--help")},
      {"version and help", {"--version", "--help"}, 2, "", unknown("--version")},
      {"no arguments", {}, 2, "", usage},
      {"help spelt otherwise", {"-help"}, 2, "", usage},
      {"upper case", {"--VERSION"}, 2, "", unknown("--VERSION")},
      {"short form", {"-h"}, 2, "", usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(program + ": " + c.label);
    const ConsoleRun r = run(c.args);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.out_begins, head_as_long_as(r.out, c.out_begins));
    EXPECT_EQ(c.err_begins, head_as_long_as(r.err, c.err_begins));
  }
}

}  // namespace testing_support
