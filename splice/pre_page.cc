// The <pre> form's page: dedent of cuts, line ids and the <pre> element's
// attributes.

#include "splice/pre_page.h"

#include <algorithm>

#include "platform/command_line.h"
#include "splice/render.h"

namespace splice {

bool dedents_common_indentation(const ListingOptions& layout, const ListingStyle& style) {
  if (layout.dedent_auto) return true;
  const bool cut = layout.region || layout.lines || style.cuts_region;
  return (layout.form.pre() || layout.form.markdown()) && cut && !style.dedent_chosen;
}

bool take_look_option(std::string_view arg, ListingOptions& o) {
  if (arg == "--format=pre") {
    o.form.format = ListingFormat::Pre;
  } else if (arg == "--format=markdown") {
    o.form.format = ListingFormat::Markdown;
  } else if (arg == "--classes") {
    // Class names are the <pre> form's: asking for them asks for it, unless
    // a Markdown page, which has no markup to name, was asked for.
    if (!o.form.markdown()) o.form.format = ListingFormat::Pre;
    o.form.classes = true;
  } else if (arg.starts_with("--mark-lines=") && parse_line_list(arg.substr(13))) {
    o.mark_lines = *parse_line_list(arg.substr(13));
    o.mark_lines_text = std::string(arg.substr(13));
  } else if (arg.starts_with("--mark-colour=") && platform::is_colour_value(arg.substr(14))) {
    o.mark_colour = std::string(arg.substr(14));
  } else if (arg == "--wrap") {
    o.wrap = true;
  } else if (arg == "--line-anchors" || arg.starts_with("--line-anchors=")) {
    o.line_anchors = std::string(arg.substr(std::min(arg.size(), std::size_t{15})));
  } else {
    return false;
  }
  return true;
}

namespace {

bool id_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Letters, digits and '-' of `text`; every run of other bytes becomes one
// '-', and none starts or ends it.
std::string id_text(std::string_view text) {
  std::string id;
  bool gap = false;
  for (const char c : text) {
    if (!id_byte(c)) {
      gap = true;
      continue;
    }
    if (gap && !id.empty() && id.back() != '-') id += '-';
    gap = false;
    id += c;
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  return id;
}

}  // namespace

std::string AnchorPrefixes::take(const std::optional<std::string>& wanted,
                                 std::string_view marker_name) {
  std::string base = id_text(wanted && !wanted->empty() ? *wanted : std::string(marker_name));
  if (base.empty()) base = "line";
  std::string prefix = base;
  for (int n = 2; used_.count(prefix) != 0; ++n) prefix = base + "-" + std::to_string(n);
  used_.insert(prefix);
  return prefix;
}

void add_pre_attributes(PageLayout& layout, const ListingOptions& listing,
                        std::string_view marker_name) {
  std::string& opening = layout.paragraph_opening;
  const std::size_t at = opening.find("<pre");
  if (!listing.form.pre() || at == std::string::npos) return;
  std::string attributes;
  if (listing.form.classes) attributes += listing.wrap ? " class=\"listing wrap\"" : " class=\"listing\"";
  if (!listing.wrap) {
    attributes += " tabindex=\"0\" role=\"region\" aria-label=\"" + attribute_text(marker_name) + "\"";
  }
  opening.insert(at + 4, attributes);
}

}  // namespace splice
