#pragma once
// One run of a page program, from its command line to its output page: a
// pipeline of stages, each a file that takes the value the one before made
// and calls only down:
//   command line -> PageJob (page_job.h) -> OpenedPage (page_markers.h)
//   -> one Splice per marker (listing.h) -> the page written or checked,
//   with its depfile (page_output.h); --print-css takes stylesheet.h.
// A program's driver runs them in that order, reading its own options
// once the page is open, and hands its differences down as ProgramParts.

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

// What every run does first: answers a lone --help or --version, reads the
// command line into a PageJob, warns of what a generation without options
// ignores, and sets what the console shows. None when the run ends there,
// with its exit status in `exit_status`.
std::optional<PageJob> start_page_run(const Generation& generation, const ProgramText& text,
                                      const std::vector<std::string>& command_line, Status& status,
                                      int& exit_status);

// --print-css: the stylesheet of the program's colours, or a bad command
// line when a colour would break it. Returns the exit status.
int print_css(const ProgramText& text, const PageJob& job, const ListingStyle& style, Status& status);

// The rest of a run once the page is open and the program has read its
// options: the listings, the page written or checked, the depfile. Returns
// the exit status, every failure reported.
int make_page(const Generation& generation, const PageJob& job, const OpenedPage& page,
              const ProgramParts& parts, Status& status);

// Runs `run` with a Status for the program; a run that runs out of memory
// says so and changes no file. Returns the exit status.
int run_guarded(std::string_view program, std::ostream& out, std::ostream& err,
                const std::function<int(Status&)>& run);

}  // namespace splice
