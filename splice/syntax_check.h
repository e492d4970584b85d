#pragma once
// "--syntax-check=FILE SAMPLE": how a language description reads a sample,
// token by token, so that a description can be tested before use.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace splice {

// When the command line asks for a syntax check, runs it and returns its exit
// status; none otherwise. Each token of the sample goes on a line of its own:
// its kind (text, keyword, comment, string, raw) padded to eight columns, then
// its bytes with '\' written "\\", a tab "\t", a CR "\r" and a line end "\n".
std::optional<int> run_syntax_check(const std::vector<std::string>& command_line,
                                    std::string_view program, std::ostream& out, std::ostream& err);

}  // namespace splice
