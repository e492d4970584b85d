#pragma once
// One run of a page program, from its command line to its output page: a
// pipeline of stages, each a file that takes the value the one before made
// and calls only down:
//   command line -> PageJob (page_job.h), and the program's own options
//   read by its driver into ProgramParts (program.h), no file read yet
//   -> the languages --syntax asks for (language_set.h)
//   -> OpenedPage (page_markers.h) -> the program's lists (option_lists.h)
//   -> one Splice per marker (listing.h) -> the page written or checked,
//   with its depfile (page_output.h); --print-css takes theme.h.
// A program's driver reads its command line with start_page_run, its own
// options into ProgramParts, and hands both to run_page_job.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "splice/generation.h"
#include "splice/page_job.h"
#include "splice/page_markers.h"
#include "splice/program.h"
#include "splice/status.h"

namespace splice {

// What every run does first: answers a lone --help or --version, or reads
// the command line into a PageJob, every long option checked. None when the
// run ends there, with its exit status in `exit_status`. Reads no file.
std::optional<PageJob> start_page_run(const Generation& generation, const ProgramText& text,
                                      const std::vector<std::string>& command_line, Status& status,
                                      int& exit_status);

// The rest of a run once every option is read: the stylesheet's colours
// checked (--print-css), the languages loaded, the page opened, the
// program's lists loaded with their warnings in argument order, then the
// stylesheet, or the listings, the page written or checked and the depfile.
// Returns the exit status, every failure reported.
int run_page_job(const Generation& generation, const ProgramText& text, PageJob job, ProgramParts parts,
                 Status& status);

// Runs `run` with a Status for the program; a run that runs out of memory
// says so and changes no file. Returns the exit status.
int run_guarded(std::string_view program, std::ostream& out, std::ostream& err,
                const std::function<int(Status&)>& run);

}  // namespace splice
