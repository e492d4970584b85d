// Field value adjuster: the edit is made whole in memory first, then marked
// and written, so a missing field or delimiter changes nothing on disk.

#include "valpatch/valpatch.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "platform/help_table.h"
#include "valpatch/options_table.h"

namespace valpatch {

namespace {

constexpr char kProgram[] = "valpatch";
constexpr char kUsage[] =
    "usage: valpatch PATH FIELD VALUE\n"
    "Sets the field FIELD of the Java file PATH to VALUE (the text between its '='\n"
    "and its ';'), and removes the spaces before CR LF line ends.\n";

}  // namespace

Pos remove_trailing_spaces(std::string& text) {
  // One pass, compacting in place: a CR LF takes back the run of spaces just
  // written. Removing a space never makes a new CR LF, so this removes what
  // searching from the start after each removal would.
  std::size_t out = 0;
  std::size_t run = 0;
  Pos removed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out -= run;
      removed += static_cast<Pos>(run);
    }
    run = c == ' ' ? run + 1 : 0;
    text[out++] = c;
  }
  text.resize(out);
  return removed;
}

namespace {

// Java identifier bytes; every byte of a UTF-8 sequence counts as a letter.
bool is_identifier_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$' || c >= 0x80;
}

bool is_java_space(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n';
}

// The end of a quoted literal whose body starts at `i`: just after the
// closing `quote`, past backslash escapes. A literal left open ends at its
// line end, as the compiler gives up there too.
std::size_t literal_end(std::string_view text, std::size_t i, char quote) {
  while (i < text.size() && text[i] != quote && text[i] != '\n' && text[i] != '\r') {
    i += text[i] == '\\' ? 2 : 1;
  }
  return i < text.size() && text[i] == quote ? i + 1 : std::min(i, text.size());
}

// Where code goes on when a comment or a literal starts at `i`: just after
// it (the text's end when it is left open). `i` itself when none starts there.
std::size_t skip_comment_or_literal(std::string_view text, std::size_t i) {
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("//")) {
    const std::size_t lf = text.find('\n', i);
    return lf == std::string_view::npos ? text.size() : lf;
  }
  if (rest.starts_with("/*")) {
    const std::size_t close = text.find("*/", i + 2);
    return close == std::string_view::npos ? text.size() : close + 2;
  }
  if (rest.starts_with("\"\"\"")) {
    // A text block runs over lines to the next unescaped """.
    for (std::size_t j = i + 3; j < text.size(); ++j) {
      if (text[j] == '\\') {
        ++j;
      } else if (text.substr(j).starts_with("\"\"\"")) {
        return j + 3;
      }
    }
    return text.size();
  }
  if (rest.starts_with('"') || rest.starts_with('\'')) return literal_end(text, i + 1, text[i]);
  return i;
}

}  // namespace

