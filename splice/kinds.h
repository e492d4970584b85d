#pragma once
// The kinds of a listing's bytes that a language's lexer tells apart and
// --colour=KIND:RRGGBB names: the table the options, the lexer and the
// stylesheet share.

#include <cstddef>
#include <optional>
#include <string_view>

namespace splice {

// The kinds of bytes that keep the text colour unless a colour is asked for
// (--colour=KIND:RRGGBB); with class names each has Pygments' short names.
enum class Kind : unsigned char {
  Number, Preprocessor, Escape, Interpolation, Function, ClassName, Namespace, Decorator, Operator,
  Doc,  // a docstring: the string colour unless asked
};
inline constexpr std::size_t kKindCount = 10;
// Each kind's name in --colour, and the classes it writes.
inline constexpr std::string_view kKindNames[kKindCount] = {
    "number", "preprocessor", "escape", "interpolation", "function",
    "class", "namespace", "decorator", "operator", "doc"};
inline constexpr std::string_view kKindClasses[kKindCount] = {
    "m mi mf mh mo mb", "cp", "se", "si", "nf", "nc", "nn", "nd", "o", "sd"};

// The kind that --colour names `name`, or none.
inline std::optional<Kind> kind_named(std::string_view name) {
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (kKindNames[k] == name) return static_cast<Kind>(k);
  }
  return std::nullopt;
}

}  // namespace splice
