// The template page and its markers: read, found, named and checked, before
// any source is read.

#include "splice/page_markers.h"

#include "platform/file_io.h"
#include "splice/page_io.h"
#include "splice/source_name.h"

namespace splice {

namespace {

// The template page and the markers to fill: the one the command line names
// (or the first), or with --all every substitution marker in page order.
bool open_markers(const Generation& generation, const PageJob& cmd, std::string& page,
                  bool& bare_lf, std::vector<TemplateScan>& scans, std::string& why) {
  if (!cmd.all) {
    TemplateScan scan;
    if (!open_page(cmd.template_path, cmd.source_dir, cmd.marker_name,
                   generation.accept_paragraph_marker, page, bare_lf, scan, why)) {
      return false;
    }
    scans = {scan};
    return true;
  }
  if (!read_template(cmd.template_path, page, bare_lf, why)) return false;
  scans = scan_all_markers(page, cmd.source_dir, cmd.listing.form.markdown());
  if (scans.empty()) {
    why = "no substitution marker found in template page '" +
          platform::native_path(cmd.template_path) + "'";
    return false;
  }
  return true;
}

// Whether the page is written over its template: with --in-place, or with
// --output naming the template by any path (another spelling, a link).
bool writes_over_template(const PageJob& cmd) {
  if (cmd.in_place) return true;
  return cmd.output && *cmd.output != "-" &&
         platform::same_file(platform::native_path(*cmd.output),
                             platform::native_path(cmd.template_path));
}

// A page written over its template must not lose the text after a marker
// whose closing marker is missing: false with `why` then. An --all run that
// writes elsewhere only warns of it.
bool check_closing_markers(const PageJob& cmd, bool over_template, std::string_view page,
                           const std::vector<TemplateScan>& scans, Status& status,
                           std::string& why) {
  if (!over_template && !cmd.all) return true;
  const std::string path = platform::native_path(cmd.template_path);
  for (const TemplateScan& scan : scans) {
    const OldBlock block = find_old_block(page, scan, cmd.all, cmd.listing.form.markdown());
    if (block.closed) continue;
    const std::string missing = "no closing marker for '" + scan.marker_name + "' (opened at line " +
                                std::to_string(marker_line(page, scan)) + " of '" + path + "')";
    if (over_template) {
      why = missing;
      return false;
    }
    status.warning(missing + ": its old block ends at line " +
                   std::to_string(line_number_at(page, block.end)));
  }
  return true;
}

// Under --all a marker named "FILE#REGION" shows the region REGION of FILE,
// and one named "FILE:LIST" the lines LIST of it, unless a file has the
// whole name (looked for only when the name stays inside SOURCEDIR). The
// closing marker keeps the name as it stands.
std::optional<PartName> part_of_file(const std::string& source_dir, const MarkerJob& job) {
  const std::string& name = job.scan.marker_name;
  if (!leaves_source_folder(name) &&
      platform::path_exists(platform::native_path(source_path(source_dir, name)))) {
    return std::nullopt;
  }
  return split_part_name(name);
}

// Narrows the job to the part its name asks for; false with `why` on a bad
// line list.
bool take_part(const std::string& source_dir, const PartName& part, MarkerJob& job,
               std::string& why) {
  if (part.region) {
    job.layout.region = part.region;
    job.layout.lines.reset();
  } else {
    job.layout.lines = parse_line_list(*part.lines);
    if (!job.layout.lines) {
      why = "bad line list in marker '" + job.scan.marker_name + "'";
      return false;
    }
    job.layout.region.reset();
  }
  job.scan.source_file = source_path(source_dir, part.file);
  return true;
}

// The markers to fill, each with its file and part. A name read from the
// page (every name under --all, the first comment's without NAME) must stay
// inside SOURCEDIR: false with `why` before any source is read.
bool take_marker_names(const Generation& generation, const PageJob& cmd, std::string_view page,
                       const std::vector<TemplateScan>& scans, std::vector<MarkerJob>& jobs,
                       std::string& why) {
  const bool from_page = cmd.all || !cmd.marker_name;
  for (const TemplateScan& scan : scans) {
    MarkerJob job{scan, cmd.listing, scan.marker_name};
    const std::optional<PartName> part =
        cmd.all && generation.listing_options ? part_of_file(cmd.source_dir, job) : std::nullopt;
    if (part) job.file_name = part->file;
    if (from_page && leaves_source_folder(job.file_name)) {
      why = "marker name '" + scan.marker_name + "' leaves the source folder (line " +
            std::to_string(marker_line(page, scan)) + " of '" +
            platform::native_path(cmd.template_path) + "')";
      return false;
    }
    if (part && !take_part(cmd.source_dir, *part, job, why)) return false;
    jobs.push_back(std::move(job));
  }
  return true;
}

}  // namespace

bool open_page_markers(const Generation& generation, const PageJob& cmd, OpenedPage& page,
                       Status& status, std::string& why) {
  std::vector<TemplateScan> scans;
  if (!open_markers(generation, cmd, page.text, page.bare_lf, scans, why)) return false;
  page.over_template = writes_over_template(cmd);
  return take_marker_names(generation, cmd, page.text, scans, page.markers, why) &&
         check_closing_markers(cmd, page.over_template, page.text, scans, status, why);
}

}  // namespace splice
