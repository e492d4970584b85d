#pragma once
// What a source's own text says of its language, for --syntax=auto: an
// editor's mode line, a "#!" line, and forms of code that only one of two
// languages sharing an extension writes.

#include <string>
#include <string_view>
#include <vector>

#include "splice/syntax.h"

namespace splice {

// The language name of an editor's mode line in the first or last five lines
// of `text`: "-*- C++ -*-", "-*- mode: python -*-", "vim: set ft=cpp:",
// "vi: ft=python"; empty when there is none.
std::string mode_line_name(std::string_view text);

// The program of the "#!" line that opens `text`, without its folder and past
// "env" and its options: "python3.11" of "#!/usr/bin/env python3.11"; empty
// when there is none.
std::string interpreter_name(std::string_view text);

// Whether the program `name` is one of `interpreters`, as it is or with a
// version after it ("python3.11" is "python" and "python3").
bool interpreter_matches(std::string_view name, const std::vector<std::string>& interpreters);

// Whether the editor's mode `name` is one of `modes`, in any ASCII case and
// with or without an Emacs "-mode" after it.
bool mode_matches(std::string_view name, const std::vector<std::string>& modes);

// The code of `text` as `syntax` reads it: its comments and literals (all but
// a directive's "<...>" file name) turned to blanks.
std::string code_of(std::string_view text, const Syntax& syntax);

// Blanks in `code` each preprocessor conditional whose opening directive
// names one of `words` as an identifier ("#ifdef __cplusplus"), up to its own
// "#endif", nested conditionals counted.
void drop_conditionals(std::string& code, const std::vector<std::string>& words);

// Whether the tokens of one of `forms` stand in a row somewhere in `code`:
// blanks may stand between two values of a form, not inside one ("::" is two
// colons side by side); the value "NAME" stands for any identifier.
bool holds_a_form(std::string_view code, const std::vector<std::vector<std::string>>& forms,
                  std::string_view identifier_extra);

}  // namespace splice
