// Region extraction on arbitrary text with arbitrary -sp values, -ns and
// one-time dedent states, run once per pass of a chain over the same text.
// Checks that a cut never grows the text, that a text without a region
// marker is left as it was with nothing printed, that every cut prints its
// "|" last, and that dedent_after_line_ends equals the plain loop (search for
// LF and the spaces, splice, resume after the LF).
//
// Input (FuzzedDataProvider): the last byte holds the flags (bit 0 -ns, bit 1
// subst-pre's printed width, bit 2 the default dedent already spent, bits 3-4
// the number of passes less one), the byte before it the width (0-80, modulo
// 81) for the plain-loop comparison. From the front: the -sp value as a
// random-length string (a backslash and any other byte end a string, "\\"
// stands for one), read by leading_integer as the driver reads it; the rest
// is the text, cut at its first zero byte.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/region.h"
#include "splice/testing/reference_search.h"
#include "splice/text_edit.h"

namespace {

// The dedent loop as first written.
int plain_dedent(std::string& text, int width) {
  const std::string pattern = "\n" + std::string(static_cast<std::size_t>(width), ' ');
  int removed = 0;
  for (splice::Pos k = splice::find_from(text, pattern, 0); k != -1;
       k = splice::find_from(text, pattern, k + 1)) {
    testing_support::replace_at(text, pattern, "\n", k);
    ++removed;
  }
  return removed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  splice::RegionOptions opts;
  opts.no_default_dedent = (flags & 1) != 0;
  bool pending = (flags & 4) == 0;
  const int passes = 1 + ((flags >> 3) & 3);
  opts.region_dedent = splice::leading_integer(in.ConsumeRandomLengthString(24));
  const int width = in.ConsumeIntegralInRange<int>(0, 80);
  std::string text(splice::cut_at_zero(in.ConsumeRemainingBytesAsString()));

  {
    std::string fast = text;
    std::string plain = text;
    const int fast_count = splice::dedent_after_line_ends(fast, width);
    // Width 0 is no dedent at all; the plain loop would take LF for its pattern.
    const int plain_count = width > 0 ? plain_dedent(plain, width) : 0;
    fuzz::check(fast == plain && fast_count == plain_count,
                "dedent_after_line_ends differs from the plain loop");
  }

  for (int pass = 0; pass < passes; ++pass) {
    const bool has_marker = text.find(splice::kRegionMarker) != std::string::npos;
    const std::string before = text;
    std::ostringstream console;
    splice::Status status("subst-pre", console, console);
    splice::show_cut(splice::extract_region(text, opts, pending), (flags & 2) != 0, status);
    const std::string printed = console.str();
    if (!has_marker) {
      fuzz::check(text == before && printed.empty(), "a text without a marker was changed");
      continue;
    }
    fuzz::check(text.size() <= before.size(), "a region cut grew the text");
    fuzz::check(!printed.empty() && printed.back() == '|', "a region cut did not end with '|'");
    fuzz::check(printed.find_first_not_of("*|-0123456789\n") == std::string::npos,
                "a region cut printed something else than marks and its width");
  }
  return 0;
}
