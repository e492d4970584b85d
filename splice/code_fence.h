#pragma once
// Markdown's fenced code blocks as a page holds them: the fence that no line
// of a text can close, and where a block that opens on a line ends.

#include <cstddef>
#include <string>
#include <string_view>

namespace splice {

// A fence of backticks longer than any run of them in `text`, and at least
// three: no line of the text can close it.
std::string backtick_fence(std::string_view text);

// When the line after the one that holds `from` opens a fenced code block
// (up to three spaces, then three or more backticks or tildes), the offset
// just after the line that closes it; else `from`. A block that nothing
// closes counts as no block, so the page is read as before.
std::size_t skip_code_block(std::string_view page, std::size_t from);

}  // namespace splice
