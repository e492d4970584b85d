// Reading a source's language from its own text: mode lines, "#!" lines and
// forms of code.

#include "splice/language_detect.h"

#include <algorithm>

#include "splice/ascii.h"
#include "splice/markup.h"

namespace splice {

namespace {

constexpr std::size_t kModeLines = 5;  // at either end of a file

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Takes '\r' off the back only, so that a line cut at '\n' from a CRLF file compares like any
// other. The result is a view into `s`.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first and the last lines of `text`, at most kModeLines of each, first ones first.
std::vector<std::string_view> end_lines(std::string_view text) {
  // Lines are read forwards from the start, then backwards from the end down to where the first
  // loop stopped, so a short text lists no line twice: seven lines give the first five and then
  // the last two.
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t n = 0; n < kModeLines && begin < text.size(); ++n) {
    const std::size_t lf = std::min(text.find('\n', begin), text.size());
    lines.push_back(text.substr(begin, lf - begin));
    // When the last line has no line end this is one past the text's size; the `end > begin` tests
    // below then keep the second half from reading anything.
    begin = lf + 1;
  }
  std::size_t end = text.size();
  // A closing line end belongs to the last line; left in, it would count as an empty line and use
  // up one of the five.
  if (end > begin && text[end - 1] == '\n') --end;
  std::vector<std::string_view> last;
  while (last.size() < kModeLines && end > begin) {
    const std::size_t lf = text.rfind('\n', end - 1);
    // A line end found before `begin` belongs to a line already listed, so the search is clamped
    // there.
    const std::size_t start = lf == std::string_view::npos || lf < begin ? begin : lf + 1;
    last.push_back(text.substr(start, end - start));
    end = start == begin ? begin : start - 1;
  }
  // The last lines were gathered from the bottom up, so they are put in reverse to restore the
  // text's order.
  lines.insert(lines.end(), last.rbegin(), last.rend());
  return lines;
}

// "-*- C++ -*-" or "-*- mode: python; tab-width: 4 -*-": the mode's name.
std::string_view emacs_mode(std::string_view line) {
  const std::size_t open = line.find("-*-");
  if (open == std::string_view::npos) return {};
  // The search starts past the opening mark so that the two marks cannot share bytes, as they
  // would in "-*-*-".
  const std::size_t close = line.find("-*-", open + 3);
  if (close == std::string_view::npos) return {};
  std::string_view inside = line.substr(open + 3, close - open - 3);
  if (inside.find(':') == std::string_view::npos) return trimmed(inside);
  while (!inside.empty()) {
    const std::size_t semi = std::min(inside.find(';'), inside.size());
    const std::string_view pair = inside.substr(0, semi);
    // The last pair may have no ';' after it; the bound keeps the prefix from running past the
    // end.
    inside.remove_prefix(std::min(semi + 1, inside.size()));
    const std::size_t colon = pair.find(':');
    // In "coding: utf-8; mode: Python" the first pair is passed over for its key and the second
    // gives "Python".
    if (colon != std::string_view::npos && same_in_any_case(trimmed(pair.substr(0, colon)), "mode")) {
      return trimmed(pair.substr(colon + 1));
    }
  }
  return {};
}

// The value of "ft=", "filetype=", "syntax=" or "syn=" among vim's options,
// up to a blank, ':' or the '.' of a compound type ("cpp.doxygen").
std::string_view vim_file_type(std::string_view options) {
  // The order of the keys decides, not their place in the line: "syntax=c ft=cpp" gives "cpp".
  for (const std::string_view key : {"ft=", "filetype=", "syntax=", "syn="}) {
    for (std::size_t at = options.find(key); at != std::string_view::npos; at = options.find(key, at + 1)) {
      // A key counts only as the start of an option, so "ft=" inside a longer word is passed over.
      if (at > 0 && !is_blank(options[at - 1]) && options[at - 1] != ':') continue;
      std::string_view value = options.substr(at + key.size());
      value = value.substr(0, std::min(value.find_first_of(" \t:.\r"), value.size()));
      // An empty value, as in "ft= ", does not end the search; later occurrences and the other
      // keys are still tried.
      if (!value.empty()) return value;
    }
  }
  return {};
}

// "vim: set ft=cpp:", "vi: ft=python", "vim:ft=sh": the file type.
std::string_view vim_mode(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The marker has to open the line or follow a blank, or the "vi:" in "navi:" would be taken
    // for one.
    if (i > 0 && !is_blank(line[i - 1])) continue;
    const std::string_view rest = line.substr(i);
    std::size_t skip = 0;
    if (rest.starts_with("vim:") || rest.starts_with("Vim:")) skip = 4;
    // "ex:" is taken only after a blank, not as the first bytes of a line.
    if (rest.starts_with("vi:") || (i > 0 && rest.starts_with("ex:"))) skip = 3;
    if (skip == 0) continue;
    std::string_view options = trimmed(rest.substr(skip));
    // "set OPTIONS:" ends at its colon; otherwise colons and blanks part the options.
    if (options.starts_with("set ") || options.starts_with("se ")) {
      options.remove_prefix(options.find(' ') + 1);
      options = options.substr(0, std::min(options.find(':'), options.size()));
    }
    // A marker without a file type, as in "see vim: the manual", does not end the scan: a later
    // one on the same line may still count.
    if (const std::string_view type = vim_file_type(options); !type.empty()) return type;
  }
  return {};
}

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Runs of blanks give no empty words, and '\r' parts words too, so a CRLF "#!" line does not leave
// one on the program's name. The words are views into `line`.
std::vector<std::string_view> blank_split(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < line.size();) {
    if (is_blank(line[i]) || line[i] == '\r') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !is_blank(line[end]) && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// Bytes from 0x80 up count as identifier bytes, which keeps a multi-byte UTF-8 character inside
// one token; `extra` adds the bytes the language allows besides.
bool is_identifier_byte(unsigned char c, std::string_view extra) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80 ||
         extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// A token of code: an identifier (or number), or one byte of punctuation.
struct Token {
  std::string_view text;
  bool spaced = false;  // blanks or a line end stand before it
  bool word = false;
};

// "std::move" gives "std", ":", ":" and "move", none of them spaced. Punctuation is split byte by
// byte, so `spaced` is what tells "::" from ": :". The tokens are views into `code`, which must
// outlive them.
std::vector<Token> tokens_of(std::string_view code, std::string_view extra) {
  std::vector<Token> tokens;
  bool spaced = false;
  for (std::size_t i = 0; i < code.size();) {
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (c <= ' ') {
      spaced = true;
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    const bool word = is_identifier_byte(c, extra);
    while (word && end < code.size() && is_identifier_byte(static_cast<unsigned char>(code[end]), extra)) ++end;
    tokens.push_back({code.substr(i, end - i), spaced, word});
    spaced = false;
    i = end;
  }
  return tokens;
}

// A form's tokens; a value's first may have blanks before it, the others not.
std::vector<Token> form_tokens(const std::vector<std::string>& form, std::string_view extra) {
  std::vector<Token> tokens;
  for (const std::string& value : form) {
    std::vector<Token> part = tokens_of(value, extra);
    // In a form's token `spaced` means that a blank is allowed before it, not that one stands
    // there. For "::" the first colon gets true and the second false.
    for (std::size_t i = 0; i < part.size(); ++i) part[i].spaced = i == 0;
    tokens.insert(tokens.end(), part.begin(), part.end());
  }
  return tokens;
}

bool token_fits(const Token& want, const Token& got) {
  // One direction only: an unspaced token fits a place where a blank is allowed, so "template<"
  // and "template <" both fit.
  if (!want.spaced && got.spaced) return false;
  // Numbers are words as well, so the first byte is checked to keep "namespace 9 {" from fitting.
  if (want.text == "NAME") return got.word && !(got.text[0] >= '0' && got.text[0] <= '9');
  return want.text == got.text;
}

// The word of the directive on `line`, or nothing when it is no directive.
std::string_view directive_word(std::string_view line) {
  line = trimmed(line);
  if (!line.starts_with('#')) return {};
  // Trimmed a second time because blanks may stand after the '#' too, as in "#  endif".
  line = trimmed(line.substr(1));
  std::size_t end = 0;
  while (end < line.size() && is_identifier_byte(static_cast<unsigned char>(line[end]), {})) ++end;
  return line.substr(0, end);
}

// An occurrence inside a longer identifier does not count: "__cplusplus" is not found in "#ifdef
// __cplusplus_x". The search goes on after such a miss, since the word may stand alone later in
// the line.
bool names_a_word(std::string_view line, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
    for (std::size_t at = line.find(w); at != std::string_view::npos; at = line.find(w, at + 1)) {
      const std::size_t end = at + w.size();
      const bool starts = at == 0 || !is_identifier_byte(static_cast<unsigned char>(line[at - 1]), {});
      if (starts && (end == line.size() || !is_identifier_byte(static_cast<unsigned char>(line[end]), {}))) return true;
    }
    return false;
  });
}

}  // namespace

