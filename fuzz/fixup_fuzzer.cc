// The fix-up pass on arbitrary page bytes (zero bytes included: the pass
// reads the output page in binary mode). Checks that every counted removal
// took exactly the seven bytes of "</font>" out, that the page kept every
// other byte in order, and that a page with nothing to fix stays as it was.
//
// Input: the whole input is the page.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "splice/fixup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  std::string page = original;
  const int removed = splice::fix_comment_openers_text(page);
  fuzz::check(removed >= 0, "a negative removal count");
  fuzz::check(page.size() + 7 * static_cast<std::size_t>(removed) == original.size(),
              "the page did not shrink by 7 bytes per removal");
  std::size_t k = 0;
  for (const char c : original) {
    if (k < page.size() && page[k] == c) ++k;
  }
  fuzz::check(k == page.size(), "the fixed page is not the old one with bytes taken out");
  if (removed == 0) fuzz::check(page == original, "a page with nothing to fix was changed");
  return 0;
}
