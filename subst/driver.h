#pragma once
// The current generation's driver: its options read, before any file is,
// into the values it hands down to the page run (its colours, its list
// options, its passes' settings and its page's look).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "splice/markup.h"
#include "splice/option_lists.h"
#include "splice/page_job.h"
#include "splice/program.h"
#include "splice/template.h"

namespace subst {

// The two builds differ in one console output: subst-pre prints its region
// dedent width.
enum class SubstVariant { Subst, SubstPre };

struct RunOptions {
  std::string comment_colour = splice::kDefaultCommentColour;
  bool comment_colour_given = false;  // -q: a stylesheet's theme keeps it
  std::string font_size = "4";
  bool font_size_given = false;  // the <pre> form sets a size only when asked
  std::string font_face = "Courier New";
  bool font_face_given = false;  // a --classes page has no inline style unless asked
  std::optional<std::string> background_colour;
  bool line_numbers = false;
  bool region_only = false;
  int region_dedent = 0;
  bool no_default_dedent = false;
  bool dedent_given = false;  // -sp or -ns: the <pre> form keeps their dedent
};

using GroupTable = splice::GroupTable;

// The options as read, before any file is: the lists they name wait in
// `lists` for the page to be open, with the warnings of every argument in
// argument order.
struct SubstOptions {
  RunOptions options;
  splice::DelimiterTable delimiters;
  splice::ListPlan lists;
};

// Reads the options (the arguments after the marker name); reads no file.
// Each argument that no option takes gets a warning, and so does each
// colour value that is not six hex digits (it is used as given), each size
// or background CSS cannot read and each comment pair that can never open.
SubstOptions read_options(const std::vector<std::string>& options);

// The options with their lists loaded, as a run has them once its page is
// open.
struct SubstRun {
  RunOptions options;
  GroupTable keyword_groups;
  GroupTable context_groups;
  splice::DelimiterTable delimiters;
  std::vector<std::string> list_files;  // every list file read, in order
};

// read_options, then the lists loaded as a run loads them: each list that
// cannot be read adds a warning line to `warnings` and forms no group, and
// so does each colour that colours nothing; every warning in argument
// order.
void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings);

// What the page holds around the listing: the paragraph with its style and
// font, and the closing marker's indentation.
splice::PageLayout page_layout(const RunOptions& o, int indent_width);

// The same in the <pre> form: the face, the size and the background become
// the element's CSS; with class names only those the options give.
splice::PageLayout pre_layout(const RunOptions& o, int indent_width, bool classes = false);

// What subst hands down to the engine: its colours, its list options (the
// engine loads them once the page is open and makes a pass of each: context
// lists, then keyword lists), its paragraph in both forms. `listing`: the
// long options, for the <pre> form's classes (its element then keeps only
// the asked-for style) and for --syntax, whose shipped list is list 1
// when no -m is given.
splice::ProgramParts program_parts(const SubstOptions& read, const splice::ListingOptions& listing,
                                   SubstVariant variant);

// Runs the whole program on `command_line` (without the program name).
// Progress marks and the help and version texts go to `console`,
// diagnostics to `err`; returns the exit status. With "--check" the output
// page is compared, not written, and no marks are printed. A run that runs
// out of memory says so and changes no file.
int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err);

}  // namespace subst
