#pragma once
// subst's and subst-pre's options and their help: the one table that
// --help is made from and that the tests hold the manual page and the
// README against.

#include "platform/help_table.h"

namespace subst {

// "PROG" stands for the program's name, and a line whose text begins "pre:"
// is subst-pre's alone: help_text in driver.cc fills them in.
const platform::HelpTable& help_table();

}  // namespace subst
