// subst and subst-pre: their options, read into the values they hand down
// (their colours, passes and page's look), and the run's stages in order.

#include "subst/driver.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_run.h"
#include "splice/render.h"

namespace subst {

namespace {

bool begins(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

// Whether some row of parse_options takes the argument: "-ns" and "-sp" are
// among the arguments that begin "-n" and "-s", and "-l" counts only alone.
bool taken_by_a_row(const std::string& arg) {
  if (arg == "-l") return true;
  return arg.size() >= 2 && arg[0] == '-' &&
         std::string_view("rnsmghcpqf").find(arg[1]) != std::string_view::npos;
}

// Colours pair with lists by order alone, but a colour given after a list
// that failed to load is dropped.
void add_list(GroupTable& table, bool loaded, std::vector<std::string> list) {
  table.latest_list_loaded = loaded;
  if (loaded) table.lists.push_back(std::move(list));
}

// A colour whose latest list did not load is dropped; it colours nothing, so
// it gets a warning, and so does a value that is no hex colour.
void add_colour(GroupTable& table, const std::string& arg, const char* kind,
                std::vector<std::string>& warnings) {
  if (!table.latest_list_loaded) {
    warnings.push_back(platform::unused_colour_warning(
        arg, std::string("no ") + kind + " list before it to colour"));
    return;
  }
  if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
  table.colours.push_back(arg.substr(2));
}

// Loads the list that "-m" or "-g" names; one that cannot be read is a
// warning and forms no group.
void take_list(const std::string& arg, const char* kind,
               bool (*load)(const std::string&, std::vector<std::string>&, std::string&),
               GroupTable& table, SubstRun& run, std::vector<std::string>& warnings) {
  const std::string path = platform::native_path(arg.substr(2));
  std::vector<std::string> entries;
  std::string why;
  const bool loaded = load(path, entries, why);
  if (!loaded) warnings.push_back(std::string("cannot open ") + kind + " list '" + path + "': " + why);
  if (loaded) run.list_files.push_back(path);
  add_list(table, loaded, std::move(entries));
}

// Whether `text` starts with a run of digits, and takes it off.
bool take_digits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  text.remove_prefix(n);
  return n > 0;
}

// Digits, optionally '.' and more digits, then nothing or a CSS unit.
bool is_css_size(std::string_view size) {
  static constexpr std::string_view kUnits[] = {"px", "pt", "pc", "em", "rem", "ex", "ch",
                                                "%",  "cm", "mm", "in", "vw", "vh"};
  if (!take_digits(size)) return false;
  if (size.starts_with('.')) {
    size.remove_prefix(1);
    if (!take_digits(size)) return false;
  }
  std::string unit(size);
  for (char& c : unit) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return unit.empty() || std::find(std::begin(kUnits), std::end(kUnits), unit) != std::end(kUnits);
}

// Three whole numbers from 0 to 255, a ',' between them, spaces after a ','.
bool is_rgb_triple(std::string_view rgb) {
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (!rgb.starts_with(',')) return false;
      rgb.remove_prefix(1);
      while (rgb.starts_with(' ')) rgb.remove_prefix(1);
    }
    const std::string_view number = rgb;
    // The value saturates, so a long run of digits is too big as well.
    if (!take_digits(rgb) || splice::leading_integer(number) > 255) return false;
  }
  return rgb.empty();
}

void take_font_size(const std::string& arg, RunOptions& o, std::vector<std::string>& warnings) {
  o.font_size = arg.substr(2);
  o.font_size_given = true;
  if (!is_css_size(o.font_size)) {
    warnings.push_back("size '" + arg + "' is not a number with a CSS unit; it is written as given");
  }
}

void take_background(const std::string& arg, RunOptions& o, std::vector<std::string>& warnings) {
  o.background_colour = arg.substr(2);
  if (!is_rgb_triple(*o.background_colour)) {
    warnings.push_back("background '" + arg +
                       "' is not three numbers from 0 to 255; it is written as given");
  }
}

// Colours beyond the number of lists colour nothing either.
void warn_of_unused_colours(const GroupTable& table, const char* option, const char* kind,
                            std::vector<std::string>& warnings) {
  for (std::size_t k = table.lists.size(); k < table.colours.size(); ++k) {
    warnings.push_back(platform::unused_colour_warning(
        option + table.colours[k], std::string("more colours than ") + kind + " lists"));
  }
}

