// Regular expression literals and interpolations, read as their languages
// read them: each case the bytes' kinds, every kind told apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "splice/marking.h"
#include "splice/syntax.h"
#include "splice/testing/shipped_languages.h"

namespace splice {
namespace {

struct ReadCase {
  const char* lang;
  const char* text;
  const char* want;  // w keyword, s literal, i interpolation, e escape, o operator, d number, m comment
};

void check_kinds(const std::vector<ReadCase>& cases) {
  WordTables words;
  words.add_keywords({"return", "typeof", "case", "this", "null", "if", "in", "var", "None"}, "0000ff");
  const RenderOptions opts;
  const DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, 0};
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << ": \"" << c.text << '"');
    const Syntax* syntax = testing_support::shipped_language(c.lang);
    ASSERT_NE(nullptr, syntax);
    const std::string kinds = classify_kinds(c.text, *syntax, {words, {}}, ctx);
    EXPECT_EQ(c.want, testing_support::annotate_classes(c.text, kinds));
  }
}

// The token before a '/' tells a regular expression from a division.
TEST(SyntaxReading, RegexOrDivision) {
  check_kinds({
      {"javascript", "f(x) / 2 / y", "f(x) o{/} d{2} o{/} y"},
      {"javascript", "a / b / c", "a o{/} b o{/} c"},
      {"javascript", "a[1] / 2 / b", "a[d{1}] o{/} d{2} o{/} b"},
      {"javascript", "this / 2 / null / 3 /", "w{this} o{/} d{2} o{/} w{null} o{/} d{3} o{/}"},
      {"javascript", "`a` / 2 / 'b' / 3 /", "s{`a`} o{/} d{2} o{/} s{'b'} o{/} d{3} o{/}"},
      {"javascript", "return /a b/g.test(s)", "w{return} s{/a b/g}.test(s)"},
      {"javascript", "typeof /x/; case /y/i:", "w{typeof} s{/x/}; w{case} s{/y/i}o{:}"},
      {"javascript", "x = /[/]a\\/b/; y", "x o{=} s{/[/]a\\/b/}; y"},
      {"javascript", "x = /re/g; // note", "x o{=} s{/re/g}; m{// note}"},
      {"javascript", "x = /\"|'/g;  // note", "x o{=} s{/\"|'/g};  m{// note}"},
      {"javascript", "(/a/, [/b/], {c: /d/}, !/e/)", "(s{/a/}, [s{/b/}], {co{:} s{/d/}}, o{!}s{/e/})"},
      {"javascript", "a && /b/ || c ? /d/ : /e/", "a o{&&} s{/b/} o{||} c o{?} s{/d/} o{:} s{/e/}"},
      {"javascript", "} /a/; /b/", "} s{/a/}; s{/b/}"},
      {"javascript", "/^#/.test(s)\n  /x/", "s{/^#/}.test(s)\n  s{/x/}"},
      {"javascript", "x = a\n/ 2 /", "x o{=} a\ns{/ 2 /}"},  // first on its line
      {"javascript", "x = a\n/ 2", "x o{=} a\no{/} d{2}"},        // no closer on its line
      {"javascript", "x = /a\n/ b", "x o{=} o{/}a\no{/} b"},       // a line end: no regex
      {"javascript", "x = /a[/\n]/", "x o{=} o{/}a[o{/}\n]o{/}"},   // an open class too
      {"javascript", "x = /a\\\n/", "x o{=} o{/}a\\\no{/}"},
      // A line whose regex never closes holds none: its later '/' are all in the class.
      {"javascript", "x = /[a / b /c/\n/d/", "x o{=} o{/}[a o{/} b o{/}co{/}\ns{/d/}"},
      {"javascript", "x = /* c */ /a/", "x o{=} m{/* c */} s{/a/}"},
      {"javascript", "f(x) /2/ y", "f(x) o{/}d{2}o{/} y"},
  });
}

