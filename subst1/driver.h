#pragma once
// The first generation's driver: no options, no passes and no colours; the
// source is escaped straight into the page with "<br>" breaks and "/*#" raw
// tokens.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace subst1 {

struct CommandLine {
  std::string template_path;
  std::string source_dir;
  std::optional<std::string> marker_name;  // none: the page's first "<!--" opens the marker
};

// Exactly three arguments name the marker; any other count from two on takes
// the first marker and ignores the rest. Returns false below two arguments.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& cmd);

// Runs the whole program on `command_line` (without the program name). A run
// prints nothing but diagnostics on `err`; only the help and version texts go
// to `out`. Returns the exit status. With "--check", which is not counted
// among the arguments, the output page is compared, not written. Arguments
// after the third get a warning each; a run that runs out of memory says so
// and changes no file.
int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err);

}  // namespace subst1
