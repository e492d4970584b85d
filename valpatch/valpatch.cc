// Field value adjuster: the edit is made whole in memory first, then marked
// and written, so a missing field or delimiter changes nothing on disk.

#include "valpatch/valpatch.h"

#include <algorithm>
#include <optional>
#include <utility>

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
    "and the next ';'), and removes the spaces before CR LF line ends.\n";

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

bool find_old_value(std::string_view text, std::string_view field, ValueSpan& span,
                    std::string& err) {
  std::string quoted = "'";
  quoted.append(field).append("'");
  // One forward pass over the code: each identifier is compared whole.
  bool named = false;
  std::size_t equals = std::string_view::npos;
  for (std::size_t i = 0; i < text.size() && equals == std::string_view::npos;) {
    if (const std::size_t after = skip_comment_or_literal(text, i); after != i) {
      i = after;
      continue;
    }
    if (!is_identifier_byte(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && is_identifier_byte(static_cast<unsigned char>(text[end]))) ++end;
    if (text.substr(i, end - i) == field) {
      named = true;
      std::size_t j = end;
      while (j < text.size() && is_java_space(text[j])) ++j;
      if (j < text.size() && text[j] == '=' && (j + 1 == text.size() || text[j + 1] != '=')) {
        equals = j;
      }
    }
    i = end;
  }
  if (!named) {
    err = "field " + quoted + " not found";
    return false;
  }
  if (equals == std::string_view::npos) {
    err = "no '=' after field " + quoted;
    return false;
  }
  std::size_t begin = equals + 1;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  std::size_t semicolon = std::string_view::npos;
  for (std::size_t i = begin; i < text.size();) {
    if (const std::size_t after = skip_comment_or_literal(text, i); after != i) {
      i = after;
    } else if (text[i] == ';') {
      semicolon = i;
      break;
    } else {
      ++i;
    }
  }
  if (semicolon == std::string_view::npos) {
    err = "no ';' after the '=' of field " + quoted;
    return false;
  }
  span.begin = static_cast<Pos>(begin);
  span.end = static_cast<Pos>(semicolon);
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
