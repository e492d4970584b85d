/*
 * Answers or refuses command lines, builds warning texts and guards a run against memory
 * exhaustion. Functions given a stream print there themselves; the warning builders only return
 * text, without program name or line end. No state is kept, but "--help" is refused as unknown
 * unless it is in `known` or answered first.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <new>
#include <stdexcept>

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

bool refuse_unknown_long_option(const std::vector<std::string>& args,
                                std::initializer_list<std::string_view> known,
                                std::string_view program, std::string_view usage, std::ostream& err) {
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) continue;
    bool is_known = false;
    // Whole-argument match: with "--size" known, "--size=3" is still refused, as is a bare "--".
    for (const std::string_view k : known) is_known = is_known || arg == k;
    if (is_known) continue;
    err << program << ": unknown option '" << arg << "'\n" << usage;
    return true;
  }
  return false;
}

std::string unknown_option_warning(const std::string& arg) {
  return "ignoring unknown option '" + arg + "'";
}

bool is_colour_value(std::string_view value) {
  // The length test also rejects an empty value, for which the search alone would find no bad
  // digit.
  return value.size() == 6 && value.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::optional<std::string> colour_value_warning(const std::string& arg) {
  // Drops the two-character option prefix: "-n00ff80" leaves "00ff80". The min keeps substr from
  // throwing on a shorter argument.
  if (is_colour_value(std::string_view(arg).substr(std::min<std::size_t>(2, arg.size())))) {
    return std::nullopt;
  }
  return "colour '" + arg + "' is not six hex digits; it is written as given";
}

std::string unused_colour_warning(const std::string& arg, std::string_view why) {
  return "ignoring colour '" + arg + "': " + std::string(why);
}

int run_within_memory(std::string_view program, std::ostream& err,
                      const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
    // A string or vector asked to grow past the largest size it can have.
  }
  // Reached only from the two handlers; other exceptions pass to the caller.
  err << program << ": out of memory\n";
  return 1;
}

}  // namespace platform
