#pragma once
// The fix-up as first written: two sweeps over the whole page text, each
// removal moving the rest of the page. The streaming fix is checked against it.

#include <string>

namespace testing_support {

int reference_fix_comment_openers(std::string& page);

}  // namespace testing_support
