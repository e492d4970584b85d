/*
 * Reads the shipped language set on first use and keeps it for the life of the process, so
 * pointers found in it stay usable.
 */
#include "splice/testing/shipped_languages.h"

#include <iostream>

namespace testing_support {

const splice::LanguageSet& shipped_languages() {
  static const splice::LanguageSet set = [] {
    splice::LanguageSet read;
    splice::LanguageError error;
    if (!read.add_directory(splice::shipped_language_dir(), splice::LanguageOrigin::Shipped, error)) {
      std::cerr << "the shipped languages: " << error.message << '\n';
      // A failed read yields a fresh empty set, not the partly filled one, and is not tried again.
      return splice::LanguageSet();
    }
    return read;
  }();
  return set;
}

const splice::Syntax* shipped_language(std::string_view name) { return shipped_languages().find(name); }

std::string annotate_classes(std::string_view text, std::string_view classes) {
  std::string out;
  char open = 'c';
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The old run closes before the new one opens: "ab" with classes "wm" gives "w{a}m{b}".
    if (classes[i] != open) {
      if (open != 'c') out += '}';
      open = classes[i];
      if (open != 'c') (out += open) += '{';
    }
    out += text[i];
  }
  if (open != 'c') out += '}';
  return out;
}

}  // namespace testing_support
