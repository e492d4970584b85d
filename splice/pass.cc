// Pass frame and stage files over the file layer.

#include "splice/pass.h"

#include "platform/file_io.h"
#include "splice/text_edit.h"

namespace splice {

bool run_pass(std::string text, const std::string& out_path, const PassStep& step,
              std::string& err) {
  text.resize(cut_at_zero(text).size());
  step(text);
  std::string why;
  if (!platform::write_file(out_path, text, why)) {
    err = "cannot write stage file '" + out_path + "': " + why;
    return false;
  }
  return true;
}

namespace {

bool read_stage(const std::string& path, std::string& bytes, std::string& err) {
  std::string why;
  if (platform::read_file(path, bytes, why)) return true;
  err = "cannot read stage file '" + path + "': " + why;
  return false;
}

}  // namespace

bool copy_file(const std::string& from, const std::string& to, std::string& err) {
  std::string bytes;
  if (!read_stage(from, bytes, err)) return false;
  std::string why;
  if (platform::write_file(to, bytes, why)) return true;
  err = "cannot write stage file '" + to + "': " + why;
  return false;
}

StageChain::StageChain(const std::string& source_path, std::string source_text)
    : first_stage_(source_path + "2"),
      second_stage_(source_path + "3"),
      lock_path_(source_path + ".lock"),
      source_text_(std::move(source_text)) {}

bool StageChain::pass(const PassStep& step, std::string& err) {
  if (passes_++ == 0) {
    // Read once: the text moves into the pass.
    return run_pass(std::move(source_text_), first_stage_, step, err);
  }
  std::string input;
  return read_stage(first_stage_, input, err) && run_pass(std::move(input), second_stage_, step, err) &&
         copy_file(second_stage_, first_stage_, err);
}

bool StageChain::read_listing(std::string& listing, std::string& err) const {
  if (!read_stage(first_stage_, listing, err)) return false;
  platform::from_text_mode_in_place(listing);
  return true;
}

void StageChain::remove_files() const {
  platform::remove_file(first_stage_);
  platform::remove_file(second_stage_);
}

}  // namespace splice
