// The page run shared by every generation.

#include "splice/page_run.h"

#include <optional>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/page_io.h"

namespace splice {

namespace {

// Takes every "--check" out, wherever it stands, before the arguments are
// read by position; true when there was one.
bool take_check_option(std::vector<std::string>& args) {
  const std::size_t before = args.size();
  std::erase(args, "--check");
  return args.size() != before;
}

// Reads the command line; returns an exit status when the run ends here.
std::optional<int> read_command_line(const Generation& generation, const ProgramText& text,
                                     const std::vector<std::string>& command_line,
                                     PageCommand& cmd, Status& status) {
  if (platform::refuse_unknown_long_option(command_line, {"--check"}, text.name, text.usage,
                                           status.diagnostics())) {
    return 2;
  }
  std::optional<PageCommand> parsed = parse_page_command(generation, command_line);
  if (!parsed) return status.usage(text.usage);
  cmd = std::move(*parsed);
  for (const std::string& arg : cmd.ignored) status.warning(platform::unknown_option_warning(arg));
  return std::nullopt;
}

// The listing the page shows: the source through the program's passes, or
// for a generation without passes its text-mode bytes as they are.
std::optional<std::string> make_listing(const Generation& generation, const PageRun& page,
                                        PageProgram& program, Status& status) {
  std::string source;
  std::string cut;
  std::string why;
  if (!read_source(page, generation.marking_passes, source, cut, why)) {
    status.error(why);
    return std::nullopt;
  }
  if (!cut.empty()) status.warning(cut);
  if (!generation.marking_passes) {
    platform::from_text_mode_in_place(source);
    return source;
  }
  PassChain chain(std::move(source));
  program.run_passes(chain, status);
  return chain.take_listing();
}

int run_page_unguarded(const Generation& generation, const ProgramText& text,
                       PageProgram& program, const std::vector<std::string>& command_line,
                       Status& status) {
  if (platform::answer_help_or_version(command_line, text.name, text.help, status.console())) {
    return 0;
  }
  PageCommand cmd;
  if (const std::optional<int> exit_status =
          read_command_line(generation, text, command_line, cmd, status)) {
    return *exit_status;
  }
  // The marks tell of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  if (cmd.check) status.set_output(Status::Output::Silent);
  PageRun page;
  std::string why;
  if (!open_page(cmd.template_path, cmd.source_dir, cmd.marker_name,
                 generation.accept_paragraph_marker, page, why)) {
    return status.error(why);
  }
  program.parse_options(cmd.options, status);
  const std::optional<std::string> listing = make_listing(generation, page, program, status);
  if (!listing) return 1;

  const ListingStyle style = program.listing_style();
  RenderOptions render;
  render.comment_colour = style.comment_colour;
  render.line_numbers = style.line_numbers;
  render.line_break = std::string(generation.line_break);
  render.indent_lines = generation.indent_lines;
  render.full_markup = generation.full_markup;
  const MarkupContext ctx{render, style.delimiters, page.scan.indent_width};
  RenderState state;
  const auto finish_page = cmd.check ? check_page : write_page;
  if (!finish_page(page, *listing, program.page_layout(page.scan.indent_width), ctx, state, why)) {
    return status.error(why);
  }
  if (generation.page_done_line) status.progress('\n');
  return 0;
}

}  // namespace

std::optional<PageCommand> parse_page_command(const Generation& generation,
                                              std::vector<std::string> args) {
  PageCommand cmd;
  cmd.check = take_check_option(args);
  if (args.size() < 2) return std::nullopt;
  cmd.template_path = args[0];
  cmd.source_dir = args[1];
  std::vector<std::string>& rest = generation.options_after_name ? cmd.options : cmd.ignored;
  if (args.size() > 3) rest.assign(args.begin() + 3, args.end());
  // Without options the name counts only as the last argument.
  if (args.size() >= 3 && (generation.options_after_name || args.size() == 3)) {
    cmd.marker_name = args[2];
  }
  return cmd;
}

int run_page(const Generation& generation, const ProgramText& text, PageProgram& program,
             const std::vector<std::string>& command_line, std::ostream& out, std::ostream& err) {
  Status status(text.name, out, err);
  return platform::run_within_memory(text.name, err, [&] {
    return run_page_unguarded(generation, text, program, command_line, status);
  });
}

}  // namespace splice
