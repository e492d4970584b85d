/*
 * Computes in memory the page and console text expected of a subst run. It finds the marker, runs
 * one pass over the source text for each context list and then each keyword list, and splices the
 * marked text into the page.
 */
#include "subst/testing/reference_run.h"

#include <sstream>

#include "platform/file_io.h"
#include "splice/region.h"
#include "splice/testing/reference_marking.h"
#include "splice/text_edit.h"

namespace subst {

// When the marker is not found, `result` is left untouched.
bool reference_subst(std::string_view template_bytes, std::string_view source_bytes,
                     const std::string& source_dir, const std::optional<std::string>& marker,
                     SubstRun run, SubstVariant variant, ReferenceResult& result) {
  const std::string page = platform::from_text_mode(template_bytes);
  splice::TemplateScan scan;
  if (!splice::scan_template(page, source_dir, marker, true, scan)) return false;

  // Both streams are the same one, so status output and progress marks keep their order.
  std::ostringstream console;
  splice::Status status("subst", console, console);
  std::string text(source_bytes);
  int passes = 0;
  bool default_dedent_pending = true;
  // Each pass cuts and marks the text the previous pass left, not the original source. The dedent
  // flag lives outside the lambda so that all passes share it.
  const auto pass = [&](const auto& mark) {
    text = std::string(splice::cut_at_zero(text));
    if (run.options.region_only) {
      const splice::RegionOptions region{run.options.region_dedent, run.options.no_default_dedent};
      splice::show_cut(splice::extract_region(text, region, default_dedent_pending),
                       variant == SubstVariant::SubstPre, status);
    }
    // Three marks print "***|", and none prints just "|".
    console << std::string(static_cast<std::size_t>(mark(text)), '*');
    console << '|';
    ++passes;
  };
  for (std::size_t g = 0; g < run.context_groups.lists.size(); ++g) {
    pass([&](std::string& t) {
      return testing_support::reference_mark_in_context(t, run.context_groups.lists[g],
                                                        run.context_groups.colour(g), run.delimiters);
    });
  }
  // Keyword passes see the text with the context marks already in it.
  for (std::size_t g = 0; g < run.keyword_groups.lists.size(); ++g) {
    pass([&](std::string& t) {
      return testing_support::reference_mark_keywords(t, run.keyword_groups.lists[g],
                                                      run.keyword_groups.colour(g), run.delimiters);
    });
  }
  // Without lists, one empty pass still applies the cut and the region and prints its "|".
  if (passes == 0) pass([](std::string&) { return 0; });
  console << '\n';

  splice::RenderOptions render;
  render.comment_colour = run.options.comment_colour;
  render.line_numbers = run.options.line_numbers;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, run.delimiters, scan.indent_width};
  const std::string spliced =
      splice::splice_page(page, scan, platform::from_text_mode(text),
                          page_layout(run.options, scan.indent_width), ctx, state);
  // The page keeps a template's bare LF line ends; any other gets CR LF.
  result.page = platform::has_bare_lf_line_ends(template_bytes) ? spliced : platform::to_text_mode(spliced);
  // With the line end after the passes, this leaves an empty line at the end of the console text.
  console << '\n';
  result.console = console.str();
  return true;
}

}  // namespace subst
