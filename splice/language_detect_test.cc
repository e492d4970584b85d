/*
 * Checks how a source's language is read from its text, first piece by piece and then as a whole.
 * The early tests call the helpers for mode lines, "#!" lines, code forms and conditionals
 * directly on short strings. The form tests need a real lexer, so they load a small language file
 * from a temporary folder and chain code_of into holds_a_form. The last test loads three languages
 * and asks LanguageSet for the final choice, where the separate hints compete.
 */
#include "splice/language_detect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "splice/language_set.h"
#include "splice/testing/temp_dir.h"

namespace splice {
namespace {

using testing_support::TempDir;

TEST(LanguageDetect, ModeLinesAtEitherEnd) {
  const std::string middle = "a\nb\nc\nd\ne\n";  // five lines: a mode line past them is not read
  // The cases with `middle` pin the limit of five lines. In the last one the mode line is the
  // sixth from the start and the seventh from the end of twelve lines, so neither end reaches it.
  // In "1" between two middles, the vim line is found only from the end.
  const struct {
    std::string text;
    std::string mode;
  } cases[] = {
      {"// -*- C++ -*-\nint x;\n", "C++"},
      {"#!/usr/bin/env python3\n# -*- mode: python -*-\n", "python"},
      {"/* -*- Mode: C; tab-width: 4 -*- */\n", "C"},
      {"# -*- coding: utf-8; mode: Python -*-\n", "Python"},
      {"# -*- coding: utf-8 -*-\n", ""},
      {"// vim: set ft=cpp:\n", "cpp"},
      {"# vi: ft=python\n", "python"},
      {"vim:ft=sh\n", "sh"},
      {"/* vim: set ts=8 sw=4 filetype=c.doxygen : */\n", "c"},
      {"# ex: syntax=java\n", "java"},
      {"ex: ft=java\n", ""},                 // "ex:" first on a line is no mode line
      {"// the navi: ft=c way\n", ""},       // nor "vi:" inside a word
      {"// see vim: the manual\n", ""},      // a mode line without a file type
      {"// -*- C++ -*-\n" + middle + middle, "C++"},
      {middle + "1\n" + middle + "# vim: ft=python\n", "python"},
      {"x\n" + middle + "// -*- c++ -*-", "c++"},  // the last line has no line end
      {middle + "// -*- c++ -*-\n1\n2\n3\n4\n5\n6\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.mode, mode_line_name(c.text));
  }
}

TEST(LanguageDetect, InterpretersOfHashBangLines) {
  // The "#!" must be the text's first two bytes, so a single blank before it gives no program.
  // "env" with nothing after it gives none either, rather than "env" itself.
  const struct {
    std::string text;
    std::string program;
  } cases[] = {
      {"#!/usr/bin/python3\nprint(1)\n", "python3"},
      {"#! /usr/bin/env python3.11\n", "python3.11"},
      {"#!/usr/bin/env -S node --flag\n", "node"},
      {"#!/usr/bin/env -i A=1 -u B bash\n", "bash"},
      {"#!/bin/sh -e\r\n", "sh"},
      {"#!/usr/bin/env\n", ""},
      {"#!\n", ""},
      {" #!/bin/sh\n", ""},
      {"# /bin/sh\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.program, interpreter_name(c.text));
  }
  const std::vector<std::string> python = {"python", "pypy"};
  EXPECT_TRUE(interpreter_matches("python3.11", python));
  EXPECT_TRUE(interpreter_matches("pypy3", python));
  EXPECT_FALSE(interpreter_matches("pythonista", python));
  // The name has to begin with the listed program, not the other way round, so "py" does not fit
  // "python".
  EXPECT_FALSE(interpreter_matches("py", python));
  const std::vector<std::string> cpp = {"c++", "cpp"};
  EXPECT_TRUE(mode_matches("C++", cpp));
  EXPECT_TRUE(mode_matches("c++-mode", cpp));
  EXPECT_FALSE(mode_matches("c", cpp));
}

// The forms are read in the code alone, never in comments or strings.
TEST(LanguageDetect, FormsInCode) {
  TempDir dir;
  // The "headers=include" setting matters for the "#include" cases: they expect a "<...>" name to
  // be left in the code while a quoted one is blanked.
  dir.write("c.lang", "name c\nline-comment //\nblock-comment /* */\nstring \" \"\npreprocessor # headers=include\n");
  LanguageSet set;
  LanguageError error;
  const Syntax* lang = set.add_file(dir.path("c.lang"), LanguageOrigin::User, error);
  // Stops the test here when the language file is refused, because `lang` is dereferenced below.
  ASSERT_NE(nullptr, lang) << error.message;
  // The last form fits only headers without an extension: in "<stdio.h>" NAME takes "stdio", and
  // then '.' stands where '>' is wanted. "mypublic: x" fails because "mypublic" is a single token.
  const std::vector<std::vector<std::string>> forms = {
      {"namespace", "NAME", "{"}, {"template", "<"}, {"::"}, {"public", ":"}, {"#", "include", "<", "NAME", ">"}};
  const struct {
    std::string code;
    bool holds;
  } cases[] = {
      {"namespace std {", true},      {"namespace\n  std\n{", true},  {"namespace 9 {", false},
      {"int namespace;", false},      {"template<class T>", true},    {"template < int N >", true},
      {"// template <\n", false},     {"/* a::b */", false},          {"s = \"a::b\";", false},
      {"std::move(x)", true},         {"a ? b : :c", false},          {"public:\n", true},
      {"mypublic: x", false},         {"#include <vector>", true},    {"# include <cstdio>\n", true},
      {"#include <stdio.h>", false},  {"#include \"vector\"", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.holds, holds_a_form(code_of(c.code, *lang), forms, lang->identifier_extra));
  }
}

// Each case's lines, and which of them are dropped.
TEST(LanguageDetect, ConditionalsDropped) {
  // `dropped` holds one digit per line, '1' for a line that must be blanked. In the second case
  // the digits start at the nested "# if" and stop after its own "#  endif", so "d" and the outer
  // lines stay.
  const struct {
    std::vector<std::string> lines;
    std::string dropped;
  } cases[] = {
      {{"a", "#ifdef __cplusplus", "b", "#endif", "c"}, "01110"},
      {{"#if X", "# if defined(__cplusplus) && Y", "#if Z", "b", "#endif", "c", "#  endif", "d", "#endif"},
       "011111100"},
      {{"#ifndef __cplusplus", "b", "#else", "c", "#endif", "d"}, "111110"},
      {{"#ifdef __cplusplus_x", "b", "#endif"}, "000"},
      {{"#define __cplusplus", "b"}, "00"},
  };
  for (const auto& c : cases) {
    std::string code;
    std::string kept;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      code += c.lines[i] + "\n";
      // A dropped line is expected as blanks of the same length, so the test also holds
      // drop_conditionals to keeping sizes and line ends.
      kept += (c.dropped[i] == '1' ? std::string(c.lines[i].size(), ' ') : c.lines[i]) + "\n";
    }
    SCOPED_TRACE(code);
    drop_conditionals(code, {"__cplusplus"});
    EXPECT_EQ(kept, code);
  }
}

// A mode line wins over the extension, a "#!" line over the file name; a
// ".h" is C++ when its code holds a form that C++ claims.
TEST(LanguageDetect, LanguageOfASource) {
  TempDir dir;
  std::filesystem::create_directories(dir.path("l"));
  dir.write("l/c.lang", "name c\nextensions .c .h\nmodes c\nline-comment //\n");
  // "cpp" lists only ".cc" as its extension and gets a ".h" through its claims. ".c" has no claim,
  // so "x.c" stays "c" although its text holds "::".
  dir.write("l/cpp.lang", "name cpp\nbase c\nextensions .cc\nmodes c++ cpp\nclaims .h template <\nclaims .h ::\n"
           "claims-skip-if __cplusplus\n");
  dir.write("l/py.lang", "name py\nextensions .py\nmodes python\ninterpreters python\nline-comment #\n");
  LanguageSet set;
  LanguageError error;
  ASSERT_TRUE(set.add_directory(dir.path("l"), LanguageOrigin::User, error)) << error.message;
  // With "::" inside the "__cplusplus" conditional a ".h" stays "c"; with it after the "#endif" it
  // becomes "cpp". A "#!" program or mode that no language lists is passed over: "tool.py" with
  // "#!/bin/sh" falls back to its extension, while "tool" has none and gets no language.
  const struct {
    std::string path;
    std::string text;
    std::string language;  // empty: none
  } cases[] = {
      {"x.h", "int f(void);\n", "c"},
      {"x.h", "template <class T> T f();\n", "cpp"},
      {"x.h", "// std::vector\nint f(void);\n", "c"},
      {"x.h", "#ifdef __cplusplus\nint b::c;\n#endif\nint f(void);\n", "c"},
      {"x.h", "#ifdef __cplusplus\n#endif\nint b::c;\n", "cpp"},
      {"x.h", "// -*- C -*-\nnamespace a { int b::c; }\n", "c"},
      {"x.c", "int y = a::b;\n", "c"},
      {"vector", "// -*- C++ -*-\n", "cpp"},
      {"vector", "// vim: set ft=cpp:\n", "cpp"},
      {"tool", "#!/usr/bin/env python3\n", "py"},
      {"tool.c", "#!/usr/bin/python3.11\n", "py"},
      {"tool.py", "#!/bin/sh\n", "py"},
      {"tool", "#!/bin/sh\n", ""},
      {"tool", "# -*- mode: perl -*-\n", ""},
      {"x.cc", "# -*- mode: python -*-\n#!/usr/bin/env node\n", "py"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + ": " + c.text);
    const Syntax* found = set.for_source(c.path, c.text);
    // A null result is compared as an empty name, which is how the cases write "none".
    EXPECT_EQ(c.language, found ? found->name : std::string());
  }
}

}  // namespace
}  // namespace splice
