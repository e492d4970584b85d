#pragma once
// Listings coloured as their language reads them: a language is a
// description held as data (its comment forms, literal forms, identifier
// bytes, preprocessor rule), read by one forward lexer that writes the
// listing as it goes and looks each identifier up in the word tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "splice/kinds.h"
#include "splice/render.h"

namespace splice {

// How a literal ends once opened.
enum class LiteralEnd {
  Closer,     // at its closer
  Delimited,  // at ')' + the delimiter read up to '(' + the opener (C++ raw strings)
  QuoteRun,   // at as many of the opener's last byte as ended the opener (C# raw strings)
  Word,       // after the identifier right after the opener (Ruby's :name)
  Paired,     // at the byte that closes the one after the opener: ')' for '(', nested (Perl's q{...})
};

struct LiteralForm {
  std::string opener;                 // the bytes after the prefix: `"`, `'''`, `@"`
  std::string closer;                 // with LiteralEnd::Closer
  std::vector<std::string> prefixes;  // words that may stand right before the opener
  bool bare = true;                   // it opens without a prefix too
  bool prefixes_any_case = false;     // "Rb" is "rb"
  bool escapes = true;                // a backslash keeps the next byte from ending it
  bool one_line = true;               // a line end that no backslash escapes ends it
  bool doubled_closer = false;        // the closer written twice is text ("" in @"...")
  bool character = false;             // a character literal; coloured as a string
  LiteralEnd end = LiteralEnd::Closer;
  std::string class_name = "s";       // its class with --classes: s, s1, s2, sb, sc
  std::string doc_class;              // its class when it stands first on its line: sd
  std::vector<std::string> plain_prefixes;  // prefixes after which a backslash is no escape: r
  char fence = 0;            // a run of it may stand before the opener, and as many close it: r#"..."#
  char level = 0;            // a run of it and the opener's last byte again open it: [==[ ... ]==]
  bool short_body = false;   // it holds one character or one escape, else it is no literal: 'a' not 'a
  bool word_start = false;            // it opens only at a line's start, after a blank or after `after`
  std::string after;                  // YAML's "don't" holds no literal, "['a']" does
  // Code inside the literal: from the opener ("${", "{") to its closer at the
  // same bracket depth; none when empty.
  std::string interpolation_open;
  std::string interpolation_close;
  char format = 0;      // at the code's own depth it begins a format spec, text up to the closer (':')
  char conversion = 0;  // it and a letter right before the format or the closer are delimiters ("!r")
  bool variables = false;  // the opener's first byte before a name makes both code: "$x"
  bool printf_placeholders = false;  // "%s", "%(name)-8.2f" in its text are interpolations
  bool format_placeholders = false;  // "{}", "{0.name!r:>8}" in its text are interpolations
};

// A here-document: after the opener a word, maybe quoted; the lines after
// the opener's line, up to the line that holds the word alone, are the literal.
struct HeredocForm {
  std::string opener;         // "<<", "<<<"
  std::string marks;          // bytes that may follow the opener and let the closing word stand after blanks: - ~
  std::string quotes;         // bytes that may quote the word; '\\' may stand before it
  bool blanks = false;        // blanks may stand between the opener and the word
  bool indented = false;      // the closing word may always stand after blanks
  std::string tail;           // bytes that may follow the closing word on its line: ;
  std::string class_name = "s";
};

enum class TextKind { Comment, Preprocessor, String, Escape };

// A form of the text outside the code of a markup language: a comment, a
// CDATA section, an entity.
struct TextForm {
  std::string opener;
  std::string closer;
  TextKind kind = TextKind::Comment;
  bool word = false;          // only letters, digits and '#' between opener and closer (&amp;)
};

// A word after which the next identifier is a name of a kind: "def" a
// function's (nf), "class" a class's (nc), "namespace" a namespace's (nn).
struct NameRule {
  std::string word;
  std::string class_name;
};

// A keyword list of a language: a file of words and the section of the
// language's words it holds ("k" keywords, "kt" type names, "nb" built-ins...).
struct KeywordFile {
  std::string section;
  std::string path;
};

// A form of code that makes a file of an extension another language gives
// this language: "template <" in a ".h" file.
struct ContentClaim {
  std::string extension;          // with its dot
  std::vector<std::string> form;  // values side by side or blanks between; "NAME": any identifier
};

// A language as its description file gives it (docs/language-files.md).
struct Syntax {
  std::string name;
  std::vector<std::string> extensions;    // each with its dot
  std::vector<std::string> file_names;    // whole file names: "Makefile"
  std::vector<std::string> mode_names;    // names an editor's mode line gives it
  std::vector<std::string> interpreters;  // program names of a "#!" line
  std::vector<ContentClaim> claims;       // files of others' extensions that are this language's
  std::vector<std::string> claims_skip;   // words of conditionals whose code the claims do not read
  std::string identifier_extra;           // identifier bytes besides letters, digits, '_', 0x80..0xff
  std::string block_open;                 // "/*", or empty
  std::string block_close;
  bool block_nests = false;               // an opener inside the comment needs a closer of its own
  char block_level = 0;                   // a run of it and the opener's last byte again: --[==[ ... ]==]
  std::string line_comment;               // "//" or "#", or empty
  bool line_comment_continues = false;    // a backslash at its line's end carries it on
  std::vector<LiteralForm> literals;      // tried in this order
  char digit_separator = 0;               // a byte inside a number that is part of it: ' in C
  bool preprocessor = false;              // '#' first on a line opens a directive
  std::vector<std::string> header_directives;  // directives whose "<...>" is a literal
  bool if_zero_comment = false;           // "#if 0" up to its "#else", "#elif" or "#endif" is a comment
  char verbatim_identifier = 0;           // C#'s '@': "@class" is a name, not a keyword
  std::vector<KeywordFile> keyword_files;  // its own word lists, with their paths
  std::string operators;                  // bytes that are operators (o)
  char decorator = 0;                     // '@' before a name: a decorator (nd)
  bool decorator_dotted = false;          // the name goes on through its dots: @java.lang.Override
  bool function_names = false;            // a name after a type and before '(' is a function's (nf)
  std::vector<std::string> function_after{"kt"};  // the keyword sections whose words stand as types before it
  bool function_generics = false;         // "List<T> f(": a '>' after a name, before a blank, ends a type
  bool function_arrays = false;           // "int[] f(": "[]" after a type keeps it one
  std::string function_qualifier;         // "A::f(": the name goes on through these signs, all of it the function's
  std::vector<NameRule> name_rules;
  bool comment_word_start = false;        // the line comments open only first in a word: after a blank
  std::string comment_after;              // or after one of these bytes: "a#b" holds no comment in a shell
  std::string line_comment_alt;           // a second line comment opener: PHP's "#" beside "//"
  std::string indented_openers;           // last on its line, one of these makes the more indented lines after it a literal (YAML's |)
  bool block_line_start = false;          // the block comment's opener and closer stand first on their lines
  bool keywords_any_case = false;         // SELECT is select: the lists are lower case
  char code_escape = 0;                   // in code this byte and the next are text: \" opens no string
  std::vector<HeredocForm> heredocs;
  std::vector<std::pair<std::string, std::string>> code_between;  // outside these pairs the listing is text
  std::vector<TextForm> text_forms;       // what the text outside the code holds
  char label = 0;                         // an identifier right before this byte is a literal: Ruby's key:
  std::vector<std::string> plain_after;   // a word right after one of these is no keyword: x.class, $x->class
  std::string end_word;                   // alone on its line, this word ends the code: the rest is a comment (__END__)
  char regex = 0;                        // the byte that opens and closes a regular expression: '/'
  std::vector<std::string> regex_words;  // words after which it opens one: return, typeof
};

// Whether the words of a keyword section may stand before a declared
// function's name as a type does ("kt"; Java's "kd" too: "public Foo(").
bool types_before_functions(const Syntax& syntax, std::string_view section);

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
  // `types`: the words name types, so that a name after one may be declared.
  void add_keywords(const std::vector<std::string>& words, std::string_view colour, bool types = false);
  // The (context, word) pairs of a context list; pairs that break the format
  // are skipped.
  void add_contexts(const std::vector<std::string>& entries, std::string_view colour);

