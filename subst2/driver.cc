// subst2: its options, its passes and its page's look; the page run and the
// second generation's settings do the rest.

#include "subst2/driver.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "platform/help_table.h"
#include "splice/marking.h"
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

// What subst2 hands down: its colours, one traced pass per -m (the first
// always) and its paragraph.
splice::ProgramParts program_parts(const RunOptions& o) {
  splice::ProgramParts parts;
  parts.style = {splice::kDefaultCommentColour, o.line_numbers, o.delimiters};
  for (std::size_t g = 0; g < o.keyword_lists.size(); ++g) {
    parts.passes.passes.push_back({false, o.keyword_lists[g], o.colour(g), {}});
  }
  parts.passes.traced = true;
  parts.look = {paragraph_opening(o), {}, false};
  return parts;
}

int run(const std::vector<std::string>& command_line, splice::Status& status) {
  const std::string help = platform::format_help(help_table());
  const splice::ProgramText text{kProgram, help, kUsage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kSecondGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::OpenedPage page;
  std::string why;
  if (!splice::open_page_markers(splice::kSecondGeneration, *job, page, status, why)) {
    return status.error(why);
  }
  RunOptions options;
  std::vector<std::string> warnings;
  parse_options(job->options, options, warnings);
  for (const std::string& w : warnings) status.warning(w);
  return splice::make_page(splice::kSecondGeneration, *job, page, program_parts(options), status);
}

}  // namespace

void parse_options(const std::vector<std::string>& options, RunOptions& opts,
                   std::vector<std::string>& warnings) {
  for (const std::string& arg : options) {
    if (arg == "-l") {
      opts.line_numbers = true;
      continue;
    }
    // The rows differ in their first two bytes, so an argument meets one at most.
    const std::string head = arg.substr(0, 2);
    const std::string rest = arg.size() > 2 ? arg.substr(2) : std::string();
    if (head == "-m") {
      const std::string path = platform::native_path(rest);
      std::vector<std::string> words;
      std::string why;
      if (!splice::load_word_list(path, words, why)) {
        warnings.push_back("cannot open keyword list '" + path + "': " + why);
      }
      opts.keyword_lists.push_back(std::move(words));
    } else if (head == "-n") {
      if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
      opts.colours.push_back(rest);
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
  // Colours pair with lists by rank; one beyond the last list colours nothing.
  for (std::size_t k = opts.keyword_lists.size(); k < opts.colours.size(); ++k) {
    warnings.push_back(
        platform::unused_colour_warning("-n" + opts.colours[k], "more colours than keyword lists"));
  }
}

int run_subst2(const std::vector<std::string>& command_line, std::ostream& console,
               std::ostream& err) {
  return splice::run_guarded(kProgram, console, err,
                             [&](splice::Status& status) { return run(command_line, status); });
}

}  // namespace subst2
