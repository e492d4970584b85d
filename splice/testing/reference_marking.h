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

int reference_mark_keywords(std::string& text, const std::vector<std::string>& words,
                            const std::optional<std::string>& colour,
                            const splice::DelimiterTable& delimiters,
                            const splice::KeywordMarking& how = {},
                            std::string_view line_comment = {});

int reference_mark_in_context(std::string& text, const std::vector<std::string>& entries,
                              const std::optional<std::string>& colour,
                              const splice::DelimiterTable& delimiters,
                              std::string_view line_comment = {});

// A trace that writes each mark's text and position as subst2 shows them:
// "TEXT POS" and a line end.
splice::MarkTrace trace_to(std::ostream& out);

}  // namespace testing_support
