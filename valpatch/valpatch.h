#pragma once
// The field value adjuster: edits a Java source held as bytes, in memory, so
// that a run that fails leaves the file as it was.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace valpatch {

using Pos = std::ptrdiff_t;

// Removes every run of spaces that stands directly before a CR LF; spaces
// before a tab or a bare LF stay. Returns the number of spaces removed.
Pos remove_trailing_spaces(std::string& text);

// The old value of a field: [begin, end) in the text.
struct ValueSpan {
  Pos begin = 0;
  Pos end = 0;
};

// Finds the field: the first occurrence of `field` as a whole Java
// identifier in code (not in a comment, a string or character literal or a
// text block) that white space and a single '=' (not "==") follow, and that
// stands directly in a class, interface, enum or record body (an anonymous
// class's included) or outside every bracket, and not inside another field's
// value. The value begins after that '=' and the spaces after it, and ends at
// the next ';' at the '=''s own bracket level, or at the ',' there that
// begins the next declarator. On failure returns false and sets `err` to
// what was missing.
bool find_old_value(std::string_view text, std::string_view field, ValueSpan& span,
                    std::string& err);

// The whole edit of a file's bytes and the number of "*" marks it earns: one
// per removed space and one for the value.
struct FieldEdit {
  std::string text;
  Pos marks = 0;
};

// Removes the trailing spaces, then replaces the old value of `field` by
// `value` as given. On failure returns false, sets `err` and leaves `edit`.
bool set_field_value(std::string_view bytes, std::string_view field, std::string_view value,
                     FieldEdit& edit, std::string& err);

// One run over the arguments after the program name (PATH FIELD VALUE; more
// are ignored with a warning each): prints the three status lines, the marks
// and the line end to `out`, diagnostics to `err`. Returns the exit status: 0
// done, 1 failed (out of memory included), 2 bad command line (too few
// arguments, or one that begins with "--"). A linked file is edited where the
// link leads, and the link stays.
int run_valpatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace valpatch
