// subst2: its options, its passes and its page's look; the page run and the
// second generation's settings do the rest.

#include "subst2/driver.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "platform/help_table.h"
#include "splice/marking.h"
#include "splice/option_lists.h"
#include "splice/page_run.h"
#include "splice/render.h"
#include "subst2/options_table.h"

namespace subst2 {

namespace {

constexpr char kProgram[] = "subst2";
constexpr char kUsage[] = "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";

// The paragraph around the listing; no indentation anywhere: the closing
// marker starts its line.
std::string paragraph_opening(const RunOptions& o) {
  std::string opening = "<p";
  if (o.background_colour) {
    opening += " style=\"background-color: rgb(" + splice::attribute_text(*o.background_colour) + ")\"";
  }
  opening += "><strong><font face=\"" + splice::attribute_text(o.font_face) + "\" size=\"" +
             std::to_string(o.font_size) + "\">";
  return opening;
}

// What subst2 hands down: its colours, its -m lists (the engine loads them
// once the page is open and makes one traced pass of each) and its
// paragraph.
splice::ProgramParts program_parts(const Subst2Options& read) {
  const RunOptions& o = read.options;
  splice::ProgramParts parts;
  parts.style = {splice::kDefaultCommentColour, o.line_numbers, o.delimiters};
  parts.passes.traced = true;
  parts.look = {paragraph_opening(o), {}, false};
  parts.lists = read.lists;
  return parts;
}

// Reads one argument. The rows differ in their first two bytes, so an
// argument meets one at most.
void read_option(const std::string& arg, Subst2Options& read, std::vector<std::string>& warnings) {
  using What = splice::ListStep::What;
  RunOptions& opts = read.options;
  const std::string head = arg.substr(0, 2);
  const std::string rest = arg.size() > 2 ? arg.substr(2) : std::string();
  if (arg == "-l") {
    opts.line_numbers = true;
  } else if (head == "-m") {
    read.lists.steps.push_back({What::KeywordList, platform::native_path(rest), std::nullopt});
  } else if (head == "-n") {
    read.lists.steps.push_back({What::KeywordColour, arg, platform::colour_value_warning(arg)});
  } else if (head == "-c") {
    splice::take_delimiter_option(arg, opts.delimiters, warnings);
  } else if (head == "-p") {
    opts.background_colour = rest;
  } else if (head == "-s") {
    opts.font_size = splice::leading_integer(rest);
  } else if (head == "-f") {
    opts.font_face = rest;
  } else {
    warnings.push_back(platform::unknown_option_warning(arg));
  }
}

int run(const std::vector<std::string>& command_line, splice::Status& status) {
  const std::string help = platform::format_help(help_table());
  const splice::ProgramText text{kProgram, help, kUsage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kSecondGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::ProgramParts parts = program_parts(read_options(job->options));
  return splice::run_page_job(splice::kSecondGeneration, text, *job, std::move(parts), status);
}

}  // namespace

Subst2Options read_options(const std::vector<std::string>& options) {
  Subst2Options read;
  // A list that cannot be read still counts, and colours pair by rank.
  read.lists.by_rank = true;
  for (const std::string& arg : options) {
    std::vector<std::string> warnings;
    read_option(arg, read, warnings);
    for (std::string& w : warnings) {
      read.lists.steps.push_back({splice::ListStep::What::Warning, std::move(w), std::nullopt});
    }
  }
  return read;
}

void parse_options(const std::vector<std::string>& options, RunOptions& opts,
                   std::vector<std::string>& warnings) {
  const Subst2Options read = read_options(options);
  splice::LoadedLists lists;
  splice::load_lists(read.lists, lists, warnings);
  opts = read.options;
  opts.keyword_lists = std::move(lists.keywords.lists);
  opts.colours = std::move(lists.keywords.colours);
}

int run_subst2(const std::vector<std::string>& command_line, std::ostream& console,
               std::ostream& err) {
  return splice::run_guarded(kProgram, console, err,
                             [&](splice::Status& status) { return run(command_line, status); });
}

}  // namespace subst2
