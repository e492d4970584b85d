#pragma once
// A small web site for whole runs of every program, the programs run in
// process, and snapshots of every file to show that a run changed nothing.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "splice/testing/temp_dir.h"

namespace robustness {

enum class Program { Subst, Subst2, Subst1, Valpatch };

const char* program_name(Program p);
inline void PrintTo(Program p, std::ostream* os) { *os << program_name(p); }

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program's driver on `args` (without the program name).
Outcome run(Program p, const std::vector<std::string>& args);

// Every entry under a directory by relative path: a file's bytes, "<dir>"
// for a directory, "<unreadable>" or "<other>" for what cannot be read.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& root);

// The site: web/page.htm (its marker names A.java), the old output page
// web/page.html, the Java file web/Conf.java that valpatch edits, the source
// src/A.java and keyword and context lists under lists/. The source is big
// enough that each page goes out in several blocks.
class Site {
 public:
  Site();
  // Removes everything and writes the site afresh.
  void reset();

  std::string path(const std::string& name) const { return dir_.path(name); }
  std::string read(const std::string& name) const { return dir_.read(name); }
  void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
  std::string root() const { return dir_.path(""); }

  // The arguments of a run that uses every file of the site it can, and the
  // file the program writes.
  std::vector<std::string> args(Program p) const;
  std::string output(Program p) const;

 private:
  testing_support::TempDir dir_;
};

}  // namespace robustness
