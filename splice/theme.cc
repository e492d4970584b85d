// Light and dark themes of the <pre> form's classes. Every colour of a theme
// reads at 4.5:1 at least on its background, on its marked line's band and
// on its target line's band.

#include "splice/theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "splice/kinds.h"
#include "splice/render.h"

namespace splice {

namespace {

// One class and its colour in each theme.
struct ThemeRow {
  std::string_view class_name;
  std::string_view light;
  std::string_view dark;
};

// The boxes' own colours.
struct ThemeBox {
  std::string_view name;
  std::string_view background;
  std::string_view text;
  std::string_view band;    // a marked line
  std::string_view target;  // the line a link points at
};

constexpr ThemeBox kLight{"light", "ffffff", "1f2328", "ffff99", "ddf4ff"};
constexpr ThemeBox kDark{"dark", "0d1117", "e6edf3", "2e2a00", "0c2d6b"};

// Comments (c and the lexer's c1, cm), literals (s...), numbers (m...),
// keywords (k... and the lists k1...), names (n...), operators (o, ow), the
// context lists (g1...) and the line numbers (ln).
constexpr ThemeRow kRows[] = {
    {"c", "276e2b", "9da7b1"},   {"c1", "276e2b", "9da7b1"},  {"cm", "276e2b", "9da7b1"},
    {"cp", "7a3e9d", "d2a8ff"},  {"cpf", "a31515", "a5d6ff"}, {"k", "0033b3", "ff7b72"},
    {"kc", "0033b3", "ff7b72"},  {"kd", "0033b3", "ff7b72"},  {"kt", "00627a", "ffa657"},
    {"k1", "0033b3", "ff7b72"},  {"k2", "7a0099", "f0883e"},  {"k3", "8b4500", "56d364"},
    {"k4", "005f87", "e3b341"},  {"g1", "a0007a", "ff9bce"},  {"g2", "5c5c00", "7ee787"},
    {"s", "a31515", "a5d6ff"},   {"s1", "a31515", "a5d6ff"},  {"s2", "a31515", "a5d6ff"},
    {"sd", "a31515", "a5d6ff"},  {"se", "9a4a00", "79c0ff"},  {"si", "0550ae", "ffa198"},
    {"sr", "a31515", "a5d6ff"},
    {"m", "067d4f", "79c0ff"},   {"mi", "067d4f", "79c0ff"},  {"mf", "067d4f", "79c0ff"},
    {"mh", "067d4f", "79c0ff"},  {"nb", "6a1b9a", "ffa657"},  {"nf", "795e26", "d2a8ff"},
    {"nc", "1f6f85", "ffa657"},  {"nn", "1f6f85", "ffa657"},  {"nd", "6b6b00", "e3b341"},
    {"o", "444d56", "e6edf3"},   {"ow", "0033b3", "ff7b72"},  {"ln", "636c76", "9da7b1"},
};

double channel(std::string_view hex) {
  int v = 0;
  std::from_chars(hex.data(), hex.data() + 2, v, 16);
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::string_view rgb) {
  return 0.2126 * channel(rgb.substr(0, 2)) + 0.7152 * channel(rgb.substr(2, 2)) +
         0.0722 * channel(rgb.substr(4, 2));
}

std::string rule(std::string_view selector, std::string_view declarations) {
  return std::string(selector) + " { " + std::string(declarations) + " }\n";
}

std::string colour(std::string_view rgb) { return "color: #" + std::string(rgb) + ";"; }

// The colour a class gets: the one the options give, else the theme's.
struct Given {
  std::string class_name;
  std::string value;
  std::string option;  // as the command line spells it, for warnings
};

// Read as a language, comments, literals and the other kinds carry
// Pygments' short class names too, coloured as their kind is given.
void add_language_colours(const ListingStyle& style, const ListingOptions& listing,
                          std::vector<Given>& given) {
  if (style.comment_colour_given) {
    for (const char* c : {"c1", "cm"}) given.push_back({c, style.comment_colour, "-q" + style.comment_colour});
  }
  if (!listing.string_colour.empty()) {
    for (const char* c : {"s1", "s2", "sb", "sc", "sd", "sr", "cpf"}) {
      given.push_back({c, listing.string_colour, "--string-colour=" + listing.string_colour});
    }
  }
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const std::string& v = listing.kind_colours[k];
    if (v.empty()) continue;
    const std::string option = "--colour=" + std::string(kKindNames[k]) + ":" + v;
    for (std::size_t i = 0; i < kKindClasses[k].size();) {
      const std::size_t end = std::min(kKindClasses[k].find(' ', i), kKindClasses[k].size());
      given.push_back({std::string(kKindClasses[k].substr(i, end - i)), v, option});
      i = end + 1;
    }
  }
}

std::vector<Given> given_colours(const ListingStyle& style, const ListingOptions& listing) {
  std::vector<Given> given;
  if (style.comment_colour_given) {
    given.push_back({"c", style.comment_colour, "-q" + style.comment_colour});
    given.push_back({"ln", style.comment_colour, "-q" + style.comment_colour});
  }
  for (std::size_t k = 0; k < style.keyword_colours.size(); ++k) {
    const std::string& v = style.keyword_colours[k];
    if (!v.empty()) given.push_back({"k" + std::to_string(k + 1), v, "-n" + v});
  }
  for (std::size_t g = 0; g < style.context_colours.size(); ++g) {
    const std::string& v = style.context_colours[g];
    if (!v.empty()) given.push_back({"g" + std::to_string(g + 1), v, "-h" + v});
  }
  if (!listing.string_colour.empty()) {
    given.push_back({"s", listing.string_colour, "--string-colour=" + listing.string_colour});
  }
  if (!listing.syntax.empty()) add_language_colours(style, listing, given);
  return given;
}

const Given* find_given(const std::vector<Given>& given, std::string_view class_name) {
  for (const Given& g : given) {
    if (g.class_name == class_name) return &g;
  }
  return nullptr;
}

// The colours of one theme under `scope` (empty, or a selector the root
// element matches): the box, its bands and every class the options leave to it.
std::string theme_rules(const ThemeBox& box, bool dark, std::string_view scope,
                        const std::vector<Given>& given, const std::string& mark_colour) {
  const std::string at = scope.empty() ? std::string(".listing") : std::string(scope) + " .listing";
  std::string css = rule(at, colour(box.text) + " background-color: #" + std::string(box.background) + ";");
  const std::string band = mark_colour.empty() ? std::string(box.band) : mark_colour;
  if (mark_colour.empty() || scope.empty()) css += rule(at + " .hl", "background-color: #" + band + ";");
  css += rule(at + " .line:target", "background-color: #" + std::string(box.target) + ";");
  for (const ThemeRow& row : kRows) {
    const Given* g = find_given(given, row.class_name);
    if (g && !scope.empty()) continue;  // given colours are the same in every theme
    css += rule(at + " ." + std::string(row.class_name), colour(g ? g->value : (dark ? row.dark : row.light)));
  }
  // Lists past the table's rows take their colour as given, or the first list's.
  for (const Given& g : given) {
    const bool in_table = std::any_of(std::begin(kRows), std::end(kRows),
                                      [&](const ThemeRow& r) { return r.class_name == g.class_name; });
    if (!in_table && scope.empty()) css += rule(at + " ." + g.class_name, colour(g.value));
  }
  return css;
}

}  // namespace

