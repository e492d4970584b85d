#pragma once
// The words a listing read as a language colours: the program's lists, or
// the list shipped for the language, in tables made once per language and
// kept while the page is made, since its renderers refer to them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "splice/page_job.h"
#include "splice/program.h"
#include "splice/syntax.h"
#include "splice/template.h"

namespace splice {

// The shipped list of a language: in share/listing-tools/keywords beside the
// programs' bin folder, installed or in the build tree alike.
std::string shipped_keyword_list(std::string_view language);

class LanguageWords {
 public:
  explicit LanguageWords(const WordGroups& groups) : groups_(groups) {}

  // How a listing read as `language` is rendered, with the program's lists
  // (without any keyword list, the shipped list of the language, whose path
  // is then added to `files_read` once); none with `why` when that list
  // cannot be read.
  std::optional<ListingRenderer> renderer(const Syntax& language, const ListingOptions& layout,
                                          std::vector<std::string>& files_read, std::string& why);

 private:
  const WordTables* tables(const Syntax& language, bool classes, std::vector<std::string>& files_read,
                           std::string& why);

  const WordGroups& groups_;
  std::map<std::string, std::unique_ptr<WordTables>> tables_;
};

}  // namespace splice
