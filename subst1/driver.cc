// The run of subst1: the engine's scan and splice with the first generation's
// settings, the source rendered directly from its text-mode bytes.

#include "subst1/driver.h"

#include "platform/file_io.h"
#include "splice/markup.h"
#include "splice/page_io.h"
#include "splice/render.h"

namespace subst1 {

namespace {

constexpr char kProgram[] = "subst1";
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

int run_subst1(const std::vector<std::string>& args, std::ostream& err) {
  CommandLine cmd;
  if (!parse_command_line(args, cmd)) {
    err << "usage: " << kProgram << " TEMPLATE SOURCEDIR [NAME]\n";
    return 2;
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
  if (!splice::read_source(page, source, why)) return fail(why);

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
  int fixes = 0;
  if (!splice::write_page(page, source, layout, ctx, state, false, fixes, why)) {
    return fail(why);
  }
  return 0;
}

}  // namespace subst1
