// Page and source files of a run, with the messages their failures give.

#include "splice/page_io.h"

#include "platform/file_io.h"
#include "splice/page_writer.h"

namespace splice {

bool open_page(const std::string& template_arg, const std::string& source_dir,
               const std::optional<std::string>& marker_name, bool accept_paragraph_marker,
               PageRun& run, std::string& err) {
  const std::string path = platform::native_path(template_arg);
  run.output_path = output_page_path(path);
  std::string bytes;
  std::string why;
  if (!platform::read_file(path, bytes, why)) {
    err = "cannot open template page '" + template_arg + "': " + why;
    return false;
  }
  run.page = platform::from_text_mode(bytes);
  if (!scan_template(run.page, source_dir, marker_name, accept_paragraph_marker, run.scan)) {
    err = marker_name ? "marker '" + *marker_name + "' not found in template page '" + template_arg + "'"
                      : "no marker found in template page '" + template_arg + "'";
    return false;
  }
  run.source_path = platform::native_path(run.scan.source_file);
  return true;
}

bool read_source(const PageRun& run, std::string& bytes, std::string& err) {
  std::string why;
  if (platform::read_file(run.source_path, bytes, why)) return true;
  err = "cannot open source file '" + run.scan.source_file + "': " + why;
  return false;
}

bool run_stage_passes(const PageRun& run,
                      const std::function<bool(StageChain&, std::string& err)>& passes,
                      std::string& listing, std::string& err) {
  // Read before any pass, so that an unreadable source changes nothing.
  std::string source;
  if (!read_source(run, source, err)) return false;
  StageChain chain(run.source_path, std::move(source));
  const bool ok = passes(chain, err) && chain.read_listing(listing, err);
  chain.remove_files();
  return ok;
}

bool write_page(const PageRun& run, std::string_view listing, const PageLayout& layout,
                const MarkupContext& ctx, RenderState& st, bool fix_comment_openers,
                int& fixes, std::string& err) {
  platform::ReplacementFile file;
  std::string why;
  if (file.open(run.output_path, why)) {
    PageWriter writer([&](std::string_view bytes, std::string& e) { return file.write(bytes, e); },
                      fix_comment_openers);
    splice_page(run.page, run.scan, listing, layout, ctx, st,
                [&](std::string_view text) { writer.write(text); });
    if (writer.finish(why) && file.commit(why)) {
      fixes = writer.fixes();
      return true;
    }
  }
  err = "cannot write output page '" + run.output_path + "': " + why;
  return false;
}

}  // namespace splice
