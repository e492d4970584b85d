// Test tool: the class of each byte of a source as --syntax reads it, for the
// corpus test that compares the lexer with a reference lexer.
// usage: syntax_classes [--kinds] LANG KEYWORDS FILE...   LANG is a shipped
// language's name or a description file's path; KEYWORDS a list, or "-" for
// the language's own lists with their sections (type names known as such).
// --kinds: every kind told apart (splice::classify_kinds). For each FILE it writes the
// length of its listing text, a line end, one class letter per byte (see
// splice::ByteClass) and a line end. The text is the file as a listing gets
// it: cut at its first zero byte, then read in text mode.

#include <iostream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "splice/marking.h"
#include "splice/language_set.h"
#include "splice/syntax.h"
#include "splice/text_edit.h"

namespace {

// The language's own lists, type names first, as subst reads them without -m.
bool own_lists(const splice::Syntax& syntax, splice::WordTables& tables, std::string& err) {
  for (const bool main : {false, true}) {
    for (const splice::KeywordFile& file : syntax.keyword_files) {
      if ((file.section == "k") != main) continue;
      std::vector<std::string> words;
      if (!splice::load_word_list(file.path, words, err)) return false;
      tables.add_keywords(words, splice::kDefaultMarkColour, splice::types_before_functions(syntax, file.section));
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool kinds = argc > 1 && std::string(argv[1]) == "--kinds";
  if (kinds) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::cerr << "usage: syntax_classes [--kinds] LANG KEYWORDS FILE...\n";
    return 2;
  }
  splice::RunLanguages languages;
  splice::LanguageError error;
  if (!languages.load(argv[1], {}, error)) {
    std::cerr << "syntax_classes: " << error.message << '\n';
    return 1;
  }
  const splice::Syntax* syntax = languages.for_source({});
  std::vector<std::string> words;
  std::string err;
  splice::WordTables tables;
  const bool own = std::string(argv[2]) == "-";
  if (!syntax || (own ? !own_lists(*syntax, tables, err) : !splice::load_word_list(argv[2], words, err))) {
    std::cerr << "syntax_classes: no language '" << argv[1] << "' or no list: " << err << '\n';
    return 1;
  }
  tables.add_keywords(words, splice::kDefaultMarkColour);
  const splice::SyntaxColours colours{tables, {}};
  const splice::RenderOptions opts;
  const splice::DelimiterTable delimiters;
  const splice::MarkupContext ctx{opts, delimiters, 0};
  for (int i = 3; i < argc; ++i) {
    std::string bytes;
    if (!platform::read_file(argv[i], bytes, err)) {
      std::cerr << "syntax_classes: cannot read '" << argv[i] << "': " << err << '\n';
      return 1;
    }
    const std::string text = platform::from_text_mode(splice::cut_at_zero(bytes));
    std::cout << text.size() << '\n'
              << (kinds ? splice::classify_kinds(text, *syntax, colours, ctx)
                        : splice::classify_listing(text, *syntax, colours, ctx))
              << '\n';
  }
  return 0;
}
