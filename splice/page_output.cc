// The last stage of a page run: the page streamed over its output page,
// compared with it under --check, or written to standard output, and the
// depfile that names its inputs.

#include "splice/page_output.h"

#include <algorithm>

#include "platform/file_io.h"
#include "splice/page_io.h"

namespace splice {

namespace {

// How the listings are rendered, from the generation, the program's style
// and the command line's form.
RenderOptions render_options(const Generation& generation, const ListingStyle& style,
                             const ListingOptions& listing) {
  RenderOptions render;
  render.comment_colour = style.comment_colour;
  render.line_numbers = style.line_numbers;
  render.line_break = std::string(generation.line_break);
  render.indent_lines = generation.indent_lines;
  render.full_markup = generation.full_markup;
  render.form = listing.form;
  render.marked_lines = listing.mark_lines;
  render.mark_colour = listing.mark_colour;
  render.wrap = listing.wrap;
  if (render.form.pre()) {
    // Lines end in the text's own line ends, the <pre> keeps the spaces.
    render.line_break.clear();
    render.indent_lines = false;
  }
  return render;
}

// A path as a make rule names it: spaces, '#' and '$' escaped.
std::string make_escaped(std::string_view path) {
  std::string escaped;
  for (const char c : path) {
    if (c == ' ' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string output_path(const PageJob& cmd) {
  if (cmd.in_place) return platform::native_path(cmd.template_path);
  if (cmd.output) return platform::native_path(*cmd.output);
  return output_page_path(platform::native_path(cmd.template_path));
}

// Writes the page, or with --check compares it with the one on disk. Its
// line ends are the template's: bare LF when the template has them.
int finish_page(const Generation& generation, const PageJob& cmd, const OpenedPage& page,
                std::vector<Splice>& splices, const ListingStyle& style, Status& status) {
  const std::string path = output_path(cmd);
  const bool bare_lf = page.bare_lf;
  const RenderOptions render = render_options(generation, style, cmd.listing);
  const MarkupContext ctx{render, style.delimiters, 0, cmd.listing.line_comment};
  // One marker keeps its old block's end as it always was.
  const PageMaker make = [&](const TextSink& emit) {
    splice_page(page.text, splices, ctx, cmd.all, emit, cmd.listing.form.markdown());
  };
  std::string why;
  if (cmd.output == "-") {
    // The page's own bytes, not a console's line ends.
    platform::use_binary_standard_output();
    if (!write_page_to(status.console(), make, why, bare_lf)) return status.error(why);
    return 0;
  }
  if (!(cmd.check ? check_page : write_page)(path, make, why, bare_lf)) return status.error(why);
  if (generation.page_done_line) status.progress('\n');
  return 0;
}

// Writes "PAGE: INPUT..." to the depfile: every file the page was made from,
// each once, the page itself left out.
bool write_depfile(const std::string& depfile, const std::string& page_path,
                   const std::vector<std::string>& inputs, std::string& why) {
  std::string rule = make_escaped(page_path) + ":";
  std::vector<std::string> named;
  for (const std::string& input : inputs) {
    if (input == page_path || std::find(named.begin(), named.end(), input) != named.end()) continue;
    named.push_back(input);
    rule += " " + make_escaped(input);
  }
  rule += '\n';
  std::string err;
  if (platform::replace_file(platform::native_path(depfile), rule, err)) return true;
  why = "cannot write depfile '" + depfile + "': " + err;
  return false;
}

}  // namespace splice
