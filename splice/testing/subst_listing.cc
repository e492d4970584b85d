// subst's run in memory: the marking passes, the text-mode read of the
// listing, the splice and the page's way out. Every call into the engine is
// in render_subst_page, so that a change of its interfaces is mended here.

#include "splice/testing/subst_listing.h"

#include <algorithm>
#include <ostream>

#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/page_writer.h"
#include "splice/region.h"
#include "splice/line_list.h"
#include "splice/syntax.h"
#include "splice/testing/shipped_languages.h"
#include "splice/template.h"
#include "splice/text_edit.h"
#include "splice/text_layout.h"

namespace testing_support {

namespace {

// The marker's indentation in kTemplate.
constexpr int kIndent = 2;
// The marker lines are indented by two spaces, and kIndent has to agree: rendering takes the width
// from the template scan, while the soundness checks take it from kIndent.
constexpr char kTemplate[] =
    "<html>\n<body>\n  <!-- substitution x.c -->\n  <!-- fin substitution x.c -->\n</body>\n"
    "</html>\n";

// Colours pair with lists by position. With two lists and one colour, group 1 gets nullopt and the
// caller or the marking pass settles the colour.
std::optional<std::string> colour_of(const std::vector<std::string>& colours, std::size_t group) {
  if (group < colours.size()) return colours[group];
  return std::nullopt;
}

void describe_lists(const char* option, const std::vector<std::vector<std::string>>& lists,
                    std::string& out) {
  for (const std::vector<std::string>& list : lists) {
    out += "\n  ";
    out += option;
    for (const std::string& entry : list) out += ' ' + quoted(entry);
  }
}

}  // namespace

// The order of the steps matters: tabs become spaces before columns are counted, and the region is
// cut out before any dedent. Both the page and the text it is checked against come from here, so a
// change in this function moves both together.
std::optional<std::string> laid_out_source(std::string_view source, const SubstSettings& settings) {
  std::string text(splice::cut_at_zero(source));
  // Tabs first, so that the region markers and the dedent see spaces.
  splice::expand_tabs(text, settings.tab_width);
  if (!settings.region.empty()) {
    std::optional<splice::NamedRegion> region = splice::extract_named_region(text, settings.region);
    if (!region) return std::nullopt;
    text = std::move(region->text);
    // A region takes the default dedent of a marked region, unless dedented
    // by its common indentation.
    if (!settings.dedent_auto) splice::dedent_after_line_ends(text, 2);
  }
  // This runs after the cut, so the common indentation is measured over the region alone and lines
  // outside it have no say.
  if (settings.dedent_auto) splice::remove_common_indentation(text);
  return text;
}

// Takes one of two ways. Without a syntax, the context and keyword passes insert marks into the
// text itself, which the listing's rules then render. With a syntax, the text stays unmarked and
// the words go into tables that the renderer consults. Both ways share the text-mode read, the
// template scan and the splice.
std::optional<std::string> render_subst_page(std::string_view source,
                                             const SubstSettings& settings,
                                             std::size_t max_text) {
  splice::DelimiterTable delimiters;
  for (const std::string& value : settings.delimiters) splice::add_delimiter_pair(value, delimiters);
  std::optional<std::string> laid_out = laid_out_source(source, settings);
  if (!laid_out) return std::nullopt;
  std::string& text = *laid_out;
  splice::OutputForm form;
  if (settings.pre) form.format = splice::ListingFormat::Pre;
  form.classes = settings.classes;
  // A language given by pointer wins over a name. A name that is not among the shipped languages
  // leaves syntax null, and the listing then goes through the marking passes.
  const splice::Syntax* syntax =
      settings.language ? settings.language : settings.syntax.empty() ? nullptr : shipped_language(settings.syntax);
  splice::WordTables words;
  if (syntax) {
    // Read as its language, the listing is coloured as it is rendered.
    // With class names, each list's class stands in for its colour.
    const auto tint = [&](const char* kind, std::size_t g, const std::vector<std::string>& colours) {
      // Groups count from one in class names: the first context list gives "g1", the second
      // keyword list "k2". Without classes, a list that has no colour of its own falls back to
      // kDefaultMarkColour.
      return settings.classes ? kind + std::to_string(g + 1)
                              : colour_of(colours, g).value_or(splice::kDefaultMarkColour);
    };
    for (std::size_t g = 0; g < settings.context_lists.size(); ++g) {
      words.add_contexts(settings.context_lists[g], tint("g", g, settings.context_colours));
    }
    for (std::size_t g = 0; g < settings.keyword_lists.size(); ++g) {
      words.add_keywords(settings.keyword_lists[g], tint("k", g, settings.keyword_colours));
    }
  }
  // A pass marks its list one word (one pair) after the other; marking them
  // one at a time here shows a text that runs away before it eats memory.
  for (std::size_t g = 0; !syntax && g < settings.context_lists.size(); ++g) {
    const std::vector<std::string>& entries = settings.context_lists[g];
    // Entries are taken two at a time, and a last one without a partner is left out: of three
    // entries only the first two are used.
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
      splice::mark_in_context(text, {entries[i], entries[i + 1]},
                              colour_of(settings.context_colours, g), delimiters,
                              settings.line_comment, {form, "g" + std::to_string(g + 1)});
      // The size is tested after each pair, so the text can pass the limit by what one pair
      // inserts before the run is given up.
      if (text.size() > max_text) return std::nullopt;
    }
  }
  // A keyword list is marked whole, as the pass marks it: its marks never
  // mark each other, so it cannot run away.
  splice::KeywordMarking how;
  how.one_sweep = settings.one_sweep;
  for (std::size_t g = 0; !syntax && g < settings.keyword_lists.size(); ++g) {
    splice::mark_keywords(text, settings.keyword_lists[g], colour_of(settings.keyword_colours, g),
                          delimiters, how, settings.line_comment,
                          {form, "k" + std::to_string(g + 1)});
    if (text.size() > max_text) return std::nullopt;
  }
  // Has to follow the marking passes, which work on the bytes as they stand in the source,
  // carriage returns included. Only the rendering sees the text-mode form.
  platform::from_text_mode_in_place(text);

