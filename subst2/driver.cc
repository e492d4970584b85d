// The run of subst2, from the command line to the output page. The engine
// does the work; this file only chooses the second generation's settings.

#include "subst2/driver.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_io.h"
#include "splice/pass.h"
#include "splice/render.h"
#include "splice/template.h"

namespace subst2 {

namespace {

constexpr char kProgram[] = "subst2";
constexpr char kCommentColour[] = "008000";

constexpr char kHelp[] =
    "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n"
    "       subst2 --help | --version\n"
    "\n"
    "The second generation of subst: splices an HTML listing of the source file\n"
    "SOURCEDIR\\NAME, its keywords and comments coloured, into the template page at\n"
    "its marker \"<!-- substitution NAME -->\" (without NAME, the page's first \"<!--\"\n"
    "comment) and writes the page with \"l\" appended to its name: x.htm gives\n"
    "x.html. Prints the text and position of every keyword it marks. Comments and\n"
    "line numbers are coloured 008000. Options are read from the fourth argument on.\n"
    "\n"
    "Options:\n"
    "  -mFILE        keyword list (white-space separated words); may be repeated\n"
    "  -nRRGGBB      colour of the keyword list of the same rank: the second -n\n"
    "                colours the second -m (default 800000)\n"
    "  -cOPEN-CLOSE  comment delimiter pair; may be repeated\n"
    "  -l            line numbers (default off)\n"
    "  -sN           font size, an integer (default 4)\n"
    "  -fFACE        font face (default Courier New)\n"
    "  -pR,G,B       background colour of the paragraph (default none)\n"
    "  --check       anywhere on the line: make the page but change no file and\n"
    "                print no trace; exit 0 when the output page is up to date,\n"
    "                1 when it differs or is missing\n"
    "\n"
    "Example:\n"
    "  subst2 page.htm src Hello.java -l -mkeywords.txt -n0000ff\n";

splice::PageLayout page_layout(const RunOptions& o) {
  std::string opening = "\n<p";
  if (o.background_colour) opening += " style=\"background-color: rgb(" + *o.background_colour + ")\"";
  opening += "><strong><font face=\"" + o.font_face + "\" size=\"" + std::to_string(o.font_size) + "\">";
  // No indentation anywhere: the closing marker starts its line.
  return {opening, ""};
}

// Every pass traces each mark it makes and ends its console line; a word
// inside an earlier mark is whole again.
void mark_group(std::string& text, const RunOptions& o, std::size_t group, std::ostream& out) {
  static const std::vector<std::string> kNoWords;
  const std::vector<std::string>& words =
      group < o.keyword_lists.size() ? o.keyword_lists[group] : kNoWords;
  const splice::KeywordMarking how{splice::MarkRule::IgnoreMarks, true};
  splice::mark_keywords(text, words, o.colour(group), o.delimiters, how, out);
  out << '\n';
}

// One pass per keyword group; the first always runs, with no words when
// there is no group.
void run_passes(splice::PassChain& chain, const RunOptions& o, std::ostream& out) {
  std::size_t group = 0;
  do {
    chain.pass([&](std::string& text) { mark_group(text, o, group, out); });
  } while (++group < o.keyword_lists.size());
}

}  // namespace

void parse_options(const std::vector<std::string>& options, RunOptions& opts,
                   std::vector<std::string>& warnings) {
  for (const std::string& arg : options) {
    if (arg == "-l") {
      opts.line_numbers = true;
      continue;
    }
    // The rows differ in their first two bytes, so an argument meets one at most.
    const std::string head = arg.substr(0, 2);
    const std::string rest = arg.size() > 2 ? arg.substr(2) : std::string();
    if (head == "-m") {
      const std::string path = platform::native_path(rest);
      std::vector<std::string> words;
      std::string why;
      if (!splice::load_word_list(path, words, why)) {
        warnings.push_back("cannot open keyword list '" + path + "': " + why);
      }
      opts.keyword_lists.push_back(std::move(words));
    } else if (head == "-n") {
      opts.colours.push_back(rest);
    } else if (head == "-c") {
      splice::add_delimiter_pair(rest, opts.delimiters);
    } else if (head == "-p") {
      opts.background_colour = rest;
    } else if (head == "-s") {
      opts.font_size = splice::leading_integer(rest);
    } else if (head == "-f") {
      opts.font_face = rest;
    } else {
      warnings.push_back(platform::unknown_option_warning(arg));
    }
  }
}

namespace {

int run_page(const std::vector<std::string>& command_line, std::ostream& console,
             std::ostream& err) {
  if (platform::answer_help_or_version(command_line, kProgram, kHelp, console)) return 0;
  splice::PageCommand cmd;
  if (const auto exit_code = splice::start_page_command(command_line, kProgram, cmd, err)) {
    return *exit_code;
  }
  const splice::PageRun& page = cmd.page;
  // The trace tells of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  std::ostream quiet(nullptr);
  std::ostream& out = cmd.check ? quiet : console;
  const auto fail = [&](const std::string& what) {
    err << kProgram << ": " << what << '\n';
    return 1;
  };

  RunOptions opts;
  std::vector<std::string> warnings;
  parse_options(cmd.options, opts, warnings);
  for (const std::string& w : warnings) err << kProgram << ": warning: " << w << '\n';

  std::string source;
  std::string cut;
  std::string why;
  if (!splice::read_source(page, true, source, cut, why)) return fail(why);
  if (!cut.empty()) err << kProgram << ": warning: " << cut << '\n';
  splice::PassChain chain(std::move(source));
  run_passes(chain, opts, out);
  const std::string listing = chain.take_listing();

  splice::RenderOptions render;
  render.comment_colour = kCommentColour;
  render.line_numbers = opts.line_numbers;
  render.line_break = "<br>";
  render.indent_lines = false;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, opts.delimiters, 0};
  const auto finish_page = cmd.check ? splice::check_page : splice::write_page;
  if (!finish_page(page, listing, page_layout(opts), ctx, state, why)) {
    return fail(why);
  }
  return 0;
}

}  // namespace

int run_subst2(const std::vector<std::string>& command_line, std::ostream& console,
               std::ostream& err) {
  return platform::run_within_memory(kProgram, err,
                                     [&] { return run_page(command_line, console, err); });
}

}  // namespace subst2
