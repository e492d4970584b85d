#pragma once
// Layout steps on a source's text before it is marked: tabs to spaces, and
// the indentation that all its lines share taken off.

#include <string>
#include <string_view>

namespace splice {

// Whether a line (its LF excluded) holds nothing but spaces, tabs and CRs.
bool is_blank_line(std::string_view line);

// Replaces each tab by the spaces that reach the next multiple of `tab_width`
// columns, counted in bytes from the line's start (an LF starts a line). A
// width below 1 leaves the text as it is.
void expand_tabs(std::string& text, int tab_width);

// Takes off the longest run of leading spaces and tabs that every non-blank
// line begins with; a blank line (see is_blank_line) loses the part
// of that run it begins with. Returns the run taken off, empty when none.
std::string remove_common_indentation(std::string& text);

}  // namespace splice