// Overwrites lines in place, so the text keeps its size and line ends and the views into `code`
// stay valid. With "#if X", "#if __cplusplus", "#if Z" the depth reaches 3 and `dropped_at` is 2;
// the first "#endif" only lowers the depth, the second ends the dropping, and what follows inside
// "#if X" is kept. An "#else" does not end it, so both branches go.
void drop_conditionals(std::string& code, const std::vector<std::string>& words) {
  int depth = 0;
  int dropped_at = 0;  // the depth of the conditional dropped now, or 0
  for (std::size_t begin = 0; begin < code.size();) {
    const std::size_t end = std::min(code.find('\n', begin), code.size());
    const std::string_view line = std::string_view(code).substr(begin, end - begin);
    const std::string_view word = directive_word(line);
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      ++depth;
      // Only the outermost match is noted; a nested one would otherwise move the mark and end the
      // dropping at the inner "#endif".
      if (dropped_at == 0 && names_a_word(line, words)) dropped_at = depth;
    }
    // Taken before "#endif" clears the mark, so that the closing line is blanked along with the
    // rest.
    const bool dropped = dropped_at > 0;
    // A stray "#endif" must not take the depth below zero, or later conditionals would be counted
    // wrongly.
    if (word == "endif" && depth > 0) {
      if (dropped_at == depth) dropped_at = 0;
      --depth;
    }
    if (dropped) std::fill(code.begin() + static_cast<std::ptrdiff_t>(begin), code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    begin = end + 1;
  }
}

