// Test tool: the class of each byte of a source as --syntax reads it, for the
// corpus test that compares the lexer with a reference lexer.
// usage: syntax_classes LANG KEYWORDS FILE...   LANG is a shipped language's
// name or a description file's path. For each FILE it writes the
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

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: syntax_classes LANG KEYWORDS FILE...\n";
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
  if (!syntax || !splice::load_word_list(argv[2], words, err)) {
    std::cerr << "syntax_classes: no language '" << argv[1] << "' or no list: " << err << '\n';
    return 1;
  }
  splice::WordTables tables;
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
    std::cout << text.size() << '\n' << splice::classify_listing(text, *syntax, colours, ctx) << '\n';
  }
  return 0;
}
