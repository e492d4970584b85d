#pragma once
// The third stage of a page run: one listing per marker, its source read,
// laid out, coloured by the program's passes or a language's lexer, and
// ready to be rendered into the page in its form.

#include <optional>
#include <string>
#include <vector>

#include "splice/generation.h"
#include "splice/language_words.h"
#include "splice/page_markers.h"
#include "splice/program.h"
#include "splice/status.h"
#include "splice/template.h"

namespace splice {

// What the listings of one page are made with, and what making them finds:
// the languages' word tables, which the splices' renderers refer to (keep
// this while the page is made), and the shipped lists read.
struct ListingContext {
  ListingContext(const Generation& g, const ProgramParts& p)
      : generation(g), parts(p), bare_passes(without_words(p.passes)), words(p.words) {}
  const Generation& generation;
  const ProgramParts& parts;
  // The passes of a Markdown listing: they cut and dedent as the program's
  // do, but mark no word, so that its text stays the source's.
  PassPlan bare_passes;
  LanguageWords words;
  std::vector<std::string> lists_read;
};

// Every listing of the page, in page order; none once a listing failed (its
// error reported). Each source read is added to `inputs`.
std::optional<std::vector<Splice>> make_splices(ListingContext& ctx, const std::vector<MarkerJob>& jobs,
                                                Status& status, std::vector<std::string>& inputs);

}  // namespace splice
