// The page run shared by every generation.

#include "splice/page_run.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/page_io.h"
#include "splice/region.h"
#include "splice/source_name.h"
#include "splice/text_layout.h"

namespace splice {

namespace {

// A whole decimal number from `min` up, or none.
std::optional<int> whole_number(std::string_view text, int min) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < min) return std::nullopt;
  return n;
}

// "bad value for 'ARG'" for an option of `known` with a value it cannot
// take, else "unknown option 'ARG'".
std::string option_error(std::string_view arg, std::initializer_list<std::string_view> known) {
  for (const std::string_view k : known) {
    if (arg.starts_with(k)) return "bad value in '" + std::string(arg) + "'";
  }
  return "unknown option '" + std::string(arg) + "'";
}

// The value of `arg` after `name`, when `arg` begins with it.
std::optional<std::string_view> value_of(std::string_view arg, std::string_view name) {
  if (!arg.starts_with(name)) return std::nullopt;
  return arg.substr(name.size());
}

// Takes one of the long options that choose the listing's form, its marked
// lines and its colours; false when `arg` is none of them or its value is bad.
bool take_form_option(std::string_view arg, ListingOptions& o) {
  if (arg == "--format=pre") {
    o.form.format = ListingFormat::Pre;
  } else if (arg == "--classes") {
    // Class names are the <pre> form's: asking for them asks for it.
    o.form.format = ListingFormat::Pre;
    o.form.classes = true;
  } else if (const auto m = value_of(arg, "--mark-lines="); m && parse_line_list(*m)) {
    o.mark_lines = *parse_line_list(*m);
    o.mark_lines_text = std::string(*m);
  } else if (const auto k = value_of(arg, "--mark-colour="); k && platform::is_colour_value(*k)) {
    o.mark_colour = std::string(*k);
  } else if (const auto h = value_of(arg, "--string-colour="); h && platform::is_colour_value(*h)) {
    o.string_colour = std::string(*h);
  } else {
    return false;
  }
  return true;
}

// Takes one long option that shapes a listing; false with `why` when its
// value is bad or it is none of them.
bool take_listing_option(std::string_view arg, ListingOptions& o, std::string& why) {
  if (take_form_option(arg, o)) return true;
  if (const auto v = value_of(arg, "--region="); v && !v->empty()) {
    o.region = std::string(*v);
  } else if (arg == "--dedent=auto") {
    o.dedent_auto = true;
  } else if (arg == "--number-from=source") {
    o.number_from_source = true;
  } else if (const auto n = value_of(arg, "--number-from="); n && whole_number(*n, 0)) {
    o.number_from = whole_number(*n, 0);
  } else if (const auto t = value_of(arg, "--tab-width="); t && whole_number(*t, 1)) {
    o.tab_width = *whole_number(*t, 1);
  } else if (const auto c = value_of(arg, "--line-comment="); c && !c->empty()) {
    o.line_comment = std::string(*c);
  } else if (const auto l = value_of(arg, "--lines="); l && parse_line_list(*l)) {
    o.lines = parse_line_list(*l);
  } else if (const auto l = value_of(arg, "--syntax=")) {
    if (*l != "auto" && !find_syntax(*l)) {
      why = "unknown language in '" + std::string(arg) + "': the languages are " + language_names() +
            " and auto";
      return false;
    }
    o.syntax = std::string(*l);
  } else {
    why = option_error(arg, {"--region=", "--dedent=", "--number-from=", "--tab-width=",
                             "--line-comment=", "--format=", "--lines=", "--mark-lines=",
                             "--mark-colour=", "--string-colour="});
    return false;
  }
  return true;
}

