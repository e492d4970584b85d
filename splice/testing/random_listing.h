#pragma once
// Random sources and subst options of the kind that breaks listings: comment
// syntax, angle brackets, web addresses, keywords glued to punctuation, lists
// holding the words of the marks' own tags, delimiter pairs of quotes and '#',
// line comment texts, tabs, indentation and region markers.
// A test draws the choices from a seeded generator, a fuzzer from its input.

#include <cstddef>
#include <functional>
#include <string>

#include "splice/testing/subst_listing.h"

namespace testing_support {

// A number below `n` (0 when `n` is 0 or 1).
using Pick = std::function<std::size_t(std::size_t n)>;

struct ListingCase {
  std::string source;
  SubstSettings settings;
};

// A source of at most about `pieces` fragments, with lists, -c values, -l,
// a line comment text, tab expansion, a named region and common dedent.
ListingCase random_listing_case(const Pick& pick, std::size_t pieces);

// The case with its lists' words made of letters, digits and '_' in one
// keyword list and no context list: one whose keyword
// marks subst_keyword_marks can check.
ListingCase keyword_listing_case(ListingCase c);

}  // namespace testing_support
