// The run of subst1: the engine's scan and splice with the first generation's
// settings, the source rendered directly from its text-mode bytes.

#include "subst1/driver.h"

#include "platform/file_io.h"
#include "splice/markup.h"
#include "splice/render.h"
#include "splice/template.h"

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

  const std::string template_path = platform::native_path(cmd.template_path);
  const std::string output_path = splice::output_page_path(template_path);
  std::string raw_page;
  std::string why;
  if (!platform::read_file(template_path, raw_page, why)) {
    return fail("cannot open template page '" + cmd.template_path + "': " + why);
  }
  const std::string page = platform::from_text_mode(raw_page);
  splice::TemplateScan scan;
  // This generation never takes a "<p><!--" token as a marker.
  if (!splice::scan_template(page, cmd.source_dir, cmd.marker_name, false, scan)) {
    if (cmd.marker_name) {
      return fail("marker '" + *cmd.marker_name + "' not found in template page '" +
                  cmd.template_path + "'");
    }
    return fail("no marker found in template page '" + cmd.template_path + "'");
  }
  std::string source;
  if (!platform::read_file(platform::native_path(scan.source_file), source, why)) {
    return fail("cannot open source file '" + scan.source_file + "': " + why);
  }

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
  const std::string result = splice::splice_page(page, scan, platform::from_text_mode(source),
                                                 layout, ctx, state);
  if (!platform::replace_file(output_path, platform::to_text_mode(result), why)) {
    return fail("cannot write output page '" + output_path + "': " + why);
  }
  return 0;
}

}  // namespace subst1
