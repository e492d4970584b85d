#pragma once
// Keyword and context lists, the comment test, and the marking steps that wrap
// listed words in highlight marks for the renderer to colour.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "splice/markup.h"
#include "splice/render.h"
#include "splice/text_edit.h"

namespace splice {

inline constexpr char kDefaultMarkColour[] = "800000";

// How a mark's tags are written: in the listing's form and, where that
// form takes class names, with the class of the mark's list ("k1", "g2").
struct MarkForm {
  OutputForm form;
  std::string class_name;
};

// "<@font color="#COLOUR">@WORD<@/font>@" (or the form's own tags): the
// raw-mode switches let the tags reach the page while the word is escaped
// like any other text.
std::string highlight_mark(std::string_view colour, std::string_view word, const MarkForm& how = {});

// The white-space separated words of the file, in order, duplicates kept.
// Returns false with `err` when the file cannot be read.
bool load_word_list(const std::string& path, std::vector<std::string>& words, std::string& err);

// The words of a keyword list's bytes, as load_word_list splits them.
std::vector<std::string> split_word_list(std::string_view bytes);

// The file's entries: split at CR, the byte after each CR dropped; a file
// without CR is split at LF. Returns false with `err` when it cannot be read.
bool load_line_list(const std::string& path, std::vector<std::string>& entries, std::string& err);

// The entries of a context list's bytes, as load_line_list splits them.
std::vector<std::string> split_line_list(std::string_view bytes);

// Whether the listing shows the byte at `n` as code: the markup meets it on
// its own, outside every comment colour (those of "/*", "//", each pair of
// `delimiters` and `line_comment`) and outside raw mode, and it starts no
// sequence itself. The marking passes mark a word only there.
bool is_code_at(std::string_view text, Pos n, const DelimiterTable& delimiters,
                std::string_view line_comment = {});

// Called before each mark with the text as it then stands (in two pieces)
// and the mark's position.
using MarkTrace = std::function<void(std::string_view marked, std::string_view rest, Pos pos)>;

struct KeywordMarking {
  MarkRule rule = MarkRule::SkipMarked;
  MarkTrace trace;  // none: marks are not traced
  // Words of letters and digits are found in one sweep where that gives the
  // same marks; false: a sweep for every word (the plain way, for tests).
  bool one_sweep = true;
};

// Wraps every whole occurrence of each word that the listing shows as code,
// every byte of it (as is_code_at tells it), in its mark, as sweeps word by word in list order
// would; returns how many marks it made.
int mark_keywords(std::string& text, const std::vector<std::string>& words,
                  const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                  const KeywordMarking& how = {}, std::string_view line_comment = {},
                  const MarkForm& form = {});

// For each (context, word) pair of `entries`, marks the word's first place in
// every occurrence of the context where the listing shows the word there as
// code; returns how many marks it made.
int mark_in_context(std::string& text, const std::vector<std::string>& entries,
                    const std::optional<std::string>& colour, const DelimiterTable& delimiters,
                    std::string_view line_comment = {}, const MarkForm& form = {});

}  // namespace splice
