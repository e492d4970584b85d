// Word tables for the lexer's renderer, from the program's word lists.

#include "splice/language_words.h"

#include "platform/file_io.h"
#include "splice/marking.h"

namespace splice {

std::optional<ListingRenderer> LanguageWords::renderer(const Syntax& language,
                                                       const ListingOptions& layout,
                                                       std::vector<std::string>& files_read,
                                                       std::string& why) {
  const WordTables* words = tables(language, layout.form.classes, files_read, why);
  if (!words) return std::nullopt;
  const SyntaxColours colours{*words, layout.string_colour, layout.kind_colours};
  return [&language, colours](std::string_view listing, const MarkupContext& ctx, RenderState& st,
                              const TextSink& emit) {
    render_syntax_listing(listing, language, colours, ctx, st, emit);
  };
}

// With class names the tables hold each list's class (k1, g2) in place of
// its colour, which the site's stylesheet gives.
const WordTables* LanguageWords::tables(const Syntax& language, bool classes,
                                        std::vector<std::string>& files_read, std::string& why) {
  std::unique_ptr<WordTables>& made = tables_[{&language, classes}];
  if (made) return made.get();
  auto fresh = std::make_unique<WordTables>();
  // A user's word is Pygments' "k" beside its list's class.
  const auto tint = [classes](const char* kind, std::size_t g, const std::optional<std::string>& colour) {
    const std::string pygments = *kind == 'k' ? " k" : "";
    return classes ? kind + std::to_string(g + 1) + pygments : colour.value_or(kDefaultMarkColour);
  };
  for (std::size_t g = 0; g < groups_.context_lists.size(); ++g) {
    fresh->add_contexts(groups_.context_lists[g], tint("g", g, groups_.context_colours[g]));
  }
  for (std::size_t g = 0; g < groups_.keyword_lists.size(); ++g) {
    fresh->add_keywords(groups_.keyword_lists[g], tint("k", g, groups_.keyword_colours[g]));
  }
  if (!groups_.keyword_list_named && !add_shipped_lists(language, classes, *fresh, files_read, why)) {
    return nullptr;
  }
  made = std::move(fresh);
  return made.get();
}

// The language's own lists as list 1, each word with its section's class.
bool LanguageWords::add_shipped_lists(const Syntax& language, bool classes, WordTables& tables,
                                      std::vector<std::string>& files_read, std::string& why) const {
  std::vector<std::vector<std::string>> lists(language.keyword_files.size());
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const std::string& path = language.keyword_files[k].path;
    std::string err;
    if (!load_word_list(path, lists[k], err)) {
      why = "cannot open the keyword list of --syntax=" + language.name + " '" + path + "': " + err;
      return false;
    }
    // The page depends on the shipped lists as on any list it names.
    files_read.push_back(path);
  }
  // The lists of the other sections name some of the "k" list's words
  // again: they come first, so that those words take their section.
  const std::optional<std::string> first =
      groups_.keyword_colours.empty() ? std::nullopt : groups_.keyword_colours[0];
  const std::string colour = first.value_or(kDefaultMarkColour);
  for (const bool main : {false, true}) {
    for (std::size_t k = 0; k < lists.size(); ++k) {
      const std::string& section = language.keyword_files[k].section;
      if ((section == "k") != main) continue;
      tables.add_keywords(lists[k], classes ? "k1 " + section : colour, 
                          types_before_functions(language, section));
    }
  }
  return true;
}

}  // namespace splice
