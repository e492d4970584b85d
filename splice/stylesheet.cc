// The stylesheet of the <pre> form's classes, for --print-css.

#include "splice/stylesheet.h"

#include <utility>

namespace splice {

// A colour written into a stylesheet rule must not end it, add to it or run
// it into the rules after it: none when every colour is fit.
std::optional<std::string> css_value_error(const ListingStyle& style) {
  std::vector<std::pair<std::string, std::string>> values = {{"-q", style.comment_colour}};
  for (const std::string& c : style.keyword_colours) values.emplace_back("-n", c);
  for (const std::string& c : style.context_colours) values.emplace_back("-h", c);
  for (const auto& [option, value] : values) {
    if (value.find_first_of(";{}\"'\\") == std::string::npos && value.find("/*") == std::string::npos) {
      continue;
    }
    return "bad value in '" + option + value +
           "': a stylesheet's colour cannot hold ';', '{', '}', quotes, '\\' or '/*'";
  }
  return std::nullopt;
}

// A stylesheet that gives the <pre> form's classes the colours the options name.
std::string class_style_sheet(const ListingStyle& style, const ListingOptions& listing) {
  std::string css = ".c { color: #" + style.comment_colour + "; }\n";
  for (std::size_t k = 0; k < style.keyword_colours.size(); ++k) {
    css += ".k" + std::to_string(k + 1) + " { color: #" + style.keyword_colours[k] + "; }\n";
  }
  for (std::size_t g = 0; g < style.context_colours.size(); ++g) {
    css += ".g" + std::to_string(g + 1) + " { color: #" + style.context_colours[g] + "; }\n";
  }
  if (!listing.string_colour.empty()) css += ".s { color: #" + listing.string_colour + "; }\n";
  css += ".ln { color: #" + style.comment_colour +
         "; user-select: none; -webkit-user-select: none; }\n";
  css += ".hl { display: block; background-color: #" + listing.mark_colour + "; }\n";
  return css;
}

}  // namespace splice
