// The run of subst and subst-pre, from the command line to the fixed-up page.

#include "subst/driver.h"

#include <functional>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_io.h"
#include "splice/pass.h"
#include "splice/region.h"
#include "splice/template.h"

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

void add_colour(GroupTable& table, const std::string& colour) {
  if (table.latest_list_loaded) table.colours.push_back(colour);
}

const char* program_name(SubstVariant variant) {
  return variant == SubstVariant::SubstPre ? "subst-pre" : "subst";
}

// The program's name starts the lines; subst-pre adds the one line on what
// sets it apart.
std::string help_text(SubstVariant variant) {
  const std::string prog = program_name(variant);
  std::string text = "usage: " + prog + " TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n"
                     "       " + prog + " --help | --version\n"
                     "\n"
                     "Splices a coloured HTML listing of the source file SOURCEDIR\\NAME into the\n"
                     "template page at its marker \"<!-- substitution NAME -->\" (without NAME, the\n"
                     "page's first \"<!--\" comment) and writes the page with \"l\" appended to its\n"
                     "name: x.htm gives x.html. Options are read from the fourth argument on, so a\n"
                     "run with options names its marker.\n";
  if (variant == SubstVariant::SubstPre) {
    text += "subst-pre also prints the -sp dedent width on a line of its own when it is\n"
            "not 0.\n";
  }
  text += "\n"
          "Options:\n"
          "  -mFILE        keyword list (white-space separated words); may be repeated\n"
          "  -nRRGGBB      colour of the keyword list before it (default 800000)\n"
          "  -gFILE        context list (lines in pairs: a context, then the word to\n"
          "                colour in it); may be repeated\n"
          "  -hRRGGBB      colour of the context list before it (default 800000)\n"
          "  -cOPEN-CLOSE  comment delimiter pair; may be repeated\n"
          "  -l            line numbers (default off)\n"
          "  -qRRGGBB      comment and line-number colour (default 008000)\n"
          "  -sSIZE        font size (default 4)\n"
          "  -fFACE        font face (default Courier New)\n"
          "  -pR,G,B       background colour of the paragraph (default none)\n"
          "  -r            show only the region between two //////// lines (default off)\n"
          "  -spN          take N spaces off each line of the region (default 0)\n"
          "  -ns           no default two-space dedent of the region (default off)\n"
          "  --check       anywhere on the line: make the page but change no file and\n"
          "                print no marks; exit 0 when the output page is up to date,\n"
          "                1 when it differs or is missing\n"
          "\n"
          "Example:\n"
          "  " + prog + " page.htm src Hello.java -l -mkeywords.txt -n0000ff\n";
  return text;
}

// Every pass cuts its text to the region first when asked, then marks it;
// "|" follows each pass.
struct PassRunner {
  splice::PassChain& chain;
  SubstRun& run;
  SubstVariant variant;
  std::ostream& out;

  void pass(const std::function<void(std::string&)>& mark) {
    chain.pass([&](std::string& text) {
      if (run.options.region_only) {
        const splice::RegionOptions region{run.options.region_dedent,
                                           run.options.no_default_dedent,
                                           variant == SubstVariant::SubstPre};
        splice::extract_region(text, region, run.default_dedent_pending, out);
      }
      mark(text);
    });
    out << '|';
  }
};

void run_passes(PassRunner& runner) {
  SubstRun& run = runner.run;
  for (std::size_t g = 0; g < run.context_groups.lists.size(); ++g) {
    runner.pass([&](std::string& text) {
      splice::mark_in_context(text, run.context_groups.lists[g], run.context_groups.colour(g),
                              run.delimiters, runner.out);
    });
  }
  for (std::size_t g = 0; g < run.keyword_groups.lists.size(); ++g) {
    runner.pass([&](std::string& text) {
      splice::mark_keywords(text, run.keyword_groups.lists[g], run.keyword_groups.colour(g),
                            run.delimiters, {}, runner.out);
    });
  }
  // Without any group the source still goes through one pass with no words.
  if (runner.chain.passes() == 0) runner.pass([](std::string&) {});
}

}  // namespace