std::string mode_line_name(std::string_view text) {
  // The first line that names a mode wins; within one line the Emacs form is tried before vim's.
  for (const std::string_view line : end_lines(text)) {
    if (const std::string_view mode = emacs_mode(line); !mode.empty()) return std::string(mode);
    if (const std::string_view mode = vim_mode(line); !mode.empty()) return std::string(mode);
  }
  return {};
}

std::string interpreter_name(std::string_view text) {
  if (!text.starts_with("#!")) return {};
  // Without a line end, find gives npos; less 2 that is still far past the end, and substr stops
  // at the text's end.
  const std::vector<std::string_view> words = blank_split(text.substr(2, text.find('\n') - 2));
  if (words.empty()) return {};
  if (base_name(words[0]) != "env") return std::string(base_name(words[0]));
  // env's options and assignments come before the program: "env -S node --flag", "env A=1 sh".
  for (std::size_t i = 1; i < words.size(); ++i) {
    // These options take the next word as their value, so it is skipped as well. In "env -i A=1 -u
    // B bash", "-i" and "A=1" are passed over one by one, "-u" takes "B" along, and "bash" is the
    // program.
    if (words[i] == "-u" || words[i] == "--unset" || words[i] == "-C" || words[i] == "--chdir") {
      ++i;
      continue;
    }
    if (words[i].starts_with('-') || words[i].find('=') != std::string_view::npos) continue;
    return std::string(base_name(words[i]));
  }
  return {};
}

// What follows the program's name may hold digits and dots only, or nothing: "python3.11" leaves
// "3.11" and fits "python", while "pythonista" leaves "ista" and does not.
bool interpreter_matches(std::string_view name, const std::vector<std::string>& interpreters) {
  return std::any_of(interpreters.begin(), interpreters.end(), [&](const std::string& program) {
    if (!name.starts_with(program)) return false;
    const std::string_view version = name.substr(program.size());
    return version.find_first_not_of("0123456789.") == std::string_view::npos;
  });
}

bool mode_matches(std::string_view name, const std::vector<std::string>& modes) {
  // The size test keeps a name that is nothing but "-mode" from becoming empty.
  if (name.size() > 5 && same_in_any_case(name.substr(name.size() - 5), "-mode")) name.remove_suffix(5);
  return std::any_of(modes.begin(), modes.end(), [&](const std::string& m) { return same_in_any_case(m, name); });
}

std::string code_of(std::string_view text, const Syntax& syntax) {
  const WordTables words;
  const RenderOptions options;
  const DelimiterTable delimiters;
  // The classes are read below at the same index as the text's bytes. The options and tables are
  // defaults, since only the class of each byte matters here, not how it would be shown.
  const std::string classes =
      classify_listing(text, syntax, SyntaxColours{words, {}, {}}, MarkupContext{options, delimiters, 0});
  std::string code(text);
  bool kept = false;  // the literal read now is a file name in angle brackets
  for (std::size_t i = 0; i < code.size(); ++i) {
    const auto cls = static_cast<ByteClass>(classes[i]);
    const bool literal = cls == ByteClass::Literal;
    // Decided at the first byte of a run of literal bytes and held to its end: the run "<vector>"
    // is kept whole, a quoted "vector" is blanked whole.
    if (literal && (i == 0 || static_cast<ByteClass>(classes[i - 1]) != ByteClass::Literal)) kept = code[i] == '<';
    const bool dropped = (literal && !kept) || cls == ByteClass::Comment || cls == ByteClass::Raw;
    // Line ends stay even inside a comment, so the code still splits into the same lines and every
    // byte keeps its place.
    if (dropped && code[i] != '\n') code[i] = ' ';
  }
  return code;
}

bool holds_a_form(std::string_view code, const std::vector<std::vector<std::string>>& forms,
                  std::string_view identifier_extra) {
  // Code and forms are split with the same extra identifier bytes; otherwise a word of a form
  // could be cut differently from the same word in the code.
  const std::vector<Token> got = tokens_of(code, identifier_extra);
  return std::any_of(forms.begin(), forms.end(), [&](const std::vector<std::string>& form) {
    const std::vector<Token> want = form_tokens(form, identifier_extra);
    // An empty form fits nowhere. The bound is written as a sum because the sizes are unsigned: a
    // difference would wrap when the code has fewer tokens than the form.
    for (std::size_t i = 0; !want.empty() && i + want.size() <= got.size(); ++i) {
      std::size_t j = 0;
      while (j < want.size() && token_fits(want[j], got[i + j])) ++j;
      if (j == want.size()) return true;
    }
    return false;
  });
}

}  // namespace splice
