#pragma once
// Whether a listing in an output page is one a browser shows as its source:
// well-formed colour elements, nothing left open, and the text, once its
// entities, line breaks and line numbers are read, equal to the source's.
// Written apart from the renderer on purpose: it reads only the page's bytes.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// How a program writes the listing's line ends.
struct ListingForm {
  bool line_numbers = false;
  int indent_width = 0;               // spaces before the marker in the template page
  std::string line_break = "<br />";  // "<br>" for the second generation
  bool indent_lines = true;           // the indent width and two spaces after each break
  bool pre = false;                   // one <pre> element of spans (the rest is not read)
};

struct Soundness {
  bool sound = false;
  std::string fault;  // when not sound: the first fault, where it stands and the bytes around it
};

// What the listing must read as: the source up to its first zero byte, then
// up to its first byte 0x1A, with every CR gone.
std::string expected_listing_text(std::string_view source);

// The first place where the source asks for raw HTML ("<@" or "/*#"; a
// ">@" before them is text), or npos. A listing of such a source shows tags of the author's, not text.
std::size_t raw_html_at(std::string_view source);

// Checks the listing paragraph (or <pre> element) that stands before the
// closing marker of `marker_name` in `page` (the output page's bytes, CR LF
// line ends) against `source`, the source file's bytes. In a <pre> element
// spans nest, a marked line's block is outermost, and line numbers are
// spans of their own, not text.
Soundness check_listing(std::string_view page, std::string_view marker_name,
                        std::string_view source, const ListingForm& form);

// The colours of a listing's comments and keyword marks, and the words of
// its keyword list in order.
struct KeywordColours {
  std::string comment_colour = "008000";
  std::string keyword_colour = "800000";
  std::vector<std::string> words;
};

// Reads the listing as check_listing does and checks its keyword marks: none
// lies inside a comment colour, and they are exactly the whole occurrences
// of the listed words that the page shows wholly outside comment colours, taken
// word by word in list order, a word inside an earlier mark included. Made
// for sources without raw HTML and words without '@'.
Soundness check_keyword_marks(std::string_view page, std::string_view marker_name,
                              const ListingForm& form, const KeywordColours& colours);

// `bytes` with CR, LF, tab, quotes, backslashes and bytes outside printable
// ASCII written as escapes, on one line for a test message.
std::string quoted(std::string_view bytes);

}  // namespace testing_support
