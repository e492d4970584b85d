// valpatch's in-memory edit on arbitrary file bytes, field names and values.
// Checks the edit against the reference field search of valpatch/testing,
// which classifies every byte and looks back from each one instead of
// walking forward: the trailing spaces are removed by searching " \r\n" from
// the start again after each removal, and an edit then changes only the
// bytes of the old value the reference finds. The marks are one per space
// and one for the value. A failed edit must leave the result untouched and
// say why, as the reference does.
//
// Input (FuzzedDataProvider, from the front): the field name and the value
// as random-length strings (a backslash and any other byte end a string,
// "\\" stands for one); the rest is the file's bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "valpatch/testing/reference_field.h"
#include "valpatch/valpatch.h"

namespace {

// The reference is quadratic: longer files are checked without it.
constexpr std::size_t kPlainLimit = 4096;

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
  if (bytes.size() > kPlainLimit) {
    // Only the property that matters most: a failed edit changes nothing.
    if (!ok) fuzz::check(edit.text == "untouched" && edit.marks == -7, "a failed edit changed its result");
    return 0;
  }

  std::string clean = bytes;
  const valpatch::Pos removed = valpatch_testing::remove_spaces_by_search(clean);
  const valpatch_testing::ReferenceField f = valpatch_testing::reference_field(clean, field);

  if (f.end == valpatch_testing::kNone) {
    fuzz::check(!ok, "an edit succeeded where the reference finds no field with a value");
    fuzz::check(edit.text == "untouched" && edit.marks == -7, "a failed edit changed its result");
    const std::string want = !f.named                         ? "field '"
                             : f.equals == valpatch_testing::kNone ? "no '='"
                                                                   : "no ';'";
    fuzz::check(err.rfind(want, 0) == 0, "a failed edit gave the wrong reason");
    return 0;
  }
  fuzz::check(ok, "an edit failed where the reference finds the field");
  // Only the old value's bytes and the spaces before a CR LF may change.
  const std::string want = clean.substr(0, f.begin) + value + clean.substr(f.end);
  fuzz::check(edit.text == want, "the edit changed bytes outside the old value");
  fuzz::check(edit.marks == removed + 1, "the mark count differs from the reference");
  return 0;
}
