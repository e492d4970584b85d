// valpatch's in-memory edit on arbitrary file bytes, field names and values.
// Checks the edit against a plain algorithm: the trailing spaces removed by
// searching " \r\n" from the start again after each removal; every byte
// marked as code or not by a byte-at-a-time walk through Java's comments,
// literals and text blocks; the field taken as the first whole-identifier
// occurrence of the name found by plain search whose bytes are all code and
// that white space and a single '=' follow; the value ended at the first ';'
// in code. The marks are one per space and one for the value. A failed edit
// must leave the result untouched and say why.
//
// Input (FuzzedDataProvider, from the front): the field name and the value
// as random-length strings (a backslash and any other byte end a string,
// "\\" stands for one); the rest is the file's bytes.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "valpatch/valpatch.h"

namespace {

// The plain searches are quadratic: longer files are checked without them.
constexpr std::size_t kPlainLimit = 4096;

valpatch::Pos remove_by_search(std::string& text) {
  valpatch::Pos removed = 0;
  for (std::size_t at; (at = text.find(" \r\n")) != std::string::npos;) {
    text.erase(at, 1);
    ++removed;
  }
  return removed;
}

bool is_identifier_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '_' || c == '$' || u >= 0x80;
}

// Whether each byte is code: outside comments, literals and text blocks.
std::vector<bool> code_bytes(const std::string& t) {
  enum class In { Code, LineComment, BlockComment, String, Char, TextBlock };
  std::vector<bool> code(t.size(), false);
  In in = In::Code;
  const auto at = [&](std::size_t i, const char* s) { return t.compare(i, std::strlen(s), s) == 0; };
  for (std::size_t i = 0; i < t.size();) {
    switch (in) {
      case In::Code:
        if (at(i, "//")) {
          in = In::LineComment;
        } else if (at(i, "/*")) {
          in = In::BlockComment;
          i += 2;
          continue;
        } else if (at(i, "\"\"\"")) {
          in = In::TextBlock;
          i += 3;
          continue;
        } else if (t[i] == '"') {
          in = In::String;
        } else if (t[i] == '\'') {
          in = In::Char;
        } else {
          code[i] = true;
        }
        ++i;
        break;
      case In::LineComment:
        if (t[i] == '\n') {
          in = In::Code;
        } else {
          ++i;
        }
        break;
      case In::BlockComment:
        if (at(i, "*/")) {
          in = In::Code;
          i += 2;
        } else {
          ++i;
        }
        break;
      case In::String:
      case In::Char:
        if (t[i] == '\\') {
          i += 2;
        } else if (t[i] == '\n' || t[i] == '\r') {
          in = In::Code;
        } else {
          if (t[i] == (in == In::String ? '"' : '\'')) in = In::Code;
          ++i;
        }
        break;
      case In::TextBlock:
        if (t[i] == '\\') {
          i += 2;
        } else if (at(i, "\"\"\"")) {
          in = In::Code;
          i += 3;
        } else {
          ++i;
        }
        break;
    }
  }
  return code;
}

struct PlainField {
  std::size_t named = std::string::npos;   // the first whole occurrence in code
  std::size_t equals = std::string::npos;  // the '=' of the field
  std::size_t begin = std::string::npos;
  std::size_t semicolon = std::string::npos;
};

PlainField find_by_search(const std::string& t, const std::string& field) {
  PlainField f;
  const std::vector<bool> code = code_bytes(t);
  bool identifier = !field.empty();
  for (const char c : field) identifier = identifier && is_identifier_byte(c);
  for (std::size_t at = t.find(field); identifier && at != std::string::npos;
       at = t.find(field, at + 1)) {
    const std::size_t end = at + field.size();
    bool in_code = true;
    for (std::size_t i = at; i < end; ++i) in_code = in_code && code[i];
    if (!in_code || (at > 0 && is_identifier_byte(t[at - 1])) ||
        (end < t.size() && is_identifier_byte(t[end]))) {
      continue;
    }
    if (f.named == std::string::npos) f.named = at;
    const std::size_t eq = t.find_first_not_of(" \t\f\r\n", end);
    if (eq != std::string::npos && t[eq] == '=' && (eq + 1 == t.size() || t[eq + 1] != '=')) {
      f.equals = eq;
      break;
    }
  }
  if (f.equals == std::string::npos) return f;
  f.begin = t.find_first_not_of(' ', f.equals + 1);
  if (f.begin == std::string::npos) f.begin = t.size();
  for (std::size_t i = f.begin; i < t.size(); ++i) {
    if (t[i] == ';' && code[i]) {
      f.semicolon = i;
      break;
    }
  }
  return f;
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
  if (bytes.size() > kPlainLimit) {
    // Only the property that matters most: a failed edit changes nothing.
    if (!ok) fuzz::check(edit.text == "untouched" && edit.marks == -7, "a failed edit changed its result");
    return 0;
  }

  std::string clean = bytes;
  const valpatch::Pos removed = remove_by_search(clean);
  const PlainField f = find_by_search(clean, field);

  if (f.semicolon == std::string::npos) {
    fuzz::check(!ok, "an edit succeeded without field, '=' or ';'");
    fuzz::check(edit.text == "untouched" && edit.marks == -7, "a failed edit changed its result");
    fuzz::check(!err.empty(), "a failed edit gave no reason");
    const char* want = f.named == std::string::npos    ? "field '"
                       : f.equals == std::string::npos ? "no '='"
                                                       : "no ';'";
    fuzz::check(err.rfind(want, 0) == 0, "a failed edit gave the wrong reason");
    return 0;
  }
  fuzz::check(ok, "an edit failed with field, '=' and ';' present");
  const std::string want = clean.substr(0, f.begin) + value + clean.substr(f.semicolon);
  fuzz::check(edit.text == want, "the edited text differs from the plain edit");
  fuzz::check(edit.marks == removed + 1, "the mark count differs from the plain edit");
  return 0;
}