namespace {

// What a '{' opens: a body whose names declare fields, or a block of code.
enum class Body { None, Class, Enum };

// One bracket level of the walk (the file itself is the outermost) and what
// it has seen since its last ';'.
struct Level {
  char opener = 0;              // '(', '[' or '{'; 0 for the file itself
  Body body = Body::Class;      // a class body or the file: names here can be fields
  bool enum_constants = false;  // an enum body before its first ';'
  bool new_args = false;        // the parentheses of `new T(...)`
  Body header = Body::None;     // a class, interface, enum or record awaits its body
  bool new_type = false;        // `new` and its type, before the '('
  bool anon_ready = false;      // `new T(...)` just closed: a '{' is its class body
  bool in_value = false;        // after a '=' here and before the value's end
};

enum class TokenKind { None, Word, Punct, Literal, Comment };
struct Token {
  TokenKind kind = TokenKind::Punct;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The walk through the code, one token at a time. A closer that does not
// close the innermost open bracket is passed over as if it were not there.
struct Walk {
  std::string_view text;
  std::vector<Level> levels{Level{}};
  Token prev{TokenKind::None};           // the last token that counted
  std::size_t no_declarator_until = 0;  // commas before here begin no declarator
};

std::size_t skip_space(std::string_view text, std::size_t i) {
  while (i < text.size() && is_java_space(text[i])) ++i;
  return i;
}

std::size_t identifier_end(std::string_view text, std::size_t i) {
  while (i < text.size() && is_identifier_byte(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

Token next_token(std::string_view text, std::size_t i) {
  i = skip_space(text, i);
  Token t{TokenKind::Punct, i, i + 1};
  if (const std::size_t after = skip_comment_or_literal(text, i); after != i) {
    t.kind = text[i] == '/' ? TokenKind::Comment : TokenKind::Literal;
    t.end = after;
  } else if (const std::size_t end = identifier_end(text, i); end != i) {
    t.kind = TokenKind::Word;
    t.end = end;
  }
  return t;
}

// Past white space and comments, but no literal.
std::size_t skip_space_and_comments(std::string_view text, std::size_t i) {
  for (;;) {
    i = skip_space(text, i);
    if (i >= text.size() || text[i] != '/') return i;
    const std::size_t after = skip_comment_or_literal(text, i);
    if (after == i) return i;
    i = after;
  }
}

// Past any "[]" pairs after a declarator's name; none when a '[' is not
// closed at once.
std::optional<std::size_t> skip_bracket_pairs(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == '[') {
    i = skip_space_and_comments(text, i + 1);
    if (i >= text.size() || text[i] != ']') return std::nullopt;
    i = skip_space_and_comments(text, i + 1);
  }
  return i;
}

// Whether the ',' just before `i` begins the next declarator: names, each
// with any "[]" pairs, separated by ',' up to a '=' or a ';'. Type arguments
// such as `<K, V, W>` always close with '>', so their commas never do. Sets
// `fail_at` to where a failed look stopped.
bool declarator_follows(std::string_view text, std::size_t i, std::size_t& fail_at) {
  for (;;) {
    i = skip_space_and_comments(text, i);
    const std::size_t name_end = identifier_end(text, i);
    if (name_end == i) break;
    const std::optional<std::size_t> after =
        skip_bracket_pairs(text, skip_space_and_comments(text, name_end));
    if (!after) {
      i = name_end;
      break;
    }
    i = *after;
    if (i >= text.size()) break;
    if (text[i] == ';') return true;
    if (text[i] == '=' && (i + 1 == text.size() || text[i + 1] != '=')) return true;
    if (text[i] != ',') break;
    ++i;
  }
  fail_at = i;
  return false;
}

bool is_word(const Walk& w, const Token& t, std::string_view word) {
  return t.kind == TokenKind::Word && w.text.substr(t.begin, t.end - t.begin) == word;
}

// A declaration keyword readies the next '{' here as a class body; `X.class`
// is no declaration, and `record` is a keyword only before the record's name.
void on_word(Walk& w, const Token& t) {
  Level& level = w.levels.back();
  const bool dotted = w.prev.kind == TokenKind::Punct && w.text[w.prev.begin] == '.';
  if (!dotted && (is_word(w, t, "class") || is_word(w, t, "interface"))) {
    level.header = Body::Class;
  } else if (!dotted && is_word(w, t, "enum")) {
    level.header = Body::Enum;
  } else if (is_word(w, w.prev, "record") && !is_word(w, t, "instanceof")) {
    level.header = Body::Class;
  }
  level.new_type = level.new_type || is_word(w, t, "new");
}

void open_level(Walk& w, char opener) {
  Level& outer = w.levels.back();
  Level inner;
  inner.opener = opener;
  inner.body = Body::None;
  if (opener == '(') inner.new_args = outer.new_type;
  if (opener == '{') {
    inner.body = outer.header != Body::None ? outer.header
                 : outer.anon_ready || outer.enum_constants ? Body::Class
                                                            : Body::None;
    inner.enum_constants = inner.body == Body::Enum;
    outer.header = Body::None;
  }
  outer.new_type = false;
  outer.anon_ready = false;
  w.levels.push_back(inner);
}

// Returns false for a closer that closes nothing, which is passed over.
bool close_level(Walk& w, char closer) {
  const char opener = closer == ')' ? '(' : closer == ']' ? '[' : '{';
  if (w.levels.back().opener != opener) return false;
  const bool new_args = w.levels.back().new_args;
  w.levels.pop_back();
  w.levels.back().anon_ready = new_args;
  return true;
}

// The effects of one punctuation byte on the walk; false for a closer that
// closes nothing.
bool on_punct(Walk& w, const Token& t) {
  const char c = w.text[t.begin];
  if (c == ')' || c == ']' || c == '}') return close_level(w, c);
  if (c == '(' || c == '[' || c == '{') {
    open_level(w, c);
    return true;
  }
  Level& level = w.levels.back();
  if (c == '=' && level.body != Body::None) {
    level.in_value = true;
  } else if (c == ';') {
    level.header = Body::None;
    level.enum_constants = false;
    level.in_value = false;
  } else if (c == ',' && level.in_value && t.begin >= w.no_declarator_until) {
    level.in_value = !declarator_follows(w.text, t.end, w.no_declarator_until);
  }
  return true;
}

// Tokens that may stand between `new` and its '(': the type's names, dots
// and type arguments.
bool keeps_new_type(const Walk& w, const Token& t) {
  return t.kind == TokenKind::Word ||
         (t.kind == TokenKind::Punct && std::string_view(".<>,?&@").find(w.text[t.begin]) !=
                                            std::string_view::npos);
}

// Moves the walk over one token.
void step(Walk& w, const Token& t) {
  if (t.kind == TokenKind::Comment) return;
  const std::size_t depth = w.levels.size();
  if (t.kind == TokenKind::Punct && !on_punct(w, t)) return;
  if (t.kind == TokenKind::Word) on_word(w, t);
  // A token that neither opened nor closed a level ends what only the very
  // next token may use.
  if (w.levels.size() == depth) {
    Level& level = w.levels.back();
    level.anon_ready = false;
    level.new_type = level.new_type && keeps_new_type(w, t);
  }
  w.prev = t;
}

// Whether a single '=' (not "==") follows `i` after white space; its place.
std::optional<std::size_t> equals_after(std::string_view text, std::size_t i) {
  i = skip_space(text, i);
  if (i < text.size() && text[i] == '=' && (i + 1 == text.size() || text[i + 1] != '=')) return i;
  return std::nullopt;
}

// The first place where `field` declares a field with a '=': walks `w` up to
// that name. Sets `named` when the name stands where a field may at all.
std::optional<std::size_t> find_field_equals(Walk& w, std::string_view field, bool& named) {
  for (std::size_t i = 0;;) {
    const Token t = next_token(w.text, i);
    if (t.begin >= w.text.size()) return std::nullopt;
    const Level& level = w.levels.back();
    if (level.body != Body::None && !level.in_value && is_word(w, t, field)) {
      named = true;
      if (const std::optional<std::size_t> equals = equals_after(w.text, t.end)) return equals;
    }
    step(w, t);
    i = t.end;
  }
}

// Walks on from the field's '=' to the end of its value: a ';' or the ',' of
// the next declarator at the '=''s own level. None when that level closes or
// the text ends first.
std::optional<std::size_t> value_end(Walk& w, std::size_t equals) {
  const std::size_t depth = w.levels.size();
  for (std::size_t i = equals;;) {
    const Token t = next_token(w.text, i);
    if (t.begin >= w.text.size()) return std::nullopt;
    step(w, t);
    if (w.levels.size() < depth) return std::nullopt;
    if (w.levels.size() == depth && !w.levels.back().in_value) return t.begin;
    i = t.end;
  }
}

}  // namespace

bool find_old_value(std::string_view text, std::string_view field, ValueSpan& span,
                    std::string& err) {
  std::string quoted = "'";
  quoted.append(field).append("'");
  Walk w{text};
  bool named = false;
  const std::optional<std::size_t> equals = find_field_equals(w, field, named);
  if (!equals) {
    err = named ? "no '=' after field " + quoted : "field " + quoted + " not found";
    return false;
  }
  std::size_t begin = *equals + 1;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  const std::optional<std::size_t> end = value_end(w, *equals);
  if (!end) {
    err = "no ';' after the '=' of field " + quoted;
    return false;
  }
  span.begin = static_cast<Pos>(begin);
  span.end = static_cast<Pos>(*end);
  return true;
}

bool set_field_value(std::string_view bytes, std::string_view field, std::string_view value,
                     FieldEdit& edit, std::string& err) {
  std::string text(bytes);
  // The spaces go first: the field is looked for in the cleaned text, and the
  // new value keeps any space it brings before a line end.
  const Pos removed = remove_trailing_spaces(text);
  ValueSpan span;
  if (!find_old_value(text, field, span, err)) return false;
  text.replace(static_cast<std::size_t>(span.begin),
               static_cast<std::size_t>(span.end - span.begin), value);
  edit.text = std::move(text);
  edit.marks = removed + 1;
  return true;
}

namespace {

// Reads the command line; returns an exit status when the run ends here.
std::optional<int> read_command_line(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
  if (platform::answer_help_or_version(args, kProgram, platform::format_help(help_table()), out)) {
    return 0;
  }
  if (platform::refuse_unknown_long_option(args, {}, kProgram, kUsage, err)) return 2;
  if (args.size() < 3) {
    err << kUsage;
    return 2;
  }
  for (std::size_t i = 3; i < args.size(); ++i) {
    err << kProgram << ": warning: " << platform::unknown_option_warning(args[i]) << "\n";
  }
  return std::nullopt;
}

int run_edit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (const std::optional<int> exit_status = read_command_line(args, out, err)) return *exit_status;
  const std::string& path_arg = args[0];
  const std::string& field = args[1];
  const std::string& value = args[2];
  out << "Fichier java source      : " << path_arg << "\n"
      << "Item modifie             : " << field << "\n"
      << "Nouvelle valeur          : " << value << "\n";

  const std::string path = platform::native_path(path_arg);
  std::string bytes;
  std::string why;
  if (!platform::read_file(path, bytes, why)) {
    out << "Probleme!!!\n";
    err << "valpatch: cannot open file '" << path << "': " << why << "\n";
    return 1;
  }
  FieldEdit edit;
  if (!set_field_value(bytes, field, value, edit, why)) {
    err << "valpatch: " << why << "\n";
    return 1;
  }
  // The marks stand for edits already made in memory; a failed write leaves
  // them printed without the closing line end.
  out << std::string(static_cast<std::size_t>(edit.marks), '*');
  out.flush();
  if (!platform::replace_file(path, edit.text, why)) {
    err << "valpatch: cannot write file '" << path << "': " << why << "\n";
    return 1;
  }
  out << "\n";
  return 0;
}

}  // namespace

int run_valpatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return platform::run_within_memory(kProgram, err, [&] { return run_edit(args, out, err); });
}

}  // namespace valpatch
