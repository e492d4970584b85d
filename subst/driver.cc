// subst and subst-pre: their options, read into the values they hand down
// (their colours, passes and page's look), and the run's stages in order.

#include "subst/driver.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "platform/help_table.h"
#include "splice/marking.h"
#include "splice/page_run.h"
#include "splice/render.h"
#include "splice/syntax_check.h"
#include "subst/options_table.h"

namespace subst {

namespace {

bool begins(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

// Whether some row of read_option takes the argument: "-ns" and "-sp" are
// among the arguments that begin "-n" and "-s", and "-l" counts only alone.
bool taken_by_a_row(const std::string& arg) {
  if (arg == "-l") return true;
  return arg.size() >= 2 && arg[0] == '-' &&
         std::string_view("rnsmghcpqf").find(arg[1]) != std::string_view::npos;
}

// The options given that only colour, number or style the listing's
// element, each by its name once: a Markdown page ignores them.
std::vector<std::string> look_only_options(const std::vector<std::string>& options) {
  std::vector<std::string> names;
  for (const std::string& arg : options) {
    if (!taken_by_a_row(arg) || begins(arg, "-r") || begins(arg, "-ns") || begins(arg, "-sp")) continue;
    const std::string name = arg.substr(0, 2);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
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

const char* program_name(SubstVariant variant) {
  return variant == SubstVariant::SubstPre ? "subst-pre" : "subst";
}

// The help of both builds, from the options table: "PROG" stands for the
// program's name, and a line whose text begins "pre:" is subst-pre's alone.
std::string help_text(SubstVariant variant) {
  const std::string name = program_name(variant);
  const std::string help = platform::format_help(help_table());
  std::string text;
  std::string_view rest = help;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf == std::string_view::npos ? rest.size() : lf + 1);
    rest.remove_prefix(line.size());
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string_view::npos && line.substr(indent).starts_with("pre:")) {
      if (variant != SubstVariant::SubstPre) continue;
      text.append(line.substr(0, indent));
      line.remove_prefix(indent + 4);
    }
    for (std::size_t at = line.find("PROG"); at != std::string_view::npos; at = line.find("PROG")) {
      text.append(line.substr(0, at)).append(name);
      line.remove_prefix(at + 4);
    }
    text.append(line);
  }
  return text;
}

// The passes' settings; their lists come from the list options once the
// page is open.
splice::PassPlan pass_plan(const RunOptions& o, SubstVariant variant) {
  splice::PassPlan plan;
  plan.region_only = o.region_only;
  plan.region = {o.region_dedent, o.no_default_dedent};
  plan.show_dedent_width = variant == SubstVariant::SubstPre;
  return plan;
}

// Whether some -m names a keyword list, loaded or not.
bool names_keyword_list(const splice::ListPlan& lists) {
  return std::any_of(lists.steps.begin(), lists.steps.end(), [](const splice::ListStep& step) {
    return step.what == splice::ListStep::What::KeywordList;
  });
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

std::string pre_opening(const RunOptions& o, bool classes) {
  // With class names the stylesheet gives the look; only what the options
  // ask for stays inline.
  std::string style;
  if (!classes || o.font_face_given) style += " font-family: " + font_families(o.font_face) + ";";
  if (o.font_size_given) style += " font-size: " + css_size(o.font_size) + ";";
  if (o.background_colour) style += " background-color: rgb(" + *o.background_colour + ");";
  if (!classes) style += " overflow-x: auto;";
  const std::string attribute =
      style.empty() ? std::string() : " style=\"" + splice::attribute_text(style.substr(1)) + "\"";
  // The parser drops a line end right after "<pre>": the one written there
  // keeps a listing's own first line end.
  return "<pre" + attribute + ">\n";
}

splice::PageLayout pre_layout(const RunOptions& o, int indent_width, bool classes) {
  const std::string indent = splice::make_spaces(indent_width);
  return {"\n" + indent + pre_opening(o, classes), indent, "</pre>"};
}

splice::ProgramParts program_parts(const SubstOptions& read, const splice::ListingOptions& listing,
                                   SubstVariant variant) {
  const RunOptions& o = read.options;
  const bool named = names_keyword_list(read.lists);
  splice::ProgramParts parts;
  parts.style = {o.comment_colour, o.line_numbers, read.delimiters};
  parts.style.cuts_region = o.region_only;
  parts.style.dedent_chosen = o.dedent_given;
  parts.style.comment_colour_given = o.comment_colour_given;
  parts.passes = pass_plan(o, variant);
  parts.look = {paragraph_opening(o), pre_opening(o, listing.form.classes), true};
  parts.words.keyword_list_named = named;
  parts.lists = read.lists;
  parts.lists.shipped_list_first = !listing.syntax.empty() && !named;
  return parts;
}

namespace {

// A list or colour option waits for the page to be open.
void add_step(splice::ListStep::What what, std::string text, splice::ListPlan& lists) {
  lists.steps.push_back({what, std::move(text), std::nullopt});
}

void add_colour_step(splice::ListStep::What what, const std::string& arg, splice::ListPlan& lists) {
  lists.steps.push_back({what, arg, platform::colour_value_warning(arg)});
}

// The rows that name lists and their colours; "-ns" is no colour.
void read_list_option(const std::string& arg, splice::ListPlan& lists) {
  using What = splice::ListStep::What;
  if (begins(arg, "-m")) add_step(What::KeywordList, platform::native_path(arg.substr(2)), lists);
  if (begins(arg, "-n") && !begins(arg, "-ns")) add_colour_step(What::KeywordColour, arg, lists);
  if (begins(arg, "-g")) add_step(What::ContextList, platform::native_path(arg.substr(2)), lists);
  if (begins(arg, "-h")) add_colour_step(What::ContextColour, arg, lists);
}

// Reads one argument: every row is tried, in this order; the value is the
// rest after the prefix.
void read_option(const std::string& arg, SubstOptions& read, std::vector<std::string>& warnings) {
  RunOptions& o = read.options;
  if (begins(arg, "-r")) o.region_only = true;
  if (begins(arg, "-ns")) o.no_default_dedent = true;
  if (begins(arg, "-sp")) o.region_dedent = splice::leading_integer(std::string_view(arg).substr(3));
  o.dedent_given = o.dedent_given || begins(arg, "-ns") || begins(arg, "-sp");
  read_list_option(arg, read.lists);
  if (arg == "-l") o.line_numbers = true;
  if (begins(arg, "-c")) splice::take_delimiter_option(arg, read.delimiters, warnings);
  if (begins(arg, "-p")) take_background(arg, o, warnings);
  if (begins(arg, "-q")) {
    o.comment_colour = arg.substr(2);
    o.comment_colour_given = true;
    if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
  }
  if (begins(arg, "-s") && !begins(arg, "-sp")) take_font_size(arg, o, warnings);
  if (begins(arg, "-f")) {
    o.font_face = arg.substr(2);
    o.font_face_given = true;
  }
  if (!taken_by_a_row(arg)) warnings.push_back(platform::unknown_option_warning(arg));
}

}  // namespace

SubstOptions read_options(const std::vector<std::string>& options) {
  SubstOptions read;
  for (const std::string& arg : options) {
    std::vector<std::string> warnings;
    read_option(arg, read, warnings);
    for (std::string& w : warnings) add_step(splice::ListStep::What::Warning, std::move(w), read.lists);
  }
  return read;
}

void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings) {
  SubstOptions read = read_options(options);
  splice::LoadedLists lists;
  splice::load_lists(read.lists, lists, warnings);
  run.options = read.options;
  run.delimiters = std::move(read.delimiters);
  run.keyword_groups = std::move(lists.keywords);
  run.context_groups = std::move(lists.contexts);
  run.list_files = std::move(lists.files_read);
}

namespace {

// Every option is read before any file is; the engine loads the lists once
// the page is open, so that a page that cannot be read is reported first.
int run(const std::vector<std::string>& command_line, SubstVariant variant, splice::Status& status) {
  const std::string name = program_name(variant);
  const std::string help = help_text(variant);
  const std::string usage = "usage: " + name + " TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
  const splice::ProgramText text{name, help, usage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kCurrentGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::ProgramParts parts = program_parts(read_options(job->options), job->listing, variant);
  parts.look_options = look_only_options(job->options);
  return splice::run_page_job(splice::kCurrentGeneration, text, *job, std::move(parts), status);
}

}  // namespace

int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err) {
  if (const std::optional<int> checked =
          splice::run_syntax_check(command_line, program_name(variant), console, err)) {
    return *checked;
  }
  return splice::run_guarded(program_name(variant), console, err, [&](splice::Status& status) {
    return run(command_line, variant, status);
  });
}

}  // namespace subst
