#pragma once
// The current generation's driver: command line, run options, group tables,
// the pass chain and the splice.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "splice/markup.h"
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

// Lists and colours fill their slots independently: the k-th colour belongs
// to the k-th list that loaded.
struct GroupTable {
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> colours;
  bool latest_list_loaded = false;

  std::optional<std::string> colour(std::size_t group) const {
    if (group < colours.size()) return colours[group];
    return std::nullopt;
  }
};

struct SubstRun {
  RunOptions options;
  GroupTable keyword_groups;
  GroupTable context_groups;
  splice::DelimiterTable delimiters;
  std::vector<std::string> list_files;  // every list file read, in order
};

// Reads the options (the arguments after the marker name) into `run`,
// loading list files as they come; each list that cannot be read adds a
// warning line to `warnings` and forms no group, and so does each argument
// that no option takes, each colour that colours nothing and each colour
// value that is not six hex digits (it is used as given).
void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings);

// What the page holds around the listing: the paragraph with its style and
// font, and the closing marker's indentation.
splice::PageLayout page_layout(const RunOptions& o, int indent_width);

// The same in the <pre> form: the face, the size and the background become
// the element's CSS; with class names only those the options give.
splice::PageLayout pre_layout(const RunOptions& o, int indent_width, bool classes = false);

// What subst hands down to the engine once its options are read: its
// colours, its passes (context lists, then keyword lists), its paragraph in
// both forms, its word lists for --syntax and the list files it read.
// `keyword_list_named`: some -m was given, loaded or not; `classes`: the
// <pre> form names classes, so its element keeps only the asked-for style.
splice::ProgramParts program_parts(const SubstRun& run, bool keyword_list_named, bool classes,
                                  SubstVariant variant);

// Runs the whole program on `command_line` (without the program name).
// Progress marks and the help and version texts go to `console`,
// diagnostics to `err`; returns the exit status. With "--check" the output
// page is compared, not written, and no marks are printed. A run that runs
// out of memory says so and changes no file.
int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err);

}  // namespace subst
