#pragma once
// What each system's half of the file layer gives the portable half.

#include <cstddef>
#include <cstdio>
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

// Creates or empties the scratch file at `path` for writing in binary mode,
// in a way that lets remove_now delete it while it is still open; null with
// errno set on failure.
std::FILE* open_scratch(const std::string& path);

// Has an interrupted run (SIGINT, SIGTERM, SIGHUP; Ctrl-C and Ctrl-Break on
// Windows) call remove_scratch_files_now and then end as the interruption
// would have ended it. Installed once; an interruption the process was told
// to ignore stays ignored.
void catch_interrupts();

// Deletes the file; safe to call from a signal handler.
void remove_now(const char* path);

// Deletes every scratch file being written; safe to call from a signal
// handler.
void remove_scratch_files_now();

// Asks the system to map `size` bytes of fresh memory at `data` in one step
// rather than one page fault at a time; only a hint.
void prepare_memory(char* data, std::size_t size);

}  // namespace platform::detail
