// valpatch's in-memory edit on arbitrary file bytes, field names and values.
// Checks the edit against the plain algorithm: the trailing spaces removed by
// searching " \r\n" from the start again after each removal, then the bytes
// between the first '=' after the field's first occurrence (and the spaces
// after it) and the next ';' replaced by the value; the marks are one per
// space and one for the value. A failed edit must leave the result untouched
// and say why.
//
// Input (FuzzedDataProvider, from the front): the field name and the value
// as random-length strings (a backslash and any other byte end a string,
// "\\" stands for one); the rest is the file's bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "valpatch/valpatch.h"

namespace {

// The plain search is quadratic: longer files are checked without it.
constexpr std::size_t kPlainLimit = 4096;

valpatch::Pos remove_by_search(std::string& text) {
  valpatch::Pos removed = 0;
  for (std::size_t at; (at = text.find(" \r\n")) != std::string::npos;) {
    text.erase(at, 1);
    ++removed;
  }
  return removed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string field = in.ConsumeRandomLengthString(64);
  const std::string value = in.ConsumeRandomLengthString(64);
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  valpatch::FieldEdit edit;
  edit.text = "untouched";
  edit.marks = -7;
  std::string err;
  const bool ok = valpatch::set_field_value(bytes, field, value, edit, err);

  std::string clean = bytes;
  valpatch::Pos removed = 0;
  if (bytes.size() <= kPlainLimit) {
    removed = remove_by_search(clean);
  } else {
    removed = valpatch::remove_trailing_spaces(clean);
  }
  const std::size_t at = clean.find(field);
  const std::size_t equals = at == std::string::npos ? at : clean.find('=', at);
  std::size_t begin = equals == std::string::npos ? equals : equals + 1;
  while (begin < clean.size() && clean[begin] == ' ') ++begin;
  const std::size_t semicolon = equals == std::string::npos ? equals : clean.find(';', begin);

  if (semicolon == std::string::npos) {
    fuzz::check(!ok, "an edit succeeded without field, '=' or ';'");
    fuzz::check(edit.text == "untouched" && edit.marks == -7, "a failed edit changed its result");
    fuzz::check(!err.empty(), "a failed edit gave no reason");
    const char* want = at == std::string::npos       ? "field '"
                       : equals == std::string::npos ? "no '='"
                                                     : "no ';'";
    fuzz::check(err.rfind(want, 0) == 0, "a failed edit gave the wrong reason");
    return 0;
  }
  fuzz::check(ok, "an edit failed with field, '=' and ';' present");
  const std::string want = clean.substr(0, begin) + value + clean.substr(semicolon);
  fuzz::check(edit.text == want, "the edited text differs from the plain edit");
  fuzz::check(edit.marks == removed + 1, "the mark count differs from the plain edit");
  return 0;
}
