/*
 * Tests the field edit from its parts up to a whole run. The space removal and the field search
 * are compared with slower algorithms that reach the same answer another way, on generated texts
 * from fixed seeds or a full enumeration. Tables of small Java texts then go through
 * set_field_value, or through run_valpatch on a file in a temporary directory, and the result is
 * compared byte for byte with the wanted text, mark count and messages. The failure tests also
 * read the file back, because a run that stops early must leave its bytes as they were.
 */
#include "valpatch/valpatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "generated/version.h"
#include "splice/testing/console_text.h"
#include "splice/testing/temp_dir.h"
#include "valpatch/testing/reference_field.h"

namespace valpatch {
namespace {

using testing_support::TempDir;

// The plain algorithm the one-pass removal must equal: find the first
// " \r\n" from the start, drop its space, start again.
Pos remove_trailing_spaces_by_search(std::string& text) {
  Pos removed = 0;
  // The search starts from the front again, so a run of spaces goes from its right end: in "a
  // \r\n" the match is at 2, then at 1, and the count is 2. The loop ends because every round
  // makes the text one byte shorter.
  for (std::size_t at; (at = text.find(" \r\n")) != std::string::npos;) {
    text.erase(at, 1);
    ++removed;
  }
  return removed;
}

// Runs both removals on copies of their own, since each edits its argument in place. The counts
// are compared as well as the texts, because the count becomes the printed marks and could be
// wrong while the text is right. PrintToString writes control bytes as escapes, so a failing input
// can be read in the log.
testing::AssertionResult same_as_search(const std::string& input) {
  std::string fast = input;
  std::string plain = input;
  const Pos fast_count = remove_trailing_spaces(fast);
  const Pos plain_count = remove_trailing_spaces_by_search(plain);
  if (fast == plain && fast_count == plain_count) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "input " << testing::PrintToString(input) << ": got " << testing::PrintToString(fast)
         << " (" << fast_count << "), want " << testing::PrintToString(plain) << " ("
         << plain_count << ")";
}

// Covers 6^0 + 6^1 + ... + 6^7 = 335923 texts, the empty one included, so the order in which
// spaces, CR and LF can meet is not left to chance for these lengths.
TEST(RemoveTrailingSpaces, MatchesSearchFromStartOnEveryShortText) {
  // The length is given because the last of the six bytes is a zero byte: a view made from the
  // bare literal would stop before it.
  const std::string_view alphabet(" \r\n\ta\0", 6);
  std::vector<std::size_t> digits;
  for (std::size_t length = 0; length <= 7; ++length) {
    // The digits are indexes into the alphabet and count like an odometer whose first wheel turns
    // fastest. They start at zero again for the new length.
    digits.assign(length, 0);
    for (;;) {
      std::string text;
      for (const std::size_t d : digits) text.push_back(alphabet[d]);
      ASSERT_TRUE(same_as_search(text));
      // Adds one with carry: for length 2, {5, 0} becomes 6 in the first place, which wraps to 0
      // and carries, giving {0, 1}.
      std::size_t i = 0;
      while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
      // The carry ran off the end, so the last text, {5, 5, ...}, has been tried. For length 0
      // this holds at once, after the empty text was checked.
      if (i == length) break;
    }
  }
}

TEST(RemoveTrailingSpaces, MatchesSearchFromStartOnLongRandomTexts) {
  // Long runs of spaces and CR LF pairs, which short texts cannot hold.
  const std::string_view pieces[] = {" ", " ", " ", "\r\n", "\r", "\n", "\t", "x", "   "};
  // The fixed seed makes a failure repeat from run to run. How a distribution turns the
  // generator's numbers into picks is left to the standard library, so another library may give
  // other texts.
  std::mt19937 rng(12345);
  // Both bounds of this distribution are included, hence the - 1: with nine pieces the picks go
  // from 0 to 8. Four of the nine are spaces, so runs of them build up before a CR LF.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // The length is drawn once, when the loop starts; 0 gives the empty text.
    for (int k = length(rng); k > 0; --k) text += pieces[pick(rng)];
    ASSERT_TRUE(same_as_search(text));
  }
}

using RunResult = testing_support::ConsoleRun;

// The arguments begin with PATH, as run_valpatch takes them without the program name. The result
// holds the exit status and what went to the two streams.
RunResult run(const std::vector<std::string>& args) {
  return testing_support::run_console(run_valpatch, args);
}

// Builds the three lines that start the output of a run with enough arguments. They hold the
// arguments as typed, since run_edit prints them before it converts the path or opens the file; so
// the tests of failed runs expect them too.
std::string status_lines(std::string_view path, std::string_view field, std::string_view value) {
  std::string s;
  s.append("Fichier java source      : ").append(path).append("\n");
  s.append("Item modifie             : ").append(field).append("\n");
  s.append("Nouvelle valeur          : ").append(value).append("\n");
  return s;
}

TEST(RunValpatch, StatusLinesHaveTheirColonsInColumn26) {
  TempDir dir;
  const std::string path = dir.write("F.java", "int a = 1;");
  const RunResult r = run({path, "a", "2"});
  std::istringstream lines(r.out);
  std::string line;
  for (const std::string_view arg : {std::string_view(path), std::string_view("a"),
                                     std::string_view("2")}) {
    ASSERT_TRUE(std::getline(lines, line));
    SCOPED_TRACE(line);
    // find counts from 0, so column 26 is index 25: "Fichier java source" has 19 characters and 6
    // spaces follow. A colon in the argument itself cannot disturb this, as find stops at the
    // first one.
    EXPECT_EQ(25u, line.find(':'));
    EXPECT_EQ(std::string(": ").append(arg), line.substr(25));
  }
}

// A row for an edit of `in`, used by two tables that are run differently: kEditCases through a
// file and the command line, kFieldCases in memory. The texts are views, so that a row can hold
// zero bytes.
struct EditCase {
  const char* label;
  std::string_view in;
  const char* field;
  std::string_view value;
  // The whole text after the edit. In kFieldCases a view made from {} has a null data() and stands
  // for a run that must fail; an empty literal would not do, as its pointer is not null.
  std::string_view want;
  // One for the value and one for each space removed before a CR LF: three spaces give 4.
  int marks;
};

using namespace std::string_view_literals;

// Rows on which bytes go, which stay and what earns a mark. In the value over two lines, the two
// spaces before the CR LF are removed first and counted, giving 3 marks with the value's own; the
// two spaces before "b" lie inside the old value and go with it uncounted. The row with zero bytes
// needs the sv suffix, because a view of a plain literal would end at the first of them; there the
// zero byte also separates "a" from the field "b".
const EditCase kEditCases[] = {
    {"bare LF keeps its spaces", "int a = 1;  \nint b = 2; \n", "a", "5",
     "int a = 5;  \nint b = 2; \n", 1},
    {"a tab before CR LF stays", "int a = 1; \t\r\n", "a", "5", "int a = 5; \t\r\n", 1},
    {"three spaces before CR LF go, one mark each", "int a = 1;   \r\nx\r\n", "a", "5",
     "int a = 5;\r\nx\r\n", 4},
    {"a space before the file's last CR LF goes", "int a = 1;\r\nint b = 2; \r\n", "a", "5",
     "int a = 5;\r\nint b = 2;\r\n", 2},
    {"a CR without LF keeps the space before it", "int a = 1; \r x \r", "a", "5",
     "int a = 5; \r x \r", 1},
    {"empty old value gets the value before the ';'", "int a = ;\r\n", "a", "5",
     "int a = 5;\r\n", 1},
    {"empty old value right after the '='", "int a =;", "a", "5", "int a =5;", 1},
    {"empty new value leaves the '=' and its spaces", "int a = 1;\r\n", "a", "",
     "int a = ;\r\n", 1},
    {"spaces after '=' stay, spaces before ';' go with the value", "int a =   1  ;", "a", "5",
     "int a =   5;", 1},
    {"a tab after '=' belongs to the old value", "int a =\t1;", "a", "5", "int a =5;", 1},
    {"old value over two lines, cleaned first",
     "String s = \"a\" +  \r\n  \"b\";\r\n", "s", "\"c\"", "String s = \"c\";\r\n", 3},
    {"unchanged value still counts its mark", "int a = 1;\r\n", "a", "1", "int a = 1;\r\n",
     1},
    // The field is looked for after the spaces go.
    {"line end between the name and its '='", "int a \r\n= 1;", "a", "5", "int a\r\n= 5;", 2},
    // The value goes in after the spaces went, so its own spaces stay.
    {"new value keeps its space before CR LF", "x = 1;\r\n", "x", "2 \r\n//",
     "x = 2 \r\n//;\r\n", 1},
    {"zero bytes are kept and searched past", "a\0b = 1;\0 \r\nc\0"sv, "b", "5",
     "a\0b = 5;\0\r\nc\0"sv, 2},
};

// Which occurrence is the field, and where its value ends: the name counts
// only as a whole identifier in code with a single '=' after it, and only a
// ';' in code ends the value.
const EditCase kFieldCases[] = {
    {"a longer identifier first", "int MAX_SIZE = 1;\r\nint SIZE = 2;\r\n", "SIZE", "64",
     "int MAX_SIZE = 1;\r\nint SIZE = 64;\r\n", 1},
    {"a longer identifier after it", "int SIZE_MAX = 1; int SIZE = 2;", "SIZE", "64",
     "int SIZE_MAX = 1; int SIZE = 64;", 1},
    {"'$' and digits belong to the identifier", "int $SIZE = 1, SIZE2 = 2, SIZE = 3;", "SIZE",
     "9", "int $SIZE = 1, SIZE2 = 2, SIZE = 9;", 1},
    {"the name in a line comment", "// SIZE = 1;\r\nint SIZE = 2;\r\n", "SIZE", "64",
     "// SIZE = 1;\r\nint SIZE = 64;\r\n", 1},
    {"the name in a block comment", "/* SIZE = 1;\r\n * SIZE = 2; */ int SIZE = 3;", "SIZE",
     "64", "/* SIZE = 1;\r\n * SIZE = 2; */ int SIZE = 64;", 1},
    {"the name in a string", "String s = \"SIZE = 1;\"; int SIZE = 2;", "SIZE", "64",
     "String s = \"SIZE = 1;\"; int SIZE = 64;", 1},
    {"the name after an escaped quote in a string",
     "String s = \"\\\" SIZE = 1;\"; int SIZE = 2;", "SIZE", "64",
     "String s = \"\\\" SIZE = 1;\"; int SIZE = 64;", 1},
    {"the name in a text block",
     "String s = \"\"\"\r\n  SIZE = 1; \"\" \\\"\"\"\r\n  \"\"\";\r\nint SIZE = 2;", "SIZE",
     "64", "String s = \"\"\"\r\n  SIZE = 1; \"\" \\\"\"\"\r\n  \"\"\";\r\nint SIZE = 64;", 1},
    {"the name compared with '=='", "boolean b = SIZE == 1; int SIZE = 2;", "SIZE", "64",
     "boolean b = SIZE == 1; int SIZE = 64;", 1},
    {"the name before '+='", "{ SIZE += 1; } int SIZE = 2;", "SIZE", "64",
     "{ SIZE += 1; } int SIZE = 64;", 1},
    {"the name at the start of the file", "SIZE = 1;", "SIZE", "64", "SIZE = 64;", 1},
    {"the name at the end of the file", "int SIZE", "SIZE", "64", {}, 0},
    {"a line end between the name and '='", "int SIZE\r\n    = 1;", "SIZE", "64",
     "int SIZE\r\n    = 64;", 1},
    {"a ';' in a string stays in the value", "String s = \"a;b\";", "s", "\"z\"",
     "String s = \"z\";", 1},
    {"a ';' after an escaped quote", "String s = \"a\\\";b\";", "s", "\"z\"",
     "String s = \"z\";", 1},
    {"a ';' in a char literal stays in the value", "char c = ';';", "c", "'x'", "char c = 'x';",
     1},
    {"an escaped quote in a char literal", "char c = '\\'';", "c", "';'", "char c = ';';", 1},
    {"a ';' in a text block", "String s = \"\"\"\r\n  a;\r\n  \"\"\";\r\n", "s", "\"b\"",
     "String s = \"b\";\r\n", 1},
    {"a ';' in a comment inside the value", "int a = 1 /* ; */ + 2; // ;", "a", "5",
     "int a = 5; // ;", 1},
    {"a ';' in a line comment inside the value", "int a = 1 // ;\r\n  + 2;", "a", "5",
     "int a = 5;", 1},
    {"a string left open ends at its line end", "f(\"a;\n); int a = 1;", "a", "5",
     "f(\"a;\n); int a = 5;", 1},
    {"non-ASCII letters belong to the identifier",
     "int d\xC3\xA9lai = 1; int lai = 2; int \xC3\xA9t\xC3\xA9 = 3;", "lai", "9",
     "int d\xC3\xA9lai = 1; int lai = 9; int \xC3\xA9t\xC3\xA9 = 3;", 1},
    {"a non-ASCII field name", "int d\xC3\xA9lai = 1; int \xC3\xA9t\xC3\xA9 = 3;",
     "\xC3\xA9t\xC3\xA9", "9", "int d\xC3\xA9lai = 1; int \xC3\xA9t\xC3\xA9 = 9;", 1},
};

// Calls set_field_value directly, with no file. In "int $SIZE = 1, SIZE2 = 2, SIZE = 3;" the walk
// leaves the value at both commas, because a name and a '=' follow them, and the two other names
// differ as whole words; so the third declarator is the one edited.
TEST(FindOldValue, TakesTheFieldAsTheCompilerDoes) {
  for (const EditCase& c : kFieldCases) {
    SCOPED_TRACE(c.label);
    FieldEdit edit;
    std::string err;
    const bool ok = set_field_value(c.in, c.field, c.value, edit, err);
    // The one row without a wanted text ends right after the name. The name stands where a field
    // may, so the message is about the missing '=' and not about a field that was not found.
    if (c.want.data() == nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_EQ("no '=' after field '" + std::string(c.field) + "'", err);
      continue;
    }
    // Stops the test at the first row that fails to edit, since `edit` would hold nothing worth
    // comparing.
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(c.want, edit.text);
    EXPECT_EQ(c.marks, edit.marks);
  }
}

// Real-looking Java: the field is a name declared directly in a class,
// interface, enum or record body (or in a fragment outside every bracket),
// and its value ends at the ';' or at the next declarator's ',' of its own
// bracket level. `want` is the whole file after the edit; an empty `want`
// means the run fails with `err` and the file stays as it was.
struct JavaCase {
  const char* label;
  std::string_view in;
  const char* field;
  std::string_view value;
  std::string_view want;
  // Null for a row that must succeed. Otherwise the message as find_old_value makes it, without
  // the program name that run_edit puts before it; `want` is then not looked at.
  const char* err;
};

// Rows that need the bracket levels of the walk. In "new Triple<A, B, C>(a, b, c), u = null" the
// look after the first ',' passes B and C and fails at the '>', and the ',' before C is not tried
// again because it lies before that place; the ',' after the ')' finds "u =" and ends the value.
// In the enum rows a '{' before the enum's first ';' opens a constant's class body, while the
// constructor's '{' after it opens plain code, so "weight = w" there is no field.
const JavaCase kJavaCases[] = {
    {"an annotation's argument is no field",
     R"(@Settings(timeout = 30, name = "timeout = 1;")
public class Config {
    // the timeout in seconds
    /* read at start */
    private int timeout = 10;
    private String name = "config";
}
)",
     "timeout", "60",
     R"(@Settings(timeout = 30, name = "timeout = 1;")
public class Config {
    // the timeout in seconds
    /* read at start */
    private int timeout = 60;
    private String name = "config";
}
)",
     nullptr},
    {"a ';' in a string, then the next declarator",
     "class Greeter {\n    String greeting = \"a;b\", other = \"c\";\n}\n", "greeting",
     "\"hello\"", "class Greeter {\n    String greeting = \"hello\", other = \"c\";\n}\n",
     nullptr},
    {"the second declarator of a line", "class Greeter {\n    String a = \"x;y\", b = \"z\";\n}\n",
     "b", "\"w\"", "class Greeter {\n    String a = \"x;y\", b = \"w\";\n}\n", nullptr},
    {"methods and constructors assign the name first",
     R"(class Timer {
    void reset() {
        delay = 0;
    }
    Timer(int d) { delay = d; }
    int delay = 5;
}
)",
     "delay", "50",
     R"(class Timer {
    void reset() {
        delay = 0;
    }
    Timer(int d) { delay = d; }
    int delay = 50;
}
)",
     nullptr},
    {"initializer blocks assign the name first",
     R"(class Cache {
    static { SIZE = 1; }
    { SIZE = 2; }
    static int SIZE = 3;
}
)",
     "SIZE", "64",
     R"(class Cache {
    static { SIZE = 1; }
    { SIZE = 2; }
    static int SIZE = 64;
}
)",
     nullptr},
    {"lambdas assign the name first",
     R"(class Handlers {
    Runnable reset = () -> { level = 1; };
    IntUnaryOperator same = level -> level = 2;
    int level = 0;
}
)",
     "level", "3",
     R"(class Handlers {
    Runnable reset = () -> { level = 1; };
    IntUnaryOperator same = level -> level = 2;
    int level = 3;
}
)",
     nullptr},
    {"a lambda value is replaced whole",
     "class Jobs {\n    Runnable job = () -> { run(); stop(); };\n}\n", "job", "null",
     "class Jobs {\n    Runnable job = null;\n}\n", nullptr},
    {"a switch value is replaced whole",
     "class K {\n    int k = switch (m) { case 1 -> 2; default -> 3; }, j = 4;\n}\n", "k", "0",
     "class K {\n    int k = 0, j = 4;\n}\n", nullptr},
    {"a field of an anonymous class",
     R"(class Main {
    Runnable task = new Runnable() {
        int count = 1;
        public void run() { count = 2; }
    };
}
)",
     "count", "7",
     R"(class Main {
    Runnable task = new Runnable() {
        int count = 7;
        public void run() { count = 2; }
    };
}
)",
     nullptr},
    {"a field of an anonymous class in a method",
     R"(class Main {
    void start() {
        hits = 0;
        executor.submit(new Callable<List<String>>() {
            int hits = 3;
            public List<String> call() { return List.of(); }
        });
    }
}
)",
     "hits", "9",
     R"(class Main {
    void start() {
        hits = 0;
        executor.submit(new Callable<List<String>>() {
            int hits = 9;
            public List<String> call() { return List.of(); }
        });
    }
}
)",
     nullptr},
    {"a record's static field after its compact constructor",
     R"(record Point(int x, int y) {
    Point {
        x = Math.max(x, 0);
    }
    static int x = 0;
}
)",
     "x", "1",
     R"(record Point(int x, int y) {
    Point {
        x = Math.max(x, 0);
    }
    static int x = 1;
}
)",
     nullptr},
    {"an enum constant's body and the enum's own field",
     R"(enum Level {
    LOW(1), HIGH(2) {
        int boost = 3;
    };
    int weight = 1;
    Level(int w) { weight = w; }
}
)",
     "boost", "4",
     R"(enum Level {
    LOW(1), HIGH(2) {
        int boost = 4;
    };
    int weight = 1;
    Level(int w) { weight = w; }
}
)",
     nullptr},
    {"an enum's field after its constants",
     "enum Level {\n    LOW(1), HIGH(2);\n    Level(int w) { weight = w; }\n    int weight = 1;\n}\n",
     "weight", "5",
     "enum Level {\n    LOW(1), HIGH(2);\n    Level(int w) { weight = w; }\n    int weight = 5;\n}\n",
     nullptr},
    {"generics with commas in the type and the value",
     "class M {\n    Map<K, V> m = new HashMap<K, V>(Map.of(\"a\", 1));\n    int n = 2;\n}\n", "m",
     "Map.of()", "class M {\n    Map<K, V> m = Map.of();\n    int n = 2;\n}\n", nullptr},
    {"three type arguments are no declarators",
     "class T {\n    Triple<A, B, C> t = new Triple<A, B, C>(a, b, c), u = null;\n}\n", "t", "null",
     "class T {\n    Triple<A, B, C> t = null, u = null;\n}\n", nullptr},
    {"type arguments before a declarator",
     "class T {\n    Map<String, List<int[]>> m = new HashMap<String, List<int[]>>(), n = null;\n}\n",
     "m", "Map.of()", "class T {\n    Map<String, List<int[]>> m = Map.of(), n = null;\n}\n",
     nullptr},
    {"'<' as an operator before a declarator",
     "class C {\n    boolean lt = a < b, c = true;\n}\n", "lt", "false",
     "class C {\n    boolean lt = false, c = true;\n}\n", nullptr},
    {"array values with commas", "class A {\n    int[] a = {1, 2}, b = {3};\n}\n", "a", "{}",
     "class A {\n    int[] a = {}, b = {3};\n}\n", nullptr},
    {"the second array value", "class A {\n    int[] a = {1, 2}, b = {3};\n}\n", "b", "{4, 5}",
     "class A {\n    int[] a = {1, 2}, b = {4, 5};\n}\n", nullptr},
    {"declarators with brackets and without values",
     "class A {\n    int[] a = {1}, b, c[] = {{2}};\n}\n", "a", "null",
     "class A {\n    int[] a = null, b, c[] = {{2}};\n}\n", nullptr},
    {"a name inside another field's value",
     "class V {\n    int x = y = 3;\n    int y = 4;\n}\n", "y", "5",
     "class V {\n    int x = y = 3;\n    int y = 5;\n}\n", nullptr},
    {"an interface constant after a default method",
     R"(interface Limits {
    default int twice() { int MAX = 5; return 2 * MAX; }
    int MAX = 10;
}
)",
     "MAX", "20",
     R"(interface Limits {
    default int twice() { int MAX = 5; return 2 * MAX; }
    int MAX = 20;
}
)",
     nullptr},
    {"a nested class's field comes first",
     "class Outer {\n    static class Inner {\n        static int depth = 1;\n    }\n"
     "    static int depth = 2;\n}\n",
     "depth", "3",
     "class Outer {\n    static class Inner {\n        static int depth = 3;\n    }\n"
     "    static int depth = 2;\n}\n",
     nullptr},
    {"a class literal opens no body",
     "class R {\n    Object k = R.class; void m() { hits = 1; }\n    int hits = 0;\n}\n", "hits", "2",
     "class R {\n    Object k = R.class; void m() { hits = 1; }\n    int hits = 2;\n}\n", nullptr},
    {"brackets in comments and strings",
     "class S {\n    String open = \"{(\"; // })\n    int size = 1;\n}\n", "size", "2",
     "class S {\n    String open = \"{(\"; // })\n    int size = 2;\n}\n", nullptr},
    {"double brace initialization is replaced whole",
     "class D {\n    static final Map<String, Integer> M = new HashMap<>() {{ put(\"a\", 1); }};\n"
     "    static int n = 1;\n}\n",
     "M", "Map.of()", "class D {\n    static final Map<String, Integer> M = Map.of();\n"
     "    static int n = 1;\n}\n",
     nullptr},
    {"a field of an anonymous class in an array value",
     "class A {\n    Object[] all = new Object[] { new Object() { int id = 1; } };\n}\n", "id", "2",
     "class A {\n    Object[] all = new Object[] { new Object() { int id = 2; } };\n}\n", nullptr},
    {"a fragment: a block assigns the name first",
     "if (ready) { retries = 1; }\nretries = 3;\n", "retries", "5",
     "if (ready) { retries = 1; }\nretries = 5;\n", nullptr},
    {"brackets after the name come before its '='", "class A {\n    int a[] = {1};\n}\n", "a", "2",
     {}, "no '=' after field 'a'"},
    {"the name only in an annotation's arguments",
     "@Settings(timeout = 30)\nclass C {\n    int other = 1;\n}\n", "timeout", "60", {},
     "field 'timeout' not found"},
    {"the name only in a method",
     "class C {\n    void m() {\n        timeout = 5;\n    }\n}\n", "timeout", "60", {},
     "field 'timeout' not found"},
    {"the name only in a record's compact constructor",
     "record P(int x) {\n    P { x = Math.abs(x); }\n}\n", "x", "1", {}, "field 'x' not found"},
    {"the name only in a value", "class C {\n    int x = timeout;\n}\n", "timeout", "1", {},
     "field 'timeout' not found"},
    {"a field without a value, set in an initializer",
     "class C {\n    static int size;\n    static { size = 10; }\n}\n", "size", "1", {},
     "no '=' after field 'size'"},
    {"a value that its class's '}' ends",
     "class C { int a = 1 }\nclass D { int b = 2; }\n", "a", "5", {},
     "no ';' after the '=' of field 'a'"},
};

