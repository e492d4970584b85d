// subst2: its options, its passes and its page's look; the page run and the
// second generation's settings do the rest.

#include "subst2/driver.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_run.h"
#include "splice/render.h"

namespace subst2 {

namespace {

constexpr char kProgram[] = "subst2";
constexpr char kUsage[] = "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";

constexpr char kHelp[] =
    "usage: subst2 TEMPLATE SOURCEDIR [NAME [OPTION...]] [--check]\n"
    "       subst2 TEMPLATE SOURCEDIR --all [OPTION...] [--check]\n"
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
    "                colours the second -m (default 800000); colours are six hex\n"
    "                digits, other text is used as given with a warning\n"
    "  -cOPEN-CLOSE  comment delimiter pair; may be repeated\n"
    "  -l            line numbers (default off)\n"
    "  -sN           font size, an integer (default 4)\n"
    "  -fFACE        font face (default Courier New)\n"
    "  -pR,G,B       background colour of the paragraph (default none)\n"
    "  --check       anywhere on the line: make the page but change no file and\n"
    "                print no trace; exit 0 when the output page is up to date,\n"
    "                1 when it differs or is missing\n"
    "  --all         fill every \"<!-- substitution NAME -->\" marker of the page\n"
    "                from SOURCEDIR\\NAME in one write; options follow SOURCEDIR\n"
    "  --in-place    write the page over TEMPLATE itself (with --check: compare\n"
    "                TEMPLATE); running again changes nothing; a marker without\n"
    "                its closing marker fails the run, and bare LF line ends stay\n"
    "  --output=FILE write the page to FILE\n"
    "  --quiet       print no trace\n"
    "\n"
    "Example:\n"
    "  subst2 page.htm src Hello.java -l -mkeywords.txt -n0000ff\n"
    "  subst2 page.htm src --all --in-place -l -mkeywords.txt\n";

splice::PageLayout page_layout(const RunOptions& o) {
  std::string opening = "\n<p";
  if (o.background_colour) {
    opening += " style=\"background-color: rgb(" + splice::attribute_text(*o.background_colour) + ")\"";
  }
  opening += "><strong><font face=\"" + splice::attribute_text(o.font_face) + "\" size=\"" +
             std::to_string(o.font_size) + "\">";
  // No indentation anywhere: the closing marker starts its line.
  return {opening, ""};
}

// subst2's options and passes: one pass per keyword group, the first always
// (with no words when there is no group); each traces every mark it makes and
// ends its console line.
class Subst2Program : public splice::PageProgram {
 public:
  void parse_options(const std::vector<std::string>& options, splice::Status& status) override {
    std::vector<std::string> warnings;
    subst2::parse_options(options, opts_, warnings);
    for (const std::string& w : warnings) status.warning(w);
  }

  int run_passes(splice::PassChain& chain, const splice::ListingOptions& /*layout*/,
                 bool /*region_cut*/, splice::Status& status) override {
    static const std::vector<std::string> kNoWords;
    // A word inside an earlier mark is whole again, and every mark is traced.
    splice::KeywordMarking how{splice::MarkRule::IgnoreMarks, {}};
    how.trace = [&](std::string_view marked, std::string_view rest, splice::Pos pos) {
      status.progress(marked);
      status.progress(rest);
      status.progress(' ' + std::to_string(pos) + "\n*");
    };
    std::size_t group = 0;
    do {
      const std::vector<std::string>& words =
          group < opts_.keyword_lists.size() ? opts_.keyword_lists[group] : kNoWords;
      chain.pass([&](std::string& text) {
        splice::mark_keywords(text, words, opts_.colour(group), opts_.delimiters, how);
      });
      status.progress('\n');
    } while (++group < opts_.keyword_lists.size());
    return 0;
  }

  splice::PageLayout page_layout(int /*indent_width*/,
                                 const splice::ListingOptions& /*listing*/) const override {
    return subst2::page_layout(opts_);
  }

  splice::ListingStyle listing_style() const override {
    return {splice::kDefaultCommentColour, opts_.line_numbers, opts_.delimiters};
  }

 private:
  RunOptions opts_;
};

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
      if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
      opts.colours.push_back(rest);
    } else if (head == "-c") {
      splice::take_delimiter_option(arg, opts.delimiters, warnings);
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
  // Colours pair with lists by rank; one beyond the last list colours nothing.
  for (std::size_t k = opts.keyword_lists.size(); k < opts.colours.size(); ++k) {
    warnings.push_back(
        platform::unused_colour_warning("-n" + opts.colours[k], "more colours than keyword lists"));
  }
}

int run_subst2(const std::vector<std::string>& command_line, std::ostream& console,
               std::ostream& err) {
  Subst2Program program;
  return splice::run_page(splice::kSecondGeneration, {kProgram, kHelp, kUsage}, program,
                          command_line, console, err);
}

}  // namespace subst2
