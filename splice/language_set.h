#pragma once
// The languages a run knows, read from description files at run time: the
// shipped ones in share/listing-tools/languages beside the program's folder,
// those of --language-dir, and one named by --syntax=FILE.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "splice/syntax.h"

namespace splice {

// Where a description comes from decides what a fault in it is: a user's is
// a bad command line (exit 2), a shipped one's a broken installation (exit 1).
enum class LanguageOrigin { Shipped, User };

struct LanguageError {
  std::string message;
  int status = 1;
  bool usage = false;  // a bad command line that the usage follows
};

// The folder of the shipped descriptions, beside the program's folder.
std::string shipped_language_dir();

class LanguageSet {
 public:
  // Reads every description ("*.lang") of `dir`; false with `error` at the
  // first that cannot be read. A later folder's language of a name or
  // extension never hides an earlier one's.
  bool add_directory(const std::string& dir, LanguageOrigin origin, LanguageError& error);
  // Reads the description at `path` alone; none with `error`.
  const Syntax* add_file(const std::string& path, LanguageOrigin origin, LanguageError& error);

  // The language called `name`, or none.
  const Syntax* find(std::string_view name) const;
  // The language of a source file by its name or its extension, or none.
  const Syntax* for_path(std::string_view path) const;
  // The language of the source at `path` whose bytes are `text`: the one its
  // mode line names, else its "#!" line's program, else its file name or
  // extension, where a form of code another language claims for that
  // extension makes it that language; none when nothing decides.
  const Syntax* for_source(std::string_view path, std::string_view text) const;
  // The languages, each name once, sorted by name.
  std::vector<const Syntax*> all() const;
  // "c, cpp, csharp, java, javascript, python".
  std::string names() const;

 private:
  const Syntax* load(const std::string& path, LanguageOrigin origin, int depth, LanguageError& error);
  // The first language that a name or a description read first does not hide
  // and that `fits`.
  template <typename Fits>
  const Syntax* first_shown(Fits fits) const;
  const Syntax* claimed(std::string_view path, std::string_view text, const Syntax& named) const;
  std::vector<std::unique_ptr<Syntax>> languages_;  // in the order they were read
  std::vector<std::string> paths_;                  // of each, as read
};

// Takes "--syntax=VALUE" into `syntax` and "--language-dir=DIR" into
// `language_dir`; false for any other argument or an empty value.
bool take_language_option(std::string_view arg, std::string& syntax, std::string& language_dir);

// The languages of one run, loaded once from its --syntax and --language-dir.
class RunLanguages {
 public:
  // `syntax` is a language's name, "auto", or a description's path (ending
  // in ".lang"), the value of `option`; false with `error` when it cannot
  // be had.
  bool load(std::string_view syntax, const std::string& language_dir, LanguageError& error,
            std::string_view option = "--syntax=");
  // The language a listing of the source at `path`, whose bytes are `text`,
  // is read as: the one asked for, or with "auto" the one its text or its file
  // name gives; none when none does.
  const Syntax* for_source(std::string_view path, std::string_view text = {}) const;
  bool automatic() const { return automatic_; }

 private:
  LanguageSet set_;
  const Syntax* chosen_ = nullptr;
  bool automatic_ = false;
};

}  // namespace splice