// Takes the long options out of `args`, wherever they stand; false with
// `why` on one that is unknown or has a bad value.
bool take_long_options(const Generation& generation, std::vector<std::string>& args,
                       PageCommand& cmd, std::string& why) {
  std::vector<std::string> kept;
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) {
      kept.push_back(arg);
    } else if (arg == "--check") {
      cmd.check = true;
    } else if (arg == "--all") {
      cmd.all = true;
    } else if (arg == "--in-place") {
      cmd.in_place = true;
    } else if (arg == "--quiet") {
      cmd.quiet = true;
    } else if (arg.starts_with("--output=") && arg.size() > 9) {
      cmd.output = arg.substr(9);
    } else if (generation.listing_options && arg.starts_with("--depfile=") && arg.size() > 10) {
      cmd.depfile = arg.substr(10);
    } else if (generation.listing_options && arg == "--print-css") {
      cmd.print_css = true;
    } else if (!generation.listing_options || arg.starts_with("--output=") ||
               arg.starts_with("--depfile=")) {
      why = option_error(arg, {"--output=", "--depfile="});
      return false;
    } else if (!take_listing_option(arg, cmd.listing, why)) {
      return false;
    }
  }
  if (cmd.in_place && cmd.output) {
    why = "--in-place and --output name two pages";
    return false;
  }
  const bool to_console = cmd.output == "-";
  if (to_console && cmd.check) {
    why = "--check has no page to compare with --output=-";
    return false;
  }
  if (to_console && cmd.depfile) {
    why = "--depfile needs an output page that is a file";
    return false;
  }
  if (cmd.listing.lines && cmd.listing.region) {
    why = "--lines and --region both choose the lines shown";
    return false;
  }
  args = std::move(kept);
  return true;
}

