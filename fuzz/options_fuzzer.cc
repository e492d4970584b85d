// The command lines of every program on one arbitrary argument list:
// subst's and subst2's parse_options, the page programs' parse_page_job,
// the lone --help and --version and the usage error of
// every run, and valpatch's run (it has no separate parser: its arguments
// are read where they are used). Checks the parsers' contracts: one
// delimiter pair per -c that can open and a warning for each that cannot,
// one group per list that loads and one warning per
// list that does not (subst), one list per -m and one colour per -n
// (subst2), one warning per argument no option takes and per colour that
// colours nothing or is not six hex digits (both), the marker
// name only with exactly three arguments (subst1), "--check" taken out
// wherever it stands and nothing else moved; a lone --help or --version
// prints on the console and succeeds, too few other arguments or one that
// begins with "--" and is not "--check" are a usage error that prints only on
// standard error; for valpatch the exit status, its three status lines, a
// warning per argument after the third, and that a failed run leaves the
// file as it was. A substitution run is started only when it stops before
// it reads any file.
//
// List and Java files are read from a scratch directory made once (in
// /dev/shm when there is one): the value
// of every -m or -g argument is replaced by one of its names (chosen by the
// value's first byte, some with backslashes, one missing, one a directory),
// so no run reads an arbitrary path. valpatch's first argument is replaced
// the same way.
//
// Input (FuzzedDataProvider): the last byte is the number of arguments
// (0-16, modulo 17); from the front, each argument as a random-length string
// (a backslash and any other byte end a string, "\\" stands for one).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "platform/file_io.h"
#include "splice/page_io.h"
#include "subst/driver.h"
#include "splice/page_job.h"
#include "subst1/driver.h"
#include "subst2/driver.h"
#include "valpatch/valpatch.h"