// The code inside an interpolation is code, nested to any depth; brackets
// inside it are counted, so that the closer at its own depth ends it.
TEST(SyntaxReading, Interpolations) {
  check_kinds({
      {"javascript", "`a${if}b`", "s{`a}i{${}w{if}i{}}s{b`}"},
      {"javascript", "`${ {a:1}.a }`", "s{`}i{${} {ao{:}d{1}}.a i{}}s{`}"},
      {"javascript", "`a${`b${c + `d${1}`}`}e`",
       "s{`a}i{${}s{`b}i{${}c o{+} s{`d}i{${}d{1}i{}}s{`}i{}}s{`}i{}}s{e`}"},
      {"javascript", "`${'}'}` /x/", "s{`}i{${}s{'}'}i{}}s{`} o{/}xo{/}"},
      {"javascript", "`\\${x} $ {y} }}`", "s{`}e{\\$}s{{x} $ {y} }}`}"},
      {"javascript", "`${/}/}`", "s{`}i{${}s{/}/}i{}}s{`}"},
      {"python", "f\"{x}\" '{x}' b'{x}'", "s{f\"}i{{}xi{}}s{\"} s{'}i{{x}}s{'} s{b'}i{{x}}s{'}"},
      {"python", "f\"{{x}} {y}\"", "s{f\"}e{{{}s{x}e{}}}s{ }i{{}yi{}}s{\"}"},
      {"python", "f\"{x!r:>{w}}\"", "s{f\"}i{{}xi{!r:}s{>}i{{}wi{}}}s{\"}"},
      {"python", "f\"{a!=b} {d[1:2]} {x:3d}\"", "s{f\"}i{{}ao{!=}bi{}}s{ }i{{}d[d{1}:d{2}]i{}}s{ }i{{}xi{:}s{3d}i{}}s{\"}"},
      {"python", "f\"{f'{f\"{1}\"}'}\"",
       "s{f\"}i{{}s{f'}i{{}s{f\"}i{{}d{1}i{}}s{\"}i{}}s{'}i{}}s{\"}"},
      {"python", "Rf'{a}\\d' fR\"{None}\" F'''{x\n}'''", "s{Rf'}i{{}ai{}}s{\\d'} s{fR\"}i{{}w{None}i{}}s{\"} s{F'''}i{{}x\ni{}}s{'''}"},
      {"python", "f'{x:{'", "s{f'}i{{}xi{:{}s{'}"},  // left open inside
      {"csharp", "$\"a{x,5:F2}b{{c}}\"", "s{$\"a}i{{}x,d{5}i{:}s{F2}i{}}s{b}e{{{}s{c}e{}}}s{\"}"},
      {"csharp", "$@\"{y}\"\"{z}\" @$\"{ \"q\" }\"", "s{$@\"}i{{}yi{}}s{\"\"}i{{}zi{}}s{\"} s{@$\"}i{{} s{\"q\"} i{}}s{\"}"},
      {"csharp", "@\"{x}\" \"{x}\"", "s{@\"{x}\"} s{\"{x}\"}"},
      // Placeholders of Python's other strings, as Pygments marks them; none in a docstring.
      {"python", "x = '%s %(n)-8.2f %% {0.a[k]!r:>8.2f} {} {{}} %z {x' % y",
       "x o{=} s{'}i{%s}s{ }i{%(n)-8.2f}s{ }i{%%}s{ }i{{0.a[k]!r:>8.2f}}s{ }i{{}}s{ {{}} %z {x'} o{%} y"},
      {"python", "'''%s'''\n  x = b'%d'", "D{'''%s'''}\n  x o{=} s{b'}i{%d}s{'}"},
  });
}