  splice::TemplateScan scan;
  splice::scan_template(kTemplate, "src", std::string(kListingMarker), true, scan);
  splice::RenderOptions render;
  render.comment_colour = settings.comment_colour;
  render.line_numbers = settings.line_numbers;
  render.form = form;
  // mark_lines must be a list that parse_line_list accepts, because its result is dereferenced
  // here.
  if (!settings.mark_lines.empty()) render.marked_lines = *splice::parse_line_list(settings.mark_lines);
  // Inside a pre element the line ends and spaces of the text show as they are, so a break tag or
  // added indentation would alter the listing.
  if (settings.pre) {
    render.line_break.clear();
    render.indent_lines = false;
  }
  const splice::MarkupContext ctx{render, delimiters, scan.indent_width, settings.line_comment};
  const std::string indent = splice::make_spaces(scan.indent_width);
  const splice::PageLayout layout =
      settings.pre
          ? splice::PageLayout{"\n" + indent + "<pre style=\"font-family: monospace;\">\n", indent,
                               "</pre>"}
          : splice::PageLayout{
                "\n" + indent + "<p style=\"font-size: 4;\"><strong><font face=\"Courier New\">",
                indent};
  splice::RenderState state;
  std::string page;
  splice::ListingRenderer renderer;
  if (syntax) {
    // Captures by reference the word tables and syntax pointer of this call, so it must not be
    // kept beyond splice_page.
    renderer = [&](std::string_view listing, const splice::MarkupContext& at, splice::RenderState& st,
                   const splice::TextSink& emit) {
      splice::render_syntax_listing(listing, *syntax, {words, settings.string_colour}, at, st, emit);
    };
  }
  std::vector<splice::Splice> splices{{scan, text, layout, {}, renderer}};
  // The sink appends to page and reports success each time, so the writer gets no write failure
  // from it. The page is returned only after finish has run.
  splice::PageWriter writer(
      [&](std::string_view bytes, std::string&) {
        page += bytes;
        return true;
      });
  splice::splice_page(kTemplate, splices, ctx, false,
                      [&](std::string_view piece) { writer.write(piece); });
  std::string err;
  writer.finish(err);
  return page;
}

