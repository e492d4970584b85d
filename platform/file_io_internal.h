#pragma once
// What each system's half of the file layer gives the portable half.

#include <string>

namespace platform::detail {

// A number that no other running process has, to name scratch files.
unsigned long process_id();

// Gives `scratch` the permission bits of the file at `path`, if there is one,
// and renames it over `path` in one step.
bool move_over(const std::string& scratch, const std::string& path, std::string& err);

}  // namespace platform::detail
