#pragma once
// What every program does with its command line before and around its run:
// the help and version texts, long options it does not know, arguments it
// ignores, and a run that runs out of memory.

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes `help`, or "PROGRAM VERSION", on `out` when the only argument is
// "--help" or "--version", and returns whether it did.
bool answer_help_or_version(const std::vector<std::string>& args, std::string_view program,
                            std::string_view help, std::ostream& out);

// When an argument begins with "--" and is none of `known`, prints "PROGRAM:
// unknown option 'ARG'" and `usage` on `err` and returns true: a mistyped
// long option must not pass for a positional argument.
bool refuse_unknown_long_option(const std::vector<std::string>& args,
                                std::initializer_list<std::string_view> known,
                                std::string_view program, std::string_view usage, std::ostream& err);

// The warning for an argument that no option of the program takes.
std::string unknown_option_warning(const std::string& arg);

// Whether `value` is a colour as RRGGBB: six hexadecimal digits.
bool is_colour_value(std::string_view value);

// The warning for a colour option ("-nRRGGBB") whose value is not six hex
// digits, or none when it is. The value goes into the page as given.
std::optional<std::string> colour_value_warning(const std::string& arg);

// The warning for a colour option that colours nothing, and why.
std::string unused_colour_warning(const std::string& arg, std::string_view why);

// Returns what `run` returns; when it runs out of memory, prints "PROGRAM:
// out of memory" on `err` and returns 1 instead. Whatever the run held is
// released on the way out, and an output file it was writing is removed.
int run_within_memory(std::string_view program, std::ostream& err,
                      const std::function<int()>& run);

}  // namespace platform
