// Finding and reading the description files of a run's languages.

#include "splice/language_set.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"
#include "splice/language_detect.h"
#include "splice/language_file.h"

namespace splice {

namespace {

// How deep descriptions may build on one another.
constexpr int kDeepestBase = 8;

bool has(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The folder part of a path with its separator, or nothing.
std::string folder_of(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  // The separator stays, so a name can be appended directly: 'dir/x.lang' gives 'dir/', and
  // 'x.lang' gives nothing, which leaves the appended name relative as well.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string_view file_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int status_of(LanguageOrigin origin) { return origin == LanguageOrigin::User ? 2 : 1; }

// The description files of `dir`, by name; false with `why`.
bool description_files(const std::string& dir, std::vector<std::string>& names, std::string& why) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test drops a file called just '.lang', which has no name before the extension.
    if (name.size() > kLanguageExtension.size() && name.ends_with(kLanguageExtension) &&
        it->is_regular_file(ec)) {
      names.push_back(name);
    }
  }
  if (ec) {
    why = ec.message();
    return false;
  }
  // A directory is listed in no set order. Sorting fixes the load order, on which the lookups
  // below depend, since they take the first language that fits.
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

std::string shipped_language_dir() {
  return platform::program_directory() + "/../share/listing-tools/languages";
}

bool LanguageSet::add_directory(const std::string& dir, LanguageOrigin origin, LanguageError& error) {
  std::vector<std::string> names;
  std::string why;
  if (!description_files(dir, names, why)) {
    error = {(origin == LanguageOrigin::User ? "cannot read the language folder '"
                                             : "cannot read the shipped language folder '") +
                 dir + "': " + why,
             status_of(origin)};
    return false;
  }
  // Marks where this call's languages begin. The check for equal names starts here, so a name
  // already loaded from another folder is no error: the earlier one wins in find.
  const std::size_t first = languages_.size();
  for (const std::string& name : names) {
    const Syntax* read = load(dir + "/" + name, origin, 0, error);
    if (!read) return false;
  }
  // Two descriptions of one folder may not share a name.
  for (std::size_t i = first; i < languages_.size(); ++i) {
    for (std::size_t j = first; j < i; ++j) {
      if (languages_[i]->name != languages_[j]->name) continue;
      error = {paths_[i] + ": the language '" + languages_[i]->name + "' is also described in '" +
                   paths_[j] + "'",
               status_of(origin)};
      return false;
    }
  }
  return true;
}

const Syntax* LanguageSet::add_file(const std::string& path, LanguageOrigin origin, LanguageError& error) {
  return load(path, origin, 0, error);
}

// Reads one description, once: a file read as another's base is not read again.
const Syntax* LanguageSet::load(const std::string& path, LanguageOrigin origin, int depth,
                                LanguageError& error) {
  // Paths are compared as text, so two spellings of one path are read as two files.
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i] == path) return languages_[i].get();
  }
  std::string bytes;
  std::string err;
  if (!platform::read_file(path, bytes, err)) {
    error = {"cannot read the language description '" + path + "': " + err, status_of(origin)};
    return nullptr;
  }
  // "base NAME" is NAME.lang beside the description.
  bool base_failed = false;
  const BaseLookup base_of = [&](std::string_view name) -> const Syntax* {
    // A description is recorded only after it is parsed, so one that names itself as its base is
    // not found above and is loaded again; the depth limit ends that. Null from here leaves
    // base_failed false, so the parser's own message is reported. A name with a separator is
    // refused, which keeps the base in the same folder.
    if (depth >= kDeepestBase || name.find_first_of("/\\") != std::string_view::npos) return nullptr;
    const Syntax* base = load(folder_of(path) + std::string(name) + std::string(kLanguageExtension), origin,
                              depth + 1, error);
    base_failed = !base;
    return base;
  };
  std::optional<Syntax> read = parse_language(bytes, path, base_of, err);
  if (!read) {
    // A base that failed to load has said why.
    if (!base_failed) error = {err, status_of(origin)};
    return nullptr;
  }
  // Held by pointer, so addresses handed out stay good when the vector grows. paths_ has to grow
  // in step, as both are read with one index.
  languages_.push_back(std::make_unique<Syntax>(std::move(*read)));
  paths_.push_back(path);
  return languages_.back().get();
}

const Syntax* LanguageSet::find(std::string_view name) const {
  for (const auto& s : languages_) {
    if (s->name == name) return s.get();
  }
  return nullptr;
}

