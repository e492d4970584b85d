#pragma once
// Language description files: one small line-oriented text file per
// language (docs/language-files.md), read by a strict parser whose every
// error names the file, the line and what was expected.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "splice/syntax.h"

namespace splice {

// The extension of a description file.
inline constexpr std::string_view kLanguageExtension = ".lang";

// The language a "base" line names, or none.
using BaseLookup = std::function<const Syntax*(std::string_view name)>;

// The language that the description `text` gives. `path` names the file in
// messages, and its keyword lists are found beside it. None with `why`
// ("PATH:LINE: expected ...") when the text breaks the format.
std::optional<Syntax> parse_language(std::string_view text, std::string_view path,
                                     const BaseLookup& base_of, std::string& why);

}  // namespace splice
