// The list files of a program's options, loaded in the order of the
// arguments once the page is open.

#include "splice/option_lists.h"

#include "platform/command_line.h"
#include "platform/file_io.h"
#include "splice/marking.h"

namespace splice {

namespace {

// Loads the list that a "-m" (keyword) or "-g" (context) step names.
void take_list(const ListStep& step, bool by_rank, LoadedLists& lists,
               std::vector<std::string>& warnings) {
  const bool keywords = step.what == ListStep::What::KeywordList;
  std::vector<std::string> entries;
  std::string why;
  const bool loaded =
      keywords ? load_word_list(step.text, entries, why) : load_line_list(step.text, entries, why);
  if (!loaded) {
    warnings.push_back(std::string("cannot open ") + (keywords ? "keyword" : "context") + " list '" +
                       step.text + "': " + why);
  }
  if (loaded) lists.files_read.push_back(step.text);
  GroupTable& table = keywords ? lists.keywords : lists.contexts;
  table.latest_list_loaded = loaded || by_rank;
  if (table.latest_list_loaded) table.lists.push_back(std::move(entries));
}

// A colour whose latest list did not load is dropped; it colours nothing, so
// it gets a warning, and so does a value that is no hex colour.
void take_colour(const ListStep& step, bool by_rank, LoadedLists& lists,
                 std::vector<std::string>& warnings) {
  const bool keywords = step.what == ListStep::What::KeywordColour;
  GroupTable& table = keywords ? lists.keywords : lists.contexts;
  if (!by_rank && !table.latest_list_loaded) {
    const std::string kind = keywords ? "keyword" : "context";
    warnings.push_back(platform::unused_colour_warning(step.text, "no " + kind + " list before it to colour"));
    return;
  }
  if (step.value_warning) warnings.push_back(*step.value_warning);
  table.colours.push_back(step.text.substr(2));
}

// Colours beyond the number of lists colour nothing either.
void warn_of_unused_colours(const GroupTable& table, const char* option, const char* kind,
                            std::vector<std::string>& warnings) {
  for (std::size_t k = table.lists.size(); k < table.colours.size(); ++k) {
    const std::string why = std::string("more colours than ") + kind + " lists";
    warnings.push_back(platform::unused_colour_warning(option + table.colours[k], why));
  }
}

// Each list's colour, none where none was given.
std::vector<std::optional<std::string>> optional_colours(const GroupTable& table) {
  std::vector<std::optional<std::string>> colours;
  for (std::size_t g = 0; g < table.lists.size(); ++g) colours.push_back(table.colour(g));
  return colours;
}

// Each list's colour, empty where none was given: a stylesheet's theme
// gives it.
std::vector<std::string> group_colours(const GroupTable& table) {
  std::vector<std::string> colours;
  for (std::size_t g = 0; g < table.lists.size(); ++g) colours.push_back(table.colour(g).value_or(""));
  return colours;
}

// A pass per list of `table`, its class named `prefix` and its rank.
void add_passes(const GroupTable& table, bool contexts, const char* prefix, PassPlan& plan) {
  for (std::size_t g = 0; g < table.lists.size(); ++g) {
    plan.passes.push_back({contexts, table.lists[g], table.colour(g), prefix + std::to_string(g + 1)});
  }
}

}  // namespace

void load_lists(const ListPlan& plan, LoadedLists& lists, std::vector<std::string>& warnings) {
  // The shipped list is there already, read with the language.
  if (plan.shipped_list_first) {
    lists.keywords.lists.emplace_back();
    lists.keywords.latest_list_loaded = true;
  }
  for (const ListStep& step : plan.steps) {
    switch (step.what) {
      case ListStep::What::Warning:
        warnings.push_back(step.text);
        break;
      case ListStep::What::KeywordList:
      case ListStep::What::ContextList:
        take_list(step, plan.by_rank, lists, warnings);
        break;
      case ListStep::What::KeywordColour:
      case ListStep::What::ContextColour:
        take_colour(step, plan.by_rank, lists, warnings);
        break;
    }
  }
  warn_of_unused_colours(lists.keywords, "-n", "keyword", warnings);
  warn_of_unused_colours(lists.contexts, "-h", "context", warnings);
}

void add_program_lists(ProgramParts& parts, std::vector<std::string>& warnings) {
  LoadedLists lists;
  load_lists(parts.lists, lists, warnings);
  add_passes(lists.contexts, true, "g", parts.passes);
  add_passes(lists.keywords, false, "k", parts.passes);
  parts.style.keyword_colours = group_colours(lists.keywords);
  parts.style.context_colours = group_colours(lists.contexts);
  parts.words.keyword_lists = lists.keywords.lists;
  parts.words.keyword_colours = optional_colours(lists.keywords);
  parts.words.context_lists = lists.contexts.lists;
  parts.words.context_colours = optional_colours(lists.contexts);
  parts.files_read = std::move(lists.files_read);
}

}  // namespace splice