// Whole names are tried in all languages before any extension is. The extension runs from the last
// dot and keeps it: 'a.tar.gz' gives '.gz'. A leading dot starts none, so '.profile' can match
// only as a whole name.
const Syntax* LanguageSet::for_path(std::string_view path) const {
  const std::string_view name = file_name_of(path);
  for (const auto& s : languages_) {
    if (has(s->file_names, name)) return s.get();
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  for (const auto& s : languages_) {
    if (has(s->extensions, name.substr(dot))) return s.get();
  }
  return nullptr;
}

// Goes in load order and passes over a language whose name an earlier one has taken, so a shipped
// language hidden by the user's cannot answer.
template <typename Fits>
const Syntax* LanguageSet::first_shown(Fits fits) const {
  for (const auto& s : languages_) {
    if (find(s->name) == s.get() && fits(*s)) return s.get();
  }
  return nullptr;
}

// What the text says comes before the path: mode line, then interpreter, then file name. A mode or
// interpreter that fits no language falls through to the next step and is no error.
const Syntax* LanguageSet::for_source(std::string_view path, std::string_view text) const {
  if (const std::string mode = mode_line_name(text); !mode.empty()) {
    const Syntax* s = first_shown([&](const Syntax& l) { return mode_matches(mode, l.mode_names); });
    if (s) return s;
  }
  if (const std::string program = interpreter_name(text); !program.empty()) {
    const Syntax* s = first_shown([&](const Syntax& l) { return interpreter_matches(program, l.interpreters); });
    if (s) return s;
  }
  const Syntax* named = for_path(path);
  return named ? claimed(path, text, *named) : nullptr;
}

// `named`, or the language that claims a form its code holds for the extension of `path`.
const Syntax* LanguageSet::claimed(std::string_view path, std::string_view text, const Syntax& named) const {
  const std::string_view name = file_name_of(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return &named;
  std::string code;  // read once, as the language the extension gives
  const Syntax* other = first_shown([&](const Syntax& l) {
    std::vector<std::vector<std::string>> forms;
    for (const ContentClaim& claim : l.claims) {
      if (claim.extension == name.substr(dot)) forms.push_back(claim.form);
    }
    if (&l == &named || forms.empty()) return false;
    // Filled when the first other language with a claim on this extension comes up, so an
    // unclaimed extension costs no reading.
    if (code.empty()) code = code_of(text, named);
    if (l.claims_skip.empty()) return holds_a_form(code, forms, named.identifier_extra);
    // drop_conditionals edits its argument, so it gets a copy; the next language needs the code
    // whole.
    std::string kept = code;
    drop_conditionals(kept, l.claims_skip);
    return holds_a_form(kept, forms, named.identifier_extra);
  });
  return other ? other : &named;
}

std::vector<const Syntax*> LanguageSet::all() const {
  std::vector<const Syntax*> all;
  for (const auto& s : languages_) {
    if (find(s->name) == s.get()) all.push_back(s.get());
  }
  std::sort(all.begin(), all.end(), [](const Syntax* a, const Syntax* b) { return a->name < b->name; });
  return all;
}

std::string LanguageSet::names() const {
  std::string names;
  for (const Syntax* s : all()) {
    if (!names.empty()) names += ", ";
    names += s->name;
  }
  return names;
}

bool take_language_option(std::string_view arg, std::string& syntax, std::string& language_dir) {
  for (auto [name, value] : {std::pair{std::string_view("--syntax="), &syntax},
                             std::pair{std::string_view("--language-dir="), &language_dir}}) {
    // An option with nothing after '=' is not taken: '--syntax=' returns false and leaves both
    // strings as they were.
    if (arg.starts_with(name) && arg.size() > name.size()) {
      *value = std::string(arg.substr(name.size()));
      return true;
    }
  }
  return false;
}

bool RunLanguages::load(std::string_view syntax, const std::string& language_dir, LanguageError& error,
                        std::string_view option) {
  // A value ending in '.lang' is a path: that file and its bases are all that is loaded, and
  // neither folder is read.
  if (syntax.ends_with(kLanguageExtension)) {
    chosen_ = set_.add_file(std::string(syntax), LanguageOrigin::User, error);
    return chosen_ != nullptr;
  }
  // The user's folder first: its languages win over the shipped ones.
  if (!language_dir.empty() && !set_.add_directory(language_dir, LanguageOrigin::User, error)) return false;
  if (!set_.add_directory(shipped_language_dir(), LanguageOrigin::Shipped, error)) return false;
  // The parser refuses 'auto' as a language's name, so this cannot hide a described one.
  automatic_ = syntax == "auto";
  if (automatic_) return true;
  chosen_ = set_.find(syntax);
  if (chosen_) return true;
  // With option '--syntax=' and syntax 'foo' this could read: unknown language in '--syntax=foo':
  // the languages are c, demo and auto.
  error = {"unknown language in '" + std::string(option) + std::string(syntax) + "': the languages are " +
               set_.names() +
               " and auto",
           2, true};
  return false;
}

// A chosen language is given for any source; path and text count only in automatic mode.
const Syntax* RunLanguages::for_source(std::string_view path, std::string_view text) const {
  return automatic_ ? set_.for_source(path, text) : chosen_;
}

}  // namespace splice
