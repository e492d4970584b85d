// subst and subst-pre: their options, their passes and their page's look.

#include "subst/driver.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_io.h"
#include "splice/page_run.h"
#include "splice/region.h"
#include "splice/render.h"
#include "splice/syntax.h"
#include "splice/syntax_check.h"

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
       PROG --syntax-check=FILE SAMPLE [--language-dir=DIR]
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
                python, a language of --language-dir, or auto (by the
                source's name or extension; any other keeps the default
                rules, with a warning). Words are coloured only as whole
                identifiers in code, never in comments, literals or
                directive words; without -m the lists shipped for LANG are
                used. JavaScript regular expressions are not recognised; the
                manual page says what each language recognises (default: the
                default rules)
  --syntax=FILE.lang
                read the source as the language described in FILE.lang
  --language-dir=DIR
                with --syntax, read the language descriptions (*.lang) of
                DIR too; they win over the shipped ones
  --syntax-check=FILE SAMPLE
                print each token of SAMPLE as the language FILE (a .lang
                file or a language's name) reads it, one a line with its
                kind, and write no page
  --string-colour=RRGGBB
                with --syntax, the colour of string and character literals
                (default: the text's colour)
  --colour=KIND:RRGGBB
                with --syntax, the colour of a kind: number, preprocessor,
                escape, function, class, namespace, decorator, operator or
                doc (default: the text's colour); with --classes each kind
                has Pygments' class names instead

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

// subst's options and passes. Every pass cuts its text to the region first
// when asked, then marks it; "|" follows each pass and a line end the last.
class SubstProgram : public splice::PageProgram {
 public:
  explicit SubstProgram(SubstVariant variant) : variant_(variant) {}

  void parse_options(const std::vector<std::string>& options, splice::Status& status) override {
    std::vector<std::string> warnings;
    for (const std::string& arg : options) given_keyword_list_ = given_keyword_list_ || begins(arg, "-m");
    // Read as a language without -m, the shipped list is list 1: -n colours it.
    if (reads_languages_ && !given_keyword_list_) add_list(run_.keyword_groups, true, {});
    subst::parse_options(options, run_, warnings);
    for (const std::string& w : warnings) status.warning(w);
  }

  int run_passes(splice::PassChain& chain, const splice::ListingOptions& layout, bool region_cut,
                 splice::Status& status) override {
    layout_ = &layout;
    region_cut_ = region_cut;
    lines_before_ = 0;
    // Each listing of a page gets its default dedent, wherever its marker stands.
    default_dedent_pending_ = true;
    const std::string_view line_comment = layout.line_comment;
    // A listing read as its language gets its words coloured as it is rendered.
    const bool marking = layout.syntax.empty();
    for (std::size_t g = 0; marking && g < run_.context_groups.lists.size(); ++g) {
      const splice::MarkForm form{layout.form, "g" + std::to_string(g + 1)};
      pass(chain, status, [&](std::string& text) {
        return splice::mark_in_context(text, run_.context_groups.lists[g],
                                       run_.context_groups.colour(g), run_.delimiters, line_comment,
                                       form);
      });
    }
    for (std::size_t g = 0; marking && g < run_.keyword_groups.lists.size(); ++g) {
      const splice::MarkForm form{layout.form, "k" + std::to_string(g + 1)};
      pass(chain, status, [&](std::string& text) {
        return splice::mark_keywords(text, run_.keyword_groups.lists[g],
                                     run_.keyword_groups.colour(g), run_.delimiters, {}, line_comment,
                                     form);
      });
    }
    // Without any group the source still goes through one pass with no words.
    if (chain.passes() == 0) pass(chain, status, [](std::string&) { return 0; });
    status.progress('\n');
    return lines_before_;
  }

  splice::PageLayout page_layout(int indent_width,
                                 const splice::ListingOptions& listing) const override {
    if (listing.form.pre()) return pre_layout(run_.options, indent_width);
    return subst::page_layout(run_.options, indent_width);
  }

  splice::ListingStyle listing_style() const override {
    return {run_.options.comment_colour, run_.options.line_numbers, run_.delimiters,
            group_colours(run_.keyword_groups), group_colours(run_.context_groups)};
  }

  std::vector<std::string> files_read() const override { return run_.list_files; }

  void reads_languages(bool reads) override { reads_languages_ = reads; }
  std::optional<splice::ListingRenderer> syntax_renderer(const splice::Syntax& language,
                                                         const splice::ListingOptions& layout,
                                                         std::string& why) override {
    const splice::WordTables* words = word_tables(language, layout.form.classes, why);
    if (!words) return std::nullopt;
    const splice::SyntaxColours colours{*words, layout.string_colour, layout.kind_colours};
    return [&language, colours](std::string_view listing, const splice::MarkupContext& ctx,
                                splice::RenderState& st, const splice::TextSink& emit) {
      splice::render_syntax_listing(listing, language, colours, ctx, st, emit);
    };
  }

 private:
  void pass(splice::PassChain& chain, splice::Status& status,
            const std::function<int(std::string&)>& mark) {
    const bool first = chain.passes() == 0;
    chain.pass([&](std::string& text) {
      if (run_.options.region_only) cut_region(text, status);
      // A named region was cut before the passes; the first one dedents it.
      if (first && region_cut_ && !layout_->dedent_auto) {
        splice::show_cut(splice::dedent_region(text, region_options(), default_dedent_pending_),
                         variant_ == SubstVariant::SubstPre, status);
      }
      status.progress('*', static_cast<std::size_t>(mark(text)));
    });
    status.progress('|');
  }

  void cut_region(std::string& text, splice::Status& status) {
    const splice::RegionCut done = splice::extract_region(text, region_options(), default_dedent_pending_);
    if (done.cut && lines_before_ == 0) lines_before_ = done.lines_before;
    splice::show_cut(done, variant_ == SubstVariant::SubstPre, status);
  }

  // Each list's colour, the default where none was given.
  static std::vector<std::string> group_colours(const GroupTable& table) {
    std::vector<std::string> colours;
    for (std::size_t g = 0; g < table.lists.size(); ++g) {
      colours.push_back(table.colour(g).value_or(splice::kDefaultMarkColour));
    }
    return colours;
  }

  // With --dedent=auto the common indentation comes off afterwards instead.
  splice::RegionOptions region_options() const {
    if (layout_->dedent_auto) return {0, true};
    return {run_.options.region_dedent, run_.options.no_default_dedent};
  }

  // The word tables of a language: the groups' lists, or without any -m the
  // lists its description names. Made once per language and kept for the run.
  // With class names the tables hold each list's class (k1, g2) in place of
  // its colour, which the site's stylesheet gives.
  const splice::WordTables* word_tables(const splice::Syntax& language, bool classes, std::string& why) {
    std::unique_ptr<splice::WordTables>& tables = word_tables_[{&language, classes}];
    if (tables) return tables.get();
    auto made = std::make_unique<splice::WordTables>();
    // A user's word is Pygments' "k" beside its list's class.
    const auto tint = [classes](const char* kind, std::size_t g, const std::optional<std::string>& colour) {
      const std::string pygments = *kind == 'k' ? " k" : "";
      return classes ? kind + std::to_string(g + 1) + pygments : colour.value_or(splice::kDefaultMarkColour);
    };
    for (std::size_t g = 0; g < run_.context_groups.lists.size(); ++g) {
      made->add_contexts(run_.context_groups.lists[g], tint("g", g, run_.context_groups.colour(g)));
    }
    for (std::size_t g = 0; g < run_.keyword_groups.lists.size(); ++g) {
      made->add_keywords(run_.keyword_groups.lists[g], tint("k", g, run_.keyword_groups.colour(g)));
    }
    if (!given_keyword_list_ && !add_shipped_lists(language, classes, *made, why)) return nullptr;
    tables = std::move(made);
    return tables.get();
  }

  // The language's own lists as list 1, each word with its section's class.
  bool add_shipped_lists(const splice::Syntax& language, bool classes, splice::WordTables& tables,
                         std::string& why) const {
    std::vector<std::vector<std::string>> lists(language.keyword_files.size());
    for (std::size_t k = 0; k < lists.size(); ++k) {
      const std::string& path = language.keyword_files[k].path;
      std::string err;
      if (!splice::load_word_list(path, lists[k], err)) {
        why = "cannot open the keyword list of --syntax=" + language.name + " '" + path + "': " + err;
        return false;
      }
    }
    // The lists of the other sections name some of the "k" list's words
    // again: they come first, so that those words take their section.
    const std::string colour = run_.keyword_groups.colour(0).value_or(splice::kDefaultMarkColour);
    for (const bool main : {false, true}) {
      for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::string& section = language.keyword_files[k].section;
        if ((section == "k") != main) continue;
        tables.add_keywords(lists[k], classes ? "k1 " + section : colour, section == "kt");
      }
    }
    return true;
  }

  SubstVariant variant_;
  SubstRun run_;
  bool given_keyword_list_ = false;  // some -m was given, loaded or not
  bool reads_languages_ = false;     // listings are read as a language
  std::map<std::pair<const splice::Syntax*, bool>, std::unique_ptr<splice::WordTables>> word_tables_;
  // The state of a listing's passes: the default dedent is made once, by the
  // first cut.
  bool default_dedent_pending_ = true;
  const splice::ListingOptions* layout_ = nullptr;
  bool region_cut_ = false;
  int lines_before_ = 0;
};

}  // namespace

// The default font size "4" has no unit, as pages made before always had
// (subst.PageLayout.DefaultFontSizeHasNoUnit).
splice::PageLayout page_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  std::string opening = "\n" + indent + "<p style=\"";
  if (o.background_colour) opening += "background-color: rgb(" + *o.background_colour + "); ";
  opening += "font-size: " + o.font_size + ";\"><strong><font face=\"" + o.font_face + "\">";
  return {opening, indent};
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

splice::PageLayout pre_layout(const RunOptions& o, int indent_width) {
  const std::string indent = splice::make_spaces(indent_width);
  std::string style = "font-family: " + font_families(o.font_face) + ";";
  if (o.font_size_given) style += " font-size: " + css_size(o.font_size) + ";";
  if (o.background_colour) style += " background-color: rgb(" + *o.background_colour + ");";
  style += " overflow-x: auto;";
  // The parser drops a line end right after "<pre>": the one written there
  // keeps a listing's own first line end.
  return {"\n" + indent + "<pre style=\"" + splice::attribute_text(style) + "\">\n", indent, "</pre>"};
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
      if (loaded) run.list_files.push_back(path);
      add_list(run.keyword_groups, loaded, std::move(words));
    }
    if (begins(arg, "-n") && !begins(arg, "-ns")) add_colour(run.keyword_groups, arg, "keyword", warnings);
    if (begins(arg, "-g")) {
      const std::string path = platform::native_path(arg.substr(2));
      std::vector<std::string> entries;
      std::string why;
      const bool loaded = splice::load_line_list(path, entries, why);
      if (!loaded) warnings.push_back("cannot open context list '" + path + "': " + why);
      if (loaded) run.list_files.push_back(path);
      add_list(run.context_groups, loaded, std::move(entries));
    }
    if (begins(arg, "-h")) add_colour(run.context_groups, arg, "context", warnings);
    if (arg == "-l") o.line_numbers = true;
    if (begins(arg, "-c")) splice::take_delimiter_option(arg, run.delimiters, warnings);
    if (begins(arg, "-p")) o.background_colour = arg.substr(2);
    if (begins(arg, "-q")) {
      o.comment_colour = arg.substr(2);
      if (auto w = platform::colour_value_warning(arg)) warnings.push_back(*w);
    }
    if (begins(arg, "-s") && !begins(arg, "-sp")) {
      o.font_size = arg.substr(2);
      o.font_size_given = true;
    }
    if (begins(arg, "-f")) o.font_face = arg.substr(2);
    if (!taken_by_a_row(arg)) warnings.push_back(platform::unknown_option_warning(arg));
  }
  warn_of_unused_colours(run.keyword_groups, "-n", "keyword", warnings);
  warn_of_unused_colours(run.context_groups, "-h", "context", warnings);
}

int run_subst(const std::vector<std::string>& command_line, SubstVariant variant,
              std::ostream& console, std::ostream& err) {
  const std::string name = program_name(variant);
  const std::string help = help_text(variant);
  const std::string usage = "usage: " + name + " TEMPLATE SOURCEDIR [NAME [OPTION...]]\n";
  if (const std::optional<int> checked = splice::run_syntax_check(command_line, name, console, err)) {
    return *checked;
  }
  SubstProgram program(variant);
  return splice::run_page(splice::kCurrentGeneration, {name, help, usage}, program, command_line,
                          console, err);
}

}  // namespace subst
