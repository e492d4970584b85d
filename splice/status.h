#pragma once
// What a run tells the person who started it. Progress marks, trace lines and
// subst-pre's dedent width go to standard output; warnings and errors go to
// standard error, one line each, behind the program's name.

#include <ostream>
#include <string>
#include <string_view>

namespace splice {

class Status {
 public:
  // How much of standard output a run shows: a check run shows none of it,
  // a quiet run only what is its purpose (subst-pre's dedent width).
  enum class Output { Full, Quiet, Silent };

  Status(std::string_view program, std::ostream& out, std::ostream& err)
      : program_(program), out_(out), err_(err) {}

  void set_output(Output output) { output_ = output; }

  // Progress marks and trace lines.
  void progress(std::string_view text) {
    if (output_ == Output::Full) out_ << text;
  }
  void progress(char mark, std::size_t count = 1) {
    if (output_ == Output::Full) out_ << std::string(count, mark);
  }
  // A line that is the point of the run, shown unless the run is silent.
  void report(std::string_view line) {
    if (output_ != Output::Silent) out_ << line << '\n';
  }

  // "PROGRAM: warning: what".
  void warning(std::string_view what) { err_ << program_ << ": warning: " << what << '\n'; }
  // "PROGRAM: what"; returns the exit status of a run that could not do its job.
  int error(std::string_view what) {
    err_ << program_ << ": " << what << '\n';
    return 1;
  }
  // A bad command line: "PROGRAM: why" when there is a why, then the usage;
  // returns its exit status.
  int usage(std::string_view usage_text, std::string_view why = {}) {
    if (!why.empty()) err_ << program_ << ": " << why << '\n';
    err_ << usage_text;
    return 2;
  }

  // Where --help and --version answer.
  std::ostream& console() { return out_; }

 private:
  std::string program_;
  std::ostream& out_;
  std::ostream& err_;
  Output output_ = Output::Full;
};

}  // namespace splice
