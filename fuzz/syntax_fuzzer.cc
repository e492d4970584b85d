// The lexer of --syntax on arbitrary bytes, read as one language per input:
// a shipped one, one put together from random fields (which the parser must
// take), or the input's own bytes as a description (which the parser must
// take or reject with a message that names the file and the line; when it
// takes them, the lexer reads with them). The listing must read as the
// source in a browser (well-formed colour elements, nothing left open, the
// text equal to the source's; splice/testing/listing_soundness.h), streaming
// it in small blocks must give the same page, and every byte gets one class.
// Sources that ask for raw HTML are passed over by the soundness check.
//
// Input (FuzzedDataProvider): from the back, whether literals are coloured,
// -l, a -c value and a --line-comment text from small tables, a keyword list
// of up to four words, the language's choice and, for a description put
// together, its fields, each a consumed value. A description's own text, when
// the input holds one, comes first at the front (up to a backslash and the
// byte after it); the bytes left are the source itself, so a seed can hold
// readable code.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "splice/language_file.h"
#include "splice/syntax.h"
#include "splice/testing/shipped_languages.h"
#include "splice/testing/subst_listing.h"

namespace {

constexpr std::string_view kDelimiters[] = {"", "(*-*)", "{-}", "#-", "\"-\"", "'-'", "$-", "/*-*/"};
constexpr std::string_view kLineComments[] = {"", "#", "--", ";", "\"", "'", "<", "@"};

// Values for the fields of a description put together at random.
constexpr std::string_view kOpeners[] = {"//", "#", "--", ";", "\"", "'", "<", "/*", "{-", "(*", "*/",
                                         "\"\"\"", "'''", "`", "@\"", "$\"", "[[", "<!--", "/", "%"};
constexpr std::string_view kClosers[] = {"\"", "'", "*/", "-}", "*)", "\"\"\"", "]]", "-->", "`", "/", ">"};
constexpr std::string_view kFlags[] = {"prefix-only", "any-case", "no-escapes", "multi-line", "doubled",
                                       "fence=#",     "level==",  "short",      "word-start", "after=[{,"};
constexpr std::string_view kBlockFlags[] = {"", " nested", " level==", " level=#"};
constexpr std::string_view kPrefixes[] = {"prefixes=R", "prefixes=u8,L", "prefixes=b,rb,f", "prefixes=x_1"};
constexpr std::string_view kSigns[] = {"$", "@", "'", "#", "<", "-", "?", "/", "\""};
constexpr std::string_view kInterpolations[] = {"interpolation=${,}", "interpolation={,}", "interpolation=\\(,)",
                                                "interpolation={,} format=: conversion=!", "interpolation=\",\""};

template <std::size_t N>
std::string_view pick(FuzzedDataProvider& in, const std::string_view (&table)[N]) {
  return table[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// One literal form's line, always one the parser takes.
std::string literal_line(FuzzedDataProvider& in) {
  const bool character = in.ConsumeBool();
  std::string line = character ? "char " : "string ";
  line += std::string(pick(in, kOpeners)) + " ";
  const std::size_t end = character ? 0 : in.ConsumeIntegralInRange<std::size_t>(0, 4);
  constexpr std::string_view kEnds[] = {"", "delimited", "quote-run", "paired", "word"};
  line += end == 0 ? std::string(pick(in, kClosers)) : std::string(kEnds[end]);
  const bool prefixed = in.ConsumeBool();
  if (prefixed) line += " " + std::string(pick(in, kPrefixes));
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 3); n > 0; --n) {
    const std::string_view flag = pick(in, kFlags);
    if ((flag == "prefix-only" || flag == "any-case") && !prefixed) continue;
    // These need a closer.
    const bool closer_only = flag == "doubled" || flag == "short" || flag.find('=') != std::string_view::npos;
    if (closer_only && end != 0) continue;
    line += " " + std::string(flag);
  }
  if (end == 0 && in.ConsumeBool()) line += " " + std::string(pick(in, kInterpolations));
  return line + "\n";
}

// The fields of the script and markup languages, each of a form the parser takes.
void add_script_fields(FuzzedDataProvider& in, std::string& text) {
  constexpr std::string_view kLines[] = {
      "line-comment # after=;&|()`\n", "line-comment # word-start\n", "block-comment = =cut line-start\n",
      "block-comment =begin =end line-start\n", "keywords-any-case\n", "code-escape \\\n",
      "heredoc << marks=-~ quotes='\"\\ blanks\n", "heredoc <<< indented tail=;\n", "code-between <?php ?>\n",
      "code-between < >\n", "text-form <!-- --> comment\n", "text-form & ; escape word\n",
      "text-form <![CDATA[ ]]> preprocessor\n", "label :\n", "plain-after -> .\n", "indented-string |>\n",
      "end-of-code __END__\n"};
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 4); n > 0; --n) {
    const std::string_view line = pick(in, kLines);
    // Fields given once: a second of the same is left out.
    const std::string field = "\n" + std::string(line.substr(0, line.find_first_of(" \n")));
    const bool repeats = field == "\nheredoc" || field == "\ncode-between" || field == "\ntext-form";
    if (repeats || (text.find(field + " ") == std::string::npos && text.find(field + "\n") == std::string::npos)) {
      text += line;
    }
  }
}

