// The run of subst1: the engine's scan and splice with the first generation's
// settings, the source rendered directly from its text-mode bytes.

#include "subst1/driver.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/markup.h"
#include "splice/page_io.h"
#include "splice/render.h"

namespace subst1 {

namespace {

constexpr char kProgram[] = "subst1";
constexpr char kHelp[] =
    "usage: subst1 TEMPLATE SOURCEDIR [NAME] [--check]\n"
    "       subst1 --help | --version\n"
    "\n"
    "The first generation of subst: splices the source file SOURCEDIR\\NAME, escaped\n"
    "into HTML with a <br> per line, into the template page at its marker\n"
    "\"<!-- substitution NAME -->\" and writes the page with \"l\" appended to its\n"
    "name: x.htm gives x.html. NAME counts only when it is the third and last\n"
    "argument; otherwise the page's first \"<!--\" comment is the marker. Nothing is\n"
    "coloured: \"/*# <tag> */\" in the source passes an HTML tag into the page.\n"
    "The paragraph's face is Courier New, its size 4.\n"
    "\n"
    "Option:\n"
    "  --check       anywhere on the line, not counted among the arguments: make\n"
    "                the page but write no file; exit 0 when the output page is up\n"
    "                to date, 1 when it differs or is missing\n"
    "\n"
    "Example:\n"
    "  subst1 page.htm src Hello.java\n";

constexpr char kUsage[] = "usage: subst1 TEMPLATE SOURCEDIR [NAME]\n";
constexpr char kParagraphOpening[] = "\n<p><strong><font face=\"Courier New\" size=\"4\">";

}  // namespace

bool parse_command_line(const std::vector<std::string>& args, CommandLine& cmd) {
  if (args.size() < 2) return false;
  cmd.template_path = args[0];
  cmd.source_dir = args[1];
  cmd.marker_name.reset();
  if (args.size() == 3) cmd.marker_name = args[2];
  return true;
}

namespace {

int run_page(const std::vector<std::string>& command_line, std::ostream& out, std::ostream& err) {
  if (platform::answer_help_or_version(command_line, kProgram, kHelp, out)) return 0;
  if (platform::refuse_unknown_long_option(command_line, {"--check"}, kProgram, kUsage, err)) return 2;
  std::vector<std::string> args = command_line;
  const bool check = splice::take_check_option(args);
  CommandLine cmd;
  if (!parse_command_line(args, cmd)) {
    err << kUsage;
    return 2;
  }
  // This generation takes no options: it ignores what follows the name.
  for (std::size_t i = 3; i < args.size(); ++i) {
    err << kProgram << ": warning: " << platform::unknown_option_warning(args[i]) << '\n';
  }
  const auto fail = [&](const std::string& what) {
    err << kProgram << ": " << what << '\n';
    return 1;
  };

  splice::PageRun page;
  std::string why;
  // This generation never takes a "<p><!--" token as a marker.
  if (!splice::open_page(cmd.template_path, cmd.source_dir, cmd.marker_name, false, page, why)) {
    return fail(why);
  }
  std::string source;
  std::string cut;
  if (!splice::read_source(page, false, source, cut, why)) return fail(why);
  if (!cut.empty()) err << kProgram << ": warning: " << cut << '\n';

  // Only "/*#" raw tokens are markup here: comments stay uncoloured, and the
  // paragraph's lines are not indented.
  splice::RenderOptions render;
  render.line_break = "<br>";
  render.indent_lines = false;
  render.full_markup = false;
  const splice::DelimiterTable no_delimiters;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, no_delimiters, 0};
  const splice::PageLayout layout{kParagraphOpening, ""};
  // The source is read as a text stream: no cut at a zero byte.
  platform::from_text_mode_in_place(source);
  const auto finish_page = check ? splice::check_page : splice::write_page;
  if (!finish_page(page, source, layout, ctx, state, why)) {
    return fail(why);
  }
  return 0;
}

}  // namespace

int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err) {
  return platform::run_within_memory(kProgram, err,
                                     [&] { return run_page(command_line, out, err); });
}

}  // namespace subst1