namespace {

struct ListFile {
  const char* name;  // as written in the argument, relative to the scratch directory
  bool readable;
};

const ListFile kFiles[] = {
    {"keys", true},       {"ctx", true},      {"empty", true},
    {"sub\\keys2", true}, {"missing", false}, {"sub", false},  // a directory
};
constexpr char kJavaBytes[] = "class A {\r\n  int x = 1;  \r\n  String s=\"a;b\";\r\n}\r\n";

std::string scratch;

void remove_scratch() { std::filesystem::remove_all(scratch); }

const ListFile& pick(const std::string& value) {
  const unsigned char k = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
  return kFiles[k % (sizeof kFiles / sizeof kFiles[0])];
}

bool begins(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

// Whether an argument meets a row of the option table given by its prefixes
// ("-l" counts only as a whole argument).
bool meets_a_row(const std::string& arg, std::initializer_list<const char*> prefixes) {
  if (arg == "-l") return true;
  for (const char* p : prefixes) {
    if (begins(arg, p)) return true;
  }
  return false;
}

bool is_hex_colour(const std::string& value) {
  if (value.size() != 6) return false;
  for (const char c : value) {
    if (std::string_view("0123456789abcdefABCDEF").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The warning of a colour option whose value is not six hex digits, if any.
void warn_of_value(const std::string& arg, std::vector<std::string>& warnings) {
  if (!is_hex_colour(arg.substr(2))) {
    warnings.push_back("colour '" + arg + "' is not six hex digits; it is written as given");
  }
}

// The warning of subst's -s or -p whose value CSS cannot read, if any: a
// size is digits, maybe '.' and digits, maybe a unit; a background three
// numbers up to 255, a ',' and maybe spaces between them.
void warn_of_css_value(const std::string& arg, std::vector<std::string>& warnings) {
  static const std::regex kSize("[0-9]+([.][0-9]+)?(px|pt|pc|em|rem|ex|ch|%|cm|mm|in|vw|vh)?",
                                std::regex::icase);
  static const std::regex kBackground("0*([0-9]{1,3}), *0*([0-9]{1,3}), *0*([0-9]{1,3})");
  const std::string value = arg.substr(2);
  if (begins(arg, "-s") && !std::regex_match(value, kSize)) {
    warnings.push_back("size '" + arg + "' is not a number with a CSS unit; it is written as given");
  }
  if (!begins(arg, "-p")) return;
  std::smatch m;
  bool fit = std::regex_match(value, m, kBackground);
  for (std::size_t k = 1; fit && k <= 3; ++k) fit = std::stoi(m[k].str()) <= 255;
  if (!fit) {
    warnings.push_back("background '" + arg + "' is not three numbers from 0 to 255; it is written as given");
  }
}

// One warning per list that could not be read, one per argument that no row
// takes, naming it, the colour warnings `colours`, the comment pair warnings
// `pairs` and the size and background warnings `values`, each kind in order.
void check_warnings(const std::vector<std::string>& warnings, std::size_t failed,
                    const std::vector<std::string>& unknown, const std::vector<std::string>& colours,
                    const std::vector<std::string>& pairs, const std::vector<std::string>& values,
                    const std::string& prog) {
  fuzz::check(warnings.size() == failed + unknown.size() + colours.size() + pairs.size() + values.size(),
              prog + ": not one warning per unreadable list, per argument no row takes, per "
                     "colour that colours nothing or is no hex colour, per pair that never opens "
                     "and per size or background CSS cannot read");
  std::vector<std::string> want, seen, seen_colours, seen_pairs, seen_values;
  for (const std::string& a : unknown) want.push_back("ignoring unknown option '" + a + "'");
  for (const std::string& w : warnings) {
    if (begins(w, "ignoring unknown option ")) seen.push_back(w);
    if (begins(w, "ignoring colour ") || begins(w, "colour ")) seen_colours.push_back(w);
    if (begins(w, "ignoring comment pair ")) seen_pairs.push_back(w);
    if (begins(w, "size ") || begins(w, "background ")) seen_values.push_back(w);
  }
  fuzz::check(seen == want, prog + ": wrong arguments warned of");
  fuzz::check(seen_colours == colours, prog + ": wrong colours warned of");
  fuzz::check(seen_pairs == pairs, prog + ": wrong comment pairs warned of");
  fuzz::check(seen_values == values, prog + ": wrong sizes or backgrounds warned of");
}

// Whether a -c argument gives a pair that can open: its opener (the bytes
// before the value's first '-', or all but the value's last byte without
// one) is not empty and does not begin with '*', '/', '<' or '>'. A pair
// that never opens is left out with a warning in `pairs`.
bool takes_pair(const std::string& arg, std::vector<std::string>& pairs) {
  const std::string_view value = std::string_view(arg).substr(2);
  const std::size_t dash = value.find('-');
  const std::string_view opener =
      dash != std::string_view::npos ? value.substr(0, dash) : value.substr(0, value.empty() ? 0 : value.size() - 1);
  if (!opener.empty() && std::string_view("*/<>").find(opener[0]) == std::string_view::npos) return true;
  pairs.push_back("ignoring comment pair '" + arg + "': it can never open");
  return false;
}

// subst's colours of one kind: taken only while the latest list of that kind
// loaded, paired with the lists by count.
struct ColourModel {
  ColourModel(const char* option_name, const char* kind_name) : option(option_name), kind(kind_name) {}

  const char* option;
  const char* kind;
  bool latest_loaded = false;
  std::size_t lists = 0;
  std::vector<std::string> colours;

  void list(bool loaded) {
    latest_loaded = loaded;
    lists += loaded;
  }
  void colour(const std::string& arg, std::vector<std::string>& warnings) {
    if (!latest_loaded) {
      warnings.push_back("ignoring colour '" + arg + "': no " + kind + " list before it to colour");
      return;
    }
    warn_of_value(arg, warnings);
    colours.push_back(arg.substr(2));
  }
  void finish(std::vector<std::string>& warnings) const {
    for (std::size_t k = lists; k < colours.size(); ++k) {
      warnings.push_back("ignoring colour '" + std::string(option) + colours[k] +
                         "': more colours than " + kind + " lists");
    }
  }
};

// Whether the command line holds a long option no program knows.
bool has_unknown_long_option(const std::vector<std::string>& command_line, bool check_known) {
  for (const std::string& a : command_line) {
    if (begins(a, "--") && !(check_known && a == "--check")) return true;
  }
  return false;
}

// The long options some page program takes; any other "--" argument is a
// usage error for all of them.
bool is_page_long_option(const std::string& a) {
  for (const char* k : {"--check", "--all", "--in-place", "--quiet", "--classes", "--print-css",
                        "--line-anchors", "--wrap"}) {
    if (a == k) return true;
  }
  for (const char* p : {"--output=", "--region=", "--dedent=", "--number-from=", "--tab-width=",
                        "--line-comment=", "--format=", "--lines=", "--mark-lines=",
                        "--mark-colour=", "--depfile=", "--syntax=", "--string-colour=",
                        "--language-dir=", "--syntax-check=", "--line-anchors=", "--theme=",
                        "--colour="}) {
    if (begins(a, p)) return true;
  }
  return false;
}

bool has_other_long_option(const std::vector<std::string>& command_line) {
  for (const std::string& a : command_line) {
    if (begins(a, "--") && a != "--check") return true;
  }
  return false;
}

bool has_unknown_page_option(const std::vector<std::string>& command_line) {
  for (const std::string& a : command_line) {
    if (begins(a, "--") && !is_page_long_option(a)) return true;
  }
  return false;
}

void write(const std::string& name, const std::string& bytes) {
  std::string err;
  if (!platform::write_file(scratch + "/" + name, bytes, err)) fuzz::fail("cannot set up " + name);
}

std::string read(const std::string& path) {
  std::string bytes, err;
  if (!platform::read_file(path, bytes, err)) return "<unreadable>";
  return bytes;
}

// One argument and, for a list argument, whether its file can be read.
struct Arg {
  std::string text;
  bool list = false;
  bool readable = false;
};

std::vector<std::string> texts(const std::vector<Arg>& args) {
  std::vector<std::string> out;
  for (const Arg& a : args) out.push_back(a.text);
  return out;
}

void check_subst(const std::vector<Arg>& args) {
  subst::SubstRun run;
  std::vector<std::string> warnings;
  subst::parse_options(texts(args), run, warnings);
  std::size_t delimiters = 0, keywords = 0, contexts = 0, failed = 0;
  bool line_numbers = false;
  std::vector<std::string> unknown;
  std::vector<std::string> colour_warnings;
  std::vector<std::string> pair_warnings;
  std::vector<std::string> value_warnings;
  ColourModel keyword_colours{"-n", "keyword"};
  ColourModel context_colours{"-h", "context"};
  for (const Arg& a : args) {
    if (begins(a.text, "-m")) keyword_colours.list(a.readable);
    if (begins(a.text, "-g")) context_colours.list(a.readable);
    if (begins(a.text, "-n") && !begins(a.text, "-ns")) keyword_colours.colour(a.text, colour_warnings);
    if (begins(a.text, "-h")) context_colours.colour(a.text, colour_warnings);
    if (begins(a.text, "-q")) warn_of_value(a.text, colour_warnings);
    if (begins(a.text, "-p") || (begins(a.text, "-s") && !begins(a.text, "-sp"))) {
      warn_of_css_value(a.text, value_warnings);
    }
    if (!meets_a_row(a.text, {"-r", "-ns", "-sp", "-m", "-n", "-g", "-h", "-c", "-p", "-q", "-s", "-f"})) {
      unknown.push_back(a.text);
    }
    if (begins(a.text, "-c")) delimiters += takes_pair(a.text, pair_warnings);
    line_numbers = line_numbers || a.text == "-l";
    if (!a.list) continue;
    if (!a.readable) ++failed;
    else if (begins(a.text, "-m")) ++keywords;
    else ++contexts;
  }
  fuzz::check(run.delimiters.size() == delimiters, "subst: not one delimiter pair per -c");
  fuzz::check(run.options.line_numbers == line_numbers, "subst: -l is not a whole argument");
  fuzz::check(run.keyword_groups.lists.size() == keywords, "subst: not one group per keyword list");
  fuzz::check(run.context_groups.lists.size() == contexts, "subst: not one group per context list");
  keyword_colours.finish(colour_warnings);
  context_colours.finish(colour_warnings);
  check_warnings(warnings, failed, unknown, colour_warnings, pair_warnings, value_warnings, "subst");
}

void check_subst2(const std::vector<Arg>& args) {
  subst2::RunOptions opts;
  std::vector<std::string> warnings;
  subst2::parse_options(texts(args), opts, warnings);
  std::size_t delimiters = 0, lists = 0, colours = 0, failed = 0;
  std::vector<std::string> unknown;
  std::vector<std::string> colour_warnings;
  std::vector<std::string> pair_warnings;
  for (const Arg& a : args) {
    if (!meets_a_row(a.text, {"-m", "-n", "-c", "-p", "-s", "-f"})) unknown.push_back(a.text);
    if (begins(a.text, "-c")) delimiters += takes_pair(a.text, pair_warnings);
    colours += begins(a.text, "-n");
    if (begins(a.text, "-n")) warn_of_value(a.text, colour_warnings);
    if (begins(a.text, "-m")) {
      ++lists;
      failed += !a.readable;
    }
  }
  fuzz::check(opts.delimiters.size() == delimiters, "subst2: not one delimiter pair per -c");
  fuzz::check(opts.keyword_lists.size() == lists, "subst2: not one list per -m");
  fuzz::check(opts.colours.size() == colours, "subst2: not one colour per -n");
  // Colours pair with lists by rank: those beyond the last list colour nothing.
  for (std::size_t k = lists; k < opts.colours.size(); ++k) {
    colour_warnings.push_back("ignoring colour '-n" + opts.colours[k] +
                              "': more colours than keyword lists");
  }
  check_warnings(warnings, failed, unknown, colour_warnings, pair_warnings, {}, "subst2");
}

void check_subst1(const std::vector<Arg>& args) {
  std::vector<std::string> t = texts(args);
  // Other long options change how the rest is read: the page run's cases.
  if (has_other_long_option(t)) return;
  std::erase(t, "--check");
  std::string why;
  const std::optional<splice::PageJob> cmd =
      splice::parse_page_job(splice::kFirstGeneration, texts(args), why);
  fuzz::check(cmd.has_value() == (t.size() >= 2), "subst1: wrong argument count accepted");
  if (!cmd) return;
  fuzz::check(cmd->template_path == t[0] && cmd->source_dir == t[1], "subst1: paths mixed up");
  fuzz::check(cmd->marker_name.has_value() == (t.size() == 3), "subst1: marker name with a wrong count");
  if (cmd->marker_name) fuzz::check(*cmd->marker_name == t[2], "subst1: wrong marker name");
}

bool asks_help_or_version(const std::vector<std::string>& command_line) {
  return command_line.size() == 1 && (command_line[0] == "--help" || command_line[0] == "--version");
}

// What a run may print when it stops before any file: the help or version
// text on the console, or the usage on standard error.
void check_early_stop(const std::vector<std::string>& command_line, int status,
                      const std::ostringstream& console, const std::ostringstream& err,
                      const char* prog) {
  if (asks_help_or_version(command_line)) {
    if (status != 0 || console.str().empty() || !err.str().empty()) {
      fuzz::fail(std::string(prog) + ": --help or --version alone did not print on the console");
    }
  } else if (status != 2 || !console.str().empty()) {
    fuzz::fail(std::string(prog) + ": too few arguments or an unknown long option are no usage error");
  } else if (err.str().rfind("usage: ", 0) != 0 &&
             (err.str().rfind(std::string(prog) + ": ", 0) != 0 ||
              err.str().find("\nusage: ") == std::string::npos)) {
    fuzz::fail(std::string(prog) + ": a usage error without its usage text");
  }
}

void check_runs(const std::vector<std::string>& command_line) {
  std::vector<std::string> args;
  for (const std::string& a : command_line) {
    if (a != "--check") args.push_back(a);
  }
  std::string why;
  const std::optional<splice::PageJob> cmd =
      splice::parse_page_job(splice::kCurrentGeneration, command_line, why);
  if (!has_other_long_option(command_line)) {
    fuzz::check(cmd.has_value() == (args.size() >= 2) &&
                    (!cmd || cmd->check == (args.size() != command_line.size())),
                "parse_page_job did not take exactly the --check arguments out");
  }
  const auto positional = std::count_if(command_line.begin(), command_line.end(),
                                        [](const std::string& a) { return !begins(a, "--"); });
  fuzz::check(cmd || !why.empty() || positional < 2, "a bad command line without its reason");
  // A run that may open the template page is not made here: only lone
  // --help or --version, too few arguments, or an option no program knows.
  const bool too_few = args.size() < 2 && !has_other_long_option(command_line);
  if (!asks_help_or_version(command_line) && !too_few && !has_unknown_page_option(command_line)) {
    return;
  }
  for (const subst::SubstVariant v : {subst::SubstVariant::Subst, subst::SubstVariant::SubstPre}) {
    std::ostringstream console, err;
    const int status = subst::run_subst(command_line, v, console, err);
    check_early_stop(command_line, status, console, err,
                     v == subst::SubstVariant::SubstPre ? "subst-pre" : "subst");
  }
  {
    std::ostringstream console, err;
    const int status = subst2::run_subst2(command_line, console, err);
    check_early_stop(command_line, status, console, err, "subst2");
  }
  {
    std::ostringstream console, err;
    const int status = subst1::run_subst1(command_line, console, err);
    check_early_stop(command_line, status, console, err, "subst1");
  }
}

// valpatch's first argument names the Java file, a missing file or a
// directory in the scratch directory, once there are enough arguments for
// the run to open it.
void check_valpatch(std::vector<std::string> args) {
  const std::string java = scratch + "/A.java";
  if (args.size() < 3 || (has_unknown_long_option(args, false) && !asks_help_or_version(args))) {
    std::ostringstream out, err;
    const int status = valpatch::run_valpatch(args, out, err);
    check_early_stop(args, status, out, err, "valpatch");
    return;
  }
  {
    const unsigned char k = args[0].empty() ? 0 : static_cast<unsigned char>(args[0][0]);
    const char* names[] = {"A.java", "missing", "sub"};
    args[0] = scratch + "/" + names[k % 3];
  }
  std::ostringstream out, err;
  const int status = valpatch::run_valpatch(args, out, err);
  const std::string lines = "Fichier java source      : " + args[0] + "\n" +
                            "Item modifie             : " + args[1] + "\n" +
                            "Nouvelle valeur          : " + args[2] + "\n";
  fuzz::check(out.str().rfind(lines, 0) == 0, "valpatch: status lines wrong");
  if (status != 0) {
    fuzz::check(status == 1 && !err.str().empty(), "valpatch: a failure said nothing");
    fuzz::check(read(java) == kJavaBytes, "valpatch: a failed run changed the file");
    return;
  }
  std::string warnings;
  for (std::size_t i = 3; i < args.size(); ++i) {
    warnings += "valpatch: warning: ignoring unknown option '" + args[i] + "'\n";
  }
  fuzz::check(err.str() == warnings, "valpatch: a successful run wrote more than its warnings");
  valpatch::FieldEdit edit;
  std::string why;
  fuzz::check(valpatch::set_field_value(kJavaBytes, args[1], args[2], edit, why) &&
                  read(java) == edit.text,
              "valpatch: the file is not the in-memory edit");
  write("A.java", kJavaBytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where the system offers it: every run reads and writes there.
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string dir = std::string(base) + "/options_fuzzer.XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) fuzz::fail("cannot make a scratch directory");
  scratch = dir;
  std::atexit(remove_scratch);
  std::filesystem::create_directory(scratch + "/sub");
  write("keys", "int float\r\nfor\twhile");
  write("ctx", "a = b;\r\nb\r\nx\r\n");
  write("empty", "");
  write("sub/keys2", "/* int */");
  write("A.java", kJavaBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int count = in.ConsumeIntegralInRange(0, 16);
  std::vector<Arg> args;
  for (int i = 0; i < count; ++i) {
    Arg a{in.ConsumeRandomLengthString(64)};
    if (begins(a.text, "-m") || begins(a.text, "-g")) {
      const ListFile& file = pick(a.text.substr(2));
      a.text = a.text.substr(0, 2) + scratch + "/" + file.name;
      a.list = true;
      a.readable = file.readable;
    }
    args.push_back(std::move(a));
  }
  check_subst(args);
  check_subst2(args);
  check_subst1(args);
  check_runs(texts(args));
  check_valpatch(texts(args));
  return 0;
}
