#pragma once
// The frame every marking pass runs in, and the chain of passes through the
// two stage files beside the source file.

#include <functional>
#include <string>
#include <string_view>

namespace splice {

using PassStep = std::function<void(std::string&)>;

// The first pass takes the source text and writes the first stage file (the
// source path with "2"); every later one takes that file's text, writes the
// second (with "3") and then the first again with the same bytes. Runs over
// one source share these names, so a run holds the lock file (the source
// path with ".lock") from its first pass until the stage files are gone; the
// text can therefore stay in memory between passes instead of being read
// back.
class StageChain {
 public:
  StageChain(const std::string& source_path, std::string source_text);

  const std::string& lock_path() const { return lock_path_; }

  // Runs the next pass; false with `err` when a stage file fails.
  bool pass(const PassStep& step, std::string& err);
  int passes() const { return passes_; }

  // The first stage file's text as read in text mode: the listing to render.
  // Takes the text: call it once, after the last pass.
  std::string take_listing();

  // Removes both stage files; one that is not there is no error.
  void remove_files() const;

 private:
  std::string first_stage_;
  std::string second_stage_;
  std::string lock_path_;
  std::string text_;  // the source text, then what the last pass wrote
  int passes_ = 0;
};

}  // namespace splice