const char* program_name(SubstVariant variant) {
  return variant == SubstVariant::SubstPre ? "subst-pre" : "subst";
}

// The help of both builds: "PROG" stands for the program's name, and a line
// that begins "pre:" is subst-pre's alone.
constexpr char kHelp[] = R"(usage: PROG TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]
       PROG TEMPLATE SOURCEDIR --all [OPTION...] [--check]
       PROG --print-css [OPTION...]
       PROG --help | --version

Splices a coloured HTML listing of the source file SOURCEDIR\NAME into the
template page at its marker "<!-- substitution NAME -->" (without NAME, the
page's first "<!--" comment) and writes the page with "l" appended to its
name: x.htm gives x.html. Options are read from the fourth argument on, so a
run with options names its marker.
pre:PROG also prints the -sp dedent width on a line of its own when it is
pre:not 0.

Options:
  -mFILE        keyword list (white-space separated words); may be repeated
  -nRRGGBB      colour of the keyword lists in turn: counting only each -n
                whose latest -m loaded, the k-th colours the k-th list
                (default 800000); colours are six hex digits, other text is
                used as given with a warning
  -gFILE        context list (lines in pairs: a context, then the word to
                colour in it); may be repeated
  -hRRGGBB      colour of the context lists in turn, as -n (default 800000)
  -cOPEN-CLOSE  comment delimiter pair; may be repeated
  -l            line numbers (default off)
  -qRRGGBB      comment and line-number colour (default 008000)
  -sSIZE        font size (default 4)
  -fFACE        font face (default Courier New)
  -pR,G,B       background colour of the paragraph (default none)
  -r            show only the region between two //////// lines (default off)
  -spN          take N spaces off each line of the region (default 0)
  -ns           no default two-space dedent of the region (default off)
  --check       anywhere on the line: make the page but change no file and
                print no marks; exit 0 when the output page is up to date,
                1 when it differs or is missing
  --all         fill every "<!-- substitution NAME -->" marker of the page
                from SOURCEDIR\NAME in one write; options follow SOURCEDIR;
                a NAME of FILE#REGION shows the region REGION of FILE, and
                FILE:LIST its lines LIST, unless a file has the whole name
  --in-place    write the page over TEMPLATE itself (with --check: compare
                TEMPLATE); running again changes nothing; a marker without
                its closing marker fails the run, and bare LF line ends stay
  --output=FILE write the page to FILE; --output=- to standard output,
                without progress marks
  --depfile=FILE
                also write to FILE a make rule: the output page, a colon, the
                template page, the sources and the list files read
  --quiet       print no progress marks
pre:                (the -sp dedent width is still printed)
  --region=NAME show only the region from a "//////// NAME" line to the next
                bare or "//////// NAME" line; -sp and -ns apply as for -r
  --dedent=auto take off the indentation common to all non-blank lines, in
                place of -sp, -ns and the default two-space dedent
  --number-from=N
                with -l, number the first line N (default 1); with
                --number-from=source each line keeps its number in the source
  --tab-width=N turn tabs into spaces, a stop every N columns, before all else
  --line-comment=TEXT
                TEXT opens a comment to the line's end, coloured like // and
                with no keywords marked in it
  --lines=LIST  show only the lines LIST of the source (like 10-40 or 5-9,20-;
                a range past the end stops there); --number-from=source
                numbers them as in the file
  --format=pre  the listing as one <pre> element that a reader can copy:
                real spaces and line ends, colours as spans, -f, -s (a bare
                number in pixels) and -p as its CSS, no bold, and with -l
                numbers that a copy leaves out
  --classes     --format=pre with class names in place of colours: k1, k2...
                the keyword lists, g1... the context lists, c comments, ln
                line numbers, hl marked lines
  --print-css   print a stylesheet that gives those classes the colours that
                the options after it name, and write no page
  --mark-lines=LIST
                give the lines LIST (like 3,5-7, in the numbers shown) a
                background, the listing's whole width with --format=pre
  --mark-colour=RRGGBB
                the marked lines' background (default ffff99)
  --syntax=LANG read the source as LANG: c, cpp, csharp, java, javascript,
                python, or auto (by the source's extension; any other keeps
                the default rules, with a warning). Words are coloured only
                as whole identifiers in code, never in comments, literals or
                directive words; without -m the list shipped for LANG is
                used. JavaScript regular expressions are not recognised; the
                manual page says what each language recognises (default: the
                default rules)
  --string-colour=RRGGBB
                with --syntax, the colour of string and character literals
                (default: the text's colour)

Example:
  PROG page.htm src Hello.java -l -mkeywords.txt -n0000ff
  PROG page.htm src --all --in-place -l -mkeywords.txt
  PROG page.htm src Hello.java --format=pre --mark-lines=3-5 -l
)";

std::string help_text(SubstVariant variant) {
  const std::string name = program_name(variant);
  std::string text;
  std::string_view rest = kHelp;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf == std::string_view::npos ? rest.size() : lf + 1);
    rest.remove_prefix(line.size());
    if (line.starts_with("pre:")) {
      if (variant != SubstVariant::SubstPre) continue;
      line.remove_prefix(4);
    }
    for (std::size_t at = line.find("PROG"); at != std::string_view::npos; at = line.find("PROG")) {
      text.append(line.substr(0, at)).append(name);
      line.remove_prefix(at + 4);
    }
    text.append(line);
  }
  return text;
}

