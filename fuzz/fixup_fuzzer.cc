// The fix-up on arbitrary page bytes, differential: fix_comment_openers_text,
// the two streaming filters fed the page in arbitrary pieces, and PageWriter
// (line ends translated, fix on) must each give every byte and the removal
// count of the literal sweeps in splice/testing; any difference aborts.
//
// Input: the last byte is the number of cuts (0-15, modulo 16), the bytes
// before it the cut positions (each modulo the page's length + 1); the rest,
// from the front, is the page. The pieces between the cuts go to the
// streaming filters and to PageWriter one call each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/file_io.h"
#include "splice/fixup.h"
#include "splice/page_writer.h"
#include "splice/testing/reference_fixup.h"

namespace {

std::vector<std::string_view> cut(std::string_view page, std::vector<std::size_t> cuts) {
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (const std::size_t c : cuts) {
    pieces.push_back(page.substr(from, c - from));
    from = c;
  }
  pieces.push_back(page.substr(from));
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t count = 0;
  if (!input.empty()) {
    count = std::min<std::size_t>(static_cast<unsigned char>(input.back()) % 16, input.size() - 1);
    input.remove_suffix(1);
  }
  const std::string page(input.substr(0, input.size() - count));
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < count; ++i) {
    cuts.push_back(static_cast<unsigned char>(input[page.size() + i]) % (page.size() + 1));
  }
  const std::vector<std::string_view> pieces = cut(page, cuts);

  std::string want = page;
  const int want_removed = testing_support::reference_fix_comment_openers(want);

  std::string whole = page;
  const int removed = splice::fix_comment_openers_text(whole);
  fuzz::check(whole == want && removed == want_removed,
              "fix_comment_openers_text differs from the literal sweeps");

  // The two filters chained as PageWriter chains them, each fed piece by piece.
  splice::OpenerFix double_star("/**");
  splice::OpenerFix single_star("/*");
  std::string streamed;
  for (const std::string_view piece : pieces) {
    std::string swept;
    double_star.feed(piece, swept);
    single_star.feed(swept, streamed);
  }
  std::string swept;
  double_star.finish(swept);
  single_star.feed(swept, streamed);
  single_star.finish(streamed);
  fuzz::check(streamed == want && double_star.removed() + single_star.removed() == want_removed,
              "the streaming fix fed in pieces differs from the literal sweeps");

  // PageWriter takes LF text: the fix sees the translated line ends, which no
  // pattern holds.
  std::string file;
  splice::PageWriter writer([&](std::string_view bytes, std::string&) {
    file.append(bytes);
    return true;
  }, true);
  for (const std::string_view piece : pieces) writer.write(piece);
  std::string err;
  fuzz::check(writer.finish(err), "PageWriter failed on a sink that never fails");
  std::string translated = platform::to_text_mode(page);
  const int translated_removed = testing_support::reference_fix_comment_openers(translated);
  fuzz::check(file == translated && writer.fixes() == translated_removed,
              "PageWriter differs from the literal sweeps over the translated page");
  return 0;
}
