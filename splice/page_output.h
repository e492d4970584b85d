#pragma once
// The last stage of a page run: the page written or checked, and its
// depfile.

#include <string>
#include <vector>

#include "splice/generation.h"
#include "splice/page_job.h"
#include "splice/page_markers.h"
#include "splice/program.h"
#include "splice/status.h"
#include "splice/template.h"

namespace splice {

// Where the page goes: the template itself, a file named on the command
// line, or by default the template's name with "l" appended.
std::string output_path(const PageJob& cmd);

// Writes the page with `splices` at their markers, or with --check compares
// it with the one on disk, or writes it to standard output; its line ends
// are the template's. Returns the run's exit status, the error reported.
int finish_page(const Generation& generation, const PageJob& cmd, const OpenedPage& page,
                std::vector<Splice>& splices, const ListingStyle& style, Status& status);

// Writes "PAGE: INPUT..." to the depfile: every file the page was made from,
// each once, the page itself left out. False with `why` when it cannot.
bool write_depfile(const std::string& depfile, const std::string& page_path,
                   const std::vector<std::string>& inputs, std::string& why);

}  // namespace splice
