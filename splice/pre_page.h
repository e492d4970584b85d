#pragma once
// What the <pre> form adds to a page beyond its listing's text: the dedent of
// its cuts, its lines' ids and the attributes of its <pre> element.

#include <set>
#include <string>
#include <string_view>

#include "splice/page_job.h"
#include "splice/program.h"
#include "splice/template.h"

namespace splice {

// Whether a listing loses the indentation all its non-blank lines share: when
// asked (--dedent=auto), and in the <pre> and Markdown forms for any cut (a region, a part
// or a line range) whose dedent the program's options did not choose.
bool dedents_common_indentation(const ListingOptions& layout, const ListingStyle& style);

// Takes one option of a listing's look (--format=pre|markdown, --classes,
// --mark-lines, --mark-colour, --wrap, --line-anchors); false when `arg` is
// none of them or its value is bad.
bool take_look_option(std::string_view arg, ListingOptions& o);

// The prefixes of the line ids of one page's listings: made of letters,
// digits and '-' only, so that no text reaches an attribute unescaped, and
// unique on the page ("a", then "a-2", "a-3"...), so that every id is.
class AnchorPrefixes {
 public:
  // The prefix of the next listing: `wanted` when given, else one made from
  // the marker's name; "line" when nothing of either is left.
  std::string take(const std::optional<std::string>& wanted, std::string_view marker_name);

 private:
  std::set<std::string> used_;
};

// Gives a <pre> opening (as a program's layout writes it) the form's own
// attributes: the class the stylesheet styles, and unless its lines wrap a
// tab stop with a label naming the listing, so that a keyboard can scroll it.
void add_pre_attributes(PageLayout& layout, const ListingOptions& listing,
                        std::string_view marker_name);

}  // namespace splice
