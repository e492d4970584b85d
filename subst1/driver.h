#pragma once
// The first generation's driver: no options, no passes and no colours; the
// source is escaped straight into the page with "<br>" breaks and "/*#" raw
// tokens.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace subst1 {

int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err);

}  // namespace subst1