std::optional<Theme> parse_theme(std::string_view name) {
  if (name == "light") return Theme::Light;
  if (name == "dark") return Theme::Dark;
  if (name == "auto") return Theme::Auto;
  return std::nullopt;
}

std::optional<double> contrast_ratio(std::string_view a, std::string_view b) {
  const auto hex = [](std::string_view v) {
    return v.size() == 6 && v.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  };
  if (!hex(a) || !hex(b)) return std::nullopt;
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// What no theme changes: the font, scrolling, the lines' blocks, numbers that
// a copy leaves out, and wrapped rows indented past their number.
std::string layout_rules() {
  std::string css = rule(".listing", "font-family: 'Courier New', monospace; overflow-x: auto;");
  css += rule(".listing > code", "display: block; width: max-content; min-width: 100%;");
  css += rule(".listing .line, .listing .hl", "display: block;");
  css += rule(".listing .ln", "user-select: none; -webkit-user-select: none; text-decoration: none;");
  css += rule(".listing.wrap", "white-space: pre-wrap; overflow-wrap: anywhere;");
  css += rule(".listing.wrap > code", "width: auto;");
  for (int digits = 1; digits <= 9; ++digits) {
    const std::string ch = std::to_string(digits + 1) + "ch";
    css += rule(".listing.wrap .n" + std::to_string(digits) + " .line",
                "padding-left: " + ch + "; text-indent: -" + ch + ";");
  }
  return css;
}

std::string ratio_text(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", std::floor(ratio * 100) / 100);
  return text;
}

void warn_of_contrast(const ThemeBox& box, const std::vector<Given>& given, const std::string& mark,
                      std::vector<std::string>& warnings) {
  std::set<std::string> told;
  for (const Given& g : given) {
    const std::optional<double> r = contrast_ratio(g.value, box.background);
    // An option that colours several classes (-q, --colour) is told of once.
    if (!r || *r >= 4.5 || !told.insert(g.option).second) continue;
    warnings.push_back("colour '" + g.option + "' reads at " + ratio_text(*r) + ":1 on the " +
                       std::string(box.name) + " theme's background " + std::string(box.background) +
                       ", below 4.5:1");
  }
  const std::optional<double> r = contrast_ratio(box.text, mark);
  if (!mark.empty() && r && *r < 4.5) {
    warnings.push_back("colour '--mark-colour=" + mark + "' gives the " + std::string(box.name) +
                       " theme's text " + std::string(box.text) + " " + ratio_text(*r) +
                       ":1 on marked lines, below 4.5:1");
  }
}

}  // namespace

