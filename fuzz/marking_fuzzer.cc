// The marking passes on arbitrary text, keyword lists, context lists, -c
// values and colours. Differential: every byte of the marked text, the
// number of marks and the trace of mark_in_context and mark_keywords must
// equal what the reference passes of splice/testing give; any
// difference aborts.
//
// Input (FuzzedDataProvider): the last byte holds the flags (bit 0 the
// IgnoreMarks rule, bit 1 trace lines, bit 2 a colour is given, bits 3-4 the
// number of -c values, bit 5 a line comment text is given). From the front:
// the -c values, the colour, the line comment text, the keyword list's bytes
// and the context list's bytes, each a random-length
// string (a backslash and any other byte end a string, "\\" stands for one);
// the rest is the source text, cut at its first zero byte as a pass cuts it.
//
// The reference passes take time quadratic in the text, so the passes run
// one word or pair at a time (as they do inside one call), and stop, both
// alike, before one whose marks could take the text past kMaxText (every
// occurrence marked, overlapping ones too).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/marking.h"
#include "splice/testing/listing_soundness.h"
#include "splice/testing/reference_marking.h"

namespace {

constexpr std::size_t kMaxText = 1 << 13;

// The size the text could reach when every occurrence of `pattern` took
// `growth` more bytes.
std::size_t bound_after(const std::string& text, const std::string& pattern, std::size_t growth) {
  std::size_t count = 0;
  for (std::size_t k = text.find(pattern); k != std::string::npos && !pattern.empty();
       k = text.find(pattern, k + 1)) {
    ++count;
  }
  return text.size() + count * growth;
}

std::size_t mark_growth(const std::optional<std::string>& colour, const std::string& word) {
  return splice::highlight_mark(colour ? *colour : splice::kDefaultMarkColour, word).size();
}

// One side of the comparison: its text, marks and trace so far.
struct Side {
  std::string text;
  int marks = 0;
  std::ostringstream trace;
  splice::KeywordMarking how;

  Side(std::string_view source, splice::MarkRule rule, bool traced) : text(source) {
    how.rule = rule;
    if (traced) how.trace = testing_support::trace_to(trace);
  }
};

void check_same(const Side& fast, const Side& plain, const char* pass) {
  if (fast.text == plain.text && fast.marks == plain.marks && fast.trace.str() == plain.trace.str()) {
    return;
  }
  std::fprintf(stderr, "%s: fast text (%zu bytes), marks or trace differ from the reference\n",
               pass, fast.text.size());
  std::fprintf(stderr, "fast (%d marks): %s\nreference (%d marks): %s\n", fast.marks,
               testing_support::quoted(fast.text).c_str(), plain.marks,
               testing_support::quoted(plain.text).c_str());
  fuzz::fail(pass);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  const splice::MarkRule rule = (flags & 1) ? splice::MarkRule::IgnoreMarks : splice::MarkRule::SkipMarked;
  const bool traced = (flags & 2) != 0;
  splice::DelimiterTable delimiters;
  for (int i = 0; i < ((flags >> 3) & 3); ++i) {
    splice::add_delimiter_pair(in.ConsumeRandomLengthString(16), delimiters);
  }
  std::optional<std::string> colour;
  if (flags & 4) colour = in.ConsumeRandomLengthString(16);
  std::string line_comment;
  if (flags & 32) line_comment = in.ConsumeRandomLengthString(8);
  const std::vector<std::string> words = splice::split_word_list(in.ConsumeRandomLengthString(256));
  const std::vector<std::string> entries = splice::split_line_list(in.ConsumeRandomLengthString(256));
  const std::string source = in.ConsumeRemainingBytesAsString();

  for (const std::string& w : words) {
    fuzz::check(!w.empty() && w.find_first_of(" \t\n\v\f\r") == std::string::npos,
                "split_word_list gave an empty word or one with white space");
  }

  Side fast(splice::cut_at_zero(source), rule, traced);
  Side plain(fast.text, rule, traced);
  bool bounded = true;
  for (std::size_t i = 0; i + 1 < entries.size() && bounded; i += 2) {
    if (bound_after(fast.text, entries[i], mark_growth(colour, entries[i + 1])) > kMaxText) {
      bounded = false;
      break;
    }
    const std::vector<std::string> pair = {entries[i], entries[i + 1]};
    fast.marks += splice::mark_in_context(fast.text, pair, colour, delimiters, line_comment);
    plain.marks += testing_support::reference_mark_in_context(plain.text, pair, colour, delimiters,
                                                              line_comment);
    check_same(fast, plain, "mark_in_context");
  }
  // The keyword pass runs on the context pass's output, as a later pass of
  // the chain would: it meets the marks written before it.
  for (std::size_t i = 0; i < words.size() && bounded; ++i) {
    if (bound_after(fast.text, words[i], mark_growth(colour, words[i])) > kMaxText) {
      bounded = false;
      break;
    }
    const std::vector<std::string> word = {words[i]};
    fast.marks += splice::mark_keywords(fast.text, word, colour, delimiters, fast.how, line_comment);
    plain.marks += testing_support::reference_mark_keywords(plain.text, word, colour, delimiters,
                                                            plain.how, line_comment);
    check_same(fast, plain, "mark_keywords");
  }
  // Lists short enough to stay under the bound also go through whole, as
  // the driver passes them: words of letters and digits in one sweep, and
  // again with a sweep for every word.
  if (bounded) {
    for (const bool one_sweep : {true, false}) {
      Side whole(splice::cut_at_zero(source), rule, traced);
      whole.how.one_sweep = one_sweep;
      whole.marks += splice::mark_in_context(whole.text, entries, colour, delimiters, line_comment);
      whole.marks += splice::mark_keywords(whole.text, words, colour, delimiters, whole.how, line_comment);
      fuzz::check(whole.text == fast.text && whole.marks == fast.marks &&
                      whole.trace.str() == fast.trace.str(),
                  one_sweep ? "whole lists in one sweep mark differently from one word or pair at a time"
                            : "whole lists word by word mark differently from one word or pair at a time");
    }
  }
  return 0;
}
