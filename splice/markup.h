#pragma once
// The comment delimiter pairs given with -c: the one-byte ones take part in
// the listing's markup, the first pair in the marking passes' comment test.

#include <string>
#include <string_view>
#include <vector>

namespace splice {

struct DelimiterPair {
  std::string opener;
  std::string closer;
};
using DelimiterTable = std::vector<DelimiterPair>;

// Splits a delimiter option's value at its first '-' (opener before, closer
// after); without '-', the opener is all but the last byte and the closer is
// empty. Appends the pair to `table`.
void add_delimiter_pair(std::string_view value, DelimiterTable& table);

}  // namespace splice
