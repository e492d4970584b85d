// Page and source files of a run, with the messages their failures give.

#include "splice/page_io.h"

#include <algorithm>

#include "platform/file_io.h"
#include "splice/page_writer.h"

namespace splice {

bool read_template(const std::string& template_arg, std::string& page, bool& bare_lf,
                   std::string& err) {
  std::string bytes;
  std::string why;
  const std::string path = platform::native_path(template_arg);
  if (!platform::read_file(path, bytes, why)) {
    err = "cannot open template page '" + path + "': " + why;
    return false;
  }
  // The line ends are judged on the raw bytes, before the text-mode conversion turns CR LF into LF
  // and the two can no longer be told apart.
  bare_lf = platform::has_bare_lf_line_ends(bytes);
  page = platform::from_text_mode(bytes);
  return true;
}

// Fills `page` and `bare_lf` before it looks for the marker, so both are already set when only the
// marker is missing.
bool open_page(const std::string& template_arg, const std::string& source_dir,
               const std::optional<std::string>& marker_name, bool accept_paragraph_marker,
               std::string& page, bool& bare_lf, TemplateScan& scan, std::string& err) {
  if (!read_template(template_arg, page, bare_lf, err)) return false;
  if (!scan_template(page, source_dir, marker_name, accept_paragraph_marker, scan)) {
    const std::string path = platform::native_path(template_arg);
    err = marker_name ? "marker '" + *marker_name + "' not found in template page '" + path + "'"
                      : "no marker found in template page '" + path + "'";
    return false;
  }
  return true;
}

// `bytes` comes back whole even when `cut_warning` is set: the cut is only reported here, not
// made.
bool read_source(const std::string& source_file, bool cut_at_zero, std::string& bytes,
                 std::string& cut_warning, std::string& err) {
  std::string why;
  const std::string path = platform::native_path(source_file);
  if (!platform::read_file(path, bytes, why)) {
    err = "cannot open source file '" + path + "': " + why;
    return false;
  }
  cut_warning.clear();
  const std::size_t zero = cut_at_zero ? bytes.find('\0') : std::string::npos;
  const std::size_t ctrl_z = bytes.find('\x1a');
  // npos is the largest size_t, so the minimum is the earlier byte found, or npos when neither is
  // there. With a zero byte at 40 and a 0x1A at 12 the cut is 12, counted from 0, and the warning
  // names the 0x1A.
  const std::size_t cut = std::min(zero, ctrl_z);
  if (cut != std::string::npos) {
    cut_warning = "'" + path + "' is cut at byte " + std::to_string(cut) +
                  (cut == zero ? " (a zero byte)" : " (a byte 0x1A)");
  }
  return true;
}

namespace {

// Makes the whole page and hands its bytes to `sink` block by block; false
// with the sink's `err` when a block failed.
bool stream_page(const PageMaker& make, const PageWriter::Sink& sink, bool bare_lf,
                 std::string& err) {
  PageWriter writer(sink, bare_lf);
  // A PageMaker returns nothing and cannot be stopped midway, so it runs to its end even after a
  // block has failed; the failure comes out of finish() below.
  make([&](std::string_view text) { writer.write(text); });
  // The writer holds back the last bytes until it finishes.
  return writer.finish(err);
}

}  // namespace

bool write_page(const std::string& path, const PageMaker& make, std::string& err,
                bool bare_lf) {
  platform::ReplacementFile file;
  std::string why;
  const auto sink = [&](std::string_view bytes, std::string& e) { return file.write(bytes, e); };
  // The chain stops at the first step that fails: a page that broke off while streaming never
  // reaches commit(), and `why` holds that step's reason.
  if (file.open(path, why) && stream_page(make, sink, bare_lf, why) && file.commit(why)) {
    return true;
  }
  err = "cannot write output page '" + path + "': " + why;
  return false;
}

bool write_page_to(std::ostream& out, const PageMaker& make, std::string& err, bool bare_lf) {
  std::string why;
  const auto sink = [&](std::string_view bytes, std::string& e) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream keeps its failed state but gives no reason, hence the fixed text.
    if (out) return true;
    e = "write error";
    return false;
  };
  // Buffered bytes may fail only when flushed. `why` is still empty then, so the message below
  // supplies its own "write error".
  if (stream_page(make, sink, bare_lf, why) && out.flush()) return true;
  err = "cannot write the page to standard output: " + (why.empty() ? "write error" : why);
  return false;
}

bool check_page(const std::string& path, const PageMaker& make, std::string& err,
                bool bare_lf) {
  platform::FileComparison file;
  bool missing = false;
  std::string why;
  if (!file.open(path, missing, why)) {
    err = missing ? "'" + path + "' does not exist"
                  : "cannot read output page '" + path + "': " + why;
    return false;
  }
  // A difference stops the comparison, not the page: the writer just drops
  // the blocks after it.
  const auto sink = [&](std::string_view bytes, std::string& e) { return file.compare(bytes, e); };
  if (stream_page(make, sink, bare_lf, why) && file.finish(why)) return true;
  // The sink stops both for a difference and for a failed read, so differs() decides which of the
  // two is reported.
  err = file.differs() ? "'" + path + "' is out of date"
                       : "cannot read output page '" + path + "': " + why;
  return false;
}

}  // namespace splice