// Declared ahead of its definition because the table test below uses it as well as the random one.
testing::AssertionResult agrees_with_reference(std::string_view text, std::string_view field);

TEST(FindOldValue, TakesOnlyAFieldInRealJava) {
  for (const JavaCase& c : kJavaCases) {
    SCOPED_TRACE(c.label);
    // Checks the row against the reference too, on the text as written, so that a wrong
    // expectation in the table and a wrong walk can be told apart. It covers the failing rows as
    // well, by comparing messages.
    EXPECT_TRUE(agrees_with_reference(c.in, c.field));
    FieldEdit edit;
    std::string err;
    const bool ok = set_field_value(c.in, c.field, c.value, edit, err);
    // A row with a message must fail with exactly that one; which of the three it is shows how far
    // the search came.
    if (c.err != nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(c.err, err);
      continue;
    }
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(c.want, edit.text);
    // These rows end their lines with a bare LF, so no space is removed and the single mark is the
    // value's.
    EXPECT_EQ(1, edit.marks);
  }
}

// The walk against the reference, which looks back from each byte instead of
// walking forward, on random texts of Java's tokens.
testing::AssertionResult agrees_with_reference(std::string_view text, std::string_view field) {
  // The reference gives positions and flags, not a message, so the message it implies is worked
  // out below.
  const valpatch_testing::ReferenceField want = valpatch_testing::reference_field(text, field);
  ValueSpan span;
  std::string err;
  const bool ok = find_old_value(text, field, span, err);
  const std::string quoted = "'" + std::string(field) + "'";
  std::string want_err;
  // The order matters: the reference fills in `named`, then `equals`, then `end`, so the first one
  // missing tells where the search stopped. A name that was not found leaves the other two at
  // kNone as well, and tested later it would give the wrong message.
  if (!want.named) {
    want_err = "field " + quoted + " not found";
  } else if (want.equals == valpatch_testing::kNone) {
    want_err = "no '=' after field " + quoted;
  } else if (want.end == valpatch_testing::kNone) {
    want_err = "no ';' after the '=' of field " + quoted;
  }
  // An empty message means that the reference found a whole value, and then both ends must agree:
  // for "a = 1;" and field "a" that is [4, 5). Otherwise the call must fail with the same message,
  // and the span is not compared, because a failed search does not set it.
  const bool same = want_err.empty()
                        ? ok && span.begin == static_cast<Pos>(want.begin) &&
                              span.end == static_cast<Pos>(want.end)
                        : !ok && err == want_err;
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "text " << testing::PrintToString(std::string(text)) << ": got "
         << (ok ? "[" + std::to_string(span.begin) + ", " + std::to_string(span.end) + ")" : err)
         << ", want "
         << (want_err.empty() ? "[" + std::to_string(want.begin) + ", " + std::to_string(want.end) + ")"
                              : want_err);
}