// A description of random fields, each of a form the parser takes.
std::string random_description(FuzzedDataProvider& in) {
  std::string text = "name fuzz\n";
  if (in.ConsumeBool()) text += "line-comment " + std::string(pick(in, kOpeners)) + (in.ConsumeBool() ? " continued\n" : "\n");
  if (in.ConsumeBool()) {
    text += "block-comment " + std::string(pick(in, kOpeners)) + " " + std::string(pick(in, kClosers)) +
            std::string(pick(in, kBlockFlags)) + "\n";
  }
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 4); n > 0; --n) text += literal_line(in);
  if (in.ConsumeBool()) text += "identifier-bytes " + std::string(pick(in, kSigns)) + "\n";
  if (in.ConsumeBool()) text += "digit-separator " + std::string(pick(in, kSigns)) + "\n";
  if (in.ConsumeBool()) text += "verbatim-identifier " + std::string(pick(in, kSigns)) + "\n";
  if (in.ConsumeBool()) text += in.ConsumeBool() ? "preprocessor # if-zero headers=include\n" : "preprocessor #\n";
  add_script_fields(in, text);
  if (in.ConsumeBool()) text += "regex " + std::string(pick(in, kSigns)) + " return typeof\n";
  return text;
}

// The language of this input: a shipped one, or one its bytes describe.
std::optional<splice::Syntax> description(FuzzedDataProvider& in, const splice::Syntax*& shipped) {
  const std::vector<const splice::Syntax*> all = testing_support::shipped_languages().all();
  fuzz::check(!all.empty(), "no shipped languages");
  const std::size_t choice = in.ConsumeIntegralInRange<std::size_t>(0, all.size() + 1);
  shipped = choice < all.size() ? all[choice] : nullptr;
  if (shipped) return std::nullopt;
  const bool generated = choice == all.size();
  const std::string text = generated ? random_description(in) : in.ConsumeRandomLengthString(512);
  const splice::BaseLookup base_of = [](std::string_view name) { return testing_support::shipped_language(name); };
  std::string why;
  std::optional<splice::Syntax> read = splice::parse_language(text, "fuzz.lang", base_of, why);
  if (generated) fuzz::check(read.has_value(), "a description of valid fields is rejected: " + why + "\n" + text);
  if (!read) fuzz::check(why.starts_with("fuzz.lang:") && why.find(": expected ") != std::string::npos, why);
  return read;
}

std::string text_of(const std::string& source) { return std::string(splice::cut_at_zero(source)); }

// Streamed in small blocks, the page is the same; every byte gets one class.
void same_pages_and_classes(const std::string& text, const splice::Syntax& syntax,
                            const testing_support::SubstSettings& settings, const std::vector<std::string>& words) {
  splice::WordTables tables;
  tables.add_keywords(words, "0000ff");
  splice::RenderOptions opts;
  opts.line_numbers = settings.line_numbers;
  splice::DelimiterTable pairs;
  for (const std::string& d : settings.delimiters) splice::add_delimiter_pair(d, pairs);
  const splice::MarkupContext ctx{opts, pairs, 2, settings.line_comment};
  const splice::SyntaxColours colours{tables, settings.string_colour};
  splice::RenderState whole_st;
  const std::string whole = splice::render_syntax_listing(text, syntax, colours, ctx, whole_st);
  splice::RenderState st;
  std::string streamed;
  splice::render_syntax_listing(text, syntax, colours, ctx, st, [&](std::string_view piece) { streamed += piece; }, 7);
  fuzz::check(whole == streamed, "streamed page differs for " + syntax.name);
  fuzz::check(splice::classify_listing(text, syntax, colours, ctx).size() == text.size(), "not one class per byte");
}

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
  const splice::Syntax* shipped = nullptr;
  const std::optional<splice::Syntax> described = description(in, shipped);
  const splice::Syntax* syntax = shipped ? shipped : described ? &*described : nullptr;
  if (!syntax) return 0;
  settings.language = syntax;
  const std::string source = in.ConsumeRemainingBytesAsString();

  const std::optional<testing_support::Soundness> got = testing_support::subst_listing_soundness(source, settings);
  if (got && !got->sound) fuzz::fail(got->fault + "\n" + testing_support::describe(source, settings));

  same_pages_and_classes(text_of(source), *syntax, settings, words);
  return 0;
}
