#pragma once
// What every program answers before it reads its arguments.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes `help`, or "PROGRAM VERSION", on `out` when the only argument is
// "--help" or "--version", and returns whether it did. Among other arguments
// they are positional like any other.
bool answer_help_or_version(const std::vector<std::string>& args, std::string_view program,
                            std::string_view help, std::ostream& out);

}  // namespace platform
