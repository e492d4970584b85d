// The run of subst and subst-pre, from the command line to the fixed-up page.

#include "subst/driver.h"

#include <climits>
#include <cstdlib>
#include <functional>

#include "platform/file_io.h"
#include "splice/fixup.h"
#include "splice/marking.h"
#include "splice/pass.h"
#include "splice/region.h"
#include "splice/template.h"

namespace subst {

namespace {

bool begins(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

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

splice::PageLayout page_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  std::string opening = "\n" + indent + "<p style=\"";
  if (o.background_colour) opening += "background-color: rgb(" + *o.background_colour + "); ";
  opening += "font-size: " + o.font_size + ";\"><strong><font face=\"" + o.font_face + "\">";
  return {opening, indent};
}

// One pass: the first reads the source text, the others the first stage
// file; a later pass's output is copied back onto the first stage file.
struct PassChain {
  const std::string& source_text;
  const std::string& first_stage;
  const std::string& second_stage;
  SubstRun& run;
  SubstVariant variant;
  std::ostream& out;
  int passes = 0;

  bool pass(const std::function<void(std::string&)>& mark, std::string& err) {
    const bool first = passes++ == 0;
    std::string input;
    if (first) {
      input = source_text;
    } else if (!platform::read_file(first_stage, input, err)) {
      err = "cannot read stage file '" + first_stage + "': " + err;
      return false;
    }
    const std::string& target = first ? first_stage : second_stage;
    const bool ok = splice::run_pass(input, target, [&](std::string& text) {
      if (run.options.region_only) {
        const splice::RegionOptions region{run.options.region_dedent,
                                           run.options.no_default_dedent,
                                           variant == SubstVariant::SubstPre};
        splice::extract_region(text, region, run.default_dedent_pending, out);
      }
      mark(text);
    }, err);
    if (!ok) return false;
    out << '|';
    return first || splice::copy_file(second_stage, first_stage, err);
  }
};

bool run_passes(PassChain& chain, std::string& err) {
  SubstRun& run = chain.run;
  for (std::size_t g = 0; g < run.context_groups.lists.size(); ++g) {
    const auto step = [&](std::string& text) {
      splice::mark_in_context(text, run.context_groups.lists[g], run.context_groups.colour(g),
                              run.delimiters, chain.out);
    };
    if (!chain.pass(step, err)) return false;
  }
  for (std::size_t g = 0; g < run.keyword_groups.lists.size(); ++g) {
    const auto step = [&](std::string& text) {
      splice::mark_keywords(text, run.keyword_groups.lists[g], run.keyword_groups.colour(g),
                            run.delimiters, {}, chain.out);
    };
    if (!chain.pass(step, err)) return false;
  }
  // Without any group the source still goes through one pass with no words.
  if (chain.passes == 0) return chain.pass([](std::string&) {}, err);
  return true;
}

}  // namespace

int leading_integer(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void parse_options(const std::vector<std::string>& options, SubstRun& run,
                   std::vector<std::string>& warnings) {
  RunOptions& o = run.options;
  for (const std::string& arg : options) {
    // Every row is tried, in this order; the value is the rest after the prefix.
    if (begins(arg, "-r")) o.region_only = true;
    if (begins(arg, "-ns")) o.no_default_dedent = true;
    if (begins(arg, "-sp")) o.region_dedent = leading_integer(arg.substr(3));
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
  }
}

int run_subst(const std::vector<std::string>& args, SubstVariant variant, std::ostream& out,
              std::ostream& err) {
  const char* prog = program_name(variant);
  if (args.size() < 2) {
    err << "usage: " << prog << " TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
    return 2;
  }
  const auto fail = [&](const std::string& what) {
    err << prog << ": " << what << '\n';
    return 1;
  };

  const std::string template_path = platform::native_path(args[0]);
  const std::string output_path = splice::output_page_path(template_path);
  std::string raw_page;
  std::string why;
  if (!platform::read_file(template_path, raw_page, why)) {
    return fail("cannot open template page '" + args[0] + "': " + why);
  }
  const std::string page = platform::from_text_mode(raw_page);
  std::optional<std::string> wanted_name;
  if (args.size() >= 3) wanted_name = args[2];
  splice::TemplateScan scan;
  if (!splice::scan_template(page, args[1], wanted_name, true, scan)) {
    if (wanted_name) return fail("marker '" + *wanted_name + "' not found in template page '" + args[0] + "'");
    return fail("no marker found in template page '" + args[0] + "'");
  }
  const std::string source_path = platform::native_path(scan.source_file);
  const std::string first_stage = source_path + "2";
  const std::string second_stage = source_path + "3";

  SubstRun run;
  if (args.size() >= 4) {
    std::vector<std::string> warnings;
    parse_options({args.begin() + 3, args.end()}, run, warnings);
    for (const std::string& w : warnings) err << prog << ": warning: " << w << '\n';
  }

  // Checked before any pass, so that an unreadable source changes nothing.
  std::string source_text;
  if (!platform::read_file(source_path, source_text, why)) {
    return fail("cannot open source file '" + scan.source_file + "': " + why);
  }
  const auto remove_stage_files = [&] {
    platform::remove_file(first_stage);
    platform::remove_file(second_stage);
  };
  PassChain chain{source_text, first_stage, second_stage, run, variant, out};
  const bool passed = run_passes(chain, why);
  out << '\n';
  if (!passed) {
    remove_stage_files();
    return fail(why);
  }

  std::string stage;
  if (!platform::read_file(first_stage, stage, why)) {
    remove_stage_files();
    return fail("cannot read stage file '" + first_stage + "': " + why);
  }
  splice::RenderOptions render;
  render.comment_colour = run.options.comment_colour;
  render.line_numbers = run.options.line_numbers;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, run.delimiters, scan.indent_width};
  const std::string result =
      splice::splice_page(page, scan, platform::from_text_mode(stage),
                          page_layout(run.options, scan.indent_width), ctx, state);
  remove_stage_files();
  if (!platform::replace_file(output_path, platform::to_text_mode(result), why)) {
    return fail("cannot write output page '" + output_path + "': " + why);
  }
  if (!splice::fix_comment_openers(output_path, out, why)) return fail(why);
  return 0;
}

}  // namespace subst
