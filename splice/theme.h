#pragma once
// The stylesheet of the <pre> form's class names: a light and a dark theme,
// each a table of colours keyed by class name, and the colours the options
// give, which win over a theme's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/page_job.h"
#include "splice/program.h"

namespace splice {

enum class Theme { Light, Dark, Auto };

// "light", "dark" or "auto"; none for anything else.
std::optional<Theme> parse_theme(std::string_view name);

// The contrast ratio of two RRGGBB colours, 1 to 21; none when either is not
// six hex digits.
std::optional<double> contrast_ratio(std::string_view a, std::string_view b);

// A colour written into a stylesheet rule must not end it, add to it or run
// it into the rules after it: the bad command line's reason for the first
// colour the options give that would (-q, then every -n, then every -h, as
// given, whether or not their lists can be read; -n and -h only when some
// list of theirs is named), or none when every one is fit.
std::optional<std::string> css_value_error(const ProgramParts& parts);

// The stylesheet for `theme`: the box, its lines, the marked and the target
// line, and a colour for every class a listing can carry. `warnings` gets a
// line for each colour given that reads below 4.5:1 on a theme's background
// (for --mark-colour: the theme's text on it).
std::string theme_style_sheet(Theme theme, const ListingStyle& style, const ListingOptions& listing,
                              std::vector<std::string>& warnings);

}  // namespace splice
