#include "splice/testing/shipped_languages.h"

#include <iostream>

namespace testing_support {

const splice::LanguageSet& shipped_languages() {
  static const splice::LanguageSet set = [] {
    splice::LanguageSet read;
    splice::LanguageError error;
    if (!read.add_directory(splice::shipped_language_dir(), splice::LanguageOrigin::Shipped, error)) {
      std::cerr << "the shipped languages: " << error.message << '\n';
      return splice::LanguageSet();
    }
    return read;
  }();
  return set;
}

const splice::Syntax* shipped_language(std::string_view name) { return shipped_languages().find(name); }

}  // namespace testing_support
