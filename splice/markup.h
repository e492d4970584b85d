#pragma once
// The comment delimiter pairs given with -c: each colours what lies between
// its opener and its closer.

#include <string>
#include <string_view>
#include <vector>

namespace splice {

struct DelimiterPair {
  std::string opener;
  std::string closer;
};
using DelimiterTable = std::vector<DelimiterPair>;

// Whether the pair can ever open a colour: its opener is not empty and does
// not begin with a byte that starts the listing's own sequences.
inline bool can_open(const DelimiterPair& pair) {
  return !pair.opener.empty() && std::string_view("*/<>").find(pair.opener[0]) == std::string_view::npos;
}

// Splits a delimiter option's value at its first '-' (opener before, closer
// after); without '-', the opener is all but the last byte and the closer is
// empty. Appends the pair to `table`.
void add_delimiter_pair(std::string_view value, DelimiterTable& table);

// Takes a -c option (`arg` whole, "-c" and all) into `table`. A pair that can
// never open colours nothing: it is left out, and `warnings` says so.
void take_delimiter_option(std::string_view arg, DelimiterTable& table,
                           std::vector<std::string>& warnings);

}  // namespace splice