// Pieces are drawn independently, so many texts are not valid Java: brackets stay open, closers
// close nothing and keywords stand in odd places. The walk and the reference must agree on these
// too.
TEST(FindOldValue, AgreesWithTheReferenceOnRandomJavaTokens) {
  // A piece listed twice is drawn twice as often. The keywords bring their own space and keep
  // their end, while "a", "b" and "1" can join into longer identifiers such as "ab", which must
  // not match. The literals and comments hold brackets and ';' that must not count. The zero byte
  // has the sv suffix, without which its view would be empty.
  const std::string_view pieces[] = {
      "class ", "interface ", "enum ", "record ", "new ", "instanceof ", "a", "a", "a ", "b",
      "R ",     ".",          "<",     ">",       ",",    "?",           "&", "@", "=", "=",
      "==",     ";",          ";",     "(",       ")",    "[",           "]", "{", "{", "}",
      "}",      " ",          "\n",    "\"s;\"",  "'}'",  "/*{*/",       "// ;\n", "->", "1",
      "\"\"\"\n;\"\"\"", " \r\n", "\0"sv};
  // Seeded with a constant, so that a failing text comes back on the next run.
  std::mt19937 rng(2026);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int n = 0; n < 60000; ++n) {
    std::string text;
    for (int k = length(rng); k > 0; --k) text += pieces[pick(rng)];
    // The text goes in as drawn, with the spaces before its CR LFs still there, because
    // find_old_value removes nothing itself. The first disagreement ends the test and prints its
    // text.
    ASSERT_TRUE(agrees_with_reference(text, "a"));
  }
}

