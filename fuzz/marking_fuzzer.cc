// The marking passes on arbitrary text, keyword lists, context lists, -c
// values and colours. Differential: every byte of the marked text and of the
// console output of mark_in_context and mark_keywords must equal what the
// literal in-place passes of splice/testing give; any difference aborts.
//
// Input (FuzzedDataProvider): the last byte holds the flags (bit 0 the
// IgnoreMarks rule, bit 1 trace lines, bit 2 a colour is given, bits 3-4 the
// number of -c values). From the front: the -c values, the colour, the
// keyword list's bytes and the context list's bytes, each a random-length
// string (a backslash and any other byte end a string, "\\" stands for one);
// the rest is the source text, cut at its first zero byte as a pass cuts it.
//
// Marks are searched like any text, so a word such as "font" marks the tags
// of earlier marks and every repeat of it in a list doubles them: a long list
// grows the text without bound. The passes therefore run one word or pair at
// a time (as they do inside one call) and stop, both alike, once the text
// has outgrown kMaxText.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/marking.h"
#include "splice/testing/reference_marking.h"

namespace {

constexpr std::size_t kMaxText = 1 << 13;

void check_same(const std::string& fast, const std::string& plain, const std::ostringstream& fast_console,
                const std::ostringstream& plain_console, const char* pass) {
  if (fast == plain && fast_console.str() == plain_console.str()) return;
  std::fprintf(stderr, "%s: fast text (%zu bytes) or console differs from the reference\n", pass,
               fast.size());
  fuzz::fail(pass);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  splice::KeywordMarking how;
  how.rule = (flags & 1) ? splice::MarkRule::IgnoreMarks : splice::MarkRule::SkipMarked;
  how.trace = (flags & 2) != 0;
  splice::DelimiterTable delimiters;
  for (int i = 0; i < ((flags >> 3) & 3); ++i) {
    splice::add_delimiter_pair(in.ConsumeRandomLengthString(16), delimiters);
  }
  std::optional<std::string> colour;
  if (flags & 4) colour = in.ConsumeRandomLengthString(16);
  const std::vector<std::string> words = splice::split_word_list(in.ConsumeRandomLengthString(256));
  const std::vector<std::string> entries = splice::split_line_list(in.ConsumeRandomLengthString(256));
  const std::string source = in.ConsumeRemainingBytesAsString();

  for (const std::string& w : words) {
    fuzz::check(!w.empty() && w.find_first_of(" \t\n\v\f\r") == std::string::npos,
                "split_word_list gave an empty word or one with white space");
  }

  std::string fast(splice::cut_at_zero(source));
  std::string plain = fast;
  std::ostringstream fast_console, plain_console;
  for (std::size_t i = 0; i + 1 < entries.size() && fast.size() <= kMaxText; i += 2) {
    const std::vector<std::string> pair = {entries[i], entries[i + 1]};
    splice::mark_in_context(fast, pair, colour, delimiters, fast_console);
    testing_support::reference_mark_in_context(plain, pair, colour, delimiters, plain_console);
    check_same(fast, plain, fast_console, plain_console, "mark_in_context");
  }
  // The keyword pass runs on the context pass's output, as a later pass of
  // the chain would: it meets the marks written before it.
  for (std::size_t i = 0; i < words.size() && fast.size() <= kMaxText; ++i) {
    const std::vector<std::string> word = {words[i]};
    splice::mark_keywords(fast, word, colour, delimiters, how, fast_console);
    testing_support::reference_mark_keywords(plain, word, colour, delimiters, how, plain_console);
    check_same(fast, plain, fast_console, plain_console, "mark_keywords");
  }
  // Lists short enough to stay under the bound also go through whole, as
  // the driver passes them.
  if (fast.size() <= kMaxText) {
    std::string whole(splice::cut_at_zero(source));
    std::ostringstream whole_console;
    splice::mark_in_context(whole, entries, colour, delimiters, whole_console);
    splice::mark_keywords(whole, words, colour, delimiters, how, whole_console);
    fuzz::check(whole == fast && whole_console.str() == fast_console.str(),
                "whole lists mark differently from one word or pair at a time");
  }
  return 0;
}
