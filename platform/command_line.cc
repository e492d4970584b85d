#include "platform/command_line.h"

#include "generated/version.h"

namespace platform {

bool answer_help_or_version(const std::vector<std::string>& args, std::string_view program,
                            std::string_view help, std::ostream& out) {
  if (args.size() != 1) return false;
  if (args[0] == "--help") {
    out << help;
    return true;
  }
  if (args[0] == "--version") {
    out << program << ' ' << build_info::kVersion << '\n';
    return true;
  }
  return false;
}

}  // namespace platform
