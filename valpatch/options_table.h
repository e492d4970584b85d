#pragma once
// valpatch's help and its options, --help and --version alone: the one
// table that --help is made from and that the tests hold the manual page
// against.

#include "platform/help_table.h"

namespace valpatch {

const platform::HelpTable& help_table();

}  // namespace valpatch
