/*
 * Runs a language description over one sample file and prints how the lexer splits it, one token
 * to a line. The command line is parsed first, then the language is loaded, its keyword lists fill
 * a word table, and the sample is lexed with both into runs that are written out. Failures go to
 * the error stream and come back as a non-zero exit status.
 */
#include "splice/syntax_check.h"

#include <algorithm>

#include "platform/file_io.h"
#include "splice/language_set.h"
#include "splice/marking.h"
#include "splice/syntax.h"
#include "splice/text_edit.h"

namespace splice {

namespace {

constexpr std::string_view kUsage = " --syntax-check=FILE SAMPLE [--language-dir=DIR]\n";

std::string_view kind_name(ByteClass kind) {
  switch (kind) {
    case ByteClass::Word: return "keyword";
    case ByteClass::Comment: return "comment";
    case ByteClass::Literal: return "string";
    case ByteClass::Raw: return "raw";
    default: break;  // code, and the kinds lex_runs never gives
  }
  return "text";
}

// Doubling the backslash keeps the output unambiguous: a line end prints as \n, while a backslash
// followed by n in the sample prints as \\n. The padding leaves "text" four blanks and "keyword"
// one.
void write_token(std::ostream& out, ByteClass kind, std::string_view bytes) {
  std::string line(kind_name(kind));
  line.resize(8, ' ');
  for (const char c : bytes) {
    if (c == '\\') line += "\\\\";
    else if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else line += c;
  }
  out << line << '\n';
}

// Code is shown word by word: its blanks and line ends part the tokens.
void write_runs(std::ostream& out, std::string_view text, const std::vector<LexedRun>& runs) {
  for (const LexedRun& run : runs) {
    const std::string_view bytes = text.substr(run.begin, run.end - run.begin);
    if (run.kind != ByteClass::Code) {
      write_token(out, run.kind, bytes);
      continue;
    }
    // A code run "a = b" gives three lines: a, = and b. Blanks left at the end of the run end the
    // loop, and std::min turns the npos of a last word into the run's length.
    for (std::size_t i = 0; i < bytes.size();) {
      const std::size_t begin = bytes.find_first_not_of(" \t\r\n\f\v", i);
      if (begin == std::string_view::npos) break;
      const std::size_t end = std::min(bytes.find_first_of(" \t\r\n\f\v", begin), bytes.size());
      write_token(out, run.kind, bytes.substr(begin, end - begin));
      i = end;
    }
  }
}

// The words of the language's own lists; false with `why`.
bool language_words(const Syntax& syntax, WordTables& words, std::string& why) {
  for (const KeywordFile& file : syntax.keyword_files) {
    std::vector<std::string> list;
    std::string err;
    if (!load_word_list(file.path, list, err)) {
      why = "cannot open the keyword list of " + syntax.name + " '" + file.path + "': " + err;
      return false;
    }
    // Only membership in the table matters here: a listed word is lexed as a Word run, and its
    // colour is never printed.
    words.add_keywords(list, kDefaultMarkColour);
  }
  return true;
}

int check_sample(const Syntax& syntax, const std::string& sample, std::string_view program,
                 std::ostream& out, std::ostream& err) {
  WordTables words;
  std::string why;
  std::string bytes;
  if (!language_words(syntax, words, why)) {
    err << program << ": " << why << '\n';
    return 1;
  }
  if (!platform::read_file(sample, bytes, why)) {
    err << program << ": cannot read sample '" << sample << "': " << why << '\n';
    return 1;
  }
  // The sample reads as a listing would: cut at its first zero byte, in text mode.
  const std::string text = platform::from_text_mode(cut_at_zero(bytes));
  const RenderOptions opts;
  const DelimiterTable pairs;
  const MarkupContext ctx{opts, pairs, 0};
  // The runs are offsets into `text`, and the colours hold `words` by reference, so both must
  // outlive this call.
  write_runs(out, text, lex_runs(text, syntax, {words, {}}, ctx));
  return 0;
}

}  // namespace

std::optional<int> run_syntax_check(const std::vector<std::string>& command_line,
                                    std::string_view program, std::ostream& out, std::ostream& err) {
  std::string language;
  std::string language_dir;
  std::vector<std::string> samples;
  bool asked = false;
  for (const std::string& arg : command_line) {
    if (arg.starts_with("--syntax-check=")) {
      asked = true;
      language = arg.substr(15);
    } else if (arg.starts_with("--language-dir=")) {
      language_dir = arg.substr(15);
    } else {
      // Any other argument counts as a sample, so a misspelt option beside a real sample makes two
      // and ends in the usage message.
      samples.push_back(arg);
    }
  }
  // Without the option nothing has been written or loaded yet, so the caller can go on with the
  // same command line.
  if (!asked) return std::nullopt;
  if (language.empty() || language == "auto" || samples.size() != 1) {
    err << "usage: " << program << kUsage;
    return 2;
  }
  RunLanguages languages;
  LanguageError error;
  if (!languages.load(language, language_dir, error, "--syntax-check=")) {
    err << program << ": " << error.message << '\n';
    return error.usage ? 2 : error.status;
  }
  return check_sample(*languages.for_source(samples[0]), samples[0], program, out, err);
}

}  // namespace splice
