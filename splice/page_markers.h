#pragma once
// The second stage of a page run: the template page read, its markers found
// with the file each one shows, and the closing markers checked.

#include <string>
#include <vector>

#include "splice/generation.h"
#include "splice/page_job.h"
#include "splice/status.h"
#include "splice/template.h"

namespace splice {

// One marker to fill: where it stands, and the listing options its name
// may narrow to a part of its file.
struct MarkerJob {
  TemplateScan scan;
  ListingOptions layout;
  std::string file_name;  // the part of the marker's name that names its file
};

// The template page as read (text mode) and what the run fills in it.
struct OpenedPage {
  std::string text;
  bool bare_lf = false;        // its lines end in a bare LF, and so will the page's
  bool over_template = false;  // the output page is the template itself
  std::vector<MarkerJob> markers;
};

// Reads the template page and finds the markers to fill: the one the
// command line names (or the first), or with --all every substitution
// marker. False with `why` when the page cannot be read, holds no such
// marker, names a file outside SOURCEDIR, or would lose its own text when
// written over itself; a missing closing marker elsewhere is a warning.
bool open_page_markers(const Generation& generation, const PageJob& cmd, OpenedPage& page,
                       Status& status, std::string& why);

}  // namespace splice
