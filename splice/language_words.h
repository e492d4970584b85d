#pragma once
// The words a listing read as a language colours: the program's lists, or
// the lists its description names, in tables made once per language and
// kept while the page is made, since its renderers refer to them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "splice/page_job.h"
#include "splice/program.h"
#include "splice/syntax.h"
#include "splice/template.h"

namespace splice {

class LanguageWords {
 public:
  explicit LanguageWords(const WordGroups& groups) : groups_(groups) {}

  // How a listing read as `language` is rendered, with the program's lists
  // (without any keyword list, the lists its description names, whose
  // paths are then added to `files_read` once); none with `why` when that list
  // cannot be read.
  std::optional<ListingRenderer> renderer(const Syntax& language, const ListingOptions& layout,
                                          std::vector<std::string>& files_read, std::string& why);

 private:
  const WordTables* tables(const Syntax& language, bool classes, std::vector<std::string>& files_read,
                           std::string& why);
  bool add_shipped_lists(const Syntax& language, bool classes, WordTables& tables,
                         std::vector<std::string>& files_read, std::string& why) const;

  const WordGroups& groups_;
  std::map<std::pair<const Syntax*, bool>, std::unique_ptr<WordTables>> tables_;
};

}  // namespace splice
