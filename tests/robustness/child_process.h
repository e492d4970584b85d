#pragma once
// The built programs started as child processes, for the tests that need a
// real process: runs at once, runs with a memory limit.

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace robustness {

// Starts `program` with `args`, standard input empty, SIGINT, SIGTERM and
// SIGHUP at their default actions, its output and diagnostics going to the
// two files; with a limit, its address space may
// not grow past that many bytes. Returns the child's id, or -1.
pid_t start_program(const std::string& program, const std::vector<std::string>& args,
                    const std::string& out_file, const std::string& err_file,
                    rlim_t address_space = RLIM_INFINITY);

// Waits for a started program: its wait status, or -1.
int wait_status(pid_t pid);

// Waits for a started program: its exit status, or -1 when it did not exit
// normally.
int exit_status(pid_t pid);

}  // namespace robustness
