#pragma once
// The frame every marking pass runs in, and the copy between stage files.

#include <functional>
#include <string>
#include <string_view>

namespace splice {

// One pass over a file's bytes: cuts them at their first zero byte, lets
// `step` edit the text, and writes it to `out_path`. Returns false with `err`
// when the output cannot be written.
bool run_pass(std::string_view input, const std::string& out_path,
              const std::function<void(std::string&)>& step, std::string& err);

// Copies the bytes of `from` onto `to`; returns false with `err` on a failure.
bool copy_file(const std::string& from, const std::string& to, std::string& err);

}  // namespace splice
