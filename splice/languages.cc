// The languages --syntax knows, each a description the lexer reads; adding
// a language is adding a table here and its cases to syntax_test.cc.

#include "splice/syntax.h"

namespace splice {

namespace {

constexpr LiteralForm kCLiterals[] = {
    {.opener = "\"", .closer = "\"", .prefixes = "L u U u8"},
    {.opener = "'", .closer = "'", .prefixes = "L u U u8"},
};

// The raw form needs one of its prefixes, since bare is false; a plain quote falls to the second
// entry. Its end depends on the delimiter read after the opener: R"x(a)"b)x" runs on to )x", past
// the inner )".
constexpr LiteralForm kCppLiterals[] = {
    {.opener = "\"", .prefixes = "R LR uR UR u8R", .bare = false, .escapes = false,
     .one_line = false, .end = LiteralEnd::Delimited},
    {.opener = "\"", .closer = "\"", .prefixes = "L u U u8"},
    {.opener = "'", .closer = "'", .prefixes = "L u U u8"},
};

// Longer openers stand before the shorter ones they begin with. Were the plain quote tried first,
// """ would read as an empty string followed by a new opener. In the @ forms a backslash is plain
// text and a doubled quote stays inside, so @"a""b" is one literal.
constexpr LiteralForm kCSharpLiterals[] = {
    {.opener = "$$\"\"\"", .escapes = false, .one_line = false, .end = LiteralEnd::QuoteRun},
    {.opener = "$\"\"\"", .escapes = false, .one_line = false, .end = LiteralEnd::QuoteRun},
    {.opener = "\"\"\"", .escapes = false, .one_line = false, .end = LiteralEnd::QuoteRun},
    {.opener = "$@\"", .closer = "\"", .escapes = false, .one_line = false, .doubled_closer = true},
    {.opener = "@$\"", .closer = "\"", .escapes = false, .one_line = false, .doubled_closer = true},
    {.opener = "@\"", .closer = "\"", .escapes = false, .one_line = false, .doubled_closer = true},
    {.opener = "$\"", .closer = "\""},
    {.opener = "\"", .closer = "\""},
    {.opener = "'", .closer = "'"},
};

// The text block precedes the plain string for the same reason: its opener begins with the
// other's.
constexpr LiteralForm kJavaLiterals[] = {
    {.opener = "\"\"\"", .closer = "\"\"\"", .one_line = false},
    {.opener = "\"", .closer = "\""},
    {.opener = "'", .closer = "'"},
};

constexpr LiteralForm kJavaScriptLiterals[] = {
    {.opener = "`", .closer = "`", .one_line = false},
    {.opener = "\"", .closer = "\""},
    {.opener = "'", .closer = "'"},
};

// Lower case suffices because kPython sets prefixes_any_case; the two-letter prefixes are listed
// in both orders, as rb and br.
constexpr std::string_view kPythonPrefixes = "r b u f rb br rf fr";
constexpr LiteralForm kPythonLiterals[] = {
    {.opener = "'''", .closer = "'''", .prefixes = kPythonPrefixes, .one_line = false},
    {.opener = "\"\"\"", .closer = "\"\"\"", .prefixes = kPythonPrefixes, .one_line = false},
    {.opener = "'", .closer = "'", .prefixes = kPythonPrefixes},
    {.opener = "\"", .closer = "\"", .prefixes = kPythonPrefixes},
};

// This table alone claims .h, so a C++ header with that extension is read as c by its path. The
// digit separator keeps the quote in 1'000 from opening a character literal, and a line comment
// ending in a backslash takes in the next line.
constexpr Syntax kC{
    .name = "c",
    .extensions = ".c .h",
    .block_open = "/*",
    .block_close = "*/",
    .line_comment = "//",
    .line_comment_continues = true,
    .literals = kCLiterals,
    .digit_separator = true,
    .preprocessor = true,
    .header_directives = "include include_next import",
    .if_zero_comment = true,
};

// Differs from kC only in name, extensions and the raw string form, so a change to the shared
// rules normally belongs in both tables.
constexpr Syntax kCpp{
    .name = "cpp",
    .extensions = ".cc .cpp .cxx .c++ .hh .hpp .hxx .tcc .ipp",
    .block_open = "/*",
    .block_close = "*/",
    .line_comment = "//",
    .line_comment_continues = true,
    .literals = kCppLiterals,
    .digit_separator = true,
    .preprocessor = true,
    .header_directives = "include include_next import",
    .if_zero_comment = true,
};

// Unlike C, a backslash at the end of a line comment does not continue it, so
// line_comment_continues is left unset. The @ lets a keyword serve as an identifier, as in @class.
constexpr Syntax kCSharp{
    .name = "csharp",
    .extensions = ".cs",
    .block_open = "/*",
    .block_close = "*/",
    .line_comment = "//",
    .literals = kCSharpLiterals,
    .preprocessor = true,
    .verbatim_identifier = '@',
};

constexpr Syntax kJava{
    .name = "java",
    .extensions = ".java",
    .identifier_extra = "$",
    .block_open = "/*",
    .block_close = "*/",
    .line_comment = "//",
    .literals = kJavaLiterals,
};

constexpr Syntax kJavaScript{
    .name = "javascript",
    .extensions = ".js .mjs .cjs",
    .identifier_extra = "$",
    .block_open = "/*",
    .block_close = "*/",
    .line_comment = "//",
    .literals = kJavaScriptLiterals,
};

constexpr Syntax kPython{
    .name = "python",
    .extensions = ".py .pyw",
    .line_comment = "#",
    .literals = kPythonLiterals,
    .prefixes_any_case = true,
};

// The order here is the order of language_names() and of both searches; if two tables claimed one
// extension, the earlier would win.
constexpr const Syntax* kLanguages[] = {&kC, &kCpp, &kCSharp, &kJava, &kJavaScript, &kPython};

// Whether `word` is one of the space separated words of `list`.
bool listed(std::string_view list, std::string_view word) {
  // Compares whole words, so .c does not match .cc. For .h in ".c .h", the first pass drops three
  // characters and the second compares the rest, where no space is left. An empty list matches
  // nothing.
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    if (list.substr(0, space) == word) return true;
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return false;
}

}  // namespace

// The span refers to a static array, so it and the pointers in it stay valid for the whole run.
std::span<const Syntax* const> languages() { return kLanguages; }

std::string language_names() {
  std::string names;
  for (const Syntax* s : kLanguages) {
    if (!names.empty()) names += ", ";
    names += s->name;
  }
  return names;
}

// The match is exact, case included; an unknown name gives nullptr.
const Syntax* find_syntax(std::string_view name) {
  for (const Syntax* s : kLanguages) {
    if (s->name == name) return s;
  }
  return nullptr;
}

const Syntax* syntax_for_path(std::string_view path) {
  // The name is what follows the last separator of either kind.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A leading dot alone starts no extension: ".py" gives none, while "a.b.py" gives .py from its
  // last dot.
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  const std::string_view extension = name.substr(dot);
  for (const Syntax* s : kLanguages) {
    // The extension keeps its dot because the tables write theirs with it.
    if (listed(s->extensions, extension)) return s;
  }
  return nullptr;
}

}  // namespace splice
