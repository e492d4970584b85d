#pragma once
// A page made in memory the way subst makes it, for tests and fuzzers that
// look at what the listing shows rather than at the engine's steps.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/syntax.h"
#include "splice/testing/listing_soundness.h"

namespace testing_support {

// subst's options, with the lists already read.
struct SubstSettings {
  std::vector<std::vector<std::string>> keyword_lists;  // the words of each -m list
  std::vector<std::string> keyword_colours;             // -n values, one per list in order
  std::vector<std::vector<std::string>> context_lists;  // the entries of each -g list
  std::vector<std::string> context_colours;             // -h values
  std::vector<std::string> delimiters;                  // -c values, without "-c"
  bool line_numbers = false;                            // -l
  std::string comment_colour = "008000";                // -q
  std::string line_comment;                             // --line-comment, empty: none
  int tab_width = 0;                                    // --tab-width, 0: tabs kept
  std::string region;                                   // --region, empty: the whole source
  bool dedent_auto = false;                             // --dedent=auto
  bool pre = false;                                     // --format=pre
  bool classes = false;                                 // --classes (with pre)
  std::string mark_lines;                               // --mark-lines, empty: none
  bool one_sweep = true;  // false: the keyword passes take a sweep for every word
  std::string syntax;                                   // --syntax=LANG, empty: the default rules
  const splice::Syntax* language = nullptr;             // a language of no name: --syntax=FILE.lang
  std::string string_colour;                            // --string-colour, empty: none
};

// The marker of the page that render_subst_page fills.
inline constexpr char kListingMarker[] = "x.c";

// The text that the listing shows: the source cut at its first zero byte,
// its tabs expanded, cut to its region and dedented as the settings ask.
// nullopt when the region is not found.
std::optional<std::string> laid_out_source(std::string_view source, const SubstSettings& settings);

// The output page's bytes that subst writes for `source` into a small page
// holding the marker kListingMarker, indented by two spaces. nullopt when
// the region is not found or the marked text has grown beyond `max_text`
// bytes.
std::optional<std::string> render_subst_page(
    std::string_view source, const SubstSettings& settings,
    std::size_t max_text = std::numeric_limits<std::size_t>::max());

// How that page writes its listing's line ends.
ListingForm subst_listing_form(const SubstSettings& settings);

// Renders `source` and checks its listing against the laid-out source (in
// the form the settings ask for). A
// source that asks for raw HTML, that lacks its region, or whose marked text
// outgrows `max_text`, gives nullopt: no check applies.
std::optional<Soundness> subst_listing_soundness(
    std::string_view source, const SubstSettings& settings,
    std::size_t max_text = std::numeric_limits<std::size_t>::max());

// Renders `source` and checks its keyword marks against the words that the
// listing shows as code (check_keyword_marks). Given for one keyword list of
// words made of letters, digits and '_', no context list, a keyword colour
// apart from the comment colour, and a source without raw HTML whose
// every CR ends a line; nullopt otherwise, or when the text outgrows
// `max_text`. `made`, when given, is the page render_subst_page made.
std::optional<Soundness> subst_keyword_marks(
    std::string_view source, const SubstSettings& settings,
    std::size_t max_text = std::numeric_limits<std::size_t>::max(), const std::string* made = nullptr);

// The source and the settings in a form to paste into a test message.
std::string describe(std::string_view source, const SubstSettings& settings);

}  // namespace testing_support