splice::PageLayout page_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  std::string opening = "\n" + indent + "<p style=\"";
  if (o.background_colour) opening += "background-color: rgb(" + *o.background_colour + "); ";
  opening += "font-size: " + o.font_size + ";\"><strong><font face=\"" + o.font_face + "\">";
  return {opening, indent};
}

void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings) {
  RunOptions& o = run.options;
  for (const std::string& arg : options) {
    // Every row is tried, in this order; the value is the rest after the prefix.
    if (begins(arg, "-r")) o.region_only = true;
    if (begins(arg, "-ns")) o.no_default_dedent = true;
    if (begins(arg, "-sp")) o.region_dedent = splice::leading_integer(std::string_view(arg).substr(3));
    if (begins(arg, "-m")) {
      const std::string path = platform::native_path(arg.substr(2));
      std::vector<std::string> words;
      std::string why;
      const bool loaded = splice::load_word_list(path, words, why);
      if (!loaded) warnings.push_back("cannot open keyword list '" + path + "': " + why);
      add_list(run.keyword_groups, loaded, std::move(words));
    }
    if (begins(arg, "-n") && !begins(arg, "-ns")) add_colour(run.keyword_groups, arg.substr(2));
    if (begins(arg, "-g")) {
      const std::string path = platform::native_path(arg.substr(2));
      std::vector<std::string> entries;
      std::string why;
      const bool loaded = splice::load_line_list(path, entries, why);
      if (!loaded) warnings.push_back("cannot open context list '" + path + "': " + why);
      add_list(run.context_groups, loaded, std::move(entries));
    }
    if (begins(arg, "-h")) add_colour(run.context_groups, arg.substr(2));
    if (arg == "-l") o.line_numbers = true;
    if (begins(arg, "-c")) splice::add_delimiter_pair(std::string_view(arg).substr(2), run.delimiters);
    if (begins(arg, "-p")) o.background_colour = arg.substr(2);
    if (begins(arg, "-q")) o.comment_colour = arg.substr(2);
    if (begins(arg, "-s") && !begins(arg, "-sp")) o.font_size = arg.substr(2);
    if (begins(arg, "-f")) o.font_face = arg.substr(2);
    if (!taken_by_a_row(arg)) warnings.push_back(platform::unknown_option_warning(arg));
  }
}

namespace {

int run_page(const std::vector<std::string>& command_line, SubstVariant variant,
             std::ostream& console, std::ostream& err) {
  const char* prog = program_name(variant);
  if (platform::answer_help_or_version(command_line, prog, help_text(variant), console)) return 0;
  splice::PageCommand cmd;
  if (const auto exit_code = splice::start_page_command(command_line, prog, cmd, err)) {
    return *exit_code;
  }
  const splice::PageRun& page = cmd.page;
  // The marks tell of work on files the run keeps; a check run keeps none
  // and shows only its warnings and its verdict.
  std::ostream quiet(nullptr);
  std::ostream& out = cmd.check ? quiet : console;
  const auto fail = [&](const std::string& what) {
    err << prog << ": " << what << '\n';
    return 1;
  };

  SubstRun run;
  std::vector<std::string> warnings;
  parse_options(cmd.options, run, warnings);
  for (const std::string& w : warnings) err << prog << ": warning: " << w << '\n';

  std::string source;
  std::string cut;
  std::string why;
  if (!splice::read_source(page, true, source, cut, why)) return fail(why);
  if (!cut.empty()) err << prog << ": warning: " << cut << '\n';
  splice::PassChain chain(std::move(source));
  PassRunner runner{chain, run, variant, out};
  run_passes(runner);
  out << '\n';
  const std::string listing = chain.take_listing();

  splice::RenderOptions render;
  render.comment_colour = run.options.comment_colour;
  render.line_numbers = run.options.line_numbers;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, run.delimiters, page.scan.indent_width};
  const auto finish_page = cmd.check ? splice::check_page : splice::write_page;
  if (!finish_page(page, listing, page_layout(run.options, page.scan.indent_width), ctx, state,
                   why)) {
    return fail(why);
  }
  // The page's last pass ends its line of marks; it has nothing left to fix.
  out << '\n';
  return 0;
}

}  // namespace

int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err) {
  return platform::run_within_memory(program_name(variant), err, [&] {
    return run_page(command_line, variant, console, err);
  });
}

}  // namespace subst