// One listing as the passes and the layout options leave it, with its numbering.
struct Listing {
  std::string text;
  RenderState state;
  ListingRenderer renderer;  // empty: the default rules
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
// then mark nothing, and its renderer colours the words.
const Syntax* listing_language(const ListingOptions& layout, const std::string& source_file,
                               Status& status) {
  if (layout.syntax.empty()) return nullptr;
  if (layout.syntax != "auto") return find_syntax(layout.syntax);
  const Syntax* language = syntax_for_path(source_file);
  if (!language) {
    status.warning("no language known for '" + platform::native_path(source_file) +
                   "': --syntax=auto keeps the default rules");
  }
  return language;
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

// The listing of the source at `scan`: its bytes through the layout options
// and the program's passes, or for a generation without passes its text-mode
// bytes as they are.
std::optional<Listing> make_listing(const Generation& generation, const TemplateScan& scan,
                                    const ListingOptions& layout, PageProgram& program,
                                    Status& status) {
  Listing listing;
  if (!read_listing_source(generation, scan, listing, status)) return std::nullopt;
  if (!generation.marking_passes) {
    platform::from_text_mode_in_place(listing.text);
    return listing;
  }
  listing.text.resize(cut_at_zero(listing.text).size());
  std::string why;
  if (!lay_out(listing.text, layout, scan.source_file, listing.state, why)) {
    status.error(why);
    return std::nullopt;
  }
  const Syntax* language = listing_language(layout, scan.source_file, status);
  ListingOptions source_layout = layout;
  source_layout.syntax = language ? std::string(language->name) : std::string();
  if (language) {
    std::optional<ListingRenderer> renderer = program.syntax_renderer(*language, layout, why);
    if (!renderer) {
      status.error(why);
      return std::nullopt;
    }
    listing.renderer = std::move(*renderer);
  }
  PassChain chain(std::move(listing.text));
  const int lines_before = program.run_passes(chain, source_layout, layout.region.has_value(), status);
  listing.text = chain.take_listing();
  if (layout.dedent_auto) remove_common_indentation(listing.text);
  if (layout.number_from) listing.state.line_counter = *layout.number_from;
  if (layout.number_from_source) listing.state.line_counter = 1 + lines_before;
  warn_of_marks_past_end(layout, listing, scan.source_file, status);
  return listing;
}

// The template page and the markers to fill: the one the command line names
// (or the first), or with --all every substitution marker in page order.
bool open_markers(const Generation& generation, const PageCommand& cmd, std::string& page,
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
  scans = scan_all_markers(page, cmd.source_dir);
  if (scans.empty()) {
    why = "no substitution marker found in template page '" +
          platform::native_path(cmd.template_path) + "'";
    return false;
  }
  return true;
}

// Whether the page is written over its template: with --in-place, or with
// --output naming the template by any path (another spelling, a link).
bool writes_over_template(const PageCommand& cmd) {
  if (cmd.in_place) return true;
  return cmd.output && *cmd.output != "-" &&
         platform::same_file(platform::native_path(*cmd.output),
                             platform::native_path(cmd.template_path));
}

// A page written over its template must not lose the text after a marker
// whose closing marker is missing: false with `why` then. An --all run that
// writes elsewhere only warns of it.
bool check_closing_markers(const PageCommand& cmd, bool over_template, std::string_view page,
                           const std::vector<TemplateScan>& scans, Status& status,
                           std::string& why) {
  if (!over_template && !cmd.all) return true;
  const std::string path = platform::native_path(cmd.template_path);
  for (const TemplateScan& scan : scans) {
    const OldBlock block = find_old_block(page, scan, cmd.all);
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

// One marker to fill: where it stands, and the listing options its name
// may narrow to a part of its file.
struct MarkerJob {
  TemplateScan scan;
  ListingOptions layout;
  std::string file_name;  // the part of the marker's name that names its file
};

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
bool take_marker_names(const Generation& generation, const PageCommand& cmd, std::string_view page,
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

// Where the page goes: the template itself, a file named on the command
// line, or by default the template's name with "l" appended.
std::string output_path(const PageCommand& cmd) {
  if (cmd.in_place) return platform::native_path(cmd.template_path);
  if (cmd.output) return platform::native_path(*cmd.output);
  return output_page_path(platform::native_path(cmd.template_path));
}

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
  if (render.form.pre()) {
    // Lines end in the text's own line ends, the <pre> keeps the spaces.
    render.line_break.clear();
    render.indent_lines = false;
  }
  return render;
}

// Writes the page, or with --check compares it with the one on disk. Its
// line ends are the template's: bare LF when the template has them.
int finish_page(const Generation& generation, const PageCommand& cmd, std::string_view page,
                bool bare_lf, std::vector<Splice>& splices, const std::string& path,
                PageProgram& program, Status& status) {
  const ListingStyle style = program.listing_style();
  const RenderOptions render = render_options(generation, style, cmd.listing);
  const MarkupContext ctx{render, style.delimiters, 0, cmd.listing.line_comment};
  // One marker keeps its old block's end as it always was.
  const PageMaker make = [&](const TextSink& emit) { splice_page(page, splices, ctx, cmd.all, emit); };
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

// A colour written into a stylesheet rule must not end it, add to it or run
// it into the rules after it: none when every colour is fit.
std::optional<std::string> css_value_error(const ListingStyle& style) {
  std::vector<std::pair<std::string, std::string>> values = {{"-q", style.comment_colour}};
  for (const std::string& c : style.keyword_colours) values.emplace_back("-n", c);
  for (const std::string& c : style.context_colours) values.emplace_back("-h", c);
  for (const auto& [option, value] : values) {
    if (value.find_first_of(";{}\"'\\") == std::string::npos && value.find("/*") == std::string::npos) {
      continue;
    }
    return "bad value in '" + option + value +
           "': a stylesheet's colour cannot hold ';', '{', '}', quotes, '\\' or '/*'";
  }
  return std::nullopt;
}

// A stylesheet that gives the <pre> form's classes the colours the options name.
std::string class_style_sheet(const ListingStyle& style, const ListingOptions& listing) {
  std::string css = ".c { color: #" + style.comment_colour + "; }\n";
  for (std::size_t k = 0; k < style.keyword_colours.size(); ++k) {
    css += ".k" + std::to_string(k + 1) + " { color: #" + style.keyword_colours[k] + "; }\n";
  }
  for (std::size_t g = 0; g < style.context_colours.size(); ++g) {
    css += ".g" + std::to_string(g + 1) + " { color: #" + style.context_colours[g] + "; }\n";
  }
  if (!listing.string_colour.empty()) css += ".s { color: #" + listing.string_colour + "; }\n";
  css += ".ln { color: #" + style.comment_colour +
         "; user-select: none; -webkit-user-select: none; }\n";
  css += ".hl { display: block; background-color: #" + listing.mark_colour + "; }\n";
  return css;
}

// --print-css: the stylesheet alone, or a bad command line when a value
// would break it.
int print_css(const ProgramText& text, const PageCommand& cmd, PageProgram& program,
              Status& status) {
  program.parse_options(cmd.options, status);
  const ListingStyle style = program.listing_style();
  if (const std::optional<std::string> bad = css_value_error(style)) {
    return status.usage(text.usage, *bad);
  }
  status.console() << class_style_sheet(style, cmd.listing);
  return 0;
}

// The page and its markers, each with the file it shows: false with `why`
// when the page cannot be read, names no marker, or would lose text.
bool open_page_jobs(const Generation& generation, const PageCommand& cmd, std::string& page,
                    bool& bare_lf, bool& over_template, std::vector<MarkerJob>& jobs,
                    Status& status, std::string& why) {
  std::vector<TemplateScan> scans;
  if (!open_markers(generation, cmd, page, bare_lf, scans, why)) return false;
  over_template = writes_over_template(cmd);
  return take_marker_names(generation, cmd, page, scans, jobs, why) &&
         check_closing_markers(cmd, over_template, page, scans, status, why);
}

// Every listing of the page, in page order; none once a listing failed (its
// error reported). Each source read is added to `inputs`.
std::optional<std::vector<Splice>> make_splices(const Generation& generation,
                                                const std::vector<MarkerJob>& jobs,
                                                PageProgram& program, Status& status,
                                                std::vector<std::string>& inputs) {
  std::vector<Splice> splices;
  for (const MarkerJob& job : jobs) {
    std::optional<Listing> listing = make_listing(generation, job.scan, job.layout, program, status);
    if (!listing) return std::nullopt;
    inputs.push_back(platform::native_path(job.scan.source_file));
    splices.push_back({job.scan, std::move(listing->text),
                       program.page_layout(job.scan.indent_width, job.layout),
                       std::move(listing->state), std::move(listing->renderer)});
  }
  return splices;
}

int make_page(const Generation& generation, const PageCommand& cmd, PageProgram& program,
              Status& status) {
  std::string page;
  bool bare_lf = false;
  bool over_template = false;
  std::vector<MarkerJob> jobs;
  std::string why;
  if (!open_page_jobs(generation, cmd, page, bare_lf, over_template, jobs, status, why)) {
    return status.error(why);
  }
  program.parse_options(cmd.options, status);
  if ((cmd.listing.number_from || cmd.listing.number_from_source) &&
      !program.listing_style().line_numbers) {
    status.warning("--number-from numbers no lines without -l");
  }
  // A page written over its template is not among its own inputs.
  std::vector<std::string> inputs;
  if (!over_template) inputs.push_back(platform::native_path(cmd.template_path));
  std::optional<std::vector<Splice>> splices = make_splices(generation, jobs, program, status, inputs);
  if (!splices) return 1;
  const std::string path = output_path(cmd);
  if (const int failed = finish_page(generation, cmd, page, bare_lf, *splices, path, program, status)) {
    return failed;
  }
  if (!cmd.depfile || cmd.check) return 0;
  for (const std::string& list : program.files_read()) inputs.push_back(list);
  if (!write_depfile(*cmd.depfile, path, inputs, why)) return status.error(why);
  return 0;
}

int run_page_unguarded(const Generation& generation, const ProgramText& text,
                       PageProgram& program, const std::vector<std::string>& command_line,
                       Status& status) {
  if (platform::answer_help_or_version(command_line, text.name, text.help, status.console())) {
    return 0;
  }
  std::string why;
  std::optional<PageCommand> cmd = parse_page_command(generation, command_line, why);
  if (!cmd) return status.usage(text.usage, why);
  for (const std::string& arg : cmd->ignored) status.warning(platform::unknown_option_warning(arg));
  // The marks tell of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  if (cmd->quiet) status.set_output(Status::Output::Quiet);
  // The page on standard output must come out whole, without marks.
  if (cmd->check || cmd->output == "-") status.set_output(Status::Output::Silent);
  if (cmd->print_css) return print_css(text, *cmd, program, status);
  return make_page(generation, *cmd, program, status);
}

}  // namespace

std::optional<PageCommand> parse_page_command(const Generation& generation,
                                              std::vector<std::string> args, std::string& why) {
  PageCommand cmd;
  if (!take_long_options(generation, args, cmd, why)) return std::nullopt;
  // A stylesheet needs no page: every argument is an option.
  if (cmd.print_css) {
    cmd.options = std::move(args);
    return cmd;
  }
  if (args.size() < 2) return std::nullopt;
  cmd.template_path = args[0];
  cmd.source_dir = args[1];
  // With --all no argument names a marker: options follow the directory.
  const std::size_t first_option = cmd.all ? 2 : 3;
  std::vector<std::string>& rest = generation.options_after_name ? cmd.options : cmd.ignored;
  if (args.size() > first_option) rest.assign(args.begin() + first_option, args.end());
  // Without options the name counts only as the last argument.
  if (!cmd.all && args.size() >= 3 && (generation.options_after_name || args.size() == 3)) {
    cmd.marker_name = args[2];
  }
  return cmd;
}

int run_page(const Generation& generation, const ProgramText& text, PageProgram& program,
             const std::vector<std::string>& command_line, std::ostream& out, std::ostream& err) {
  Status status(text.name, out, err);
  return platform::run_within_memory(text.name, err, [&] {
    return run_page_unguarded(generation, text, program, command_line, status);
  });
}

}  // namespace splice
