/*
 * Checks how listing text is split into words, literals, comments and raw HTML for the shipped
 * languages, and how the result is written as a page. The table-driven tests hand their rows to
 * check, which has lex look up the language, classify the text and write the classes back into it,
 * so that each row compares two strings. The settings a row runs under travel in a Lexed. The
 * later tests leave that path: one asks which language a path gets, and the last three compare the
 * bytes render_syntax_listing makes, with a fresh RenderState for each rendering because it
 * carries the line counter.
 */
#include "splice/syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "splice/marking.h"
#include "splice/testing/shipped_languages.h"

namespace splice {
namespace {

using testing_support::shipped_language;
using testing_support::shipped_languages;

// The settings of one lexer run, kept together so that a test can change one of them and leave the
// others at their defaults. Nothing here names a language: that comes with each row, so one setup
// serves rows of several languages.
struct Lexed {
  WordTables words;
  RenderOptions opts;
  // Comment pairs added to those of the language. It stays empty except in the test that fills it
  // through add_delimiter_pair.
  DelimiterTable delimiters;
  std::string line_comment;
};

// Returns `text` with its classes written into it: w{} around a listed word, s{} a literal, m{} a
// comment, r{} raw HTML, while plain code stays bare. For C, "int // a" with int listed gives
// "w{int} m{// a}".
std::string lex(std::string_view lang, std::string_view text, const Lexed& setup) {
  const Syntax* syntax = shipped_language(lang);
  EXPECT_NE(syntax, nullptr) << lang;
  // EXPECT_NE records the failure but does not leave the function, and ASSERT_NE cannot be used
  // where a value is returned. This return keeps an unknown language from being dereferenced
  // below; the row then fails on its text as well.
  if (!syntax) return {};
  // The second member is the colour for literals. Without one they are still classified, so the
  // s{} marks appear; the colour only matters when a page is written, as
  // WritesTheDefaultFormsColours shows.
  const SyntaxColours colours{setup.words, {}};
  const MarkupContext ctx{setup.opts, setup.delimiters, 0, setup.line_comment};
  return testing_support::annotate_classes(text, classify_listing(text, *syntax, colours, ctx));
}

// The colour is a placeholder for these tests, since the annotated text shows that a word was
// matched and not which colour it got.
Lexed with_words(const std::vector<std::string>& words) {
  Lexed setup;
  setup.words.add_keywords(words, "0000ff");
  return setup;
}

// One row: `text` read as `lang` must come out as `want`. Braces of the text are copied as they
// are, so the JSON row starts with "{s{", a brace of the source followed by a mark. Both are C
// strings, so a row cannot hold a NUL byte.
struct LexCase {
  const char* lang;
  const char* text;
  const char* want;
};

// Runs the rows from `begin` up to but not including `end`; taking pointers lets tables of
// different lengths share it. A row that fails does not stop the ones after it.
void check(const LexCase* begin, const LexCase* end, const Lexed& setup) {
  for (const LexCase* c = begin; c != end; ++c) {
    // Rows are compared inside a helper, so a failure would point at the same source line
    // whichever row it was. The trace adds the language and the text that tell them apart.
    SCOPED_TRACE(testing::Message() << c->lang << ": \"" << c->text << '"');
    EXPECT_EQ(c->want, lex(c->lang, c->text, setup));
  }
}

// One list for all languages: a word is coloured because it stands here, not because the language
// knows it. In the Rust row with the lifetime, char is marked and fn is not. It includes if,
// define and include, which C also uses as directive names, so that the preprocessor rows can tell
// the two uses apart. Adding a word can change what existing rows expect.
const std::vector<std::string> kWords = {"int", "if", "return", "char", "in", "for", "not", "class",
                                         "var", "define", "include", "float", "None", "true", "null"};

// Every literal form of every language: escapes, the other quote inside,
// comment syntax inside, prefixes, delimiters, literals left open.
const LexCase kLiteralCases[] = {
    {"c", "x = \"a\\\"b // if\"; int", "x = s{\"a\\\"b // if\"}; w{int}"},
    {"c", "'\\'' if '\"'", "s{'\\''} w{if} s{'\"'}"},
    {"c", "\"/* int */\" int", "s{\"/* int */\"} w{int}"},
    {"c", "L\"x\" u8\"if\" u'c' U\"y\" int", "s{L\"x\"} s{u8\"if\"} s{u'c'} s{U\"y\"} w{int}"},
    {"c", "\"open\nint", "s{\"open}\nw{int}"},        // left open at the line end
    {"c", "\"a\\\nif\" int", "s{\"a\\\nif\"} w{int}"},  // a backslash carries it on
    {"c", "\"open if", "s{\"open if}"},                 // left open at the end
    {"c", "1'000'000 if 0xFF'FF 'a'", "1'000'000 w{if} 0xFF'FF s{'a'}"},
    {"c", "R\"(x)\" if", "Rs{\"(x)\"} w{if}"},         // no raw strings in C
    {"cpp", "R\"x(a)\" if)x\" int", "s{R\"x(a)\" if)x\"} w{int}"},
    {"cpp", "u8R\"(// if)\" LR\"--(\")--\" int", "s{u8R\"(// if)\"} s{LR\"--(\")--\"} w{int}"},
    {"cpp", "R\"a b(x)a b\" if", "Rs{\"a b(x)a b\"} w{if}"},  // a bad delimiter: no raw string
    {"cpp", "R\"(open\nint", "s{R\"(open\nint}"},
    {"java", "\"\"\"\n  if \"q\" \\\"\"\"\n  \"\"\" int", "s{\"\"\"\n  if \"q\" \\\"\"\"\n  \"\"\"} w{int}"},
    {"java", "'\\'' \"a\\\"\" int", "s{'\\''} s{\"a\\\"\"} w{int}"},
    {"csharp", "@\"a\"\"if\\\" int", "s{@\"a\"\"if\\\"} w{int}"},
    {"csharp", "$\"{x} if\" @$\"\\\" $@\"if\" int", "s{$\"}{x}s{ if\"} s{@$\"\\\"} s{$@\"if\"} w{int}"},
    {"csharp", "\"\"\"\nif \"\" \"\n\"\"\" int \"\"\"\"a\"\"\"\" if",
     "s{\"\"\"\nif \"\" \"\n\"\"\"} w{int} s{\"\"\"\"a\"\"\"\"} w{if}"},
    {"csharp", "@class @if if", "@class @if w{if}"},  // verbatim identifiers are names
    {"javascript", "`a ${if} \\` //`int", "s{`a }${w{if}}s{ \\` //`}w{int}"},
    {"javascript", "'a\\'' \"b\" $if if", "s{'a\\''} s{\"b\"} $if w{if}"},
    {"javascript", "x = a / 2 / if", "x = a / 2 / w{if}"},  // division after a name and a number
    {"python", "'''a\n' if\n''' int \"\"\"\"\"\" if", "s{'''a\n' if\n'''} w{int} s{\"\"\"\"\"\"} w{if}"},
    {"python", "rb'\\'' Rb\"x\" f'{if}' U'a' int", "s{rb'\\''} s{Rb\"x\"} s{f'}{w{if}}s{'} s{U'a'} w{int}"},
    {"python", "r'\\' if' bu'x'", "s{r'\\' if'} bus{'x'}"},
    {"python", "'#' if \"//\"", "s{'#'} w{if} s{\"//\"}"},
    {"python", "'open\nif", "s{'open}\nw{if}"},
    {"json", "{\"a\\\"//\": [true, null, -1.5e3], \"if\": \"/*\"} // c\n/* in */ if",
     "{s{\"a\\\"//\"}: [w{true}, w{null}, -1.5e3], s{\"if\"}: s{\"/*\"}} m{// c}\nm{/* in */} w{if}"},
    // Raw strings with any number of '#', byte strings; 'a' a character, 'a alone a lifetime.
    {"rust", "r#\"a \"if\" b\"# if br##\"x\"#y\"## r\"\\\" b\"\\\"\" int",
     "s{r#\"a \"if\" b\"#} w{if} s{br##\"x\"#y\"##} s{r\"\\\"} s{b\"\\\"\"} w{int}"},
    {"rust", "fn f<'a>(x: &'a if) -> char { 'a' } '\\n' b'\\'' '\\u{1F600}' '\xc3\xa9' int",
     "fn f<'a>(x: &'a w{if}) -> w{char} { s{'a'} } s{'\\n'} s{b'\\''} s{'\\u{1F600}'} s{'\xc3\xa9'} w{int}"},
    {"rust", "r#type \"a\nif\" r##\"open\"# int", "r#type s{\"a\nif\"} s{r##\"open\"# int}"},
    // Raw strings in backquotes span lines and have no escapes; runes.
    {"go", "`a\\` if `\nif` '\\'' 'x' \"if\" int", "s{`a\\`} w{if} s{`\nif`} s{'\\''} s{'x'} s{\"if\"} w{int}"},
    // Long strings with a level of '='; a bracket without one is code.
    {"lua", "[==[ a ]] ]=] ]==] if [[\nif]] t[1] [=[ open", "s{[==[ a ]] ]=] ]==]} w{if} s{[[\nif]]} t[1] s{[=[ open}"},
    {"lua", "'a\\'' \"b\\\"\" if", "s{'a\\''} s{\"b\\\"\"} w{if}"},
    // A template ${...} and a bare $name hold code; raw strings in """ span lines.
    {"kotlin", "\"a $if ${if} \\\"\" \"\"\"\nif \\\"\"\" 'x' '\\n' int",
     "s{\"a }$ifs{ }${w{if}}s{ \\\"\"} s{\"\"\"\nif \\\"\"\"} s{'x'} s{'\\n'} w{int}"},
    // Kotlin: escapes in characters and strings, none in raw strings.
    {"kotlin", "'\\'' '\\u0041' \"\\u0041\\\\\" \"\"\"a\\\"\"\" if",
     "s{'\\''} s{'\\u0041'} s{\"\\u0041\\\\\"} s{\"\"\"a\\\"\"\"} w{if}"},
    // Swift: no character literals; a raw string's escapes and interpolations are its text.
    {"swift", "'a' #\"\\#(if)\"# ###\"a\"##b\"### \"\\u{1F600}\" if",
     "'a' s{#\"\\#(if)\"#} s{###\"a\"##b\"###} s{\"\\u{1F600}\"} w{if}"},
    // Raw strings: a backslash is text, as many '#' close them as opened them;
    // an interpolation \(...) of a string holds code.
    {"swift", "#\"a\\\"# if ##\"x\"#y\"## \"\\(if)\\\"\" int",
     "s{#\"a\\\"#} w{if} s{##\"x\"#y\"##} s{\"}\\(w{if})s{\\\"\"} w{int}"},
    {"swift", "\"\"\"\n  if \"\" \\\"\"\"\n  \"\"\" #\"\"\"\nif\"\"\n\"\"\"# int",
     "s{\"\"\"\n  if \"\" \\\"\"\"\n  \"\"\"} s{#\"\"\"\nif\"\"\n\"\"\"#} w{int}"},
    // Bracket arguments with a level; quoted arguments span lines.
    {"cmake", "set(x [=[ if ]] ]=] \"a\nif\" [[b]]) if", "set(x s{[=[ if ]] ]=]} s{\"a\nif\"} s{[[b]]}) w{if}"},
    {"toml", "a = '''\nif\\''' b = 'c\\' d = \"\"\"\nx\\\"\"\"\" e = \"if\" true",
     "a = s{'''\nif\\'''} b = s{'c\\'} d = s{\"\"\"\nx\\\"\"\"\"} e = s{\"if\"} w{true}"},
    {"css", "a::after { content: '/* if */'; font-family: \"in\" } /* for */ in-for",
     "a::after { content: s{'/* if */'}; font-family: s{\"in\"} } m{/* for */} in-for"},
    {"typescript", "let s: string = `a ${x}` + 'if' // in\nif",
     "let s: string = s{`a }${x}s{`} + s{'if'} m{// in}\nw{if}"},
};

// Listed words are planted inside and after the literals, so a literal that ends too early or too
// late shows up as a word wrongly marked or missed. In C, R"(x)" leaves R outside the mark, while
// C++ takes it in as a raw string's prefix. A quote left open in C ends before the line feed, and
// the int on the next line is a word again. Where a string holds code, its mark is split: "a
// ${if}" in Kotlin becomes s{"a }${w{if}}s{"}.
TEST(SyntaxLexer, LiteralForms) {
  check(std::begin(kLiteralCases), std::end(kLiteralCases), with_words(kWords));
}

// Fences and levels of up to 255 bytes open a literal; a longer run is code.
TEST(SyntaxLexer, FenceAndLevelRunsHaveALimit) {
  // The trailing if in each text proves that the lexer is back in code after the run, whichever
  // way the run was read.
  const Lexed setup = with_words(kWords);
  const std::string fence(255, '#');
  // At 255 the r and both fences belong to the literal, so a single s{} covers them all.
  EXPECT_EQ("s{r" + fence + "\"a\"" + fence + "} w{if}",
            lex("rust", "r" + fence + "\"a\"" + fence + " if", setup));
  const std::string longer(256, '#');
  // At 256 the r and the fences are plain code, and what remains between them is the ordinary
  // string "a", which is marked alone.
  EXPECT_EQ("r" + longer + "s{\"a\"}" + longer + " w{if}",
            lex("rust", "r" + longer + "\"a\"" + longer + " if", setup));
  const std::string level(255, '=');
  EXPECT_EQ("s{[" + level + "[a]" + level + "]} w{if}", lex("lua", "[" + level + "[a]" + level + "] if", setup));
  // The same limit of 255 holds for the level of a long comment, where the two dashes come before
  // the bracket.
  EXPECT_EQ("m{--[" + level + "[a]" + level + "]} w{if}",
            lex("lua", "--[" + level + "[a]" + level + "] if", setup));
  const std::string more(256, '=');
  // Unlike the Rust case there are no quotes inside, so with 256 signs nothing but the final if is
  // marked.
  EXPECT_EQ("[" + more + "[a]" + more + "] w{if}", lex("lua", "[" + more + "[a]" + more + "] if", setup));
}

const LexCase kCommentCases[] = {
    {"c", "/* if */ int /* a /*/ if", "m{/* if */} w{int} m{/* a /*/} w{if}"},
    {"c", "int // if \\\n for\nif", "w{int} m{// if \\\n for}\nw{if}"},  // carried on by a backslash
    {"c", "/* open\nint", "m{/* open\nint}"},
    {"c", "a*//b\nint", "a*m{//b}\nw{int}"},
    {"c", "*/ int", "*/ w{int}"},  // a closer with nothing open is text
    {"cpp", "// int \\\nif", "m{// int \\\nif}"},
    {"java", "// int \\\nif", "m{// int \\}\nw{if}"},  // only C and C++ carry a line comment on
    {"java", "/** int */ if", "m{/** int */} w{if}"},
    {"csharp", "/* if */ // int\nif", "m{/* if */} m{// int}\nw{if}"},
    {"javascript", "/* if */ // int\nif", "m{/* if */} m{// int}\nw{if}"},
    {"python", "# if\nx // 2 if /* in */", "m{# if}\nx // 2 w{if} /* w{in} */"},
    {"python", "a # '''\nif", "a m{# '''}\nw{if}"},
    {"rust", "/* a /* if */ b */ int // if\nif", "m{/* a /* if */ b */} w{int} m{// if}\nw{if}"},
    // Long comments with a level; "--[" without one opens a line comment.
    {"lua", "--[[ if\n]] int --[==[ ]] ]=] if\n]==] for --[ if\nin --[=x\nif",
     "m{--[[ if\n]]} w{int} m{--[==[ ]] ]=] if\n]==]} w{for} m{--[ if}\nw{in} m{--[=x}\nw{if}"},
    {"cmake", "#[[ if\n]] int #[=[ ]] if ]=] for # [[ if\nin #[x\nif",
     "m{#[[ if\n]]} w{int} m{#[=[ ]] if ]=]} w{for} m{# [[ if}\nw{in} m{#[x}\nw{if}"},
    {"toml", "# if\nin", "m{# if}\nw{in}"},
    {"kotlin", "/* /* if */ int */ for", "m{/* /* if */ int */} w{for}"},
    {"go", "/* if */ // int\nif", "m{/* if */} m{// int}\nw{if}"},
};

TEST(SyntaxLexer, CommentForms) {
  check(std::begin(kCommentCases), std::end(kCommentCases), with_words(kWords));
}

// Written in lower case on purpose: the SQL rows expect SELECT and From to be marked, and the PHP
// row IF, which holds only if those languages compare words without regard to case. The marked
// text keeps the spelling of the source.
const std::vector<std::string> kScriptWords = {"if", "fi", "echo", "select", "from", "end", "class", "my",
                                               "true", "export", "function"};

// The forms of the script languages: comments first in a word, here-documents
// up to the line of their word, literals between a delimiter of the writer's
// choice, comments first on their lines, keywords in any case.
const LexCase kScriptCases[] = {
    {"shell", "echo a#b ${#x} # c\nif", "w{echo} a#b ${#x} m{# c}\nw{if}"},
    {"shell", "f;# c\n(# d\n)", "f;m{# c}\n(m{# d}\n)"},
    {"shell", "cat <<EOF\nif $x\nEOF\nif", "cat s{<<EOF}\ns{if $x\nEOF}\nw{if}"},
    {"shell", "cat <<-'EOF' > f; if\n\tif\n\tEOF\nfi", "cat s{<<-'EOF'} > f; w{if}\ns{\tif\n\tEOF}\nw{fi}"},
    {"shell", "cat << \"EOF\"\nEOFX\n EOF\nEOF\nif", "cat s{<< \"EOF\"}\ns{EOFX\n EOF\nEOF}\nw{if}"},
    {"shell", "a <<A <<\\B\nx\nA\nif\nB\nif", "a s{<<A} s{<<\\B}\ns{x\nA}\ns{if\nB}\nw{if}"},
    {"shell", "cat <<EOF\nif", "cat s{<<EOF}\ns{if}"},  // left open at the end
    {"shell", "read x <<EOF1\nEOF\nEOF1\nfi", "read x s{<<EOF1}\ns{EOF\nEOF1}\nw{fi}"},
    {"shell", "x <<< if", "x <<< w{if}"},               // a here-string
    {"shell", "echo $(if) $'a\\'b' 'd\\' \\\"if\\\" if", "w{echo} $(w{if}) s{$'a\\'b'} s{'d\\'} \\\"w{if}\\\" w{if}"},
    {"sql", "SELECT 'it''s' -- if\nselect \"a\"\"b\" /* x /* y */ z */ From",
     "w{SELECT} s{'it''s'} m{-- if}\nw{select} s{\"a\"\"b\"} m{/* x /* y */ z */} w{From}"},
    {"sql", "'a\\' if 'b\nc' Select_x", "s{'a\\'} w{if} s{'b\nc'} Select_x"},
    {"ruby", "%w[a [b] c] %q{x} %Q(if) %(y) if", "s{%w[a [b] c]} s{%q{x}} s{%Q(if)} s{%(y)} w{if}"},
    {"ruby", "x = <<~EOS\n  if\n  EOS\nend", "x = s{<<~EOS}\ns{  if\n  EOS}\nw{end}"},
    {"ruby", "=begin\nif\n=end x\nif =begin", "m{=begin\nif\n=end x}\nw{if} =begin"},
    {"ruby", ":sym :if A::B x.class {key: 1} a ? b : c",
     "s{:sym} s{:if} A::B x.class {s{key}: 1} a ? b : c"},
    {"ruby", "__END__\nif", "__END__\nm{if}"},
    {"perl", "q{a{b}c} qq(x) qw/if/ q<a> if", "s{q{a{b}c}} s{qq(x)} s{qw/if/} s{q<a>} w{if}"},
    {"perl", "=pod\n\nif\n\n=cut\nif # c", "m{=pod\n\nif\n\n=cut}\nw{if} m{# c}"},
    {"perl", "my $if = 1; $#a; quit; # c", "w{my} $if = 1; $#a; quit; m{# c}"},
    {"perl", "x = 1\n=head1 A\n=cut\n", "x = 1\nm{=head1 A\n=cut}\n"},
    {"php", "<p>if</p><?php echo $if; # c\n// d\nIF ?> if <? true ?>",
     "<p>if</p><?php w{echo} $if; m{# c}\nm{// d}\nw{IF} ?> if <? w{true} ?>"},
    {"php", "<?php $x = <<<EOT\nif\n  EOT;\n$y = <<<'N'\nif\nN;\nif",
     "<?php $x = s{<<<EOT}\ns{if\n  EOT};\n$y = s{<<<'N'}\ns{if\nN};\nw{if}"},
    {"php", "<?php $a->class Foo::class class '?>' ?>", "<?php $a->class Foo::class w{class} s{'?>'} ?>"},
    {"makefile", "CC = gcc # c\nexport X\n\t$(CC) \"a#b\" 'c'", "CC = gcc m{# c}\nw{export} X\n\t$(CC) s{\"a#b\"} s{'c'}"},
    {"yaml", "a: don't # c\nb: 'it''s'#x\nc: |\n  if # x\n\n  y\nd: >-\n  z\ne: a|b",
     "a: don't m{# c}\nb: s{'it''s'}#x\nc: |\ns{  if # x\n\n  y}\nd: >-\ns{  z}\ne: a|b"},
    {"yaml", "- |\n x\n- [\"a\", 'b']", "- |\ns{ x}\n- [s{\"a\"}, s{'b'}]"},
    {"xml", "<a href='u' b=\"if\">if &amp; <!-- c -->x</a>", "<a href=s{'u'} b=s{\"if\"}>if &amp; m{<!-- c -->}x</a>"},
};

// A here-document is marked in two parts, because the rest of its opening line is still code: in
// "cat <<-'EOF' > f; if" the if is a word, and the body starts after the line feed. Two on one
// line take their bodies in order: for "a <<A <<\B" the first ends at the line A, and the second
// runs from there to B. With "<<-" the closing word may follow tabs; without the dash, " EOF" is
// still text.
TEST(SyntaxLexer, ScriptAndMarkupForms) {
  check(std::begin(kScriptCases), std::end(kScriptCases), with_words(kScriptWords));
}

// Markup's own forms with every kind told apart: p a directive's, e an entity.
TEST(SyntaxLexer, MarkupKinds) {
  // This test does without lex because it needs classify_kinds. classify_listing does not mark
  // entities, which is why the XML row of kScriptCases expects a bare &amp;.
  const Lexed setup = with_words(kScriptWords);
  const SyntaxColours colours{setup.words, {}};
  const MarkupContext ctx{setup.opts, setup.delimiters, 0, setup.line_comment};
  const std::string text = "<?xml v=\"1\"?>\n<!DOCTYPE x>&lt;&x y;<![CDATA[<if>]]><b c='d'/>";
  // The run "&x y;" stays plain, as the space keeps it from being an entity. The listed word if
  // inside the CDATA section is not marked either, since the section is one p{} as a whole.
  EXPECT_EQ("p{<?xml v=\"1\"?>}\np{<!DOCTYPE x>}e{&lt;}&x y;p{<![CDATA[<if>]]>}<b c=s{'d'}/>",
            testing_support::annotate_classes(text, classify_kinds(text, *shipped_language("xml"), colours, ctx)));
}

// Identifier bytes around a listed word make it another word.
const LexCase kWordCases[] = {
    {"c", "enable_if_t if_ _if if1 int", "enable_if_t if_ _if if1 w{int}"},
    {"c", "\xC3\xA9if if\xC3\xA9 (if)", "\xC3\xA9if if\xC3\xA9 (w{if})"},
    {"c", "$if a$if", "$w{if} a$w{if}"},  // '$' is no identifier byte in C
    {"java", "$if a$if var", "$if a$if w{var}"},
    {"javascript", "if$ if", "if$ w{if}"},
    {"python", "1if x 2.0in y", "1if x 2.0in y"},  // a number is no word
    {"python", "None.x", "w{None}.x"},
    {"c", "if", "w{if}"},  // a word at the very start
};

// Which bytes belong to an identifier depends on the language: '$' separates words in C, so "$if"
// holds a marked if, but it is part of the name in Java and JavaScript. Bytes above 0x7F count as
// identifier bytes, so an accented letter on either side hides the word. In "1if" the letters go
// with the number. When adding such rows, mind that a hex escape takes in every hex digit after
// it, so a word starting with a to f needs a string break.
TEST(SyntaxLexer, WholeIdentifiersOnly) {
  check(std::begin(kWordCases), std::end(kWordCases), with_words(kWords));
}

// The name of a directive stays plain while listed words after it are marked: "#if int" gives "#if
// w{int}". The '#' must come first on its line, spaces aside, so in "x # define" the word is
// marked. A block under "#if 0" is a comment from just after the 0 up to its own #else, passing
// over the nested #if and #endif; without an end it runs to the end of the text. "#if 0x1" is not
// zero, and "#elif 0" hides nothing.
const LexCase kPreprocessorCases[] = {
    {"c", "#if int\n#include <float.h> // x\n  #  define if int",
     "#if w{int}\n#include s{<float.h>} m{// x}\n  #  define w{if} w{int}"},
    {"c", "#include \"if.h\"\nx # define", "#include s{\"if.h\"}\nx # w{define}"},
    {"cpp", "#if 0\nint /* \n#if X\nif\n#endif\n'\n#else\nint\n#endif",
     "#if 0m{\nint /* \n#if X\nif\n#endif\n'\n}#else\nw{int}\n#endif"},
    {"c", "#if 0x1\nint\n#elif 0\nint\n#endif\n#if 0\nint", "#if 0x1\nw{int}\n#elif 0\nw{int}\n#endif\n#if 0m{\nint}"},
    {"csharp", "#if DEBUG\n#region int\nint", "#if DEBUG\n#region w{int}\nw{int}"},
    {"java", "#if int", "#w{if} w{int}"},
    {"python", "#if int", "m{#if int}"},
};

// The Java and Python rows are the counterpart: without directives '#' is plain text in Java, so
// if is marked, and in Python it opens a comment.
TEST(SyntaxLexer, PreprocessorDirectiveIsNoKeyword) {
  check(std::begin(kPreprocessorCases), std::end(kPreprocessorCases), with_words(kWords));
}

// Raw HTML works outside literals, in comments too; -c pairs and the line
// comment of --line-comment add to the language's comments.
TEST(SyntaxLexer, RawHtmlPairsAndLineComment) {
  Lexed setup = with_words(kWords);
  // The dash separates the opener "(*" from the closer "*)".
  add_delimiter_pair("(*-*)", setup.delimiters);
  add_delimiter_pair("$", setup.delimiters);     // can never open
  add_delimiter_pair("/x-y", setup.delimiters);  // can never open
  // Added for every row below whatever its language, so the Python row has two ways to open a line
  // comment, "--" and '#'.
  setup.line_comment = "--";
  const LexCase cases[] = {
      {"c", "<@b>@if</b>", "r{<@b>@}w{if}</b>"},
      {"c", "a<@b if>@ int", "ar{<@b if>@} w{int}"},
      {"c", "\"<@b>@\" int", "s{\"<@b>@\"} w{int}"},
      {"c", "/*# <b> */int /* x /*# <i> */ if */ if", "r{/*# <b> */}w{int} m{/* x }r{/*# <i> */}m{ if */} w{if}"},
      {"c", "/* <@b>@ */ int", "m{/* }r{<@b>@}m{ */} w{int}"},
      {"c", "(* if *) int (* a \"*) if", "m{(* if *)} w{int} m{(* a \"*)} w{if}"},
      {"c", "\"(*\" int", "s{\"(*\"} w{int}"},
      {"c", "-- if\nint $ if", "m{-- if}\nw{int} $ w{if}"},
      {"c", "// (* if\nint *)", "m{// (* if}\nw{int} *)"},
      {"python", "-- int # (*\n(* if", "m{-- int # (*}\nm{(* if}"},
      {"c", "a>@ if", "a>@ w{if}"},
  };
  check(std::begin(cases), std::end(cases), setup);
}

TEST(SyntaxLexer, ContextWordsBeforeKeywords) {
  Lexed setup = with_words(kWords);
  // The first two entries belong together: a context and the word in it to colour. The remaining
  // entries must leave both rows unaffected.
  setup.words.add_contexts({"struct node *next", "next", "bad", "", "x", "absent"}, "c000c0");
  // Only the next at the end of the context is marked; the one standing alone is not, nor are
  // those in the string and the comment, so a context is matched in code only. The words struct
  // and node stay plain because kWords lacks them.
  const LexCase cases[] = {
      {"c", "struct node *next; next; \"struct node *next\"",
       "struct node *w{next}; next; s{\"struct node *next\"}"},
      {"c", "// struct node *next\nint", "m{// struct node *next}\nw{int}"},
  };
  check(std::begin(cases), std::end(cases), setup);
}

TEST(SyntaxLexer, AutoPicksTheLanguageByExtension) {
  // An empty `want` means that no language is found. The rows pin down that only the last
  // extension counts (a.c.bak has none known), that a dot in a directory does not count, that ".c"
  // alone is no extension, and that whole file names can decide: Pipfile.lock is JSON and
  // Cargo.lock is TOML. Such names are case-sensitive, as cmakelists.txt finds nothing.
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"src\\a.c", "c"},          {"a.h", "c"},        {"dir/a.cc", "cpp"},    {"a.cpp", "cpp"},
      {"a.cxx", "cpp"},           {"a.c++", "cpp"},    {"a.hh", "cpp"},        {"a.hpp", "cpp"},
      {"a.hxx", "cpp"},           {"a.tcc", "cpp"},    {"a.ipp", "cpp"},       {"a.cs", "csharp"},
      {"A.java", "java"},         {"a.js", "javascript"}, {"a.mjs", "javascript"},
      {"a.cjs", "javascript"},    {"a.json", "json"},  {"x/Pipfile.lock", "json"},
      {"a.py", "python"},         {"a.pyw", "python"}, {"a.txt", ""},
      {".c", ""},                 {"a.c.bak", ""},     {"dir.c/a", ""},
      {"a.go", "go"},             {"a.rs", "rust"},    {"a.ts", "typescript"}, {"x/a.d.ts", "typescript"},
      {"a.kt", "kotlin"},         {"a.kts", "kotlin"}, {"a.swift", "swift"},   {"a.lua", "lua"},
      {"Cargo.toml", "toml"},     {"Cargo.lock", "toml"}, {"a.css", "css"},    {"a.cmake", "cmake"},
      {"x/CMakeLists.txt", "cmake"}, {"cmakelists.txt", ""},
      {"Makefile", "makefile"},   {"d/GNUmakefile", "makefile"}, {"rules.mk", "makefile"}, {"a.sh", "shell"},
      {"a.bash", "shell"},        {"a.sql", "sql"},    {"a.rb", "ruby"},       {"Rakefile", "ruby"},
      {"a.pm", "perl"},           {"a.php", "php"},    {"a.yml", "yaml"},      {"a.yaml", "yaml"},
      {"a.xml", "xml"},           {"a.html", "xml"},   {"a.svg", "xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Syntax* s = shipped_languages().for_path(c.path);
    // A null result is turned into an empty string, so that rows with and without a language share
    // one comparison.
    EXPECT_EQ(c.want, s ? s->name : std::string());
  }
  // The full list in alphabetical order; adding or renaming a shipped language means changing this
  // string too.
  EXPECT_EQ("c, cmake, cpp, csharp, css, go, java, javascript, json, kotlin, lua, makefile, perl, php, python, "
            "ruby, rust, shell, sql, swift, toml, typescript, xml, yaml",
            shipped_languages().names());
  // "auto" is no language in the table, and names are matched with their case, so "C" does not
  // find "c".
  EXPECT_EQ(nullptr, shipped_language("auto"));
  EXPECT_EQ(nullptr, shipped_language("C"));
}

// What the page shows: the default form's bytes, with keywords and comments
// in its font elements, literals in theirs only when given a colour.
TEST(SyntaxListing, WritesTheDefaultFormsColours) {
  WordTables words;
  words.add_keywords({"int", "return"}, "0000ff");
  RenderOptions opts;
  opts.line_numbers = true;
  const DelimiterTable delimiters;
  // An indentation of 2 shows up as four spaces before the second and third lines; the first line
  // gets none, as it continues what is already on the page.
  const MarkupContext ctx{opts, delimiters, 2};
  const Syntax& c = *shipped_language("c");
  RenderState st;
  // The comment's font element stays open over the line break, and the element of number 003 is
  // nested inside it. The string has no element of its own, because the literal colour is empty
  // here.
  EXPECT_EQ(
      "<font color=\"#008000\">001</font>&nbsp;&nbsp;<font color=\"#0000ff\">int</font>&nbsp;"
      "a&nbsp;&lt;&nbsp;&quot;x&amp;&quot;;&nbsp;<font color=\"#008000\">//&nbsp;int</font><br />\n"
      "    <font color=\"#008000\">002</font>&nbsp;&nbsp;<font color=\"#008000\">/*<br />\n"
      "    <font color=\"#008000\">003</font>&nbsp;&nbsp;*/</font>",
      render_syntax_listing("int a < \"x&\"; // int\n/*\n*/", c, {words, {}}, ctx, st));
  // A new state, so that numbering starts at 001 again.
  RenderState coloured;
  // A string left open at the end of the text must still have its font element closed.
  EXPECT_EQ("<font color=\"#008000\">001</font>&nbsp;&nbsp;<font color=\"#a00000\">&quot;a</font>",
            render_syntax_listing("\"a", c, {words, "a00000"}, ctx, coloured));
}

// Without anything to colour, the listing is the default form's, byte for byte.
TEST(SyntaxListing, PlainTextAsTheDefaultForm) {
  const WordTables words;
  RenderOptions opts;
  opts.line_numbers = true;
  DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, 4};
  // The text must hold no comment in any shipped language, since comments are coloured even when
  // no words or literal colour are given. Its only quotes are inside raw HTML. The CR LF, the tab
  // and the empty last line are there because both renderers must treat them alike.
  const std::string text = "a  b\r\n\tc & d > e\n<@b x=\"1\">@q<@/b>@\n\n";
  RenderState want_st;
  std::string want;
  // The expected page comes from the plain renderer instead of fixed bytes, so a deliberate change
  // to the default form needs no change here.
  render_listing(text, ctx, want_st, want);
  for (const Syntax* s : shipped_languages().all()) {
    SCOPED_TRACE(s->name);
    RenderState st;
    EXPECT_EQ(want, render_syntax_listing(text, *s, {words, {}}, ctx, st));
    // Equal bytes are not enough: the counter left in the state must agree as well.
    EXPECT_EQ(want_st.line_counter, st.line_counter);
  }
}

// Streamed in small blocks, the page is the same.
TEST(SyntaxListing, BlocksMakeTheSamePage) {
  WordTables words;
  words.add_keywords({"int"}, "0000ff");
  const RenderOptions opts;
  const DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, 0};
  std::string text;
  // 200 lines of 26 bytes, 5200 bytes in all, far more than the block size of 100 used below.
  // Words, comments and strings are repeated throughout, so that block ends have many chances to
  // fall inside one.
  for (int i = 0; i < 200; ++i) text += "int a; /* int */ \"s\" // x\n";
  for (const Syntax* s : shipped_languages().all()) {
    RenderState whole_st;
    const std::string whole = render_syntax_listing(text, *s, {words, {}}, ctx, whole_st);
    RenderState st;
    std::string streamed;
    std::size_t pieces = 0;
    render_syntax_listing(text, *s, {words, {}}, ctx, st, [&](std::string_view p) {
      streamed += p;
      ++pieces;
    }, 100);
    EXPECT_EQ(whole, streamed) << s->name;
    // Guards the comparison above, which would also hold if the whole page came in a single piece.
    EXPECT_GT(pieces, 10u) << s->name;
  }
}

}  // namespace
}  // namespace splice
