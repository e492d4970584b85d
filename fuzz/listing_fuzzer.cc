// subst's listing of arbitrary sources, lists, -c values, -l, a line comment
// text, tab expansion, a named region and common dedent must read as the
// laid-out source in a browser: well-formed colour elements, nothing left
// open, the text equal to the source's once its tabs are expanded and it is
// cut and dedented (splice/testing/listing_soundness.h). A fault aborts with
// the case. Sources that ask for raw HTML or lack their region are passed over.
// Its keyword marks must lie exactly on the listed words that the page shows
// as code (the case with plain words, subst_keyword_marks), and the keyword
// passes must give the same page whether they take a list in one sweep or
// word by word.
//
// Input (FuzzedDataProvider): from the back, the choices of
// random_listing_case (lists, colours, -c values, -l, then the layout
// settings, which stay off when the input runs short) and, when the last
// byte is odd, the source's fragments too; when it is even, the bytes left
// at the front are the source itself, so a seed can hold readable code.
//
// Marks of marks can make the text grow without bound; a case whose marked
// text passes kMaxText is given up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/testing/random_listing.h"

namespace {

constexpr std::size_t kMaxText = std::size_t{1} << 16;
constexpr std::size_t kPieces = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool fragments = in.ConsumeBool();
  const testing_support::Pick pick = [&](std::size_t n) {
    return n <= 1 ? 0 : in.ConsumeIntegralInRange<std::size_t>(0, n - 1);
  };
  testing_support::ListingCase c = testing_support::random_listing_case(pick, fragments ? kPieces : 0);
  if (!fragments) c.source = in.ConsumeRemainingBytesAsString();
  const std::optional<testing_support::Soundness> got =
      testing_support::subst_listing_soundness(c.source, c.settings, kMaxText);
  if (got && !got->sound) fuzz::fail(got->fault + "\n" + testing_support::describe(c.source, c.settings));
  // Its keywords: marked exactly where the page shows them as code, and the
  // same whether a list is marked in one sweep or word by word.
  testing_support::ListingCase k = testing_support::keyword_listing_case(c);
  const std::optional<testing_support::Soundness> marks =
      testing_support::subst_keyword_marks(k.source, k.settings, kMaxText);
  if (marks && !marks->sound) fuzz::fail(marks->fault + "\n" + testing_support::describe(k.source, k.settings));
  const std::optional<std::string> one_sweep = testing_support::render_subst_page(c.source, c.settings, kMaxText);
  c.settings.one_sweep = false;
  const std::optional<std::string> word_by_word = testing_support::render_subst_page(c.source, c.settings, kMaxText);
  if (one_sweep && word_by_word && *one_sweep != *word_by_word) {
    fuzz::fail("one sweep and word by word give different pages\n" + testing_support::describe(c.source, c.settings));
  }
  return 0;
}
