#pragma once
// Listings coloured as their language reads them: a language is a
// description held as data (its comment forms, literal forms, identifier
// bytes, preprocessor rule), read by one forward lexer that writes the
// listing as it goes and looks each identifier up in the word tables.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "splice/render.h"

namespace splice {

// How a literal ends once opened.
enum class LiteralEnd {
  Closer,     // at its closer
  Delimited,  // at ')' + the delimiter read after the opener + '"' (C++ raw strings)
  QuoteRun,   // at as many quotes as opened it, three or more (C# raw strings)
};

struct LiteralForm {
  std::string_view opener = {};    // the bytes after the prefix: "\"", "'''", "@\""
  std::string_view closer = {};    // with LiteralEnd::Closer
  std::string_view prefixes = {};  // space separated words that may stand right before the opener
  bool bare = true;           // it opens without a prefix too
  bool escapes = true;        // a backslash keeps the next byte from ending it
  bool one_line = true;       // a line end that no backslash escapes ends it
  bool doubled_closer = false;  // the closer written twice is text ("" in @"...")
  LiteralEnd end = LiteralEnd::Closer;
};

struct Syntax {
  std::string_view name = {};
  std::string_view extensions = {};        // space separated, each with its dot
  std::string_view identifier_extra = {};  // identifier bytes besides letters, digits, '_', 0x80..0xff
  std::string_view block_open = {};        // "/*", or empty
  std::string_view block_close = {};
  std::string_view line_comment = {};      // "//" or "#"
  bool line_comment_continues = false;  // a backslash at its line's end carries it on
  std::span<const LiteralForm> literals = {};  // tried in this order
  bool prefixes_any_case = false;
  bool digit_separator = false;       // a ' inside a number is a digit, not a quote
  bool preprocessor = false;          // '#' first on a line opens a directive
  std::string_view header_directives = {};  // directives whose "<...>" is a literal
  bool if_zero_comment = false;       // "#if 0" up to its "#else", "#elif" or "#endif" is a comment
  char verbatim_identifier = 0;       // C#'s '@': "@class" is a name, not a keyword
};

// The languages, in the order the help lists them.
std::span<const Syntax* const> languages();

// "c, cpp, csharp, java, javascript, python".
std::string language_names();

// The language called `name`, or none.
const Syntax* find_syntax(std::string_view name);

// The language of a source file by its name's extension, or none.
const Syntax* syntax_for_path(std::string_view path);

// What a listed word is coloured with.
struct ContextWord {
  std::string context;
  std::size_t offset = 0;  // where the word stands in the context
  std::string colour;
};

// The keyword and context lists of a run, keyed by word: contexts first,
// then keywords, each in the order its group and its entries came.
class WordTables {
 public:
  // Every word of `words` gets `colour` unless an earlier group took it.
  void add_keywords(const std::vector<std::string>& words, std::string_view colour);
  // The (context, word) pairs of a context list; pairs that break the format
  // are skipped.
  void add_contexts(const std::vector<std::string>& entries, std::string_view colour);

  // The colour of the identifier `text[begin, end)`, or none.
  std::optional<std::string_view> colour_at(std::string_view text, std::size_t begin,
                                            std::size_t end) const;

 private:
  // Looked up by the identifier's bytes in place, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> keywords_;
  std::unordered_map<std::string, std::vector<ContextWord>, Hash, std::equal_to<>> contexts_;
  std::size_t longest_ = 0;
  // Bit L of the entry of byte B: some word of length L (up to 63) begins with B.
  std::uint64_t lengths_[256] = {};
  void note(std::string_view word);
};

// What a byte of a listing is, as the lexer reads it.
enum class ByteClass : char {
  Code = 'c',
  Word = 'w',     // a listed word, coloured
  Comment = 'm',  // inside a comment colour: the language's, a -c pair's or a line comment's
  Literal = 's',
  Raw = 'r',      // raw HTML: "<@ ... >@" and "/*#" tokens with their skipped bytes
};

// What a listing made with a language is coloured with besides the markup settings.
struct SyntaxColours {
  const WordTables& words;
  std::string string_colour;  // empty: literals keep the text colour
};

// Renders the whole listing as `syntax` reads it, with the escapes, line
// ends, numbers, raw HTML and -c pairs of the default form; a colour still
// open at the end is closed there.
void render_syntax_listing(std::string_view listing, const Syntax& syntax,
                           const SyntaxColours& colours, const MarkupContext& ctx, RenderState& st,
                           const TextSink& emit, std::size_t block = std::size_t{1} << 16);

// The same, into one string.
std::string render_syntax_listing(std::string_view listing, const Syntax& syntax,
                                  const SyntaxColours& colours, const MarkupContext& ctx,
                                  RenderState& st);

// One class per byte of `listing`, as the lexer reads it.
std::string classify_listing(std::string_view listing, const Syntax& syntax,
                             const SyntaxColours& colours, const MarkupContext& ctx);

}  // namespace splice
