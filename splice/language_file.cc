// The parser of language description files: each line a field name and its
// values, separated by blanks; a line whose first byte that is no blank is
// '#' is a comment. Every field is checked as it is read, so that the lexer
// only ever meets descriptions it can read.

#include "splice/language_file.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace splice {

namespace {

using Words = std::span<const std::string_view>;

// Also bounds the words of 'claims' and 'plain-after', the signs of 'qualified=' and both ends of
// 'interpolation='. The limit is inclusive: a token of 16 bytes passes and one of 17 is refused.
constexpr std::size_t kLongestToken = 16;  // openers, closers and prefixes
constexpr std::size_t kLongestName = 32;

// The classes that 'class=' and 'doc=' of a literal and 'class=' of a heredoc may name. The error
// text in take_literal_flag spells the same list out by hand, so a class added here has to be
// added there too.
constexpr std::string_view kStringClasses[] = {"s", "s1", "s2", "sb", "sc", "sd", "sh", "sx"};
// Shared by 'keywords', which files a list under one of these, and by 'after=' of
// 'function-names', which refers to them. take_keywords repeats the list in its error text.
constexpr std::string_view kSections[] = {"k", "kc", "kd", "kn", "kp", "kr", "kt", "nb", "bp", "ow"};

// Plain ASCII ranges rather than the C library's tests, so the answer does not depend on the
// locale and a negative char is no problem.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up fail whether char is signed or not: signed they are negative and so not above
// ' ', unsigned they are not below 0x7f. Tokens are therefore pure ASCII.
bool is_printable(char c) { return c > ' ' && c < 0x7f; }

// Printable ASCII bytes, at least one and at most `longest`.
bool printable_token(std::string_view word, std::size_t longest) {
  return !word.empty() && word.size() <= longest && std::all_of(word.begin(), word.end(), is_printable);
}

// A byte that may stand beside letters without being one: '$', '@', '\''.
bool is_sign(std::string_view word) {
  // The size is tested first, so word[0] is read only when there is exactly one byte. '_' is shut
  // out as well because identifiers may hold it.
  return word.size() == 1 && is_printable(word[0]) && !is_letter(word[0]) && !is_digit(word[0]) &&
         word[0] != '_';
}

// A prefix is read as an identifier is: a letter or '_' first.
bool is_prefix(std::string_view word) {
  // "u8" passes and "8u" does not. The same test serves directive names, the words of 'name-after'
  // and 'regex', the end-of-code word and the identifiers of 'claims-skip-if', so loosening it for
  // prefixes loosens all of those.
  if (word.empty() || word.size() > kLongestToken || is_digit(word[0])) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

bool is_name(std::string_view word) {
  // The first byte is held to a narrower set than the rest: "c++" is a name, but "+c", "_c" and
  // "C" are not. The test for empty stands before word[0] is read.
  const bool lower_or_digit = !word.empty() && ((word[0] >= 'a' && word[0] <= 'z') || is_digit(word[0]));
  if (!lower_or_digit || word.size() > kLongestName) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || is_digit(c) || c == '_' || c == '+' || c == '-';
  });
}

// "a,b,c" as its words; an empty word makes it none.
std::optional<std::vector<std::string>> comma_list(std::string_view text) {
  std::vector<std::string> words;
  // For "a,b" the first turn stores "a" and leaves "b"; the second finds no comma, stores "b" and
  // returns both.
  while (true) {
    const std::size_t comma = text.find(',');
    words.emplace_back(text.substr(0, comma));
    // Tested before the end of the list is, so that "", "a,,b" and "a," all fail. In "a," the last
    // turn sees an empty rest, which would otherwise be returned as a word.
    if (words.back().empty()) return std::nullopt;
    if (comma == std::string_view::npos) return words;
    text.remove_prefix(comma + 1);
  }
}