// Each list's colour, none where none was given.
std::vector<std::optional<std::string>> optional_colours(const GroupTable& table) {
  std::vector<std::optional<std::string>> colours;
  for (std::size_t g = 0; g < table.lists.size(); ++g) colours.push_back(table.colour(g));
  return colours;
}

// Each list's colour, the default where none was given.
std::vector<std::string> group_colours(const GroupTable& table) {
  std::vector<std::string> colours;
  for (std::size_t g = 0; g < table.lists.size(); ++g) {
    colours.push_back(table.colour(g).value_or(splice::kDefaultMarkColour));
  }
  return colours;
}

// The passes: each context list, then each keyword list, a pass each.
splice::PassPlan pass_plan(const SubstRun& run, SubstVariant variant) {
  splice::PassPlan plan;
  for (std::size_t g = 0; g < run.context_groups.lists.size(); ++g) {
    plan.passes.push_back({true, run.context_groups.lists[g], run.context_groups.colour(g),
                           "g" + std::to_string(g + 1)});
  }
  for (std::size_t g = 0; g < run.keyword_groups.lists.size(); ++g) {
    plan.passes.push_back({false, run.keyword_groups.lists[g], run.keyword_groups.colour(g),
                           "k" + std::to_string(g + 1)});
  }
  plan.region_only = run.options.region_only;
  plan.region = {run.options.region_dedent, run.options.no_default_dedent};
  plan.show_dedent_width = variant == SubstVariant::SubstPre;
  return plan;
}

}  // namespace

// The default font size "4" has no unit, as pages made before always had
// (subst.PageLayout.DefaultFontSizeHasNoUnit).
std::string paragraph_opening(const RunOptions& o) {
  std::string opening = "<p style=\"";
  if (o.background_colour) {
    opening += "background-color: rgb(" + splice::attribute_text(*o.background_colour) + "); ";
  }
  opening += "font-size: " + splice::attribute_text(o.font_size) + ";\"><strong><font face=\"" +
             splice::attribute_text(o.font_face) + "\">";
  return opening;
}

splice::PageLayout page_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  return {"\n" + indent + paragraph_opening(o), indent};
}

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The face as a CSS font family list that ends in the generic monospace:
// each name quoted unless it is already quoted or a generic family.
std::string font_families(std::string_view face) {
  static constexpr std::string_view kGeneric[] = {"monospace", "serif", "sans-serif", "cursive",
                                                  "fantasy", "system-ui", "ui-monospace"};
  std::string families;
  std::string_view last;
  for (std::string_view rest = face; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = trimmed(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (name.empty()) continue;
    if (!families.empty()) families += ", ";
    const bool bare = name.front() == '\'' || name.front() == '"' ||
                      std::find(std::begin(kGeneric), std::end(kGeneric), name) != std::end(kGeneric);
    if (bare) {
      families += name;
    } else {
      families += '\'';
      for (const char c : name) {
        if (c == '\'' || c == '\\') families += '\\';
        families += c;
      }
      families += '\'';
    }
    last = name;
  }
  if (last != "monospace") families += families.empty() ? "monospace" : ", monospace";
  return families;
}

// A size that is a bare number is in pixels.
std::string css_size(std::string_view size) {
  const bool bare = !size.empty() && size.find_first_not_of("0123456789.") == std::string_view::npos;
  return std::string(size) + (bare ? "px" : "");
}

}  // namespace

