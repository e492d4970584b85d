// Field value adjuster: the edit is made whole in memory first, then marked
// and written, so a missing field or delimiter changes nothing on disk.

#include "valpatch/valpatch.h"

#include <optional>

#include <utility>

#include "platform/command_line.h"
#include "platform/file_io.h"

namespace valpatch {

namespace {

constexpr char kProgram[] = "valpatch";
constexpr char kUsage[] =
    "usage: valpatch PATH FIELD VALUE\n"
    "Replaces the text between the first '=' after FIELD in the Java file PATH\n"
    "and the next ';' by VALUE, and removes the spaces before CR LF line ends.\n";

constexpr char kHelp[] =
    "usage: valpatch PATH FIELD VALUE\n"
    "       valpatch --help | --version\n"
    "\n"
    "Sets a field's value in the Java source file PATH: the text between the first\n"
    "'=' after the first occurrence of FIELD and the next ';' becomes VALUE, byte\n"
    "for byte (a string value brings its own quotes), and the spaces before CR LF\n"
    "line ends are removed. Prints PATH, FIELD and VALUE, then a \"*\" per edit.\n"
    "\n"
    "Options: none.\n"
    "\n"
    "Example:\n"
    "  valpatch src/Config.java TIMEOUT 30\n";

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

bool find_old_value(std::string_view text, std::string_view field, ValueSpan& span,
                    std::string& err) {
  std::string quoted = "'";
  quoted.append(field).append("'");
  // An empty name matches at the start, like any search for an empty pattern.
  const std::size_t at = text.find(field);
  if (at == std::string_view::npos) {
    err = "field " + quoted + " not found";
    return false;
  }
  // Searched from the occurrence's start: an '=' inside the name counts.
  const std::size_t equals = text.find('=', at);
  if (equals == std::string_view::npos) {
    err = "no '=' after field " + quoted;
    return false;
  }
  std::size_t begin = equals + 1;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  const std::size_t semicolon = text.find(';', begin);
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
  if (platform::answer_help_or_version(args, kProgram, kHelp, out)) return 0;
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
    err << "valpatch: cannot open file '" << path_arg << "': " << why << "\n";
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
    err << "valpatch: cannot write file '" << path_arg << "': " << why << "\n";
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
