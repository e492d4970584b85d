#pragma once
// The marking steps as first written: every mark inserted in place, every
// search run over the whole marked text. The linear passes are checked
// against these.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "splice/marking.h"

namespace testing_support {

void reference_mark_keywords(std::string& text, const std::vector<std::string>& words,
                             const std::optional<std::string>& colour,
                             const splice::DelimiterTable& delimiters,
                             const splice::KeywordMarking& how, std::ostream& console,
                             std::string_view line_comment = {});

void reference_mark_in_context(std::string& text, const std::vector<std::string>& entries,
                               const std::optional<std::string>& colour,
                               const splice::DelimiterTable& delimiters, std::ostream& console,
                               std::string_view line_comment = {});

}  // namespace testing_support
