// subst1: the page run with the first generation's settings, which render the
// source's text-mode bytes with escapes and line breaks only.

#include "subst1/driver.h"

#include "platform/help_table.h"
#include "splice/page_run.h"
#include "subst1/options_table.h"

namespace subst1 {

namespace {

constexpr char kProgram[] = "subst1";
constexpr char kUsage[] = "usage: subst1 TEMPLATE SOURCEDIR [NAME]\n";
constexpr char kParagraphOpening[] = "<p><strong><font face=\"Courier New\" size=\"4\">";

// subst1 takes no options and runs no passes; its page's look is fixed and
// not indented.
int run(const std::vector<std::string>& command_line, splice::Status& status) {
  const std::string help = platform::format_help(help_table());
  const splice::ProgramText text{kProgram, help, kUsage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kFirstGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::ProgramParts parts;
  parts.look = {kParagraphOpening, {}, false};
  return splice::run_page_job(splice::kFirstGeneration, text, *job, std::move(parts), status);
}

}  // namespace

int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err) {
  return splice::run_guarded(kProgram, out, err,
                             [&](splice::Status& status) { return run(command_line, status); });
}

}  // namespace subst1
