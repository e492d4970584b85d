#pragma once
// The stage of a page run that reads the list files a program's options
// name, once the page is open: each list loaded in the order of the
// arguments, with the warnings the options gave in their turn, and paired
// with its colour; then the passes and word groups made of them.

#include <optional>
#include <string>
#include <vector>

#include "splice/program.h"

namespace splice {

// Lists and colours fill their slots independently: the k-th colour belongs
// to the k-th list that counts.
struct GroupTable {
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> colours;
  bool latest_list_loaded = false;

  std::optional<std::string> colour(std::size_t group) const {
    if (group < colours.size()) return colours[group];
    return std::nullopt;
  }
};

// The lists of a command line as loaded.
struct LoadedLists {
  GroupTable keywords;
  GroupTable contexts;
  std::vector<std::string> files_read;  // every list file read, in order
};

// Carries out `plan`'s steps in order: loads each list (one that cannot be
// read is a warning), pairs the colours, and passes on each step's warning
// to `warnings`; last, a warning for each colour beyond the lists.
void load_lists(const ListPlan& plan, LoadedLists& lists, std::vector<std::string>& warnings);

// Loads the lists of `parts.lists` and fills what depends on them: the
// passes (each context list, then each keyword list, a pass each, named
// "g1", "k1"...), the word groups, the lists' colours and the files read.
void add_program_lists(ProgramParts& parts, std::vector<std::string>& warnings);

}  // namespace splice
