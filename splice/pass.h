#pragma once
// The frame every marking pass runs in, and the chain of passes through the
// two stage files beside the source file.

#include <functional>
#include <string>
#include <string_view>

namespace splice {

using PassStep = std::function<void(std::string&)>;

// One pass over a file's bytes: cuts them at their first zero byte, lets
// `step` edit the text, and writes it to `out_path`. Returns false with `err`
// when the output cannot be written.
bool run_pass(std::string input, const std::string& out_path, const PassStep& step,
              std::string& err);

// Copies the bytes of `from` onto `to`; returns false with `err` on a failure.
bool copy_file(const std::string& from, const std::string& to, std::string& err);

// The first pass reads the source text and writes the first stage file (the
// source path with "2"); every later one reads that file, writes the second
// (with "3") and copies it back onto the first. Runs over one source share
// these names, so a run holds the lock file (the source path with ".lock")
// from its first pass until the stage files are gone.
class StageChain {
 public:
  StageChain(const std::string& source_path, std::string source_text);

  const std::string& lock_path() const { return lock_path_; }

  // Runs the next pass; false with `err` when a stage file fails.
  bool pass(const PassStep& step, std::string& err);
  int passes() const { return passes_; }

  // The first stage file as read in text mode: the listing to render.
  bool read_listing(std::string& listing, std::string& err) const;

  // Removes both stage files; one that is not there is no error.
  void remove_files() const;

 private:
  std::string first_stage_;
  std::string second_stage_;
  std::string lock_path_;
  std::string source_text_;
  int passes_ = 0;
};

}  // namespace splice