std::string pre_opening(const RunOptions& o) {
  std::string style = "font-family: " + font_families(o.font_face) + ";";
  if (o.font_size_given) style += " font-size: " + css_size(o.font_size) + ";";
  if (o.background_colour) style += " background-color: rgb(" + *o.background_colour + ");";
  style += " overflow-x: auto;";
  // The parser drops a line end right after "<pre>": the one written there
  // keeps a listing's own first line end.
  return "<pre style=\"" + splice::attribute_text(style) + "\">\n";
}

splice::PageLayout pre_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  return {"\n" + indent + pre_opening(o), indent, "</pre>"};
}

splice::ProgramParts program_parts(const SubstRun& run, bool keyword_list_named, SubstVariant variant) {
  splice::ProgramParts parts;
  parts.style = {run.options.comment_colour, run.options.line_numbers, run.delimiters,
                 group_colours(run.keyword_groups), group_colours(run.context_groups)};
  parts.passes = pass_plan(run, variant);
  parts.look = {paragraph_opening(run.options), pre_opening(run.options), true};
  parts.words = {run.keyword_groups.lists, optional_colours(run.keyword_groups),
                 run.context_groups.lists, optional_colours(run.context_groups), keyword_list_named};
  parts.files_read = run.list_files;
  return parts;
}

void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings) {
  RunOptions& o = run.options;
  for (const std::string& arg : options) {
    // Every row is tried, in this order; the value is the rest after the prefix.
    if (begins(arg, "-r")) o.region_only = true;
    if (begins(arg, "-ns")) o.no_default_dedent = true;
    if (begins(arg, "-sp")) o.region_dedent = splice::leading_integer(std::string_view(arg).substr(3));
    if (begins(arg, "-m")) take_list(arg, "keyword", splice::load_word_list, run.keyword_groups, run, warnings);
    if (begins(arg, "-n") && !begins(arg, "-ns")) add_colour(run.keyword_groups, arg, "keyword", warnings);
    if (begins(arg, "-g")) take_list(arg, "context", splice::load_line_list, run.context_groups, run, warnings);
    if (begins(arg, "-h")) add_colour(run.context_groups, arg, "context", warnings);
    if (arg == "-l") o.line_numbers = true;
    if (begins(arg, "-c")) splice::take_delimiter_option(arg, run.delimiters, warnings);
    if (begins(arg, "-p")) take_background(arg, o, warnings);
    if (begins(arg, "-q")) {
      o.comment_colour = arg.substr(2);
      if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
    }
    if (begins(arg, "-s") && !begins(arg, "-sp")) take_font_size(arg, o, warnings);
    if (begins(arg, "-f")) o.font_face = arg.substr(2);
    if (!taken_by_a_row(arg)) warnings.push_back(platform::unknown_option_warning(arg));
  }
  warn_of_unused_colours(run.keyword_groups, "-n", "keyword", warnings);
  warn_of_unused_colours(run.context_groups, "-h", "context", warnings);
}

namespace {

// The pipeline's stages in order; the options are read once the page is
// open, so that a page that cannot be read is reported before any list.
int run(const std::vector<std::string>& command_line, SubstVariant variant, splice::Status& status) {
  const std::string name = program_name(variant);
  const std::string help = help_text(variant);
  const std::string usage = "usage: " + name + " TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
  const splice::ProgramText text{name, help, usage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kCurrentGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::OpenedPage page;
  std::string why;
  if (!job->print_css && !splice::open_page_markers(splice::kCurrentGeneration, *job, page, status, why)) {
    return status.error(why);
  }
  SubstRun options;
  std::vector<std::string> warnings;
  parse_options(job->options, options, warnings);
  for (const std::string& w : warnings) status.warning(w);
  const bool named = std::any_of(job->options.begin(), job->options.end(),
                                 [](const std::string& arg) { return begins(arg, "-m"); });
  const splice::ProgramParts parts = program_parts(options, named, variant);
  if (job->print_css) return splice::print_css(text, *job, parts.style, status);
  return splice::make_page(splice::kCurrentGeneration, *job, page, parts, status);
}

}  // namespace

int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err) {
  return splice::run_guarded(program_name(variant), console, err, [&](splice::Status& status) {
    return run(command_line, variant, status);
  });
}

}  // namespace subst
