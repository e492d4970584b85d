#pragma once
// --print-css: a stylesheet that gives the <pre> form's classes the colours
// the options name. It is CSS, not HTML: its values are not escaped.

#include <optional>
#include <string>

#include "splice/page_job.h"
#include "splice/program.h"

namespace splice {

// A colour written into a stylesheet rule must not end it, add to it or run
// it into the rules after it: the bad command line's reason, or none when
// every colour is fit.
std::optional<std::string> css_value_error(const ListingStyle& style);

}  // namespace splice
