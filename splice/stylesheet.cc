// The colours a stylesheet of the <pre> form's classes may hold, for
// --print-css; the theme writes the stylesheet itself.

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

}  // namespace splice
