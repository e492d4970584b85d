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
  const SyntaxColours colours{*words, layout.string_colour};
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
  const auto tint = [classes](const char* kind, std::size_t g, const std::optional<std::string>& colour) {
    return classes ? kind + std::to_string(g + 1) : colour.value_or(kDefaultMarkColour);
  };
  for (std::size_t g = 0; g < groups_.context_lists.size(); ++g) {
    fresh->add_contexts(groups_.context_lists[g], tint("g", g, groups_.context_colours[g]));
  }
  for (std::size_t g = 0; g < groups_.keyword_lists.size(); ++g) {
    fresh->add_keywords(groups_.keyword_lists[g], tint("k", g, groups_.keyword_colours[g]));
  }
  // Without -m, the lists the language's description names.
  for (std::size_t k = 0; !groups_.keyword_list_named && k < language.keyword_files.size(); ++k) {
    const std::string& path = language.keyword_files[k].path;
    std::vector<std::string> words;
    std::string err;
    if (!load_word_list(path, words, err)) {
      why = "cannot open the keyword list of --syntax=" + language.name + " '" + path + "': " + err;
      return nullptr;
    }
    fresh->add_keywords(words, classes ? std::string("k1") : std::string(kDefaultMarkColour));
    // The page depends on the shipped list as on any list it names.
    files_read.push_back(path);
  }
  made = std::move(fresh);
  return made.get();
}

}  // namespace splice