std::string theme_style_sheet(Theme theme, const ListingStyle& style, const ListingOptions& listing,
                              std::vector<std::string>& warnings) {
  const std::vector<Given> given = given_colours(style, listing);
  const std::string mark = listing.mark_colour == kDefaultMarkLineColour ? "" : listing.mark_colour;
  std::string css = layout_rules();
  const ThemeBox& base = theme == Theme::Dark ? kDark : kLight;
  css += theme_rules(base, theme == Theme::Dark, "", given, mark);
  warn_of_contrast(base, given, mark, warnings);
  if (theme != Theme::Auto) return css;
  // The reader's setting, unless the page's switch says light; or the switch.
  css += "@media (prefers-color-scheme: dark) {\n";
  css += theme_rules(kDark, true, ":root:not([data-theme=\"light\"])", given, mark);
  css += "}\n";
  css += theme_rules(kDark, true, "[data-theme=\"dark\"]", given, mark);
  warn_of_contrast(kDark, given, mark, warnings);
  return css;
}

namespace {

// The colours of one kind of list, as given; none when no such list is
// named, for then they colour nothing and are only warned of.
void add_list_colours(const ListPlan& lists, ListStep::What list, ListStep::What colour,
                      std::vector<std::string>& values) {
  const bool named = std::any_of(lists.steps.begin(), lists.steps.end(),
                                 [list](const ListStep& step) { return step.what == list; });
  if (!named && !(list == ListStep::What::KeywordList && lists.shipped_list_first)) return;
  for (const ListStep& step : lists.steps) {
    if (step.what == colour) values.push_back(step.text);
  }
}

}  // namespace

std::optional<std::string> css_value_error(const ProgramParts& parts) {
  std::vector<std::string> values = {"-q" + parts.style.comment_colour};
  add_list_colours(parts.lists, ListStep::What::KeywordList, ListStep::What::KeywordColour, values);
  add_list_colours(parts.lists, ListStep::What::ContextList, ListStep::What::ContextColour, values);
  for (const std::string& value : values) {
    if (value.find_first_of(";{}\"'\\") == std::string::npos && value.find("/*") == std::string::npos) {
      continue;
    }
    return "bad value in '" + value + "': a stylesheet's colour cannot hold ';', '{', '}', quotes, '\\' or '/*'";
  }
  return std::nullopt;
}

}  // namespace splice