  // The colour of the identifier `text[begin, end)`, or none.
  // `type` tells whether it is a type's name.
  std::optional<std::string_view> colour_at(std::string_view text, std::size_t begin, std::size_t end,
                                            bool* type = nullptr) const;

 private:
  // Looked up by the identifier's bytes in place, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Keyword {
    std::string colour;
    bool type;
  };
  std::unordered_map<std::string, Keyword, Hash, std::equal_to<>> keywords_;
  std::unordered_map<std::string, std::vector<ContextWord>, Hash, std::equal_to<>> contexts_;
  std::size_t longest_ = 0;
  // Bit L of the entry of byte B: some word of length L (up to 63) begins with B.
  std::uint64_t lengths_[256] = {};
  // The same by the word's last byte.
  std::uint64_t last_lengths_[256] = {};
  void note(std::string_view word);
};

// What a byte of a listing is, as the lexer reads it.
enum class ByteClass : char {
  Code = 'c',
  Word = 'w',     // a listed word, coloured
  Comment = 'm',  // inside a comment colour: the language's, a -c pair's or a line comment's
  Literal = 's',
  Raw = 'r',      // raw HTML: "<@ ... >@" and "/*#" tokens with their skipped bytes
  Number = 'd',
  Preprocessor = 'p',
  Escape = 'e',
  Interpolation = 'i',
  Function = 'f',
  ClassName = 'n',
  Namespace = 'N',
  Decorator = 'a',
  Operator = 'o',
  Doc = 'D',      // a docstring
};

// What a listing made with a language is coloured with besides the markup settings.
struct SyntaxColours {
  const WordTables& words;
  std::string string_colour;  // empty: literals keep the text colour
  std::array<std::string, kKindCount> kind_colours = {};  // empty: the kind keeps the text colour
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

// One class per byte of `listing` with every kind told apart: numbers,
// directives, escapes, names, operators.
std::string classify_kinds(std::string_view listing, const Syntax& syntax, const SyntaxColours& colours,
                           const MarkupContext& ctx);

// A run of bytes the lexer read as one: a comment, a literal, a listed word,
// raw HTML, or the code between them.
struct LexedRun {
  ByteClass kind;
  std::size_t begin;
  std::size_t end;
};

// The runs of `listing`, in order, covering every byte.
std::vector<LexedRun> lex_runs(std::string_view listing, const Syntax& syntax,
                               const SyntaxColours& colours, const MarkupContext& ctx);

}  // namespace splice