// In Ruby and Perl, as in JavaScript, the token before a '/' tells a
// regular expression from a division.
TEST(SyntaxReading, ScriptRegexes) {
  check_kinds({
      // Ruby: after an operator, a bracket, a keyword or a method that takes one.
      {"ruby", "x =~ /a b/i if s =~ /\"/", "x o{=~} s{/a b/i} w{if} s o{=~} s{/\"/}"},
      {"ruby", "a / b / c; f(x) / 2 / y", "a o{/} b o{/} c; f(x) o{/} d{2} o{/} y"},
      {"ruby", "when /x/ then split /,/", "when s{/x/} then split s{/,/}"},
      {"ruby", "(/a/, [/b/]) and /c/ || /d/", "(s{/a/}, [s{/b/}]) and s{/c/} o{||} s{/d/}"},
      // Perl: after "=~", "!~", an operator, a bracket or split, grep and map;
      // m{}, and the first part of s{}{}, tr/// and y///, are literals.
      {"perl", "$x =~ /a b/i; $y !~ /c/", "$x o{=~} s{/a b/i}; $y o{!~} s{/c/}"},
      {"perl", "$a / $b / 2; f($x) / 2 / 3", "$a o{/} $b o{/} d{2}; f($x) o{/} d{2} o{/} d{3}"},
      {"perl", "split /,/, $s; grep { /x/ } @a; (/y/)", "split s{/,/}, $s; grep { s{/x/} } @a; (s{/y/})"},
      {"perl", "m{a/b} s{a}{b}g tr/a-z/A-Z/ y/a/b/ if", "s{m{a/b}} s{s{a}}{b}g s{tr/a-z/}Ao{-}Zo{/} s{y/a/}bo{/} w{if}"},
      {"perl", "s!/\\./!/!g; # c", "s{s!/\\./!}o{/!}g; m{# c}"},
      {"perl", "my %m = (m => 1); $s = 'x'; sum/2/x", "my %m o{=} (m o{=>} d{1}); $s o{=} s{'x'}; sumo{/}d{2}o{/}x"},
  });
}

// String templates of the script languages, Kotlin and Swift.
TEST(SyntaxReading, ScriptInterpolations) {
  check_kinds({
      // Ruby: "..." and `...` hold code, '...' none; %Q() and here-documents are text.
      {"ruby", "\"a#{if}b\" 'a#{if}b' `c#{d}`", "s{\"a}i{#{}w{if}i{}}s{b\"} s{'a#{if}b'} s{`c}i{#{}di{}}s{`}"},
      {"ruby", "\"#{ {a: 1}[:a] }\" \"#{\"x#{1}\"}\" \"\\#{x}\"", "s{\"}i{#{} {s{a}: d{1}}[s{:a}] i{}}s{\"} s{\"}i{#{}s{\"x}i{#{}d{1}i{}}s{\"}i{}}s{\"} s{\"}e{\\#}s{{x}\"}"},
      {"ruby", "%Q(#{x}) <<~EOS\n  #{x}\n  EOS", "s{%Q(#{x})} s{<<~EOS}\ns{  #{x}\n  EOS}"},
      // Shell: ${...} and $name in "..." hold code, $(...) and $1 are the string's text.
      {"shell", "echo \"a ${x:-if} $y $(z) b\"", "echo s{\"a }i{${}x:-ifi{}}s{ }i{$y}s{ $(z) b\"}"},
      {"shell", "\"$1 $ $_a1.b $\"", "s{\"$1 $ }i{$_a1}s{.b $\"}"},
      {"shell", "echo \"${a}\" '${if}' \"${b%\"/\"}\"", "echo s{\"}i{${}ai{}}s{\"} s{'${if}'} s{\"}i{${}b%s{\"/\"}i{}}s{\"}"},
      // Kotlin: ${...} and $name hold code; Swift: \(...) in "..." and """...""".
      {"kotlin", "\"a ${if} $if ${ {1}() }\"", "s{\"a }i{${}w{if}i{}}s{ }i{$if}s{ }i{${} {d{1}}() i{}}s{\"}"},
      {"kotlin", "\"\"\"x ${\"y\"} \"\"\" \"\\${if}\"", "s{\"\"\"x }i{${}s{\"y\"}i{}}s{ \"\"\"} s{\"}e{\\$}s{{if}\"}"},
      {"swift", "\"a \\(if) b \\(f(1)) c\"", "s{\"a }i{\\(}w{if}i{)}s{ b }i{\\(}f(d{1})i{)}s{ c\"}"},
      {"swift", "\"\\\\(if)\" #\"\\(if)\"# \"\"\"\n\\(if)\n\"\"\"", "s{\"}e{\\\\}s{(if)\"} s{#\"\\(if)\"#} s{\"\"\"\n}i{\\(}w{if}i{)}s{\n\"\"\"}"},
  });
}

