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

// Takes one long option that shapes a listing; false with `why` when its
// value is bad or it is none of them.
bool take_listing_option(std::string_view arg, ListingOptions& o, std::string& why);

// "KIND:RRGGBB" of --colour=: a kind of the listing's bytes and its colour.
bool take_kind_colour(std::string_view value, ListingOptions& o) {
  const std::size_t colon = value.find(':');
  const std::optional<Kind> kind = kind_named(value.substr(0, colon));
  if (colon == std::string_view::npos || !kind || !platform::is_colour_value(value.substr(colon + 1))) {
    return false;
  }
  o.kind_colours[static_cast<std::size_t>(*kind)] = std::string(value.substr(colon + 1));
  return true;
}

bool take_listing_option(std::string_view arg, ListingOptions& o, std::string& why) {
  const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
    if (!arg.starts_with(name)) return std::nullopt;
    return arg.substr(name.size());
  };
  if (const auto v = value("--region="); v && !v->empty()) {
    o.region = std::string(*v);
  } else if (arg == "--dedent=auto") {
    o.dedent_auto = true;
  } else if (arg == "--number-from=source") {
    o.number_from_source = true;
  } else if (const auto n = value("--number-from="); n && whole_number(*n, 0)) {
    o.number_from = whole_number(*n, 0);
  } else if (const auto t = value("--tab-width="); t && whole_number(*t, 1)) {
    o.tab_width = *whole_number(*t, 1);
  } else if (const auto c = value("--line-comment="); c && !c->empty()) {
    o.line_comment = std::string(*c);
  } else if (arg == "--format=pre") {
    o.form.format = ListingFormat::Pre;
  } else if (arg == "--classes") {
    // Class names are the <pre> form's: asking for them asks for it.
    o.form.format = ListingFormat::Pre;
    o.form.classes = true;
  } else if (const auto l = value("--lines="); l && parse_line_list(*l)) {
    o.lines = parse_line_list(*l);
  } else if (const auto m = value("--mark-lines="); m && parse_line_list(*m)) {
    o.mark_lines = *parse_line_list(*m);
  } else if (const auto k = value("--mark-colour="); k && platform::is_colour_value(*k)) {
    o.mark_colour = std::string(*k);
  } else if (take_language_option(arg, o.syntax, o.language_dir)) {
  } else if (const auto h = value("--string-colour="); h && platform::is_colour_value(*h)) {
    o.string_colour = std::string(*h);
  } else if (const auto k = value("--colour="); k && take_kind_colour(*k, o)) {
  } else {
    why = option_error(arg, {"--region=", "--dedent=", "--number-from=", "--tab-width=",
                             "--line-comment=", "--format=", "--lines=", "--mark-lines=",
                             "--mark-colour=", "--syntax=", "--language-dir=", "--string-colour=",
                             "--colour="});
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
      why = "no line of '" + source_file + "' is in the lines asked for";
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

// The language a listing is read as, if any; --syntax=auto warns of a
// source that no language claims.
const Syntax* listing_language(const ListingOptions& layout, const std::string& source_file, Status& status) {
  const Syntax* language = layout.languages ? layout.languages->for_source(source_file) : nullptr;
  if (layout.languages && layout.languages->automatic() && !language) {
    status.warning("no language known for '" + platform::native_path(source_file) +
                   "': --syntax=auto keeps the default rules");
  }
  return language;
}

// The listing of the source at `scan`: its bytes through the layout options
// and the program's passes, or for a generation without passes its text-mode
// bytes as they are.
std::optional<Listing> make_listing(const Generation& generation, const TemplateScan& scan,
                                    const ListingOptions& layout, PageProgram& program,
                                    Status& status) {
  Listing listing;
  std::string cut;
  std::string why;
  if (!read_source(scan.source_file, generation.marking_passes, listing.text, cut, why)) {
    status.error(why);
    return std::nullopt;
  }
  if (!cut.empty()) status.warning(cut);
  if (!generation.marking_passes) {
    platform::from_text_mode_in_place(listing.text);
    return listing;
  }
  listing.text.resize(cut_at_zero(listing.text).size());
  if (!lay_out(listing.text, layout, scan.source_file, listing.state, why)) {
    status.error(why);
    return std::nullopt;
  }
  // The language the listing is read as, if any: its passes then mark
  // nothing, and its renderer colours the words.
  ListingOptions source_layout = layout;
  const Syntax* language = listing_language(layout, scan.source_file, status);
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

// A page written over its template must not lose the text after a marker
// whose closing marker is missing: false with `why` then. An --all run that
// writes elsewhere only warns of it.
bool check_closing_markers(const PageCommand& cmd, std::string_view page,
                           const std::vector<TemplateScan>& scans, Status& status,
                           std::string& why) {
  if (!cmd.in_place && !cmd.all) return true;
  const std::string path = platform::native_path(cmd.template_path);
  for (const TemplateScan& scan : scans) {
    const OldBlock block = find_old_block(page, scan, cmd.all);
    if (block.closed) continue;
    const std::string missing = "no closing marker for '" + scan.marker_name + "' (opened at line " +
                                std::to_string(marker_line(page, scan)) + " of '" + path + "')";
    if (cmd.in_place) {
      why = missing;
      return false;
    }
    status.warning(missing + ": its old block ends at line " +
                   std::to_string(line_number_at(page, block.end)));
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

// Writes the page, or with --check compares it with the one on disk.
int finish_page(const Generation& generation, const PageCommand& cmd, std::string_view page,
                bool bare_lf, std::vector<Splice>& splices, const std::string& path,
                PageProgram& program, Status& status) {
  const ListingStyle style = program.listing_style();
  RenderOptions render;
  render.comment_colour = style.comment_colour;
  render.line_numbers = style.line_numbers;
  render.line_break = std::string(generation.line_break);
  render.indent_lines = generation.indent_lines;
  render.full_markup = generation.full_markup;
  render.form = cmd.listing.form;
  render.marked_lines = cmd.listing.mark_lines;
  render.mark_colour = cmd.listing.mark_colour;
  if (render.form.pre()) {
    // Lines end in the text's own line ends, the <pre> keeps the spaces.
    render.line_break.clear();
    render.indent_lines = false;
  }
  const MarkupContext ctx{render, style.delimiters, 0, cmd.listing.line_comment};
  // One marker keeps its old block's end as it always was.
  const PageMaker make = [&](const TextSink& emit) { splice_page(page, splices, ctx, cmd.all, emit); };
  std::string why;
  if (cmd.output == "-") {
    if (!write_page_to(status.console(), make, why)) return status.error(why);
    return 0;
  }
  // A page kept in place keeps its bare LF line ends, so that only its
  // listings change.
  if (!(cmd.check ? check_page : write_page)(path, make, why, cmd.in_place && bare_lf)) {
    return status.error(why);
  }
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

// Writes "PAGE: INPUT..." to the depfile: every file the page was made from.
// The page itself is left out when it was its own template.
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

// A stylesheet that gives the <pre> form's classes the colours the options name.
// ".a, .b" of the class names "a b".
std::string selectors(std::string_view names) {
  std::string list;
  for (std::size_t i = 0; i < names.size();) {
    const std::size_t end = std::min(names.find(' ', i), names.size());
    list += (list.empty() ? "." : ", .") + std::string(names.substr(i, end - i));
    i = end + 1;
  }
  return list;
}

std::string class_style_sheet(const ListingStyle& style, const ListingOptions& listing) {
  // Read as a language, comments, literals and the other kinds carry
  // Pygments' short class names.
  const bool kinds = !listing.syntax.empty();
  std::string css = selectors(kinds ? "c c1 cm" : "c") + " { color: #" + style.comment_colour + "; }\n";
  for (std::size_t k = 0; k < style.keyword_colours.size(); ++k) {
    css += ".k" + std::to_string(k + 1) + " { color: #" + style.keyword_colours[k] + "; }\n";
  }
  for (std::size_t g = 0; g < style.context_colours.size(); ++g) {
    css += ".g" + std::to_string(g + 1) + " { color: #" + style.context_colours[g] + "; }\n";
  }
  if (!listing.string_colour.empty()) {
    css += selectors(kinds ? "s s1 s2 sb sc sd cpf" : "s") + " { color: #" + listing.string_colour + "; }\n";
  }
  for (std::size_t k = 0; kinds && k < kKindCount; ++k) {
    if (listing.kind_colours[k].empty()) continue;
    css += selectors(kKindClasses[k]) + " { color: #" + listing.kind_colours[k] + "; }\n";
  }
  css += ".ln { color: #" + style.comment_colour +
         "; user-select: none; -webkit-user-select: none; }\n";
  css += ".hl { display: block; background-color: #" + listing.mark_colour + "; }\n";
  return css;
}

// Under --all a marker named "FILE#REGION" shows the region REGION of FILE,
// and one named "FILE:LIST" the lines LIST of it, unless a file has the
// whole name. The closing marker keeps the name as it stands.
bool take_part_name(const std::string& source_dir, TemplateScan& scan, ListingOptions& layout,
                    std::string& why) {
  std::error_code ec;
  if (std::filesystem::exists(platform::native_path(scan.source_file), ec)) return true;
  const std::string& name = scan.marker_name;
  const std::size_t hash = name.rfind('#');
  const std::size_t colon = name.rfind(':');
  if (hash != std::string::npos && hash > 0 && hash + 1 < name.size()) {
    layout.region = name.substr(hash + 1);
    layout.lines.reset();
    scan.source_file = source_dir + "\\" + name.substr(0, hash);
  } else if (colon != std::string::npos && colon > 0) {
    layout.lines = parse_line_list(std::string_view(name).substr(colon + 1));
    if (!layout.lines) {
      why = "bad line list in marker '" + name + "'";
      return false;
    }
    layout.region.reset();
    scan.source_file = source_dir + "\\" + name.substr(0, colon);
  }
  return true;
}

// Reads the descriptions --syntax asks for, once for the run; the exit
// status when they cannot be had.
std::optional<int> load_languages(const ProgramText& text, ListingOptions& listing, Status& status) {
  if (listing.syntax.empty()) return std::nullopt;
  auto languages = std::make_shared<RunLanguages>();
  LanguageError error;
  if (!languages->load(listing.syntax, listing.language_dir, error)) {
    if (error.usage) return status.usage(text.usage, error.message);
    status.error(error.message);
    return error.status;
  }
  listing.languages = std::move(languages);
  return std::nullopt;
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
  if (const std::optional<int> failed = load_languages(text, cmd->listing, status)) return *failed;
  for (const std::string& arg : cmd->ignored) status.warning(platform::unknown_option_warning(arg));
  // The marks tell of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  if (cmd->quiet) status.set_output(Status::Output::Quiet);
  // The page on standard output must come out whole, without marks.
  if (cmd->check || cmd->output == "-") status.set_output(Status::Output::Silent);
  program.reads_languages(!cmd->listing.syntax.empty());
  if (cmd->print_css) {
    program.parse_options(cmd->options, status);
    status.console() << class_style_sheet(program.listing_style(), cmd->listing);
    return 0;
  }

  std::string page;
  bool bare_lf = false;
  std::vector<TemplateScan> scans;
  if (!open_markers(generation, *cmd, page, bare_lf, scans, why) ||
      !check_closing_markers(*cmd, page, scans, status, why)) {
    return status.error(why);
  }
  program.parse_options(cmd->options, status);
  if ((cmd->listing.number_from || cmd->listing.number_from_source) &&
      !program.listing_style().line_numbers) {
    status.warning("--number-from numbers no lines without -l");
  }
  std::vector<std::string> inputs = {platform::native_path(cmd->template_path)};
  std::vector<Splice> splices;
  for (TemplateScan scan : scans) {
    ListingOptions layout = cmd->listing;
    if (cmd->all && generation.listing_options &&
        !take_part_name(cmd->source_dir, scan, layout, why)) {
      return status.error(why);
    }
    std::optional<Listing> listing = make_listing(generation, scan, layout, program, status);
    if (!listing) return 1;
    inputs.push_back(platform::native_path(scan.source_file));
    splices.push_back({scan, std::move(listing->text), program.page_layout(scan.indent_width, layout),
                       std::move(listing->state), std::move(listing->renderer)});
  }
  const std::string path = output_path(*cmd);
  if (const int failed = finish_page(generation, *cmd, page, bare_lf, splices, path, program, status)) {
    return failed;
  }
  if (!cmd->depfile || cmd->check) return 0;
  for (const std::string& list : program.files_read()) inputs.push_back(list);
  if (!write_depfile(*cmd->depfile, path, inputs, why)) return status.error(why);
  return 0;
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
