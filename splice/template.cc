// Marker scan and splice over the page's white-space separated tokens. Offsets
// are into the page as read in text mode, so the head and tail come out with
// the same bytes a text stream would copy.

#include "splice/template.h"

#include <algorithm>

#include "splice/code_fence.h"
#include "splice/source_name.h"

namespace splice {

namespace {

// Reads the page token by token; `pos` is just after the last token read.
struct TokenCursor {
  std::string_view text;
  std::size_t pos = 0;

  std::optional<std::string_view> next() { return next_token(text, pos); }
};

}  // namespace

bool scan_template(std::string_view page, std::string_view source_dir,
                   const std::optional<std::string>& wanted_name, bool accept_paragraph_marker,
                   TemplateScan& scan) {
  TokenCursor cursor{page};
  std::optional<std::string_view> name;
  while (!name) {
    const std::size_t candidate = cursor.pos;
    const std::optional<std::string_view> opener = cursor.next();
    if (!opener) return false;
    const bool opens = *opener == "<!--" ||
                       (wanted_name && accept_paragraph_marker && *opener == "<p><!--");
    if (!opens) continue;
    std::optional<std::string_view> token = cursor.next();
    if (token && *token == "substitution") token = cursor.next();
    if (!token) return false;
    // The token compared is consumed either way: it cannot start a marker.
    if (wanted_name && *token != *wanted_name) continue;
    name = token;
    scan.marker_start = static_cast<Pos>(candidate);
  }
  scan.marker_name = std::string(*name);
  scan.source_file = source_path(source_dir, scan.marker_name);
  // A page that ends right after the name ends the marker there.
  cursor.next();
  scan.marker_end = static_cast<Pos>(cursor.pos);
  scan.indent_width = measure_indent(page, scan.marker_start);
  return true;
}

int measure_indent(std::string_view page, Pos marker_start) {
  const std::size_t angle = page.find('<', static_cast<std::size_t>(marker_start));
  if (angle == std::string_view::npos) return 0;
  int width = 0;
  for (std::size_t i = angle; i > 0 && page[i - 1] == ' '; --i) ++width;
  return width;
}

std::string output_page_path(std::string_view template_path) {
  return std::string(template_path) + "l";
}

namespace {

// Where the page goes on after a marker's old block: the fourth token after
// the first "<!--" that follows the marker, or, without one, the marker's
// end. Four tokens whatever the closing marker holds, as pages made before
// expect (e2e.subst.short-closing-marker-takes-next-token,
// e2e.subst.old-block-ends-at-inner-comment). With `stop_at_markers`, a "<!--" that opens another substitution
// marker ends an empty block instead. With `fenced` (a Markdown page), a
// fenced code block right after the marker is part of the old block.
OldBlock old_block(std::string_view page, std::size_t marker_end, std::string_view name,
                   bool stop_at_markers, bool fenced) {
  // A code block's text is the source's own, which may hold "<!--".
  TokenCursor cursor{page, fenced ? skip_code_block(page, marker_end) : marker_end};
  for (std::optional<std::string_view> token = cursor.next(); token; token = cursor.next()) {
    if (*token != "<!--") continue;
    TokenCursor after = cursor;
    if (stop_at_markers && after.next() == "substitution") return {marker_end, false};
    bool closed = true;
    for (const std::string_view want : {std::string_view("fin"), std::string_view("substitution"),
                                        name, std::string_view("-->")}) {
      closed = cursor.next() == want && closed;
    }
    return {cursor.pos, closed};
  }
  return {marker_end, false};
}

std::size_t old_block_end(std::string_view page, std::size_t marker_end, bool stop_at_markers,
                          bool fenced) {
  return old_block(page, marker_end, {}, stop_at_markers, fenced).end;
}

// The paragraph with the listing and the closing marker, at a marker.
void emit_listing(const TemplateScan& scan, std::string_view listing, const PageLayout& layout,
                  const MarkupContext& ctx, RenderState& st, const TextSink& emit,
                  const ListingRenderer& renderer = {}) {
  emit(layout.paragraph_opening);
  if (renderer) {
    renderer(listing, ctx, st, emit);
  } else {
    render_listing(listing, ctx, st, emit);
  }
  emit(layout.paragraph_closing + "\n" + layout.closing_indent + "<!-- fin substitution " +
       scan.marker_name + " -->");
}

}  // namespace

std::vector<TemplateScan> scan_all_markers(std::string_view page, std::string_view source_dir,
                                           bool fenced) {
  std::vector<TemplateScan> scans;
  TokenCursor cursor{page};
  for (;;) {
    const std::size_t candidate = cursor.pos;
    const std::optional<std::string_view> opener = cursor.next();
    if (!opener) return scans;
    if (*opener != "<!--") continue;
    TokenCursor after = cursor;
    if (after.next() != "substitution") continue;
    const std::optional<std::string_view> name = after.next();
    if (!name) return scans;
    after.next();
    TemplateScan scan;
    scan.marker_name = std::string(*name);
    scan.source_file = source_path(source_dir, scan.marker_name);
    scan.marker_start = static_cast<Pos>(candidate);
    scan.marker_end = static_cast<Pos>(after.pos);
    scan.indent_width = measure_indent(page, scan.marker_start);
    scans.push_back(scan);
    cursor.pos = old_block_end(page, after.pos, true, fenced);
  }
}

OldBlock find_old_block(std::string_view page, const TemplateScan& scan, bool stop_at_markers,
                        bool fenced) {
  return old_block(page, static_cast<std::size_t>(scan.marker_end), scan.marker_name,
                   stop_at_markers, fenced);
}

int line_number_at(std::string_view page, std::size_t offset) {
  const std::string_view before = page.substr(0, offset);
  return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

int marker_line(std::string_view page, const TemplateScan& scan) {
  TokenCursor cursor{page, static_cast<std::size_t>(scan.marker_start)};
  cursor.next();
  // The cursor stands just after the marker's first token.
  return line_number_at(page, cursor.pos);
}

void splice_page(std::string_view page, std::vector<Splice>& splices, const MarkupContext& ctx,
                 bool stop_at_markers, const TextSink& emit, bool fenced) {
  std::size_t from = 0;
  for (Splice& s : splices) {
    const std::size_t marker_end = static_cast<std::size_t>(s.scan.marker_end);
    emit(page.substr(from, marker_end - from));
    const MarkupContext at_marker{ctx.opts, ctx.delimiters, s.scan.indent_width, ctx.line_comment};
    emit_listing(s.scan, s.listing, s.layout, at_marker, s.state, emit, s.renderer);
    from = old_block_end(page, marker_end, stop_at_markers, fenced);
  }
  emit(page.substr(from));
}

void splice_page(std::string_view page, const TemplateScan& scan, std::string_view listing,
                 const PageLayout& layout, const MarkupContext& ctx, RenderState& st,
                 const TextSink& emit) {
  const std::size_t marker_end = static_cast<std::size_t>(scan.marker_end);
  emit(page.substr(0, marker_end));
  emit_listing(scan, listing, layout, ctx, st, emit);
  // Without a "<!--" after the marker the old block is empty and the whole
  // rest of the page is kept.
  emit(page.substr(old_block_end(page, marker_end, false, false)));
}

std::string splice_page(std::string_view page, const TemplateScan& scan, std::string_view listing,
                        const PageLayout& layout, const MarkupContext& ctx, RenderState& st) {
  std::string out;
  splice_page(page, scan, listing, layout, ctx, st, [&](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace splice
