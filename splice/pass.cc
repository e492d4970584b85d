// Pass frame and stage-file copy over the file layer.

#include "splice/pass.h"

#include "platform/file_io.h"
#include "splice/text_edit.h"

namespace splice {

bool run_pass(std::string_view input, const std::string& out_path,
              const std::function<void(std::string&)>& step, std::string& err) {
  std::string text(cut_at_zero(input));
  step(text);
  std::string why;
  if (!platform::write_file(out_path, text, why)) {
    err = "cannot write stage file '" + out_path + "': " + why;
    return false;
  }
  return true;
}

bool copy_file(const std::string& from, const std::string& to, std::string& err) {
  std::string bytes;
  std::string why;
  if (!platform::read_file(from, bytes, why)) {
    err = "cannot read stage file '" + from + "': " + why;
    return false;
  }
  if (!platform::write_file(to, bytes, why)) {
    err = "cannot write stage file '" + to + "': " + why;
    return false;
  }
  return true;
}

}  // namespace splice
