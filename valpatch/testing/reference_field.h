#pragma once
// A reference for valpatch's field search, for tests and the fuzzer only: it
// classifies every byte first and decides each question by looking back
// from the byte in question, where the program walks forward once.

#include <cstddef>
#include <string>
#include <string_view>

namespace valpatch_testing {

constexpr std::size_t kNone = std::string_view::npos;

struct ReferenceField {
  bool named = false;        // the name stands where a field is declared, '=' or not
  std::size_t equals = kNone;  // the field's '='
  std::size_t begin = kNone;   // its old value: after the '=' and its spaces ...
  std::size_t end = kNone;     // ... up to the ';' or ',' that ends it; kNone when none
};

// The field `field` of `text` as the rules say: the first whole identifier
// in code that stands directly in a class, interface, enum or record body
// (an anonymous class's or an enum constant's included) or outside every
// bracket, outside any field's value, with white space and a single '='
// after it.
ReferenceField reference_field(std::string_view text, std::string_view field);

// Removes the spaces before every CR LF by searching " \r\n" from the start
// again after each removal; returns how many went.
std::ptrdiff_t remove_spaces_by_search(std::string& text);

}  // namespace valpatch_testing
