// Pass frame and stage files over the file layer.

#include "splice/pass.h"

#include "platform/file_io.h"
#include "splice/text_edit.h"

namespace splice {

namespace {

bool write_stage(const std::string& path, std::string_view text, std::string& err) {
  std::string why;
  if (platform::write_file(path, text, why)) return true;
  err = "cannot write stage file '" + path + "': " + why;
  return false;
}

// One pass: cuts the text at its first zero byte, lets `step` edit it and
// writes it to `out_path`; `text` keeps the edited text.
bool run_pass(std::string& text, const std::string& out_path, const PassStep& step,
              std::string& err) {
  text.resize(cut_at_zero(text).size());
  step(text);
  return write_stage(out_path, text, err);
}

}  // namespace

StageChain::StageChain(const std::string& source_path, std::string source_text)
    : first_stage_(source_path + "2"),
      second_stage_(source_path + "3"),
      lock_path_(source_path + ".lock"),
      text_(std::move(source_text)) {}

bool StageChain::pass(const PassStep& step, std::string& err) {
  if (passes_++ == 0) return run_pass(text_, first_stage_, step, err);
  return run_pass(text_, second_stage_, step, err) && write_stage(first_stage_, text_, err);
}

std::string StageChain::take_listing() {
  std::string listing = std::move(text_);
  platform::from_text_mode_in_place(listing);
  return listing;
}

void StageChain::remove_files() const {
  platform::remove_file(first_stage_);
  platform::remove_file(second_stage_);
}

}  // namespace splice
