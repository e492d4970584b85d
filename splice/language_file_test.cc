/*
 * Feeds the parser descriptions held in string literals and compares the message it gives or the
 * Syntax it returns. The tests parse through one helper, which fixes the file's path and looks
 * bases up among the shipped languages. The first test walks a table of malformed texts and wants
 * the exact message for each. The others parse well-formed text, stop with the parser's message if
 * it was refused, and then check fields. Lists are checked by index, so the order of the lines in
 * those texts matters.
 */
#include "splice/language_file.h"

#include <gtest/gtest.h>

#include <string>

#include "splice/testing/shipped_languages.h"

namespace splice {
namespace {

// Parses `text` as if it had been read from dir/x.lang. The parser gets the bytes directly, so
// that file need not exist; the path only goes into messages and the paths of keyword lists. `why`
// is the caller's, to be read after a refusal.
std::optional<Syntax> parse(std::string_view text, std::string& why) {
  // An unknown base has to come back as null, which is what turns 'base nothing' in the table
  // below into a message about a known language.
  const BaseLookup base_of = [](std::string_view name) { return testing_support::shipped_language(name); };
  // The expectations contain this path: messages begin with 'dir/x.lang:' and the keyword file
  // demo.txt is expected as 'dir/demo.txt'. A change here has to be made there too.
  return parse_language(text, "dir/x.lang", base_of, why);
}

// Each malformed description and the exact message of its first fault.
TEST(LanguageFile, ErrorsNameTheFileTheLineAndWhatWasExpected) {
  const struct {
    // Read up to its first zero byte, so a row cannot hold one. In the control byte row the blank
    // after \x01 also ends the hex escape.
    const char* text;
    // The whole message. Several rows spell out the full list of 'string' flags, so a flag added
    // to the parser's list has to be added to all of them.
    const char* message;
  } cases[] = {
      {"", "dir/x.lang:1: expected a 'name' line, got the end of the file"},
      {"# only a comment\n\n", "dir/x.lang:3: expected a 'name' line, got the end of the file"},
      {"extensions .x\nname x\n", "dir/x.lang:1: expected 'name' as the first field, got 'extensions'"},
      {"name x\nname y\n", "dir/x.lang:2: expected 'name' once, got it again (first at line 1)"},
      {"name\n", "dir/x.lang:1: expected one name of lower-case letters, digits, '_', '+' and '-' after 'name'"},
      {"name C\n", "dir/x.lang:1: expected one name of lower-case letters, digits, '_', '+' and '-' after 'name'"},
      {"name a b\n", "dir/x.lang:1: expected one name of lower-case letters, digits, '_', '+' and '-' after 'name'"},
      {"name auto\n", "dir/x.lang:1: expected a name other than 'auto', which --syntax reads itself"},
      {"name x\ncomment //\n",
       "dir/x.lang:2: expected a field (name, base, extensions, files, modes, interpreters, claims, claims-skip-if, "
       "identifier-bytes, "
       "line-comment, block-comment, string, char, digit-separator, verbatim-identifier, preprocessor, "
       "keywords, operators, decorator, name-after, function-names, keywords-any-case, code-escape, heredoc, "
       "code-between, text-form, label, plain-after, indented-string, end-of-code, regex), got 'comment'"},
      {"name x\nextensions\n", "dir/x.lang:2: expected at least one value after 'extensions'"},
      {"name x\nclaims .h\n", "dir/x.lang:2: expected an extension (with its dot) and the words of a form after 'claims'"},
      {"name x\nclaims h ::\n", "dir/x.lang:2: expected an extension (with its dot) and the words of a form after 'claims'"},
      {"name x\nextensions c\n", "dir/x.lang:2: expected extensions that begin with '.', got 'c'"},
      {"name x\nextensions .\n", "dir/x.lang:2: expected extensions that begin with '.', got '.'"},
      {"name x\nfiles a/Makefile\n",
       "dir/x.lang:2: expected names without '/' or '\\' after 'files', got 'a/Makefile'"},
      {"name x\nextensions .a\nextensions .b\n",
       "dir/x.lang:3: expected 'extensions' once, got it again (first at line 2)"},
      {"name x\nbase nothing\n", "dir/x.lang:2: expected the name of a known language after 'base'"},
      {"name x\nextensions .x\nbase c\n", "dir/x.lang:3: expected 'base' right after 'name'"},
      {"name x\nidentifier-bytes a$\n",
       "dir/x.lang:2: expected one word of signs (no letters, digits or '_') after 'identifier-bytes'"},
      {"name x\nline-comment\n",
       "dir/x.lang:2: expected an opener and maybe 'continued', 'word-start' or 'after=' after 'line-comment'"},
      {"name x\nline-comment // more\n",
       "dir/x.lang:2: expected 'continued', 'word-start' or 'after=' with signs after the opener of "
       "'line-comment', got 'more'"},
      {"name x\nline-comment # after=a;\n",
       "dir/x.lang:2: expected 'continued', 'word-start' or 'after=' with signs after the opener of "
       "'line-comment', got 'after=a;'"},
      {"name x\nline-comment # word-start word-start\n",
       "dir/x.lang:2: expected 'continued', 'word-start' or 'after=' with signs after the opener of "
       "'line-comment', got 'word-start'"},
      {"name x\nline-comment #\nline-comment // continued\n",
       "dir/x.lang:3: expected the flags of 'line-comment' on its first line, got 'continued'"},
      {"name x\nline-comment #\nline-comment //\nline-comment ;\n",
       "dir/x.lang:4: expected 'line-comment' at most twice"},
      {"name x\nblock-comment /*\n",
       "dir/x.lang:2: expected an opener, a closer and maybe 'nested', 'line-start' or 'level=' after 'block-comment'"},
      {"name x\nblock-comment /* */ nest\n",
       "dir/x.lang:2: expected 'nested', 'line-start' or 'level=' after the closer of 'block-comment', got 'nest'"},
      {"name x\nblock-comment /* */ nested nested\n",
       "dir/x.lang:2: expected 'nested', 'line-start' or 'level=' after the closer of 'block-comment', got 'nested'"},
      {"name x\nblock-comment =begin =end line-start nested\n",
       "dir/x.lang:2: expected one of 'nested', 'line-start' and 'level=' in 'block-comment', not two"},
      {"name x\nblock-comment /*****************/ */\n",
       "dir/x.lang:2: expected an opener, a closer and maybe 'nested', 'line-start' or 'level=' after 'block-comment'"},
      {"name x\nstring \"\n",
       "dir/x.lang:2: expected an opener and a closer, 'delimited', 'quote-run', 'paired' or 'word' after 'string'"},
      {"name x\nstring ' ' after=[a\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'after=[a'"},
      {"name x\nstring q paired doubled\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'doubled'"},
      {"name x\nheredoc\n", "dir/x.lang:2: expected an opener of signs after 'heredoc'"},
      {"name x\nheredoc EOF\n", "dir/x.lang:2: expected an opener of signs after 'heredoc'"},
      {"name x\nheredoc << marks=-a\n",
       "dir/x.lang:2: expected a flag of 'heredoc' (marks=, quotes=, tail= with signs, blanks, indented, "
       "class=), got 'marks=-a'"},
      {"name x\nheredoc << class=k\n",
       "dir/x.lang:2: expected a flag of 'heredoc' (marks=, quotes=, tail= with signs, blanks, indented, "
       "class=), got 'class=k'"},
      {"name x\ncode-between <?php\n", "dir/x.lang:2: expected an opener and a closer after 'code-between'"},
      {"name x\ntext-form <!-- --> note\n",
       "dir/x.lang:2: expected an opener, a closer, a kind (comment, preprocessor, string, escape) and maybe "
       "'word' after 'text-form'"},
      {"name x\ntext-form & ; escape words\n",
       "dir/x.lang:2: expected an opener, a closer, a kind (comment, preprocessor, string, escape) and maybe "
       "'word' after 'text-form'"},
      {"name x\nkeywords-any-case yes\n", "dir/x.lang:2: expected nothing after 'keywords-any-case'"},
      {"name x\ncode-escape \\\\\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'code-escape'"},
      {"name x\nlabel a\n", "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'label'"},
      {"name x\nplain-after -> a.\n",
       "dir/x.lang:2: expected words of signs (no letters, digits or '_') after 'plain-after'"},
      {"name x\nindented-string |a\n",
       "dir/x.lang:2: expected one word of signs (no letters, digits or '_') after 'indented-string'"},
      {"name x\nend-of-code\n", "dir/x.lang:2: expected one word after 'end-of-code'"},
      {"name x\nend-of-code __END__ x\n", "dir/x.lang:2: expected one word after 'end-of-code'"},
      {"name x\nchar '\n", "dir/x.lang:2: expected an opener and a closer after 'char'"},
      {"name x\nstring \" \" single-line\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'single-line'"},
      {"name x\nstring \" quote-run doubled\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'doubled'"},
      {"name x\nstring ` ` interpolation=${\n",
       "dir/x.lang:2: expected an opener and a closer after 'interpolation=', got 'interpolation=${'"},
      {"name x\nstring ` ` interpolation=${,},x\n",
       "dir/x.lang:2: expected an opener and a closer after 'interpolation=', got 'interpolation=${,},x'"},
      {"name x\nstring ` ` interpolation=,}\n",
       "dir/x.lang:2: expected an opener and a closer after 'interpolation=', got 'interpolation=,}'"},
      {"name x\nstring \" \" interpolation={,} format=::\n",
       "dir/x.lang:2: expected one sign after '=', got 'format=::'"},
      {"name x\nstring \" \" interpolation={,} conversion=r\n",
       "dir/x.lang:2: expected one sign after '=', got 'conversion=r'"},
      {"name x\nstring \" \" format=:\n",
       "dir/x.lang:2: expected 'interpolation=' with a closer, and 'format=', 'conversion=' and 'variables' "
       "only with it, in 'string'"},
      {"name x\nstring \"\"\" quote-run interpolation={,}\n",
       "dir/x.lang:2: expected 'interpolation=' with a closer, and 'format=', 'conversion=' and 'variables' "
       "only with it, in 'string'"},
      {"name x\nstring \" \" variables\n",
       "dir/x.lang:2: expected 'interpolation=' with a closer, and 'format=', 'conversion=' and 'variables' "
       "only with it, in 'string'"},
      {"name x\nstring \" \" interpolation=${,} variables=$\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'variables=$'"},
      {"name x\nstring \" \" placeholders=printf,c\n",
       "dir/x.lang:2: expected 'printf' or 'format' after 'placeholders=', got 'placeholders=printf,c'"},
      {"name x\nstring \" \" placeholders=format interpolation={,}\n",
       "dir/x.lang:2: expected 'placeholders=' with a closer and without 'interpolation=' in 'string'"},
      {"name x\nregex\n", "dir/x.lang:2: expected a sign and words after 'regex'"},
      {"name x\nfunction-names yes\n",
       "dir/x.lang:2: expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
       "'function-names', not 'yes'"},
      {"name x\nfunction-names after=kt,zz\n",
       "dir/x.lang:2: expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
       "'function-names', not 'after=kt,zz'"},
      {"name x\nfunction-names after=kt,\n",
       "dir/x.lang:2: expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
       "'function-names', not 'after=kt,'"},
      {"name x\nfunction-names qualified=a:\n",
       "dir/x.lang:2: expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
       "'function-names', not 'qualified=a:'"},
      {"name x\nfunction-names qualified=\n",
       "dir/x.lang:2: expected 'after=SECTION,...', 'generics', 'arrays' or 'qualified=SIGNS' after "
       "'function-names', not 'qualified='"},
      {"name x\nregex re\n", "dir/x.lang:2: expected a sign and words after 'regex'"},
      {"name x\nregex / return, typeof\n", "dir/x.lang:2: expected a sign and words after 'regex'"},
      {"name x\nregex /\nregex #\n", "dir/x.lang:3: expected 'regex' once, got it again (first at line 2)"},
      {"name x\nstring \" \" prefixes=L,,u\n",
       "dir/x.lang:2: expected prefixes of letters, digits and '_' after 'prefixes=', got 'prefixes=L,,u'"},
      {"name x\nstring \" \" prefixes=8u\n",
       "dir/x.lang:2: expected prefixes of letters, digits and '_' after 'prefixes=', got 'prefixes=8u'"},
      {"name x\nstring \" \" prefix-only\n",
       "dir/x.lang:2: expected 'prefixes=' with 'prefix-only' or 'any-case' in 'string'"},
      {"name x\ndigit-separator ''\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'digit-separator'"},
      {"name x\nverbatim-identifier _\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'verbatim-identifier'"},
      {"name x\npreprocessor\n", "dir/x.lang:2: expected '#' after 'preprocessor'"},
      {"name x\npreprocessor # if-0\n",
       "dir/x.lang:2: expected 'if-zero' or 'headers=' with directive names after 'preprocessor #', got 'if-0'"},
      {"name x\nkeywords x.txt\n",
       "dir/x.lang:2: expected a section (k, kc, kd, kn, kp, kr, kt, nb, bp, ow) and a file after 'keywords'"},
      {"name x\nkeywords k a.txt\nkeywords k b.txt\n", "dir/x.lang:3: expected the section 'k' once"},
      {"name x\nstring \x01 \"\n", "dir/x.lang:2: expected printable text, got the control byte 1"},
      {"name x\nstring \" \" fence=\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'fence=', got 'fence='"},
      {"name x\nstring \" \" fence=##\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'fence=', got 'fence=##'"},
      {"name x\nstring [ ] level=a\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'level=', got 'level=a'"},
      {"name x\nstring \" delimited fence=#\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'fence=#'"},
      {"name x\nstring \"\"\" quote-run short\n",
       "dir/x.lang:2: expected a flag of 'string' (prefixes=, prefix-only, any-case, no-escapes, multi-line, "
       "doubled, class=, doc=, plain-prefixes=, fence=, level=, short, word-start, after=, interpolation=, format=, "
       "conversion=, variables, placeholders=), got 'short'"},
      {"name x\nblock-comment --[ ] level=\n",
       "dir/x.lang:2: expected one byte that is no letter, digit or '_' after 'level=', got 'level='"},
      {"name x\nblock-comment --[ ] level== nested\n",
       "dir/x.lang:2: expected one of 'nested', 'line-start' and 'level=' in 'block-comment', not two"},
  };
  for (const auto& c : cases) {
    // The rows share the same two checks, so without the trace a failure would not tell which
    // description it came from.
    SCOPED_TRACE(c.text);
    // New for each row, so a message left by the row before cannot pass for this one's.
    std::string why;
    // EXPECT and not ASSERT, so one bad row does not hide those after it.
    EXPECT_FALSE(parse(c.text, why));
    // One side is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(c.message, why);
  }
}

// The text also mixes \r\n with \n, doubles the blank after 'name' and indents a comment. None of
// this may reach a value: the name has to come out as the bare word 'demo'.
TEST(LanguageFile, ReadsEveryField) {
  std::string why;
  // The 'string' and 'char' lines fill one list in the order written here, so literals[3] is the
  // 'char' line and literals[6] the back-quoted string that follows the keyword lines. A literal
  // line put between them shifts the indexes used in the checks.
  const std::optional<Syntax> s = parse(
      "# a comment line\r\n"
      "name  demo\r\n"
      "extensions .d .di\n"
      "files Demofile\n"
      "modes demo\n"
      "interpreters demo3 demo\n"
      "identifier-bytes $?\n"
      "  # an indented comment\n"
      "line-comment -- continued\n"
      "block-comment {- -} nested\n"
      "string r delimited prefixes=R prefix-only no-escapes multi-line\n"
      "string \"\"\" quote-run\n"
      "string @\" \" doubled no-escapes prefixes=x,Y any-case\n"
      "char ' '\n"
      "string \" \" fence=# prefixes=r prefix-only\n"
      "string [ ] level== short\n"
      "digit-separator '\n"
      "verbatim-identifier @\n"
      "preprocessor # if-zero headers=include,import\n"
      "keywords k demo.txt\n"
      "keywords nb demo-builtins.txt\n"
      "string ` ` interpolation=${,} multi-line\n"
      "string \" \" interpolation=\\(,) format=: conversion=!\n"
      "string ' ' placeholders=printf,format\n"
      "regex / return typeof\n",
      why);
  // Ends the test when the text is refused, because the lines below dereference the optional. The
  // message tells which line of the text was at fault.
  ASSERT_TRUE(s) << why;
  EXPECT_EQ("demo", s->name);
  // Extensions keep their leading dot, the form in which LanguageSet compares them with the end of
  // a file name.
  EXPECT_EQ((std::vector<std::string>{".d", ".di"}), s->extensions);
  EXPECT_EQ(std::vector<std::string>{"Demofile"}, s->file_names);
  EXPECT_EQ(std::vector<std::string>{"demo"}, s->mode_names);
  EXPECT_EQ((std::vector<std::string>{"demo3", "demo"}), s->interpreters);
  EXPECT_EQ("$?", s->identifier_extra);
  EXPECT_EQ("--", s->line_comment);
  EXPECT_TRUE(s->line_comment_continues);
  EXPECT_EQ("{-", s->block_open);
  EXPECT_EQ("-}", s->block_close);
  EXPECT_TRUE(s->block_nests);
  // 0 stands for a line without 'level='. Nesting and a level exclude each other, as the table
  // above checks.
  EXPECT_EQ(0, s->block_level);
  // ASSERT, since the indexes below would run past the end of a shorter list.
  ASSERT_EQ(9u, s->literals.size());
  EXPECT_EQ(LiteralEnd::Delimited, s->literals[0].end);
  // Three flags are stored the other way round: 'prefix-only' clears bare, 'no-escapes' clears
  // escapes and 'multi-line' clears one_line.
  EXPECT_FALSE(s->literals[0].bare);
  EXPECT_FALSE(s->literals[0].escapes);
  EXPECT_FALSE(s->literals[0].one_line);
  EXPECT_EQ(LiteralEnd::QuoteRun, s->literals[1].end);
  EXPECT_TRUE(s->literals[2].doubled_closer);
  EXPECT_TRUE(s->literals[2].prefixes_any_case);
  // 'any-case' does not fold the prefixes: 'x,Y' keeps its capital, so code that matches them has
  // to look at the flag as well.
  EXPECT_EQ((std::vector<std::string>{"x", "Y"}), s->literals[2].prefixes);
  // A 'char' line lands in the same list and is told apart by this field. The line gives no flags,
  // so the next check shows that escapes are on by default.
  EXPECT_TRUE(s->literals[3].character);
  EXPECT_TRUE(s->literals[3].escapes);
  EXPECT_EQ('#', s->literals[4].fence);
  EXPECT_EQ(0, s->literals[4].level);
  EXPECT_FALSE(s->literals[4].short_body);
  // In 'level==' the first '=' ends the flag's name and the second is its value.
  EXPECT_EQ('=', s->literals[5].level);
  EXPECT_TRUE(s->literals[5].short_body);
  EXPECT_TRUE(s->literals[3].interpolation_open.empty());
  // 'interpolation=${,}' is cut at the comma into '${' and '}'. The table above covers the
  // refusals: no comma, an empty opener, or a third part.
  EXPECT_EQ("${", s->literals[6].interpolation_open);
  EXPECT_EQ("}", s->literals[6].interpolation_close);
  EXPECT_EQ(0, s->literals[6].format);
  // C++ doubles the backslash; the description holds '\(,)' and the parser keeps the backslash as
  // a plain byte of the opener.
  EXPECT_EQ("\\(", s->literals[7].interpolation_open);
  EXPECT_EQ(")", s->literals[7].interpolation_close);
  EXPECT_EQ(':', s->literals[7].format);
  EXPECT_EQ('!', s->literals[7].conversion);
  EXPECT_FALSE(s->literals[7].printf_placeholders);
  EXPECT_TRUE(s->literals[8].printf_placeholders);
  EXPECT_TRUE(s->literals[8].format_placeholders);
  EXPECT_EQ('/', s->regex);
  EXPECT_EQ((std::vector<std::string>{"return", "typeof"}), s->regex_words);
  EXPECT_EQ('\'', s->digit_separator);
  EXPECT_EQ('@', s->verbatim_identifier);
  EXPECT_TRUE(s->preprocessor);
  EXPECT_TRUE(s->if_zero_comment);
  EXPECT_EQ((std::vector<std::string>{"include", "import"}), s->header_directives);
  ASSERT_EQ(2u, s->keyword_files.size());
  // The folder of 'dir/x.lang' is put before the name as written, so a keyword list is located
  // from its description.
  EXPECT_EQ("dir/demo.txt", s->keyword_files[0].path);
  EXPECT_EQ("nb", s->keyword_files[1].section);
}

// What may stand before a declared function's name; a description's own
// line replaces its base's flags.
TEST(LanguageFile, ReadsTheFormsBeforeAFunctionsName) {
  // Two descriptions, one with the bare field and one with its options, so the defaults are seen
  // apart from what the options set.
  std::string why;
  const std::optional<Syntax> plain = parse("name x\nfunction-names\n", why);
  ASSERT_TRUE(plain) << why;
  EXPECT_TRUE(plain->function_names);
  // The bare line does not leave the list empty: it means the same as 'after=kt'.
  EXPECT_EQ(std::vector<std::string>{"kt"}, plain->function_after);
  EXPECT_FALSE(plain->function_generics || plain->function_arrays);
  EXPECT_EQ("", plain->function_qualifier);
  EXPECT_TRUE(types_before_functions(*plain, "kt"));
  EXPECT_FALSE(types_before_functions(*plain, "kd"));
  // 'after=' replaces the default list, so 'kt' has to be named again to stay. Were the list added
  // to the default, 'kt' would come out twice.
  const std::optional<Syntax> s = parse("name x\nfunction-names after=kt,kd generics arrays qualified=::\n", why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ((std::vector<std::string>{"kt", "kd"}), s->function_after);
  EXPECT_TRUE(s->function_generics);
  EXPECT_TRUE(s->function_arrays);
  EXPECT_EQ("::", s->function_qualifier);
  EXPECT_TRUE(types_before_functions(*s, "kd"));
  // 'k' begins both listed sections but is neither of them, so names have to be compared whole.
  EXPECT_FALSE(types_before_functions(*s, "k"));
}

// Lua's long comments: the opener, a run of '=' and '[' again.
TEST(LanguageFile, ReadsALeveledBlockComment) {
  std::string why;
  // The block opener begins with the line opener '--', and both are kept as given. The stored
  // opener is only the part before the run: a comment opened by '--[==[' ends at ']==]'.
  const std::optional<Syntax> s = parse("name x\nline-comment --\nblock-comment --[ ] level==\n", why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ("--[", s->block_open);
  EXPECT_EQ("]", s->block_close);
  EXPECT_FALSE(s->block_nests);
  // The sign that is repeated, not a count; the length of the run is up to each comment in the
  // source.
  EXPECT_EQ('=', s->block_level);
}

// The forms of shell, Perl, Ruby, PHP, SQL, YAML and markup, each as its line gives it.
TEST(LanguageFile, ReadsTheFormsOfScriptsAndMarkup) {
  std::string why;
  // No one language has all these forms, but they go to separate fields, so one text can cover
  // them. 'heredoc', 'string' and 'text-form' may repeat and fill lists in line order.
  const std::optional<Syntax> s = parse(
      "name demo\n"
      "line-comment # after=;|\n"
      "line-comment //\n"
      "block-comment =begin =end line-start\n"
      "keywords-any-case\n"
      "code-escape \\\n"
      "heredoc << marks=-~ quotes='\" blanks\n"
      "heredoc <<< indented tail=; class=sh\n"
      "string %w paired no-escapes\n"
      "string : word\n"
      "string ' ' word-start\n"
      "string \" \" after=[{\n"
      "code-between <?php ?>\n"
      "text-form <!-- --> comment\n"
      "text-form & ; escape word\n"
      "label :\n"
      "plain-after -> .\n"
      "indented-string |>\n"
      "end-of-code __END__\n",
      why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ("#", s->line_comment);
  // The second 'line-comment' line fills this slot. There is no third, which is why the table
  // above expects a third line to be refused and flags to stand on the first.
  EXPECT_EQ("//", s->line_comment_alt);
  // The line gives only 'after=', yet this is set too: 'after=' turns on 'word-start' by itself.
  EXPECT_TRUE(s->comment_word_start);
  EXPECT_EQ(";|", s->comment_after);
  EXPECT_TRUE(s->block_line_start);
  EXPECT_FALSE(s->block_nests);
  EXPECT_TRUE(s->keywords_any_case);
  // Once C++ has read the literal, the line ends in one backslash before the newline. It is taken
  // as the value and does not join the next line to this one.
  EXPECT_EQ('\\', s->code_escape);
  ASSERT_EQ(2u, s->heredocs.size());
  EXPECT_EQ("-~", s->heredocs[0].marks);
  EXPECT_EQ("'\"", s->heredocs[0].quotes);
  EXPECT_TRUE(s->heredocs[0].blanks);
  // 'indented' stands only on the second heredoc line and must not show up on the first.
  EXPECT_FALSE(s->heredocs[0].indented);
  EXPECT_EQ("<<<", s->heredocs[1].opener);
  EXPECT_TRUE(s->heredocs[1].indented);
  EXPECT_EQ(";", s->heredocs[1].tail);
  EXPECT_EQ("sh", s->heredocs[1].class_name);
  // Heredocs have a list of their own, so only the four 'string' lines count here.
  ASSERT_EQ(4u, s->literals.size());
  EXPECT_EQ(LiteralEnd::Paired, s->literals[0].end);
  EXPECT_EQ(LiteralEnd::Word, s->literals[1].end);
  EXPECT_TRUE(s->literals[2].word_start);
  EXPECT_EQ("", s->literals[2].after);
  EXPECT_EQ("[{", s->literals[3].after);
  ASSERT_EQ(1u, s->code_between.size());
  EXPECT_EQ("?>", s->code_between[0].second);
  ASSERT_EQ(2u, s->text_forms.size());
  EXPECT_EQ(TextKind::Comment, s->text_forms[0].kind);
  EXPECT_EQ(TextKind::Escape, s->text_forms[1].kind);
  EXPECT_TRUE(s->text_forms[1].word);
  EXPECT_EQ(':', s->label);
  EXPECT_EQ((std::vector<std::string>{"->", "."}), s->plain_after);
  // Both signs stay in one string, while 'plain-after' keeps its words apart in a list.
  EXPECT_EQ("|>", s->indented_openers);
  EXPECT_EQ("__END__", s->end_word);
}

// A description built on another reads as the other; what it names is its own.
TEST(LanguageFile, BaseGivesHowTextReadsNotWhatItNames) {
  std::string why;
  // 'base' has to follow 'name' directly. The lines after it then add to what the base gave or
  // replace it.
  const std::optional<Syntax> s = parse("name cc\nbase c\nextensions .cc\nstring ` `\n", why);
  ASSERT_TRUE(s) << why;
  // Inherited fields are compared with the shipped description itself, so a change to a value
  // there does not break these checks.
  const Syntax& c = *testing_support::shipped_language("c");
  EXPECT_EQ("cc", s->name);
  EXPECT_EQ(std::vector<std::string>{".cc"}, s->extensions);
  // The text has no keyword line and the base's lists are not taken over, so a description built
  // on another has to name its own.
  EXPECT_TRUE(s->keyword_files.empty());
  EXPECT_EQ(c.block_open, s->block_open);
  EXPECT_EQ(c.line_comment_continues, s->line_comment_continues);
  EXPECT_EQ(c.digit_separator, s->digit_separator);
  // Written as a plain true: compared with the base's value, the check would also pass if neither
  // had it.
  EXPECT_TRUE(s->if_zero_comment);
  // Its own literal forms replace the base's.
  ASSERT_EQ(1u, s->literals.size());
  // One 'string' line is enough to drop the inherited string and char forms, so a description that
  // wants to keep them has to repeat them.
  EXPECT_EQ("`", s->literals[0].opener);
}

}  // namespace
}  // namespace splice
