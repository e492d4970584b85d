#pragma once
// The Markdown form of a page: each listing a fenced code block of the
// source's text as it is, between the markers of a Markdown file, and the
// options that only colour or number, which it ignores with a warning.

#include <string>
#include <string_view>
#include <vector>

#include "splice/page_job.h"
#include "splice/status.h"
#include "splice/template.h"

namespace splice {

// The info string of a code block of `language` (a --syntax language's
// name): the name, when it is made of letters, digits and "+-_.#" only, so
// that a renderer reads it as one word; else none.
std::string info_string(std::string_view language);

// The fences around a listing whose text is `text`, for a marker indented
// `indent_width` spaces: a fence no line of the text can close, with the
// language's info string, and the closing fence, both indented like the
// marker.
PageLayout markdown_layout(std::string_view text, std::string_view language, int indent_width);

// Writes the listing's text (text-mode text) into its code block: every
// byte as it is, each line end of the source (LF, CR LF or a lone CR, as
// Markdown reads them) as the page's line end, every line but an empty one indented `indent_width`
// spaces (which the block's indented fence takes off again), and a line end
// after a last line that has none.
ListingRenderer markdown_renderer(int indent_width);

// The long options among `args` that only colour, number or mark lines,
// each by its name once, in the order given.
std::vector<std::string> look_only_long_options(const std::vector<std::string>& args);

// A Markdown page's warning for each option it ignores: the program's own
// (`program_options`), then the long ones of the command line.
void warn_of_options_markdown_ignores(const PageJob& job, const std::vector<std::string>& program_options,
                                      Status& status);

}  // namespace splice
