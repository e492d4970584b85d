// The run of subst2, from the command line to the output page. The engine
// does the work; this file only chooses the second generation's settings.

#include "subst2/driver.h"

#include <climits>
#include <cstdlib>

#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/pass.h"
#include "splice/render.h"
#include "splice/template.h"

namespace subst2 {

namespace {

constexpr char kProgram[] = "subst2";
constexpr char kCommentColour[] = "008000";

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

// The first pass reads the source text and writes the first stage file; each
// later one reads that file, writes the second, which is copied back.
bool run_passes(const std::string& source_text, const std::string& first_stage,
                const std::string& second_stage, const RunOptions& o, std::ostream& out,
                std::string& err) {
  const auto step = [&](std::size_t group) {
    return [&o, &out, group](std::string& text) { mark_group(text, o, group, out); };
  };
  if (!splice::run_pass(source_text, first_stage, step(0), err)) return false;
  for (std::size_t g = 1; g < o.keyword_lists.size(); ++g) {
    std::string input;
    if (!platform::read_file(first_stage, input, err)) {
      err = "cannot read stage file '" + first_stage + "': " + err;
      return false;
    }
    if (!splice::run_pass(input, second_stage, step(g), err)) return false;
    if (!splice::copy_file(second_stage, first_stage, err)) return false;
  }
  return true;
}

}  // namespace

int leading_integer(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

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
      opts.font_size = leading_integer(rest);
    } else if (head == "-f") {
      opts.font_face = rest;
    }
  }
}

int run_subst2(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    err << "usage: " << kProgram << " TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
    return 2;
  }
  const auto fail = [&](const std::string& what) {
    err << kProgram << ": " << what << '\n';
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
    if (wanted_name) {
      return fail("marker '" + *wanted_name + "' not found in template page '" + args[0] + "'");
    }
    return fail("no marker found in template page '" + args[0] + "'");
  }
  const std::string source_path = platform::native_path(scan.source_file);
  const std::string first_stage = source_path + "2";
  const std::string second_stage = source_path + "3";

  RunOptions opts;
  if (args.size() >= 4) {
    std::vector<std::string> warnings;
    parse_options({args.begin() + 3, args.end()}, opts, warnings);
    for (const std::string& w : warnings) err << kProgram << ": warning: " << w << '\n';
  }

  // Checked before the first pass, so that an unreadable source changes nothing.
  std::string source_text;
  if (!platform::read_file(source_path, source_text, why)) {
    return fail("cannot open source file '" + scan.source_file + "': " + why);
  }
  const auto remove_stage_files = [&] {
    platform::remove_file(first_stage);
    platform::remove_file(second_stage);
  };
  if (!run_passes(source_text, first_stage, second_stage, opts, out, why)) {
    remove_stage_files();
    return fail(why);
  }

  std::string stage;
  if (!platform::read_file(first_stage, stage, why)) {
    remove_stage_files();
    return fail("cannot read stage file '" + first_stage + "': " + why);
  }
  splice::RenderOptions render;
  render.comment_colour = kCommentColour;
  render.line_numbers = opts.line_numbers;
  render.line_break = "<br>";
  render.indent_lines = false;
  splice::RenderState state;
  const splice::MarkupContext ctx{render, opts.delimiters, 0};
  const std::string result = splice::splice_page(page, scan, platform::from_text_mode(stage),
                                                 page_layout(opts), ctx, state);
  remove_stage_files();
  if (!platform::replace_file(output_path, platform::to_text_mode(result), why)) {
    return fail("cannot write output page '" + output_path + "': " + why);
  }
  return 0;
}

}  // namespace subst2
