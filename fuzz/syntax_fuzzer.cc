// The lexer of --syntax on arbitrary bytes, read as every language in turn:
// the listing must read as the source in a browser (well-formed colour
// elements, nothing left open, the text equal to the source's;
// splice/testing/listing_soundness.h), streaming it in small blocks must
// give the same page, and every byte gets one class. Sources that ask for
// raw HTML are passed over by the soundness check.
//
// Input (FuzzedDataProvider): from the back, whether literals are coloured,
// -l, a -c value and a --line-comment text from small tables, a keyword list
// of up to four words, each a consumed string; the bytes left at the front
// are the source itself, so a seed can hold readable code.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/syntax.h"
#include "splice/testing/subst_listing.h"

namespace {

constexpr std::string_view kDelimiters[] = {"", "(*-*)", "{-}", "#-", "\"-\"", "'-'", "$-", "/*-*/"};
constexpr std::string_view kLineComments[] = {"", "#", "--", ";", "\"", "'", "<", "@"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  testing_support::SubstSettings settings;
  if (in.ConsumeBool()) settings.string_colour = "a00000";
  settings.line_numbers = in.ConsumeBool();
  const std::string_view delimiter = kDelimiters[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kDelimiters) - 1)];
  if (!delimiter.empty()) settings.delimiters.emplace_back(delimiter);
  settings.line_comment = kLineComments[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kLineComments) - 1)];
  std::vector<std::string> words;
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 4); n > 0; --n) {
    words.push_back(in.ConsumeRandomLengthString(12));
  }
  settings.keyword_lists = {words};
  const std::string source = in.ConsumeRemainingBytesAsString();

  splice::WordTables tables;
  tables.add_keywords(words, "0000ff");
  splice::RenderOptions opts;
  opts.line_numbers = settings.line_numbers;
  splice::DelimiterTable pairs;
  for (const std::string& d : settings.delimiters) splice::add_delimiter_pair(d, pairs);
  const splice::MarkupContext ctx{opts, pairs, 2, settings.line_comment};
  const std::string text(splice::cut_at_zero(source));
  for (const splice::Syntax* syntax : splice::languages()) {
    settings.syntax = syntax->name;
    const std::optional<testing_support::Soundness> got =
        testing_support::subst_listing_soundness(source, settings);
    if (got && !got->sound) fuzz::fail(got->fault + "\n" + testing_support::describe(source, settings));

    const splice::SyntaxColours colours{tables, settings.string_colour};
    splice::RenderState whole_st;
    const std::string whole = splice::render_syntax_listing(text, *syntax, colours, ctx, whole_st);
    splice::RenderState st;
    std::string streamed;
    splice::render_syntax_listing(text, *syntax, colours, ctx, st,
                                  [&](std::string_view piece) { streamed += piece; }, 7);
    fuzz::check(whole == streamed, "streamed page differs for " + std::string(syntax->name));
    fuzz::check(splice::classify_listing(text, *syntax, colours, ctx).size() == text.size(),
                "not one class per byte");
  }
  return 0;
}
