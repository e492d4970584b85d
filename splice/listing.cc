// The listings of a page: each source read, laid out by the long options,
// through the program's passes, with its numbering and its renderer.

#include "splice/listing.h"

#include <algorithm>

#include "platform/file_io.h"
#include "splice/markdown_page.h"
#include "splice/page_io.h"
#include "splice/passes.h"
#include "splice/pre_page.h"
#include "splice/region.h"
#include "splice/text_layout.h"

namespace splice {

namespace {

// The element around a listing and the closing marker's indentation, for a
// marker indented `indent_width` spaces.
PageLayout page_layout(const PageLook& look, int indent_width, bool pre) {
  const std::string indent = look.indented ? make_spaces(indent_width) : std::string();
  if (pre) return {"\n" + indent + look.pre, indent, "</pre>"};
  return {"\n" + indent + look.paragraph, indent};
}

// One listing as the passes and the layout options leave it, with its numbering.
struct Listing {
  std::string text;
  RenderState state;
  ListingRenderer renderer;  // empty: the default rules
  const Syntax* language = nullptr;  // what --syntax read it as, if anything
};

// Cuts the text to the named region or to the listed lines when asked; false
// with `why` when the region is not there or no line is listed.
bool lay_out(std::string& text, const ListingOptions& layout, const std::string& source_file,
             RenderState& state, std::string& why) {
  if (layout.tab_width > 0) expand_tabs(text, layout.tab_width);
  if (layout.lines) {
    std::vector<Pos> numbers;
    text = select_lines(text, *layout.lines, numbers);
    if (numbers.empty()) {
      why = "no line of '" + platform::native_path(source_file) + "' is in the lines asked for";
      return false;
    }
    if (layout.number_from_source) state.line_numbers = std::move(numbers);
    return true;
  }
  if (!layout.region) return true;
  std::optional<NamedRegion> region = extract_named_region(text, *layout.region);
  if (!region) {
    why = "region '" + *layout.region + "' not found in '" + platform::native_path(source_file) + "'";
    return false;
  }
  text = std::move(region->text);
  if (layout.number_from_source) state.line_numbers = std::move(region->line_numbers);
  return true;
}

// Lines marked past the listing's last line mark nothing, which the user
// would not see in the page.
void warn_of_marks_past_end(const ListingOptions& layout, const Listing& listing,
                            const std::string& source_file, Status& status) {
  if (layout.mark_lines.empty()) return;
  const int last = last_line_number(listing.text, listing.state);
  const bool past = std::any_of(layout.mark_lines.begin(), layout.mark_lines.end(),
                                [last](const LineRange& r) { return r.first > last; });
  if (!past) return;
  status.warning("--mark-lines=" + layout.mark_lines_text + " is past the last line (" +
                 std::to_string(last) + ") of '" + platform::native_path(source_file) + "'");
}

// The language the listing of `source_file` is read as, if any: its passes
// then mark nothing, and its renderer colours the words. `text` is the whole
// source, before a region or a list of lines cuts it.
const Syntax* listing_language(const ListingOptions& layout, const std::string& source_file,
                               std::string_view text) {
  return layout.languages ? layout.languages->for_source(source_file, text) : nullptr;
}

void warn_of_no_language(const ListingOptions& layout, const Syntax* language, const std::string& source_file,
                         Status& status) {
  if (layout.languages && layout.languages->automatic() && !language) {
    status.warning("no language known for '" + platform::native_path(source_file) +
                   (layout.form.markdown() ? "': its code block names none"
                                           : "': --syntax=auto keeps the default rules"));
  }
}

// Reads the source at `scan` into `listing`, cut where its listing ends;
// false once the error is reported.
bool read_listing_source(const Generation& generation, const TemplateScan& scan, Listing& listing,
                         Status& status) {
  std::string cut;
  std::string why;
  if (!read_source(scan.source_file, generation.marking_passes, listing.text, cut, why)) {
    status.error(why);
    return false;
  }
  if (!cut.empty()) status.warning(cut);
  return true;
}

// A listing read as a language gets the lexer's renderer, which colours its
// words, unless it is a Markdown code block, which shows the text alone;
// false once the error is reported.
bool give_renderer(const ListingOptions& layout, ListingContext& ctx, Listing& listing, Status& status) {
  if (!listing.language || layout.form.markdown()) return true;
  std::string why;
  std::optional<ListingRenderer> renderer =
      ctx.words.renderer(*listing.language, layout, ctx.lists_read, why);
  if (!renderer) {
    status.error(why);
    return false;
  }
  listing.renderer = std::move(*renderer);
  return true;
}

// The listing of the source at `scan`: its bytes through the layout options
// and the program's passes, or for a generation without passes its text-mode
// bytes as they are.
std::optional<Listing> make_listing(const Generation& generation, const TemplateScan& scan,
                                    const ListingOptions& layout, ListingContext& ctx,
                                    Status& status) {
  Listing listing;
  if (!read_listing_source(generation, scan, listing, status)) return std::nullopt;
  if (!generation.marking_passes) {
    platform::from_text_mode_in_place(listing.text);
    return listing;
  }
  listing.text.resize(cut_at_zero(listing.text).size());
  listing.language = listing_language(layout, scan.source_file, listing.text);
  std::string why;
  if (!lay_out(listing.text, layout, scan.source_file, listing.state, why)) {
    status.error(why);
    return std::nullopt;
  }
  warn_of_no_language(layout, listing.language, scan.source_file, status);
  if (!give_renderer(layout, ctx, listing, status)) return std::nullopt;
  ListingOptions source_layout = layout;
  source_layout.syntax = listing.language ? std::string(listing.language->name) : std::string();
  // A Markdown code block shows the text alone: its passes mark no word.
  const PassPlan& plan = layout.form.markdown() ? ctx.bare_passes : ctx.parts.passes;
  PassChain chain(std::move(listing.text));
  const int lines_before = run_marking_passes(chain, plan, ctx.parts.style.delimiters, source_layout,
                                             layout.region.has_value(), status);
  listing.text = chain.take_listing();
  if (layout.dedent_auto) remove_common_indentation(listing.text);
  if (layout.number_from) listing.state.line_counter = *layout.number_from;
  if (layout.number_from_source) listing.state.line_counter = 1 + lines_before;
  if (!layout.form.markdown()) warn_of_marks_past_end(layout, listing, scan.source_file, status);
  return listing;
}

// One listing of the page, laid out and rendered as its marker and the
// options ask, with its element and its lines' ids.
std::optional<Splice> make_splice(const MarkerJob& job, ListingContext& ctx, AnchorPrefixes& anchors,
                                  Status& status) {
  ListingOptions layout = job.layout;
  layout.dedent_auto = dedents_common_indentation(layout, ctx.parts.style);
  std::optional<Listing> listing = make_listing(ctx.generation, job.scan, layout, ctx, status);
  if (!listing) return std::nullopt;
  if (layout.form.markdown()) {
    const std::string_view language = listing->language ? listing->language->name : std::string_view();
    PageLayout fences = markdown_layout(listing->text, language, job.scan.indent_width);
    return Splice{job.scan, std::move(listing->text), std::move(fences), std::move(listing->state),
                  markdown_renderer(job.scan.indent_width)};
  }
  PageLayout element = page_layout(ctx.parts.look, job.scan.indent_width, layout.form.pre());
  add_pre_attributes(element, layout, job.scan.marker_name);
  if (layout.form.pre() && layout.line_anchors) {
    listing->state.anchor_prefix = anchors.take(layout.line_anchors, job.scan.marker_name);
  }
  return Splice{job.scan, std::move(listing->text), std::move(element), std::move(listing->state),
                std::move(listing->renderer)};
}

}  // namespace

std::optional<std::vector<Splice>> make_splices(ListingContext& ctx, const std::vector<MarkerJob>& jobs,
                                                Status& status, std::vector<std::string>& inputs) {
  std::vector<Splice> splices;
  AnchorPrefixes anchors;
  for (const MarkerJob& job : jobs) {
    std::optional<Splice> splice = make_splice(job, ctx, anchors, status);
    if (!splice) return std::nullopt;
    inputs.push_back(platform::native_path(job.scan.source_file));
    splices.push_back(std::move(*splice));
  }
  return splices;
}

}  // namespace splice
