// The stages of a page run in order, and what the console shows of them.

#include "splice/page_run.h"

#include <algorithm>
#include <memory>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/listing.h"
#include "splice/markdown_page.h"
#include "splice/option_lists.h"
#include "splice/page_output.h"
#include "splice/theme.h"

namespace splice {

namespace {

// Reads the descriptions --syntax asks for, once for the run; the exit
// status when they cannot be had.
std::optional<int> load_languages(const ProgramText& text, ListingOptions& listing, Status& status) {
  if (listing.syntax.empty()) return std::nullopt;
  auto languages = std::make_shared<RunLanguages>();
  LanguageError error;
  if (!languages->load(listing.syntax, listing.language_dir, error)) {
    if (error.usage) return status.usage(text.usage, error.message);
    status.error(error.message);
    return error.status;
  }
  listing.languages = std::move(languages);
  return std::nullopt;
}

// What the console shows of the run: a warning for each argument a
// generation without options ignores, and the marks or not.
void set_console(const PageJob& job, Status& status) {
  for (const std::string& arg : job.ignored) status.warning(platform::unknown_option_warning(arg));
  // The marks tell of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  if (job.quiet) status.set_output(Status::Output::Quiet);
  // The page on standard output must come out whole, without marks.
  if (job.check || job.output == "-") status.set_output(Status::Output::Silent);
}

// A colour that would break the stylesheet is a bad command line, found
// before any file is read. When the options name no list file, their
// warnings come first, as they always have: giving them reads nothing.
int refuse_css_colour(const ProgramText& text, const std::string& why, ProgramParts& parts,
                      Status& status) {
  const std::vector<ListStep>& steps = parts.lists.steps;
  const bool names_lists = std::any_of(steps.begin(), steps.end(), [](const ListStep& s) {
    return s.what == ListStep::What::KeywordList || s.what == ListStep::What::ContextList;
  });
  if (!names_lists) {
    std::vector<std::string> warnings;
    add_program_lists(parts, warnings);
    for (const std::string& w : warnings) status.warning(w);
  }
  return status.usage(text.usage, why);
}

// --print-css: the stylesheet of the program's colours.
int print_css(const PageJob& job, const ListingStyle& style, Status& status) {
  std::vector<std::string> warnings;
  const std::string css = theme_style_sheet(*parse_theme(job.theme), style, job.listing, warnings);
  for (const std::string& w : warnings) status.warning(w);
  status.console() << css;
  return 0;
}

// The listings, the page written or checked, the depfile.
int make_page(const Generation& generation, const PageJob& job, const OpenedPage& page,
              const ProgramParts& parts, Status& status) {
  if (job.listing.form.markdown()) {
    warn_of_options_markdown_ignores(job, parts.look_options, status);
  } else if ((job.listing.number_from || job.listing.number_from_source) && !parts.style.line_numbers) {
    status.warning("--number-from numbers no lines without -l");
  }
  // A page written over its template is not among its own inputs.
  std::vector<std::string> inputs;
  if (!page.over_template) inputs.push_back(platform::native_path(job.template_path));
  ListingContext listings(generation, parts);
  std::optional<std::vector<Splice>> splices = make_splices(listings, page.markers, status, inputs);
  if (!splices) return 1;
  if (const int failed = finish_page(generation, job, page, *splices, parts.style, status)) return failed;
  if (!job.depfile || job.check) return 0;
  inputs.insert(inputs.end(), parts.files_read.begin(), parts.files_read.end());
  inputs.insert(inputs.end(), listings.lists_read.begin(), listings.lists_read.end());
  std::string why;
  if (!write_depfile(*job.depfile, output_path(job), inputs, why)) return status.error(why);
  return 0;
}

}  // namespace

std::optional<PageJob> start_page_run(const Generation& generation, const ProgramText& text,
                                      const std::vector<std::string>& command_line, Status& status,
                                      int& exit_status) {
  exit_status = 0;
  if (platform::answer_help_or_version(command_line, text.name, text.help, status.console())) {
    return std::nullopt;
  }
  std::string why;
  std::optional<PageJob> job = parse_page_job(generation, command_line, why);
  if (!job) exit_status = status.usage(text.usage, why);
  return job;
}

int run_page_job(const Generation& generation, const ProgramText& text, PageJob job, ProgramParts parts,
                 Status& status) {
  if (const std::optional<std::string> bad = job.print_css ? css_value_error(parts) : std::nullopt) {
    return refuse_css_colour(text, *bad, parts, status);
  }
  if (const std::optional<int> failed = load_languages(text, job.listing, status)) return *failed;
  set_console(job, status);
  OpenedPage page;
  std::string why;
  if (!job.print_css && !open_page_markers(generation, job, page, status, why)) return status.error(why);
  std::vector<std::string> warnings;
  add_program_lists(parts, warnings);
  for (const std::string& w : warnings) status.warning(w);
  if (job.print_css) return print_css(job, parts.style, status);
  return make_page(generation, job, page, parts, status);
}

int run_guarded(std::string_view program, std::ostream& out, std::ostream& err,
                const std::function<int(Status&)>& run) {
  Status status(program, out, err);
  return platform::run_within_memory(program, err, [&] { return run(status); });
}

}  // namespace splice
