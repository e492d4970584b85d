#pragma once
// What each system's half of the file layer gives the portable half.

#include <cstddef>
#include <string>

namespace platform::detail {

// A number that no other running process has, to name scratch files.
unsigned long process_id();

// The file that `path` names once every symbolic link on the way is followed,
// whether that file exists or not: a replace writes there, so that the link
// stays. False with `err` when the links go round in a loop.
bool final_path(const std::string& path, std::string& target, std::string& err);

// Gives `scratch` the permission bits of the file at `path`, if there is one,
// and renames it over `path` in one step.
bool move_over(const std::string& scratch, const std::string& path, std::string& err);

// Asks the system to map `size` bytes of fresh memory at `data` in one step
// rather than one page fault at a time; only a hint.
void prepare_memory(char* data, std::size_t size);

}  // namespace platform::detail