// A function's name where it is declared or defined, after a type (a word
// of the sections the language names, or any name), through the forms its
// language writes a type in; calls, initialisers and macros' arguments are
// none.
TEST(SyntaxReading, FunctionNames) {
  const struct {
    const char* lang;
    const char* text;
    const char* want;  // f function, N namespace, w keyword, o operator, d number, s literal
  } cases[] = {
      {"c", "int f(void);", "w{int} f{f}(w{void});"},
      {"c", "static char *\ng (int a) __THROW;", "w{static} w{char} o{*}\nf{g} (w{int} a) __THROW;"},
      {"c", "size_t\nh(\n  int a)\n{", "size_t\nf{h}(\n  w{int} a)\n{"},
      {"c", "return f(x); y = g(z);", "w{return} f(x); y o{=} g(z);"},
      {"c", "int x(1), y(\"a\"), z(&w), v((t));", "w{int} x(d{1}), y(s{\"a\"}), z(o{&}w), v((t));"},
      {"c", "int f(void) ATTR(\"x\");", "w{int} f{f}(w{void}) ATTR(s{\"x\"});"},
      {"c", "int A::f(void);", "w{int} Ao{::}f(w{void});"},  // C has no qualified names
      {"cpp", "int A::B::f(int);", "w{int} f{A::B::f}(w{int});"},
      {"cpp", "bool\nC::g() const {", "w{bool}\nf{C::g}() w{const} {"},
      {"cpp", "x = C::g(y);", "x o{=} Co{::}g(y);"},
      {"cpp", "namespace std VIS(default) {", "w{namespace} N{std} VIS(w{default}) {"},
      {"java", "public Foo(int x) {", "w{public} f{Foo}(w{int} x) {"},
      {"java", "private static <T> T[] toArray(Class<?>[] c) {",
       "w{private} w{static} o{<}To{>} To{[]} f{toArray}(Classo{<?>[]} c) {"},
      {"java", "Map<K, V[]> m(); List<String> names(int n);",
       "Mapo{<}K, Vo{[]>} f{m}(); Listo{<}Stringo{>} f{names}(w{int} n);"},
      {"java", "if (a > f(x)) return g(y);", "w{if} (a o{>} f(x)) w{return} g(y);"},
      {"java", "x = a>b(c); new Foo(1);", "x o{=} ao{>}b(c); w{new} Foo(d{1});"},
  };
  const RenderOptions opts;
  const DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << ": \"" << c.text << '"');
    const Syntax* syntax = testing_support::shipped_language(c.lang);
    ASSERT_NE(nullptr, syntax);
    // A few words of each section, typed as the language's description says.
    WordTables words;
    words.add_keywords({"int", "void", "char", "bool"}, "0000ff", types_before_functions(*syntax, "kt"));
    words.add_keywords({"public", "private", "static"}, "0000ff", types_before_functions(*syntax, "kd"));
    words.add_keywords({"return", "if", "new", "const", "namespace", "default"}, "0000ff");
    EXPECT_EQ(c.want, testing_support::annotate_classes(c.text, classify_kinds(c.text, *syntax, {words, {}}, ctx)));
  }
}

// With class names, a regular expression is Pygments' String.Regex and an
// interpolation's delimiters its String.Interpol.
TEST(SyntaxReading, ClassNames) {
  WordTables words;
  RenderOptions opts;
  opts.form.format = ListingFormat::Pre;
  opts.form.classes = true;
  const DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, 0};
  RenderState st;
  const std::string page =
      render_syntax_listing("x=/a/;`${y}`", *testing_support::shipped_language("javascript"), {words, {}}, ctx, st);
  EXPECT_NE(std::string::npos, page.find("<span class=\"sr\">/a/</span>")) << page;
  EXPECT_NE(std::string::npos, page.find("<span class=\"sb\">`</span><span class=\"si\">${</span>y"
                                         "<span class=\"si\">}</span><span class=\"sb\">`</span>"))
      << page;
}

}  // namespace
}  // namespace splice
