#pragma once
// The last step of a run: colour ends written straight after a comment opener
// ("/*</font>", "/**</font>") are taken out of the output page.

#include <ostream>
#include <string>

namespace splice {

// Takes "</font>" out after every whole "/**" and then every whole "/*" in
// `page`; returns the number of removals.
int fix_comment_openers_text(std::string& page);

// Applies the fix to the page file, printing "." per removal and a final
// "\n"; a page with nothing to fix is left untouched, any other is replaced
// whole. Returns false with `err` when the page cannot be read or replaced.
bool fix_comment_openers(const std::string& path, std::ostream& console, std::string& err);

}  // namespace splice
