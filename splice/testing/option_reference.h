#pragma once
// Where a program's options are written down besides its help table: its
// manual page and the README's option tables. The tests read them here and
// hold them against the table, so that no option goes undocumented and no
// page speaks of an option the program has lost.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help_table.h"

namespace testing_support {

// The bytes of a file of the project's source tree, by its path in it
// ("man/man1/subst.1"); "<missing>" when it cannot be read.
std::string read_project_file(std::string_view path);

// An option's key: its spelling up to the name of its value, which is
// written in capitals ("-mFILE": "-m", "--output=FILE": "--output=",
// "--format=pre" and "-ns" as they stand).
std::string option_key(std::string_view spelling);

// The keys of the options that a manual page's OPTIONS section has an entry
// for: the bold first word of each .TP heading outside .RS blocks, once per
// entry.
std::multiset<std::string> manual_page_options(std::string_view page);

// The keys of the options that the first column of a Markdown file's tables
// names in backquotes.
std::set<std::string> markdown_table_options(std::string_view markdown);

// The keys of every backquoted option ("`--check`") anywhere in a Markdown file.
std::set<std::string> markdown_options(std::string_view markdown);

// Where a help table and a manual page disagree, a line each: an option of
// one that the other lacks, an "also" spelling its row's text does not
// speak of, an option without text that the usage lines do not name.
std::vector<std::string> help_table_drift(const platform::HelpTable& table, std::string_view page);

}  // namespace testing_support
