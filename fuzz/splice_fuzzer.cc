// The template scan, the splice and the renderer on arbitrary template-page
// and listing bytes with arbitrary settings: marker name, source directory,
// colours, line numbers, line-break form, indentation, markup on or off,
// -c delimiter values and the paragraph layout. Checks what the scan promises
// (the marker lies in the page, its name is the wanted one, the source path
// is the directory, a backslash and the name), that the page head, the
// paragraph opening, the closing marker and the page tail stand where they
// belong, that the renderer gives the bytes and state of the byte-by-byte
// loop in splice/testing, that the streamed splice and render give the same
// bytes and state as the one-string forms whatever the block size, and that
// PageWriter over the spliced page gives its text-mode bytes.
//
// Input (FuzzedDataProvider): from the end, a flags byte (bit 0 "<p><!--"
// markers accepted, bit 1 a marker name is given, bit 2 line numbers, bit 3
// markup off, bit 4 no line indentation, bit 5 "<br>" breaks, bits 6-7 the
// number of -c values) and the render block size (1-256). From the front,
// each a random-length string (a backslash and any other byte end a string,
// "\\" stands for one): the source directory, the marker name, the comment
// colour, the -c values, the paragraph opening, the closing indent and the
// template page; the rest is the listing. Page and listing are read in text
// mode as the programs read them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "platform/file_io.h"
#include "splice/render.h"
#include "splice/page_writer.h"
#include "splice/render.h"
#include "splice/template.h"
#include "splice/testing/reference_render.h"

namespace {

bool same_state(const splice::RenderState& a, const splice::RenderState& b) {
  return a.comment == b.comment && a.raw_mode == b.raw_mode && a.line_counter == b.line_counter;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  const std::size_t block = in.ConsumeIntegralInRange<std::size_t>(1, 256);
  const bool accept_paragraph = (flags & 1) != 0;
  splice::RenderOptions opts;
  opts.line_numbers = (flags & 4) != 0;
  opts.full_markup = (flags & 8) == 0;
  opts.indent_lines = (flags & 16) == 0;
  if (flags & 32) opts.line_break = "<br>";
  const std::string source_dir = in.ConsumeRandomLengthString(32);
  std::optional<std::string> wanted;
  const std::string name = in.ConsumeRandomLengthString(32);
  if (flags & 2) wanted = name;
  opts.comment_colour = in.ConsumeRandomLengthString(16);
  splice::DelimiterTable delimiters;
  for (int i = 0; i < (flags >> 6); ++i) {
    splice::add_delimiter_pair(in.ConsumeRandomLengthString(16), delimiters);
  }
  splice::PageLayout layout;
  layout.paragraph_opening = in.ConsumeRandomLengthString(64);
  layout.closing_indent = in.ConsumeRandomLengthString(16);
  const std::string page = platform::from_text_mode(in.ConsumeRandomLengthString(4096));
  const std::string listing = platform::from_text_mode(in.ConsumeRemainingBytesAsString());

  splice::TemplateScan scan;
  const bool found = splice::scan_template(page, source_dir, wanted, accept_paragraph, scan);
  if (found) {
    fuzz::check(0 <= scan.marker_start && scan.marker_start <= scan.marker_end &&
                    static_cast<std::size_t>(scan.marker_end) <= page.size(),
                "the marker does not lie in the page");
    fuzz::check(!scan.marker_name.empty() &&
                    std::none_of(scan.marker_name.begin(), scan.marker_name.end(), is_space),
                "the marker name is not a token");
    fuzz::check(!wanted || scan.marker_name == *wanted, "another marker than the wanted one");
    fuzz::check(scan.source_file == source_dir + "\\" + scan.marker_name, "wrong source path");
    fuzz::check(scan.indent_width >= 0 && static_cast<std::size_t>(scan.indent_width) <= page.size(),
                "indent width beyond the page");
  } else {
    // The splice still has to hold on any scan result a page can give: use
    // the page's end as the marker end.
    scan.marker_name = name;
    scan.marker_start = scan.marker_end = static_cast<splice::Pos>(page.size());
  }

  const splice::MarkupContext ctx{opts, delimiters, scan.indent_width};

  // The renderer alone: byte by byte, whole and in blocks.
  {
    splice::RenderState plain_state, whole_state, block_state;
    std::string plain, whole, blocks;
    testing_support::reference_render_listing(listing, ctx, plain_state, plain);
    splice::render_listing(listing, ctx, whole_state, whole);
    fuzz::check(whole == plain && same_state(whole_state, plain_state),
                "render_listing differs from the byte-by-byte loop");
    splice::render_listing(listing, ctx, block_state,
                           [&](std::string_view piece) { blocks += piece; }, block);
    fuzz::check(whole == blocks && same_state(whole_state, block_state),
                "render_listing in blocks differs from the whole render");
  }

  splice::RenderState st;
  const std::string out = splice::splice_page(page, scan, listing, layout, ctx, st);
  const std::string head = page.substr(0, static_cast<std::size_t>(scan.marker_end)) +
                           layout.paragraph_opening;
  fuzz::check(out.compare(0, head.size(), head) == 0, "the page head or paragraph opening moved");
  const std::string closing = "</font></strong></p>\n" + layout.closing_indent +
                              "<!-- fin substitution " + scan.marker_name + " -->";
  const std::size_t close_at = out.rfind(closing);
  fuzz::check(close_at != std::string::npos && close_at >= head.size(), "no closing marker");
  const std::string_view tail = std::string_view(out).substr(close_at + closing.size());
  fuzz::check(page.size() >= tail.size() && page.compare(page.size() - tail.size(), tail.size(), tail) == 0,
              "the tail is not the end of the page");

  // Streamed in pieces through PageWriter, as write_page does.
  std::string file;
  splice::PageWriter writer([&](std::string_view bytes, std::string&) {
    file.append(bytes);
    return true;
  });
  splice::RenderState streamed_state;
  splice::splice_page(page, scan, listing, layout, ctx, streamed_state,
                      [&](std::string_view piece) { writer.write(piece); });
  std::string err;
  fuzz::check(writer.finish(err), "PageWriter failed on a sink that never fails");
  fuzz::check(same_state(st, streamed_state), "the streamed splice left another state");
  fuzz::check(file == platform::to_text_mode(out),
              "the streamed page differs from the text-mode page");
  return 0;
}
