// Region extraction on arbitrary text with arbitrary -sp values, -ns and
// one-time dedent states, run once per pass of a chain over the same text.
// Checks that a cut never grows the text, that a text without a region
// marker is left as it was with nothing printed, that every cut prints its
// "|" last, and that dedent_after_line_ends equals the reference loop (search for
// LF and the spaces, splice, resume after the LF).
//
// On the same text, before the passes: the named cut for "a" and for the
// name of the text's first marker keeps whole source lines, in order, no
// marker line among them, one line number per kept line, and finds a region
// whose opener stands alone on a line; tab expansion with the width below
// (0 leaves the text) leaves no tab, changes nothing but tabs to spaces and
// ends a line that ended in a tab at a tab stop; the common dedent takes
// the same run off every non-blank line and leaves no run shared.
//
// Input (FuzzedDataProvider): the last byte holds the flags (bit 0 -ns, bit 1
// subst-pre's printed width, bit 2 the default dedent already spent, bits 3-4
// the number of passes less one), the byte before it the width (0-80, modulo
// 81) for the reference-loop comparison. From the front: the -sp value as a
// random-length string (a backslash and any other byte end a string, "\\"
// stands for one), read by leading_integer as the driver reads it; the rest
// is the text, cut at its first zero byte.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/region.h"
#include "splice/testing/reference_search.h"
#include "splice/text_edit.h"
#include "splice/text_layout.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf == std::string_view::npos ? lf : lf - start));
    if (lf == std::string_view::npos) return lines;
    start = lf + 1;
  }
}

std::string without_spaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

void check_named_region(std::string_view text, std::string_view name) {
  const std::optional<splice::NamedRegion> got = splice::extract_named_region(text, name);
  const std::vector<std::string_view> source = lines_of(text);
  const std::string alone = "//////// " + std::string(name);
  if (!got) {
    for (const std::string_view line : source) {
      fuzz::check(line != alone && line != alone + "\r",
                  "a region whose opener stands alone was not found");
    }
    return;
  }
  const std::vector<std::string_view> kept = lines_of(got->text);
  const std::vector<splice::Pos>& numbers = got->line_numbers;
  fuzz::check(kept.size() == numbers.size(), "not one line number per kept line");
  for (std::size_t k = 0; k < kept.size(); ++k) {
    fuzz::check(numbers[k] >= 1 && (k == 0 || numbers[k] > numbers[k - 1]),
                "line numbers not increasing from 1");
    if (got->text.empty()) break;  // an empty region: the number of the line after its opener
    fuzz::check(static_cast<std::size_t>(numbers[k]) <= source.size(),
                "a line number past the text");
    const std::string_view line = source[static_cast<std::size_t>(numbers[k]) - 1];
    // The last kept line lost its line end, CR included.
    const bool last_without_cr = k + 1 == kept.size() && line.size() == kept[k].size() + 1 &&
                                 line.starts_with(kept[k]) && line.back() == '\r';
    const bool same = line == kept[k] || last_without_cr;
    fuzz::check(same, "a kept line differs from its source line");
    fuzz::check(kept[k].find(splice::kRegionMarker) == std::string_view::npos,
                "a marker line kept");
  }
}

void check_expand_tabs(const std::string& text, int width) {
  std::string expanded = text;
  splice::expand_tabs(expanded, width);
  if (width < 1) {
    fuzz::check(expanded == text, "tabs expanded without a width");
    return;
  }
  fuzz::check(expanded.find('\t') == std::string::npos, "a tab left");
  fuzz::check(without_spaces(expanded) == without_spaces(text), "more than tabs changed");
  const std::vector<std::string_view> before = lines_of(text);
  const std::vector<std::string_view> after = lines_of(expanded);
  fuzz::check(before.size() == after.size(), "the lines changed in number");
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (before[k].ends_with('\t')) {
      fuzz::check(after[k].size() % static_cast<std::size_t>(width) == 0,
                  "a tab ends off a tab stop");
    }
  }
}

void check_common_dedent(const std::string& text) {
  std::string dedented = text;
  const std::string removed = splice::remove_common_indentation(dedented);
  fuzz::check(removed.find_first_not_of(" \t") == std::string::npos,
              "removed more than indentation");
  const std::vector<std::string_view> before = lines_of(text);
  const std::vector<std::string_view> after = lines_of(dedented);
  fuzz::check(before.size() == after.size(), "the lines changed in number");
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (splice::is_blank_line(before[k])) {
      const bool lost_part = before[k].ends_with(after[k]) &&
                             before[k].size() - after[k].size() <= removed.size();
      fuzz::check(lost_part, "a blank line lost more than the run");
    } else {
      fuzz::check(removed + std::string(after[k]) == before[k], "a line did not lose the run");
    }
  }
  std::string again = dedented;
  fuzz::check(splice::remove_common_indentation(again).empty(), "a shared run was left");
}

// The dedent loop as first written.
int reference_dedent(std::string& text, int width) {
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

  check_named_region(text, "a");
  if (const std::size_t m = text.find(splice::kRegionMarker); m != std::string::npos) {
    // The first marker's name: the word after its slashes and white space.
    const std::size_t word = text.find_first_not_of(" \t", text.find_first_not_of('/', m));
    const std::size_t end = text.find_first_of(" \t\r\n", word);
    if (word != std::string::npos && end != word) {
      check_named_region(text, std::string_view(text).substr(word, end - word));
    }
  }
  check_expand_tabs(text, width);
  check_common_dedent(text);

  {
    std::string fast = text;
    std::string reference = text;
    const int fast_count = splice::dedent_after_line_ends(fast, width);
    // Width 0 is no dedent at all; the reference loop would take LF for its pattern.
    const int reference_count = width > 0 ? reference_dedent(reference, width) : 0;
    fuzz::check(fast == reference && fast_count == reference_count,
                "dedent_after_line_ends differs from the reference loop");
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
