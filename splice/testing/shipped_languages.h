#pragma once
// The shipped language descriptions, for tests, fuzzers and tools: read once
// from share/listing-tools/languages beside the running program's folder.

#include <string>
#include <string_view>

#include "splice/language_set.h"

namespace testing_support {

// The shipped languages; empty, with the reason on standard error, when they
// cannot be read.
const splice::LanguageSet& shipped_languages();

// The shipped language called `name`, or none.
const splice::Syntax* shipped_language(std::string_view name);

// The listing with each run of bytes that is not code wrapped in its class
// letter and braces: "w{int} x; m{// if}". `classes` holds one class per byte.
std::string annotate_classes(std::string_view text, std::string_view classes);

}  // namespace testing_support
