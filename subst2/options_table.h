#pragma once
// subst2's options and their help: the one table that --help is made from
// and that the tests hold the manual page against.

#include "platform/help_table.h"

namespace subst2 {

const platform::HelpTable& help_table();

}  // namespace subst2