// A word of signs: no letters, digits or '_'.
bool signs(std::string_view word) {
  // Each byte is judged by is_sign through a view of length one, so the rules for a lone sign and
  // for a run of signs cannot drift apart. There is no upper length here; callers that need one
  // add it.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return is_sign(std::string_view(&c, 1)); });
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Reads one description into `syntax_`. parse() cuts the text into lines and words, take_line()
// checks order and repetition and looks the field up in fields(), and the take_ method found there
// checks the values and stores them. The first failure writes `why_` and its false travels
// straight back up, so a partly filled `syntax_` is not handed out by parse_language. One parser
// serves one text, since line numbers and counts are not reset.
class DescriptionParser {
 public:
  // `base_of` is kept by reference and must outlive the parser; the path is copied.
  DescriptionParser(std::string_view path, const BaseLookup& base_of) : path_(path), base_of_(base_of) {}

  // False with `why_` at the first line that breaks the format.
  bool parse(std::string_view text) {
    // Declared outside the loop so that its storage is reused from line to line; split() empties
    // it first.
    std::vector<std::string_view> words;
    while (!text.empty()) {
      ++line_;
      const std::size_t lf = text.find('\n');
      std::string_view line = text.substr(0, lf);
      // Without a line feed the rest of the text is the last line, so the whole of it is removed;
      // npos + 1 would wrap to 0 and the loop would not end. A final line feed leaves nothing
      // behind and does not count as a further empty line.
      text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
      // Lines ended by "\r\n" lose the '\r' here; otherwise it would stick to the last value of
      // the line.
      if (line.ends_with('\r')) line.remove_suffix(1);
      // Comment lines are split before they are recognised, so they go through its check for
      // control bytes as well.
      if (!split(line, words)) return false;
      if (!words.empty() && !words[0].starts_with('#') && !take_line(words)) return false;
    }
    if (syntax_.name.empty()) {
      ++line_;
      return fail("expected a 'name' line, got the end of the file");
    }
    return true;
  }

  // Moves the result out, so call it once, after parse() has returned true.
  Syntax take() { return std::move(syntax_); }
  const std::string& why() const { return why_; }

 private:
  // One row of the field table. `repeats` says whether the field may stand on more than one line.
  // `take` is handed the field's name too, so that one method can serve several fields and name
  // the right one in its errors.
  struct Field {
    std::string_view name;
    bool repeats;
    bool (DescriptionParser::*take)(std::string_view field, Words values);
  };
  // A new field needs a row here and the array size raised in both places. take_line() lists the
  // rows in this order when it meets an unknown field. Methods shared by several rows tell them
  // apart by name, with the last name as the fallback, so a row that reuses one of them also needs
  // a branch inside it.
  static const std::array<Field, 31>& fields() {
    static const std::array<Field, 31> kFields = {{
      {"name", false, &DescriptionParser::take_name},
      {"base", false, &DescriptionParser::take_base},
      {"extensions", false, &DescriptionParser::take_names},
      {"files", false, &DescriptionParser::take_names},
      {"modes", false, &DescriptionParser::take_names},
      {"interpreters", false, &DescriptionParser::take_names},
      {"claims", true, &DescriptionParser::take_claim},
      {"claims-skip-if", false, &DescriptionParser::take_claims_skip},
      {"identifier-bytes", false, &DescriptionParser::take_identifier_bytes},
      {"line-comment", true, &DescriptionParser::take_line_comment},
      {"block-comment", false, &DescriptionParser::take_block_comment},
      {"string", true, &DescriptionParser::take_literal},
      {"char", true, &DescriptionParser::take_literal},
      {"digit-separator", false, &DescriptionParser::take_sign},
      {"verbatim-identifier", false, &DescriptionParser::take_sign},
      {"preprocessor", false, &DescriptionParser::take_preprocessor},
      {"keywords", true, &DescriptionParser::take_keywords},
      {"operators", false, &DescriptionParser::take_operators},
      {"decorator", false, &DescriptionParser::take_decorator},
      {"name-after", true, &DescriptionParser::take_name_rule},
      {"function-names", false, &DescriptionParser::take_function_names},
      {"keywords-any-case", false, &DescriptionParser::take_any_case},
      {"code-escape", false, &DescriptionParser::take_sign},
      {"heredoc", true, &DescriptionParser::take_heredoc},
      {"code-between", true, &DescriptionParser::take_code_between},
      {"text-form", true, &DescriptionParser::take_text_form},
      {"label", false, &DescriptionParser::take_sign},
      {"plain-after", false, &DescriptionParser::take_plain_after},
      {"indented-string", false, &DescriptionParser::take_operators},
      {"end-of-code", false, &DescriptionParser::take_end_word},
      {"regex", false, &DescriptionParser::take_regex},
    }};
    return kFields;
  }

  // Returns false so that callers can write `return fail(...)`. The message reads "path:line:
  // what", with the line being parsed at that moment.
  bool fail(const std::string& what) {
    why_ = path_ + ":" + std::to_string(line_) + ": " + what;
    return false;
  }

  // The blank-separated words of a line; false on a control byte.
  bool split(std::string_view line, std::vector<std::string_view>& words) {
    // The words are views into the text, not copies, and none of them is empty. The take_ methods
    // rely on this when they read values[0][0] or run all_of over a word without testing for
    // empty.
    words.clear();
    for (std::size_t i = 0; i < line.size();) {
      // Unsigned, so that bytes from 0x80 up do not look like control bytes: UTF-8 text in a
      // comment gets through, and the field methods decide what they accept.
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c < ' ' || c == 0x7f) return fail("expected printable text, got the control byte " + std::to_string(c));
      // With no blank left find_first_of gives npos, and min() turns that into the end of the
      // line. For "name  c" the words are "name" (0 to 4) and "c" (6 to 7).
      const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
      words.push_back(line.substr(i, end - i));
      i = end;
    }
    return true;
  }

  bool take_line(Words words) {
    const std::string_view name = words[0];
    const auto& all = fields();
    const auto field = std::find_if(all.begin(), all.end(), [&](const Field& f) { return f.name == name; });
    if (field == all.end()) {
      // Built from the table itself, so the message stays right when a field is added.
      std::string known;
      for (const Field& f : all) known += (known.empty() ? "" : ", ") + std::string(f.name);
      return fail("expected a field (" + known + "), got " + quoted(name));
    }
    // 'name' has to come first because take_base() carries it over, and because parse() takes an
    // empty name as a sign that no field was read.
    if (given_.empty() && name != "name") return fail("expected 'name' as the first field, got " + quoted(name));
    // `given_` holds each distinct field once, so a size of 1 means that only 'name' has been
    // read; blank lines and comments between the two do not matter. Since take_base() overwrites
    // the whole of `syntax_`, a later 'base' would wipe out the fields already read.
    if (name == "base" && given_.size() != 1) return fail("expected 'base' right after 'name'");
    const auto before = std::find_if(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
    if (before != given_.end() && !field->repeats) {
      return fail("expected " + quoted(name) + " once, got it again (first at line " +
                  std::to_string(before->second) + ")");
    }
    // A repeatable field is entered at its first line only, which keeps `given_` a list of
    // distinct fields. Its names are views into the text, which must stay alive while parse()
    // runs.
    if (before == given_.end()) given_.emplace_back(name, line_);
    return (this->*field->take)(name, words.subspan(1));
  }

  bool take_name(std::string_view, Words values) {
    if (values.size() != 1 || !is_name(values[0])) {
      return fail("expected one name of lower-case letters, digits, '_', '+' and '-' after 'name'");
    }
    // Passes the test of letters, so it has to be refused by itself.
    if (values[0] == "auto") return fail("expected a name other than 'auto', which --syntax reads itself");
    syntax_.name = std::string(values[0]);
    return true;
  }

  // A description built on another reads text as the other does; what it
  // names (its extensions, its lists) is its own.
  bool take_base(std::string_view, Words values) {
    // Covers three cases with one error: a wrong count of values, an empty lookup and a name the
    // lookup does not know.
    const Syntax* base = values.size() == 1 && base_of_ ? base_of_(values[0]) : nullptr;
    if (!base) return fail("expected the name of a known language after 'base'");
    // Saved first, because the copy of the base brings the base's name with it.
    const std::string name = syntax_.name;
    syntax_ = *base;
    // From here on the inherited fields behave in one of two ways. Some are replaced when the
    // description gives its own line, such as the operators or the line comment; others are added
    // to, such as name rules, heredocs, 'code-between' and text forms, because their methods
    // append. A field that is added to `syntax_` needs a decision on whether it is cleared here.
    syntax_.name = name;
    syntax_.extensions.clear();
    syntax_.file_names.clear();
    syntax_.mode_names.clear();
    syntax_.interpreters.clear();
    syntax_.claims.clear();
    syntax_.claims_skip.clear();
    syntax_.keyword_files.clear();
    // Leaves the base's literal forms in place for now; add_literal() drops them when the first
    // own form arrives. A description without 'string' or 'char' lines thus keeps them all.
    base_literals_ = !syntax_.literals.empty();
    return true;
  }

  bool take_names(std::string_view field, Words values) {
    // The last branch takes 'interpreters' without testing for it, so another field sent to this
    // method would land there unless it gets its own branch.
    std::vector<std::string>& into = field == "extensions" ? syntax_.extensions
                                     : field == "files"    ? syntax_.file_names
                                     : field == "modes"    ? syntax_.mode_names
                                                           : syntax_.interpreters;
    if (values.empty()) return fail("expected at least one value after " + quoted(field));
    for (const std::string_view v : values) {
      if (v.find_first_of("/\\") != std::string_view::npos) {
        return fail("expected names without '/' or '\\' after " + quoted(field) + ", got " + quoted(v));
      }
      // A lone "." is refused for its length, ".h" is the shortest form that passes, and "h" fails
      // for want of the dot.
      if (field == "extensions" && (v.size() < 2 || v[0] != '.')) {
        return fail("expected extensions that begin with '.', got " + quoted(v));
      }
      into.emplace_back(v);
    }
    return true;
  }

  bool take_identifier_bytes(std::string_view, Words values) {
    if (values.size() != 1 || !std::all_of(values[0].begin(), values[0].end(), [](char c) {
          return is_sign(std::string_view(&c, 1));
        })) {
      return fail("expected one word of signs (no letters, digits or '_') after 'identifier-bytes'");
    }
    syntax_.identifier_extra = std::string(values[0]);
    return true;
  }

  // Given twice, the second opener is another line comment of the language (PHP's # and //).
  bool take_line_comment(std::string_view, Words values) {
    if (values.empty() || !printable_token(values[0], kLongestToken)) {
      return fail("expected an opener and maybe 'continued', 'word-start' or 'after=' after 'line-comment'");
    }
    // Counts the lines of this description, not those of its base, so a derived description may
    // give two of its own whatever it inherited.
    if (++line_comments_ > 2) return fail("expected 'line-comment' at most twice");
    if (line_comments_ == 2) {
      syntax_.line_comment_alt = std::string(values[0]);
      if (values.size() == 1) return true;
      return fail("expected the flags of 'line-comment' on its first line, got " + quoted(values[1]));
    }
    syntax_.line_comment = std::string(values[0]);
    // The first own line starts afresh: the second opener and the flags of the base go, so a
    // derived description has to repeat whatever it wants to keep of them.
    syntax_.line_comment_alt.clear();
    syntax_.line_comment_continues = syntax_.comment_word_start = false;
    syntax_.comment_after.clear();
    for (const std::string_view flag : values.subspan(1)) {
      if (!take_comment_flag(flag)) {
        return fail("expected 'continued', 'word-start' or 'after=' with signs after the opener of "
                    "'line-comment', got " + quoted(flag));
      }
    }
    return true;
  }

  bool take_comment_flag(std::string_view flag) {
    // The assignment is also the return value, which is true. A flag given twice finds its field
    // already set, falls through to the 'after=' test and is refused there.
    if (flag == "continued" && !syntax_.line_comment_continues) return syntax_.line_comment_continues = true;
    if (flag == "word-start" && !syntax_.comment_word_start) return syntax_.comment_word_start = true;
    if (!flag.starts_with("after=") || !syntax_.comment_after.empty() || !signs(flag.substr(6))) return false;
    syntax_.comment_after = std::string(flag.substr(6));
    // 'after=' brings 'word-start' with it, so a description need not give both.
    return syntax_.comment_word_start = true;
  }

  bool take_block_comment(std::string_view, Words values) {
    if (values.size() < 2 || !printable_token(values[0], kLongestToken) ||
        !printable_token(values[1], kLongestToken)) {
      return fail("expected an opener, a closer and maybe 'nested', 'line-start' or 'level=' after 'block-comment'");
    }
    syntax_.block_open = std::string(values[0]);
    syntax_.block_close = std::string(values[1]);
    // Reset before the flags are read, so that those of a base do not survive and make a flag look
    // repeated below.
    syntax_.block_nests = syntax_.block_line_start = false;
    syntax_.block_level = 0;
    for (const std::string_view flag : values.subspan(2)) {
      // A second 'level=' does not enter here, since the level is no longer zero, and ends in the
      // error below.
      if (flag.starts_with("level=") && !syntax_.block_level) {
        if (!take_byte_flag(flag, syntax_.block_level)) return false;
        continue;
      }
      // Any flag that is not "nested" binds to the line-start field at first; the next test
      // refuses unknown flags before anything is written through the reference.
      bool& into = flag == "nested" ? syntax_.block_nests : syntax_.block_line_start;
      if ((flag != "nested" && flag != "line-start") || into) {
        return fail("expected 'nested', 'line-start' or 'level=' after the closer of 'block-comment', got " +
                    quoted(flag));
      }
      into = true;
    }
    // Two values are the opener and closer, so more than three means at least two flags. The loop
    // has already refused unknown and repeated ones, which leaves a mix of valid flags to report
    // here.
    if (values.size() > 3) {
      return fail("expected one of 'nested', 'line-start' and 'level=' in 'block-comment', not two");
    }
    return true;
  }

  // "fence=#", "level==": one byte that is no letter, digit or '_' after the '='.
  bool take_byte_flag(std::string_view flag, char& into) {
    // Split at the first '=', so that '=' itself can be the value: "level==" gives "=". On a bad
    // value this method reports the error itself, and callers pass its false on as it is.
    const std::string_view value = flag.substr(flag.find('=') + 1);
    if (!is_sign(value)) {
      return fail("expected one byte that is no letter, digit or '_' after '" +
                  std::string(flag.substr(0, flag.find('=') + 1)) + "', got " + quoted(flag));
    }
    into = value[0];
    return true;
  }

  bool take_literal(std::string_view field, Words values) {
    const bool character = field == "char";
    // For 'char' the second value is taken as a closer whatever it says; the four special words
    // have a meaning for 'string' alone.
    const std::string_view ends = character ? "a closer" : "a closer, 'delimited', 'quote-run', 'paired' or 'word'";
    if (values.size() < 2 || !printable_token(values[0], kLongestToken) ||
        !printable_token(values[1], kLongestToken)) {
      return fail("expected an opener and " + std::string(ends) + " after " + quoted(field));
    }
    LiteralForm form;
    form.opener = std::string(values[0]);
    form.character = character;
    // Set before the flags are read, so that 'class=' on the same line can still replace it.
    if (character) form.class_name = "sc";
    // How the literal ends is settled before the flags, because 'doubled', 'fence=', 'level=' and
    // 'short' are accepted or refused by it.
    if (!character && values[1] == "delimited") {
      form.end = LiteralEnd::Delimited;
    } else if (!character && values[1] == "quote-run") {
      form.end = LiteralEnd::QuoteRun;
    } else if (!character && values[1] == "paired") {
      form.end = LiteralEnd::Paired;
    } else if (!character && values[1] == "word") {
      form.end = LiteralEnd::Word;
    } else {
      form.closer = std::string(values[1]);
    }
    for (const std::string_view flag : values.subspan(2)) {
      // Flags are looked at one by one and may come in any order; rules that span several of them
      // wait for add_literal().
      if (!take_literal_flag(field, flag, form)) return false;
    }
    return add_literal(field, form);
  }

  bool take_literal_flag(std::string_view field, std::string_view flag, LiteralForm& form) {
    if (flag == "prefix-only") {
      form.bare = false;
    } else if (flag == "any-case") {
      form.prefixes_any_case = true;
    } else if (flag == "no-escapes") {
      form.escapes = false;
    } else if (flag == "multi-line") {
      // A flag that needs a closer, such as 'doubled' after "delimited", fails its branch and
      // reaches the final error as if it were unknown.
      form.one_line = false;
    } else if (flag == "doubled" && form.end == LiteralEnd::Closer) {
      form.doubled_closer = true;
    } else if (form.end == LiteralEnd::Closer && (flag.starts_with("fence=") || flag.starts_with("level="))) {
      // One letter is enough to tell the two flags apart here, since the condition has already
      // checked the whole names. The same shortcut is used below for 'class=' against 'doc='.
      return take_byte_flag(flag, flag[0] == 'f' ? form.fence : form.level);
    } else if (flag == "short" && form.end == LiteralEnd::Closer) {
      form.short_body = true;
    } else if (flag.starts_with("class=") || flag.starts_with("doc=")) {
      const std::string_view name = flag.substr(flag.find('=') + 1);
      if (!std::any_of(std::begin(kStringClasses), std::end(kStringClasses), [&](auto c) { return c == name; })) {
        return fail("expected a string class (s, s1, s2, sb, sc, sd, sh, sx) after '=', got " + quoted(flag));
      }
      (flag[0] == 'c' ? form.class_name : form.doc_class) = std::string(name);
    } else if (flag == "word-start" || (flag.starts_with("after=") && signs(flag.substr(6)))) {
      form.word_start = true;
      // 'after=' also sets word_start, as it does for line comments. A value that is not all signs
      // does not enter this branch and is reported as an unknown flag.
      if (flag != "word-start") form.after = std::string(flag.substr(6));
    } else if (flag.starts_with("interpolation=") || flag.starts_with("format=") ||
               flag.starts_with("conversion=")) {
      return take_interpolation_flag(flag, form);
    } else if (flag == "variables") {
      form.variables = true;
    } else if (flag.starts_with("placeholders=") || flag.starts_with("plain-prefixes=") ||
               flag.starts_with("prefixes=")) {
      return take_list_flag(flag, form);
    } else {
      return fail("expected a flag of " + quoted(field) +
                  " (prefixes=, prefix-only, any-case, no-escapes, multi-line, doubled, class=, doc=, "
                  "plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
                  "conversion=, variables, placeholders=), got " + quoted(flag));
    }
    return true;
  }

  // "prefixes=u8,L", "plain-prefixes=r", "placeholders=printf,format": lists of words.
  bool take_list_flag(std::string_view flag, LiteralForm& form) {
    // The name keeps its '=', so its size is also where the list begins: "prefixes=u8,L" gives
    // "prefixes=" and the list "u8,L". A list given twice replaces the earlier one, except that
    // 'placeholders=' adds up.
    const std::string_view name = flag.substr(0, flag.find('=') + 1);
    const std::optional<std::vector<std::string>> words = comma_list(flag.substr(name.size()));
    if (name == "placeholders=") {
      const auto known = [](const std::string& w) { return w == "printf" || w == "format"; };
      if (!words || !std::all_of(words->begin(), words->end(), known)) {
        return fail("expected 'printf' or 'format' after 'placeholders=', got " + quoted(flag));
      }
      for (const std::string& w : *words) (w == "printf" ? form.printf_placeholders : form.format_placeholders) = true;
      return true;
    }
    if (!words || !std::all_of(words->begin(), words->end(), is_prefix)) {
      return fail(name == "prefixes=" ? "expected prefixes of letters, digits and '_' after 'prefixes=', got " + quoted(flag)
                                      : "expected prefixes after 'plain-prefixes=', got " + quoted(flag));
    }
    (name == "prefixes=" ? form.prefixes : form.plain_prefixes) = *words;
    return true;
  }

  // "interpolation=${,}": the code between the two is read as code;
  // "format=:" and "conversion=!" are single signs.
  bool take_interpolation_flag(std::string_view flag, LiteralForm& form) {
    const std::string_view value = flag.substr(flag.find('=') + 1);
    // The three flags that reach this method differ in their first letter: 'i' for interpolation,
    // 'f' for format, 'c' for conversion.
    if (flag[0] != 'i') {
      if (!is_sign(value)) return fail("expected one sign after '=', got " + quoted(flag));
      (flag[0] == 'f' ? form.format : form.conversion) = value[0];
      return true;
    }
    // "interpolation=${,}" leaves "${,}", which splits into "${" and "}". As the comma parts the
    // two, neither of them can hold one, and exactly two words are required.
    const std::optional<std::vector<std::string>> words = comma_list(value);
    if (!words || words->size() != 2 || !printable_token((*words)[0], kLongestToken) ||
        !printable_token((*words)[1], kLongestToken)) {
      return fail("expected an opener and a closer after 'interpolation=', got " + quoted(flag));
    }
    form.interpolation_open = (*words)[0];
    form.interpolation_close = (*words)[1];
    return true;
  }

  // Checks the rules that tie flags to one another. They can be judged only once the whole line is
  // read, because the flags have no fixed order.
  bool add_literal(std::string_view field, const LiteralForm& form) {
    // With 'prefix-only' and no prefixes the form could not open at all, and 'any-case' would have
    // nothing to act on.
    if (form.prefixes.empty() && (!form.bare || form.prefixes_any_case)) {
      return fail("expected 'prefixes=' with 'prefix-only' or 'any-case' in " + quoted(field));
    }
    // Without an interpolation opener, none of the three flags that depend on it may be set: a
    // line with 'format=:' alone fails here. With one, the literal has to end at a closer, so
    // "delimited" and the other special ends are refused.
    if (form.interpolation_open.empty() ? form.format || form.conversion || form.variables
                                        : form.end != LiteralEnd::Closer) {
      return fail("expected 'interpolation=' with a closer, and 'format=', 'conversion=' and 'variables' only "
                  "with it, in " +
                  quoted(field));
    }
    if ((form.printf_placeholders || form.format_placeholders) &&
        (!form.interpolation_open.empty() || form.end != LiteralEnd::Closer)) {
      return fail("expected 'placeholders=' with a closer and without 'interpolation=' in " + quoted(field));
    }
    // The description's own forms replace those of its base.
    if (base_literals_) syntax_.literals.clear();
    base_literals_ = false;
    syntax_.literals.push_back(form);
    return true;
  }

  bool take_sign(std::string_view field, Words values) {
    if (values.size() != 1 || !is_sign(values[0])) {
      return fail("expected one byte that is no letter, digit or '_' after " + quoted(field));
    }
    (field == "digit-separator" ? syntax_.digit_separator
     : field == "decorator"     ? syntax_.decorator
     : field == "code-escape"   ? syntax_.code_escape
     : field == "label"         ? syntax_.label
                                : syntax_.verbatim_identifier) = values[0][0];
    return true;
  }

  bool take_preprocessor(std::string_view, Words values) {
    if (values.empty() || values[0] != "#") return fail("expected '#' after 'preprocessor'");
    syntax_.preprocessor = true;
    // The flags of a base are dropped, so a bare 'preprocessor #' turns them off while leaving
    // directives on.
    syntax_.if_zero_comment = false;
    syntax_.header_directives.clear();
    for (const std::string_view flag : values.subspan(1)) {
      std::optional<std::vector<std::string>> words;
      if (flag == "if-zero") {
        syntax_.if_zero_comment = true;
      } else if (flag.starts_with("headers=") && (words = comma_list(flag.substr(8))) &&
                 std::all_of(words->begin(), words->end(), is_prefix)) {
        syntax_.header_directives = *words;
      } else {
        return fail("expected 'if-zero' or 'headers=' with directive names after 'preprocessor #', got " +
                    quoted(flag));
      }
    }
    return true;
  }

  // A list's file is found beside the description.
  bool take_keywords(std::string_view, Words values) {
    const bool known = values.size() == 2 &&
                       std::find(std::begin(kSections), std::end(kSections), values[0]) != std::end(kSections);
    if (!known) return fail("expected a section (k, kc, kd, kn, kp, kr, kt, nb, bp, ow) and a file after 'keywords'");
    // A base's lists were cleared in take_base(), so this compares sections within the one
    // description.
    for (const KeywordFile& k : syntax_.keyword_files) {
      if (k.section == values[0]) return fail("expected the section " + quoted(values[0]) + " once");
    }
    // Either slash counts, and the cut keeps it: for "langs/c.txt" the folder is "langs/", so
    // "c.words" becomes "langs/c.words". A path without a slash gives an empty folder. The file is
    // not opened here.
    const std::size_t slash = path_.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    syntax_.keyword_files.push_back({std::string(values[0]), folder + std::string(values[1])});
    return true;
  }

  bool take_decorator(std::string_view field, Words values) {
    const bool dotted = values.size() == 2 && values[1] == "dotted";
    if (values.size() == 2 && !dotted) return fail("expected a byte and maybe 'dotted' after 'decorator'");
    syntax_.decorator_dotted = dotted;
    return take_sign(field, values.first(1));
  }

  bool take_operators(std::string_view field, Words values) {
    if (values.size() != 1 || !std::all_of(values[0].begin(), values[0].end(), [](char c) {
          return is_sign(std::string_view(&c, 1));
        })) {
      return fail("expected one word of signs (no letters, digits or '_') after " + quoted(field));
    }
    (field == "operators" ? syntax_.operators : syntax_.indented_openers) = std::string(values[0]);
    return true;
  }

  // "claims .h template <": a ".h" file whose code holds "template <" is this language.
  bool take_claim(std::string_view, Words values) {
    // The sizes are tested first, so that values[0][0] and begin() + 1 are within bounds. At least
    // one word of a form has to follow the extension.
    if (values.size() < 2 || values[0].size() < 2 || values[0][0] != '.' ||
        values[0].find_first_of("/\\") != std::string_view::npos ||
        !std::all_of(values.begin() + 1, values.end(), [](std::string_view v) { return printable_token(v, kLongestToken); })) {
      return fail("expected an extension (with its dot) and the words of a form after 'claims'");
    }
    ContentClaim claim{std::string(values[0]), {}};
    for (const std::string_view v : values.subspan(1)) claim.form.emplace_back(v);
    syntax_.claims.push_back(std::move(claim));
    return true;
  }

  // "claims-skip-if __cplusplus": code inside "#ifdef __cplusplus" makes no claim.
  bool take_claims_skip(std::string_view, Words values) {
    if (values.empty() || !std::all_of(values.begin(), values.end(), is_prefix)) {
      return fail("expected identifiers after 'claims-skip-if'");
    }
    for (const std::string_view v : values) syntax_.claims_skip.emplace_back(v);
    return true;
  }

  // "function-names after=kt,kd generics arrays qualified=::": the words
  // and forms that may stand before a declared function's name.
  bool take_function_names(std::string_view, Words values) {
    // A description's own line replaces its base's flags.
    syntax_.function_names = true;
    // The default when the line has no 'after='; a flag that gives sections replaces it and does
    // not add to it, so "kt" must then be listed again if it is wanted.
    syntax_.function_after = {"kt"};
    syntax_.function_generics = syntax_.function_arrays = false;
    syntax_.function_qualifier.clear();
    for (const std::string_view v : values) {
      if (!function_names_flag(v)) {
        return fail("expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
                    "'function-names', not " + quoted(v));
      }
    }
    return true;
  }

  bool function_names_flag(std::string_view v) {
    if (v == "generics") return syntax_.function_generics = true;
    if (v == "arrays") return syntax_.function_arrays = true;
    if (v.starts_with("qualified=")) {
      // Stored before it is checked. That does no harm, because a false here ends the whole parse
      // and `syntax_` is not returned.
      syntax_.function_qualifier = std::string(v.substr(10));
      return signs(syntax_.function_qualifier) && syntax_.function_qualifier.size() <= kLongestToken;
    }
    if (!v.starts_with("after=")) return false;
    // The sections are checked as a whole before they are stored, so one unknown name refuses the
    // list: "kt,xx" fails, "kt,kd" passes.
    const std::optional<std::vector<std::string>> sections = comma_list(v.substr(6));
    if (!sections) return false;
    for (const std::string& section : *sections) {
      if (std::find(std::begin(kSections), std::end(kSections), section) == std::end(kSections)) return false;
    }
    syntax_.function_after = *sections;
    return true;
  }

  // "regex / return typeof": a regular expression opens at '/' where a
  // value may stand, and after these words.
  bool take_regex(std::string_view, Words values) {
    if (values.empty() || !is_sign(values[0]) || !std::all_of(values.begin() + 1, values.end(), is_prefix)) {
      return fail("expected a sign and words after 'regex'");
    }
    syntax_.regex = values[0][0];
    // Replaces the words of a base. A sign without words is accepted and leaves the list empty.
    syntax_.regex_words.assign(values.begin() + 1, values.end());
    return true;
  }

  // "name-after nf def": the name after the word "def" is a function's.
  bool take_name_rule(std::string_view, Words values) {
    if (values.size() < 2 || (values[0] != "nf" && values[0] != "nc" && values[0] != "nn") ||
        !std::all_of(values.begin() + 1, values.end(), is_prefix)) {
      return fail("expected a class (nf, nc or nn) and words after 'name-after'");
    }
    for (const std::string_view word : values.subspan(1)) {
      // One rule for each word, all with the class of the line: "nf def fn" adds {def, nf} and
      // {fn, nf}. Rules of a base stay in front of these.
      syntax_.name_rules.push_back({std::string(word), std::string(values[0])});
    }
    return true;
  }

  bool take_plain_after(std::string_view, Words values) {
    if (values.empty() || !std::all_of(values.begin(), values.end(), [](std::string_view v) {
          return v.size() <= kLongestToken && signs(v);
        })) {
      return fail("expected words of signs (no letters, digits or '_') after 'plain-after'");
    }
    // Replaces the whole list of a base, unlike 'name-after', which adds to it.
    syntax_.plain_after.assign(values.begin(), values.end());
    return true;
  }

  bool take_end_word(std::string_view, Words values) {
    if (values.size() != 1 || !is_prefix(values[0])) return fail("expected one word after 'end-of-code'");
    syntax_.end_word = std::string(values[0]);
    return true;
  }

  bool take_any_case(std::string_view field, Words values) {
    if (!values.empty()) return fail("expected nothing after " + quoted(field));
    // There is no value that turns this off, so a description built on a base that has it keeps
    // it.
    syntax_.keywords_any_case = true;
    return true;
  }

  // "heredoc << marks=-~ quotes='\" blanks": the opener, then the word.
  bool take_heredoc(std::string_view, Words values) {
    if (values.empty() || !printable_token(values[0], kLongestToken) || !is_sign(values[0].substr(0, 1))) {
      return fail("expected an opener of signs after 'heredoc'");
    }
    HeredocForm form;
    form.opener = std::string(values[0]);
    for (const std::string_view flag : values.subspan(1)) {
      if (!take_heredoc_flag(flag, form)) {
        return fail("expected a flag of 'heredoc' (marks=, quotes=, tail= with signs, blanks, indented, "
                    "class=), got " + quoted(flag));
      }
    }
    // Added after the forms of the base and of earlier lines, which all stay.
    syntax_.heredocs.push_back(form);
    return true;
  }

  bool take_heredoc_flag(std::string_view flag, HeredocForm& form) {
    // For a flag without '=', find gives npos and npos + 1 wraps to 0, so the value is the whole
    // flag. That keeps substr within bounds, and 'blanks' and 'indented' do not use it.
    const std::string_view value = flag.substr(flag.find('=') + 1);
    if (flag == "blanks") return form.blanks = true;
    if (flag == "indented") return form.indented = true;
    if (flag.starts_with("class=")) {
      form.class_name = std::string(value);
      return std::any_of(std::begin(kStringClasses), std::end(kStringClasses), [&](auto c) { return c == value; });
    }
    // Null for a name that is none of the three, which the next line turns into a refusal. The
    // value must hold at least one sign, so "marks=" alone is refused too.
    std::string* into = flag.starts_with("marks=") ? &form.marks
                        : flag.starts_with("quotes=") ? &form.quotes
                        : flag.starts_with("tail=") ? &form.tail : nullptr;
    if (!into || !signs(value)) return false;
    *into = std::string(value);
    return true;
  }

  bool take_code_between(std::string_view, Words values) {
    if (values.size() != 2 || !printable_token(values[0], kLongestToken) ||
        !printable_token(values[1], kLongestToken)) {
      return fail("expected an opener and a closer after 'code-between'");
    }
    // Appended, so pairs of a base come before the description's own.
    syntax_.code_between.emplace_back(values[0], values[1]);
    return true;
  }

  // "text-form <!-- --> comment": a form of the text outside the code.
  bool take_text_form(std::string_view, Words values) {
    // The position in this array is cast to TextKind below, so the order must match that of the
    // enum; a kind added to one goes into the other at the same place.
    constexpr std::string_view kKinds[] = {"comment", "preprocessor", "string", "escape"};
    // The size is tested before values[2] is read; a line that is too short gets the end pointer
    // and is refused with the unknown kinds.
    const auto kind = values.size() < 3 ? std::end(kKinds) : std::find(std::begin(kKinds), std::end(kKinds), values[2]);
    const bool word = values.size() == 4 && values[3] == "word";
    if (values.size() < 3 || values.size() > 4 || (values.size() == 4 && !word) || kind == std::end(kKinds) ||
        !printable_token(values[0], kLongestToken) || !printable_token(values[1], kLongestToken)) {
      return fail("expected an opener, a closer, a kind (comment, preprocessor, string, escape) and maybe "
                  "'word' after 'text-form'");
    }
    syntax_.text_forms.push_back({std::string(values[0]), std::string(values[1]),
                                  static_cast<TextKind>(kind - std::begin(kKinds)), word});
    return true;
  }

  std::string path_;
  // A reference, so the lookup of the caller is used and not a copy.
  const BaseLookup& base_of_;
  std::size_t line_ = 0;
  std::vector<std::pair<std::string_view, std::size_t>> given_;  // each field given, at its first line
  bool base_literals_ = false;  // the literal forms are still the base's
  int line_comments_ = 0;       // 'line-comment' lines read
  Syntax syntax_;
  std::string why_;
};

}  // namespace

std::optional<Syntax> parse_language(std::string_view text, std::string_view path,
                                     const BaseLookup& base_of, std::string& why) {
  // The parser holds views into `text` while it works, but what it stores in the Syntax are
  // strings of its own, so the caller may drop the text afterwards.
  DescriptionParser parser(path, base_of);
  if (!parser.parse(text)) {
    // Written on failure alone; after a success `why` still holds whatever the caller had in it.
    why = parser.why();
    return std::nullopt;
  }
  return parser.take();
}

}  // namespace splice
