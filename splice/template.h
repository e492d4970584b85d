#pragma once
// The template page: finding the substitution marker, and splicing a rendered
// listing into the page after it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/render.h"
#include "splice/text_edit.h"

namespace splice {

struct TemplateScan {
  std::string marker_name;  // as found in the page
  std::string source_file;  // source directory, a backslash, the marker name
  Pos marker_start = 0;     // where the white space before the marker begins
  Pos marker_end = 0;       // just after the token that follows the marker name
  int indent_width = 0;
};

// Finds the marker named `wanted_name` (any "<!--" or, when
// `accept_paragraph_marker`, "<p><!--" marker with that name) or, without a
// name, the marker opened by the page's first "<!--" token. `page` is the
// page as read in text mode. Returns false when no such marker is found.
bool scan_template(std::string_view page, std::string_view source_dir,
                   const std::optional<std::string>& wanted_name, bool accept_paragraph_marker,
                   TemplateScan& scan);

// The number of spaces directly before the first '<' at or after `marker_start`.
int measure_indent(std::string_view page, Pos marker_start);

// The output page's path: the template page's with "l" appended.
std::string output_page_path(std::string_view template_path);

// What the generations write around the listing.
struct PageLayout {
  std::string paragraph_opening;  // starts with the line feed that follows the marker
  std::string closing_indent;     // before the closing marker
  std::string paragraph_closing = "</font></strong></p>";  // right after the listing
};

// Every marker of the form "<!-- substitution NAME -->", in page order. A
// marker's old block runs to its closing marker as for one marker, but ends
// before a "<!--" that opens the next substitution marker, so that a page of
// new markers without closing ones loses none of them. With `fenced` (a
// Markdown page) a fenced code block right after a marker belongs to its old
// block: its text is a source's, and neither ends the block nor holds markers.
std::vector<TemplateScan> scan_all_markers(std::string_view page, std::string_view source_dir,
                                           bool fenced = false);

// Where a marker's old block ends (the page goes on there), and whether it
// ends with the marker's own closing marker: "<!--", "fin", "substitution",
// the marker's name, "-->". `stop_at_markers` as for splice_page, `fenced`
// as for scan_all_markers.
struct OldBlock {
  std::size_t end = 0;
  bool closed = false;
};
OldBlock find_old_block(std::string_view page, const TemplateScan& scan, bool stop_at_markers,
                        bool fenced = false);

// The number, from 1, of the line of `page` that holds the byte at `offset`.
int line_number_at(std::string_view page, std::size_t offset);

// The line of the marker's first token.
int marker_line(std::string_view page, const TemplateScan& scan);

// Renders a listing in place of render_listing (a listing read as its language).
using ListingRenderer =
    std::function<void(std::string_view listing, const MarkupContext& ctx, RenderState& st,
                        const TextSink& emit)>;

// One listing and where it goes.
struct Splice {
  TemplateScan scan;
  std::string listing;  // text-mode text
  PageLayout layout;
  RenderState state;    // each listing is numbered and coloured on its own
  ListingRenderer renderer = {};  // empty: render_listing
};

// The output page with every listing of `splices` (in page order) at its
// marker; `ctx` gives the settings, each marker its indentation. With
// `stop_at_markers` old blocks end as scan_all_markers has them, else as for
// one marker; `fenced` as for scan_all_markers.
void splice_page(std::string_view page, std::vector<Splice>& splices, const MarkupContext& ctx,
                 bool stop_at_markers, const TextSink& emit, bool fenced = false);

// The output page, with LF line ends, handed to `emit` in pieces: the page up
// to the marker end, the paragraph with the rendered listing, the closing
// marker and the page after the old closing marker's last token.
void splice_page(std::string_view page, const TemplateScan& scan, std::string_view listing,
                 const PageLayout& layout, const MarkupContext& ctx, RenderState& st,
                 const TextSink& emit);

// The same output page as one string.
std::string splice_page(std::string_view page, const TemplateScan& scan, std::string_view listing,
                        const PageLayout& layout, const MarkupContext& ctx, RenderState& st);

}  // namespace splice