// The preconditions are tested from cheap to costly, and the page is rendered only once all of
// them hold. nullopt means that the check does not apply, which a caller must keep apart from a
// failed check.
std::optional<Soundness> subst_keyword_marks(std::string_view source, const SubstSettings& settings,
                                             std::size_t max_text, const std::string* made) {
  if (settings.keyword_lists.size() != 1 || !settings.context_lists.empty()) return std::nullopt;
  // The colour the marks are looked for under when no -n value is given. It must differ from the
  // comment colour, or colour could not tell a keyword mark from a comment.
  const std::string colour = settings.keyword_colours.empty() ? "800000" : settings.keyword_colours[0];
  if (colour == settings.comment_colour) return std::nullopt;
  for (const std::string& word : settings.keyword_lists[0]) {
    const bool plain = std::all_of(word.begin(), word.end(), [](char c) {
      return c == '_' || splice::is_word_byte(static_cast<unsigned char>(c));
    });
    if (!plain) return std::nullopt;
  }
  const std::optional<std::string> shown = laid_out_source(source, settings);
  // The page reads a lone CR as nothing and stops at a byte 0x1A, where the
  // marking passes see a byte between two words.
  if (!shown || raw_html_at(*shown) != std::string_view::npos ||
      shown->find('\x1a') != std::string::npos) {
    return std::nullopt;
  }
  // Each carriage return needs a line feed right after it: "a\r\nb" passes, while "a\rb" and a
  // text ending in a carriage return give nullopt.
  for (std::size_t cr = shown->find('\r'); cr != std::string::npos; cr = shown->find('\r', cr + 1)) {
    if (cr + 1 == shown->size() || (*shown)[cr + 1] != '\n') return std::nullopt;
  }
  // A page passed in saves a second rendering. It must come from the same source and settings, and
  // max_text is not applied to it.
  const std::optional<std::string> page =
      made != nullptr ? std::optional<std::string>(*made) : render_subst_page(source, settings, max_text);
  if (!page) return std::nullopt;
  return check_keyword_marks(*page, kListingMarker, subst_listing_form(settings),
                             {settings.comment_colour, colour, settings.keyword_lists[0]});
}

// Has to agree with what render_subst_page sets up, since the checks read the page by this form:
// the same indent as the template, and the pre flag for listings whose line break was cleared.
ListingForm subst_listing_form(const SubstSettings& settings) {
  return {settings.line_numbers, kIndent, "<br />", true, settings.pre};
}

std::optional<Soundness> subst_listing_soundness(std::string_view source,
                                                 const SubstSettings& settings,
                                                 std::size_t max_text) {
  // The expected text is laid out separately because render_subst_page marks and converts its own
  // copy in place. A source with raw HTML is turned away before rendering.
  const std::optional<std::string> shown = laid_out_source(source, settings);
  if (!shown || raw_html_at(*shown) != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> page = render_subst_page(source, settings, max_text);
  if (!page) return std::nullopt;
  return check_listing(*page, kListingMarker, *shown, subst_listing_form(settings));
}

// Lists and colours are written in their order, which is what pairs them. Most other options
// appear only when they differ from the defaults in SubstSettings, so plain settings give a short
// message.
std::string describe(std::string_view source, const SubstSettings& settings) {
  std::string out = "source " + quoted(source) + "\noptions:";
  describe_lists("-m", settings.keyword_lists, out);
  for (const std::string& c : settings.keyword_colours) out += " -n" + c;
  describe_lists("-g", settings.context_lists, out);
  for (const std::string& c : settings.context_colours) out += " -h" + c;
  for (const std::string& d : settings.delimiters) out += "\n  -c" + quoted(d);
  if (settings.line_numbers) out += "\n  -l";
  // The literal repeats the default of comment_colour in SubstSettings; if that default changes,
  // this test has to change with it.
  if (settings.comment_colour != "008000") out += "\n  -q" + settings.comment_colour;
  if (!settings.line_comment.empty()) out += "\n  --line-comment=" + quoted(settings.line_comment);
  if (settings.tab_width != 0) out += "\n  --tab-width=" + std::to_string(settings.tab_width);
  if (!settings.region.empty()) out += "\n  --region=" + quoted(settings.region);
  if (settings.dedent_auto) out += "\n  --dedent=auto";
  // classes is looked at only together with pre, and --classes then stands in place of
  // --format=pre.
  if (settings.pre) out += settings.classes ? "\n  --classes" : "\n  --format=pre";
  if (!settings.mark_lines.empty()) out += "\n  --mark-lines=" + settings.mark_lines;
  if (!settings.syntax.empty()) out += "\n  --syntax=" + settings.syntax;
  if (settings.language) out += "\n  --syntax=FILE.lang (" + settings.language->name + ")";
  if (!settings.string_colour.empty()) out += "\n  --string-colour=" + settings.string_colour;
  return out;
}

}  // namespace testing_support