// Runs the kEditCases rows from the command line to the file on disk, so reading, editing, marking
// and writing are checked together.
TEST(RunValpatch, EditsTheFileAndMarksEachEdit) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.label);
    // A new directory for each row, so that no row sees a file that an earlier one left.
    TempDir dir;
    const std::string path = dir.write("F.java", c.in);
    const RunResult r = run({path, c.field, std::string(c.value)});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.want, dir.read("F.java"));
    // The line end after the stars is printed once the file has been replaced, so its presence
    // here shows that the run went through to the end.
    EXPECT_EQ(status_lines(path, c.field, c.value) + std::string(c.marks, '*') + "\n", r.out);
    EXPECT_EQ("", r.err);
  }
}

// A run that must stop before it writes. `want_err` is the full error output, with the program
// name in front and the line end.
struct FailureCase {
  const char* label;
  std::string_view in;
  const char* field;
  const char* want_err;
};

// In "if (a == 1) a();" the first name stands in parentheses, where no field can be, and it is the
// second, outside them, that makes the message "no '='" instead of "not found". The field names
// "a=", "" and "a \r\n" cannot match at all: the walk compares them with whole identifiers, which
// have at least one byte and hold no '=' or white space.
TEST(RunValpatch, MissingPartLeavesFileUntouched) {
  // Each file holds a space before CR LF, which a run that went on would remove.
  const FailureCase cases[] = {
      {"field not found", "int a = 1; \r\n", "b", "valpatch: field 'b' not found\n"},
      {"no '=' after the field", "int b = 1;\r\nint a; \r\n", "a",
       "valpatch: no '=' after field 'a'\n"},
      {"no ';' after the '='", "int a = 1 \r\n", "a",
       "valpatch: no ';' after the '=' of field 'a'\n"},
      {"a ';' before the '=': no field", "int a; = 1 \r\n", "a",
       "valpatch: no '=' after field 'a'\n"},
      {"only '==' after the name", "if (a == 1) a(); \r\n", "a",
       "valpatch: no '=' after field 'a'\n"},
      {"the name only in a comment or a string", "// a = 1; \r\ns = \"a = 1;\"; \r\n", "a",
       "valpatch: field 'a' not found\n"},
      {"the name only inside a longer identifier", "int ab = 1; \r\n", "a",
       "valpatch: field 'a' not found\n"},
      {"a ';' only in a string after the '='", "s = \"a;b\" \r\n", "s",
       "valpatch: no ';' after the '=' of field 's'\n"},
      {"a ';' only in a comment after the '='", "int a = 1 /* ; */ \r\n", "a",
       "valpatch: no ';' after the '=' of field 'a'\n"},
      {"a field name that is no identifier", "a=b=1; \r\n", "a=", "valpatch: field 'a=' not found\n"},
      {"an empty field name", "x = 1; \r\n", "", "valpatch: field '' not found\n"},
      {"white space in the field name", "int a \r\n= 1;", "a \r\n",
       "valpatch: field 'a \r\n' not found\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.write("F.java", c.in);
    const RunResult r = run({path, c.field, "5"});
    EXPECT_EQ(1, r.status);
    // Compares all bytes, so even a file that was merely cleaned of its spaces would fail here.
    EXPECT_EQ(c.in, dir.read("F.java"));
    // No stars follow the status lines, because the marks are printed after the edit in memory has
    // succeeded.
    EXPECT_EQ(status_lines(path, c.field, "5"), r.out);
    EXPECT_EQ(c.want_err, r.err);
  }
}

// The word goes to standard output after the status lines, while the reason goes to standard
// error. A failed search for the field does not print it.
TEST(RunValpatch, UnreadableFileSaysProbleme) {
  TempDir dir;
  const std::string path = dir.path("None.java");
  const RunResult r = run({path, "a", "5"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(status_lines(path, "a", "5") + "Probleme!!!\n", r.out);
  EXPECT_EQ("valpatch: cannot open file '" + path + "': No such file or directory\n", r.err);
  // Reading must not create the file it failed to find.
  EXPECT_FALSE(dir.exists("None.java"));
}

TEST(RunValpatch, UnwritableFileKeepsMarksAndOldBytes) {
  // As root no permission bit stops a write, but a name of the longest length
  // leaves no room for the new file beside it.
  TempDir dir;
  // 255 bytes is the usual limit for one file name on Linux: this file can exist, but no name that
  // is longer by even one byte.
  const std::string name(255, 'F');
  const std::string in = "int a = 1; \r\n";
  const std::string path = dir.write(name, in);
  // Makes sure that the file system took the long name; otherwise the failure below could come
  // from the missing file and would prove nothing about writing.
  ASSERT_EQ(in, dir.read(name));
  const RunResult r = run({path, "a", "5"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(in, dir.read(name));
  // Two marks, for the removed space and the value, with no line end after them, as the write
  // failed once they were out.
  EXPECT_EQ(status_lines(path, "a", "5") + "**", r.out);
  EXPECT_EQ("valpatch: cannot write file '" + path + "': File name too long\n", r.err);
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The directory still holds one entry, the file itself, so no half-written file was left beside
  // it. The iterator leaves out "." and "..".
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(parent),
                             std::filesystem::directory_iterator()));
}

TEST(RunValpatch, ReplacesTheFileKeepingItsMode) {
  // A link made before the run keeps the old bytes only if a new file was
  // renamed into place instead of the old one being rewritten; this holds
  // even when the bytes do not change.
  for (const char* value : {"5", "1"}) {
    SCOPED_TRACE(value);
    TempDir dir;
    const std::string path = dir.write("F.java", "int a = 1;");
    // A mode that a newly made file is unlikely to get by default, so finding it afterwards means
    // that it was carried over.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    // A hard link gives the same file a second name. Writing into the old file would change what
    // both names show.
    ASSERT_EQ(0, ::link(path.c_str(), dir.path("old").c_str()));
    const RunResult r = run({path, "a", value});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string("int a = ") + value + ";", dir.read("F.java"));
    EXPECT_EQ("int a = 1;", dir.read("old"));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The mask keeps the permission, set-id and sticky bits and drops the file type that st_mode
    // also holds.
    EXPECT_EQ(0640u, st.st_mode & 07777);
    struct stat old_st;
    ASSERT_EQ(0, ::stat(dir.path("old").c_str(), &old_st));
    // The link keeps the old file alive, so its inode number cannot be given out again, and a
    // different number means a new file. For the value "1" the bytes are equal and this is what
    // tells the two apart.
    EXPECT_NE(old_st.st_ino, st.st_ino);
  }
}

// On POSIX systems a backslash is an ordinary byte in a file name, so without the conversion in
// run_edit the file in "src" would not be found.
TEST(RunValpatch, BackslashSeparatesDirectories) {
  TempDir dir;
  std::filesystem::create_directory(dir.path("src"));
  dir.write("src/F.java", "int a = 1;");
  const std::string arg = dir.path("src") + "\\F.java";
  const RunResult r = run({arg, "a", "5"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("int a = 5;", dir.read("src/F.java"));
  // The status line shows the argument with its backslash, as it is printed before the conversion.
  EXPECT_EQ(status_lines(arg, "a", "5") + "*\n", r.out);
}

TEST(RunValpatch, LoneHelpOrVersionAnswersOnStandardOutput) {
  testing_support::expect_help_and_version_alone(
      "valpatch", "usage: valpatch PATH FIELD VALUE\n", {"a", "5"}, [](const std::vector<std::string>& args) {
        return run(args);
      });
  // valpatch has no check run: --check is a long option it does not know.
  const RunResult r = run({"F.java", "a", "5", "--check"});
  // With three arguments present, a fourth such as "extra" would get a warning and the run would
  // go on. A long option is refused before that point, so F.java is never opened and need not
  // exist.
  EXPECT_EQ(2, r.status);
  // 51 is the length of the wanted text: 35 bytes for the first line with its line end and 16 for
  // "usage: valpatch ". The rest of the usage text is left open.
  EXPECT_EQ("valpatch: unknown option '--check'\nusage: valpatch ", r.err.substr(0, 51));
}

TEST(RunValpatch, HelpShowsAnExampleWithinEightyColumns) {
  const RunResult r = run({"--help"});
  ASSERT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("\nExample:\n  valpatch ")) << r.out;
  // Comparing with an empty list, not just asking whether it is empty, prints the lines that are
  // too long when this fails.
  EXPECT_EQ(std::vector<std::string>{}, testing_support::lines_over_80_columns(r.out));
  EXPECT_EQ('\n', r.out.back());
}

// The usage text goes to standard error and standard output stays empty: the status lines need
// three arguments and are not begun.
TEST(RunValpatch, FewerThanThreeArgumentsIsUsageError) {
  TempDir dir;
  const std::string path = dir.write("F.java", "int a = 1; \r\n");
  const std::vector<std::string> arg_lists[] = {{}, {path}, {path, "a"}};
  for (const std::vector<std::string>& args : arg_lists) {
    SCOPED_TRACE(args.size());
    const RunResult r = run(args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.out);
    // rfind with position 0 can match at the very start alone, so this asks whether the output
    // begins with the usage line.
    EXPECT_EQ(0u, r.err.rfind("usage: valpatch PATH FIELD VALUE\n", 0)) << r.err;
    // The space before the CR LF is still there; an edit that had begun and been written would
    // have taken it.
    EXPECT_EQ("int a = 1; \r\n", dir.read("F.java"));
  }
}

TEST(RunValpatch, WarnsOfArgumentsAfterTheThird) {
  TempDir dir;
  const std::string path = dir.write("F.java", "int a = 1;");
  // "-b" has a single dash, so it is not refused like a long option but gets the same warning as
  // "extra". The first three arguments are still carried out.
  const RunResult r = run({path, "a", "5", "extra", "-b"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("int a = 5;", dir.read("F.java"));
  EXPECT_EQ(status_lines(path, "a", "5") + "*\n", r.out);
  // The warnings come in the order of the arguments and do not change the exit status.
  EXPECT_EQ("valpatch: warning: ignoring unknown option 'extra'\n"
            "valpatch: warning: ignoring unknown option '-b'\n",
            r.err);
}

// The lengths go past common fixed buffer sizes such as 4096 bytes, and the new value is twice as
// long as the old one, so the text has to grow when the value goes in.
TEST(RunValpatch, NoLimitOnArgumentOrOldValueLength) {
  TempDir dir;
  const std::string old_value(5000, 'o');
  const std::string field(5000, 'F');
  const std::string value(10000, 'v');
  // The leading "x " is a whole word that is not the field and has to be passed over. No space
  // stands before the CR LF, so one mark is expected.
  const std::string path = dir.write("F.java", "x " + field + " = " + old_value + ";\r\n");
  const RunResult r = run({path, field, value});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("x " + field + " = " + value + ";\r\n", dir.read("F.java"));
  EXPECT_EQ(status_lines(path, field, value) + "*\n", r.out);
}

}  // namespace
}  // namespace valpatch
