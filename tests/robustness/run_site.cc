// The test site and the in-process runs of the programs.

#include "tests/robustness/run_site.h"


#include <filesystem>
#include <sstream>

#include "platform/file_io.h"
#include "subst/driver.h"
#include "subst1/driver.h"
#include "subst2/driver.h"
#include "valpatch/valpatch.h"

namespace robustness {

namespace fs = std::filesystem;

// The names match the program names that the programs print before their own error messages.
const char* program_name(Program p) {
  switch (p) {
    case Program::Subst: return "subst";
    case Program::Subst2: return "subst2";
    case Program::Subst1: return "subst1";
    case Program::Valpatch: return "valpatch";
  }
  return "?";
}

// Calls the driver directly, with string streams in place of the console, so no process is
// started. The streams are copied into the outcome only after the driver returns.
Outcome run(Program p, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome o;
  switch (p) {
    case Program::Subst: o.status = subst::run_subst(args, subst::SubstVariant::Subst, out, err); break;
    case Program::Subst2: o.status = subst2::run_subst2(args, out, err); break;
    case Program::Subst1: o.status = subst1::run_subst1(args, out, err); break;
    case Program::Valpatch: o.status = valpatch::run_valpatch(args, out, err); break;
  }
  o.out = out.str();
  o.err = err.str();
  return o;
}

// The map is sorted by relative path, so two snapshots compare equal whatever order the file
// system lists its entries in.
Snapshot snapshot(const std::string& root) {
  Snapshot s;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).generic_string();
    // The symlink test comes first because is_directory and is_regular_file follow links: a link
    // to a folder would otherwise be recorded as "<dir>".
    if (e.is_symlink() || (!e.is_directory() && !e.is_regular_file())) {
      s[name] = "<other>";
    } else if (e.is_directory()) {
      s[name] = "<dir>";
    } else {
      std::string bytes;
      std::string err;
      s[name] = platform::read_file(e.path().string(), bytes, err) ? bytes : "<unreadable>";
    }
  }
  return s;
}

namespace {

// Lines of a small class: keywords, a comment on every fifth line, a rare
// word on three lines only (subst2 prints the whole text for every mark).
std::string make_source() {
  std::string text = "/* Generated. */\r\npublic class A {\r\n";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    text += "    int value" + n + " = compute(value, " + n + ");";
    // For i = 5 the line ends in "// step <5>", which puts markup characters into the listing; for
    // i = 6 it ends right after the semicolon.
    text += i % 5 == 0 ? " // step <" + n + ">\r\n" : "\r\n";
    // True for i = 500, 1500 and 2500.
    if (i % 1000 == 500) text += "    volatile boolean flag" + n + ";\r\n";
  }
  return text + "}\r\n";
}

}  // namespace

Site::Site() { reset(); }

void Site::reset() {
  // Only what is inside the root goes; the root itself belongs to dir_ and stays.
  for (const fs::directory_entry& e : fs::directory_iterator(root())) fs::remove_all(e.path());
  for (const char* d : {"web", "src", "lists"}) fs::create_directory(dir_.path(d));
  dir_.write("web/page.htm",
             "<html>\n<body>\n  <h1>A</h1>\n  <!-- substitution A.java -->\n  <p>old listing</p>\n"
             "  <!-- fin substitution A.java -->\n</body>\n</html>\n");
  // The old page is a short text unlike any listing, so a rewritten page shows up in a snapshot.
  dir_.write("web/page.html", "old page\r\n");
  // The two spaces before the first CR LF give valpatch line ends to trim besides the value to
  // set.
  dir_.write("web/Conf.java", "class Conf {  \r\n  static int TIMEOUT = 10;\r\n}\r\n");
  dir_.write("src/A.java", make_source());
  dir_.write("lists/k.txt", "int public class");
  dir_.write("lists/rare.txt", "volatile");
  dir_.write("lists/g.txt", "compute(value\r\nvalue\r\n");
}

// Paths are built from the site's root, so the arguments hold for this Site object alone.
std::vector<std::string> Site::args(Program p) const {
  const std::string page = path("web/page.htm");
  const std::string src = path("src");
  switch (p) {
    case Program::Subst:
      return {page, src, "A.java", "-g" + path("lists/g.txt"), "-m" + path("lists/k.txt"),
              "-m" + path("lists/rare.txt"), "-l"};
    case Program::Subst2:
      // The rare list is given twice: two passes, yet few marks, which keeps the printed text
      // small.
      return {page, src, "A.java", "-m" + path("lists/rare.txt"), "-m" + path("lists/rare.txt"), "-l"};
    case Program::Subst1:
      // No source name is passed here; the marker in the page names A.java.
      return {page, src};
    case Program::Valpatch:
      return {path("web/Conf.java"), "TIMEOUT", "42"};
  }
  return {};
}

// The name is relative to the root with forward slashes, the same form as the keys of a Snapshot.
std::string Site::output(Program p) const {
  return p == Program::Valpatch ? "web/Conf.java" : "web/page.html";
}

}  // namespace robustness
