// The passes of both generations that mark: the current one cuts regions
// and counts its marks, the second traces each mark on a console line.

#include "splice/passes.h"

#include <functional>
#include <string>

#include "splice/marking.h"
#include "splice/region.h"

namespace splice {

namespace {

// One listing's passes in the current generation's way: "|" after each pass
// and a line end after the last; the default dedent is made once, by the
// first cut.
class CountedPasses {
 public:
  CountedPasses(const PassPlan& plan, const ListingOptions& layout, bool region_cut, Status& status)
      : plan_(plan), layout_(layout), region_cut_(region_cut), status_(status) {}

  int run(PassChain& chain, const DelimiterTable& delimiters) {
    const std::string_view line_comment = layout_.line_comment;
    // A listing read as its language gets its words coloured as it is rendered.
    for (std::size_t k = 0; layout_.syntax.empty() && k < plan_.passes.size(); ++k) {
      const MarkingPass& p = plan_.passes[k];
      const MarkForm form{layout_.form, p.class_name};
      pass(chain, [&](std::string& text) {
        if (p.contexts) return mark_in_context(text, p.words, p.colour, delimiters, line_comment, form);
        return mark_keywords(text, p.words, p.colour, delimiters, {}, line_comment, form);
      });
    }
    if (chain.passes() == 0) pass(chain, [](std::string&) { return 0; });
    status_.progress('\n');
    return lines_before_;
  }

 private:
  void pass(PassChain& chain, const std::function<int(std::string&)>& mark) {
    const bool first = chain.passes() == 0;
    chain.pass([&](std::string& text) {
      if (plan_.region_only) cut_region(text);
      // A named region was cut before the passes; the first one dedents it.
      if (first && region_cut_ && !layout_.dedent_auto) {
        show_cut(dedent_region(text, region_options(), default_dedent_pending_), plan_.show_dedent_width,
                 status_);
      }
      status_.progress('*', static_cast<std::size_t>(mark(text)));
    });
    status_.progress('|');
  }

  void cut_region(std::string& text) {
    const RegionCut done = extract_region(text, region_options(), default_dedent_pending_);
    if (done.cut && lines_before_ == 0) lines_before_ = done.lines_before;
    show_cut(done, plan_.show_dedent_width, status_);
  }

  // With --dedent=auto the common indentation comes off afterwards instead.
  RegionOptions region_options() const {
    if (layout_.dedent_auto) return {0, true};
    return plan_.region;
  }

  const PassPlan& plan_;
  const ListingOptions& layout_;
  bool region_cut_;
  Status& status_;
  bool default_dedent_pending_ = true;
  int lines_before_ = 0;
};

// The second generation's passes: one per keyword list, the first always
// (with no words when there is none); each traces every mark it makes and
// ends its console line. A word inside an earlier mark is whole again.
void run_traced_passes(PassChain& chain, const PassPlan& plan, const DelimiterTable& delimiters,
                       Status& status) {
  static const MarkingPass kNoWords;
  KeywordMarking how{MarkRule::IgnoreMarks, {}};
  how.trace = [&](std::string_view marked, std::string_view rest, Pos pos) {
    status.progress(marked);
    status.progress(rest);
    status.progress(' ' + std::to_string(pos) + "\n*");
  };
  std::size_t k = 0;
  do {
    const MarkingPass& p = k < plan.passes.size() ? plan.passes[k] : kNoWords;
    chain.pass([&](std::string& text) { mark_keywords(text, p.words, p.colour, delimiters, how); });
    status.progress('\n');
  } while (++k < plan.passes.size());
}

}  // namespace

int run_marking_passes(PassChain& chain, const PassPlan& plan, const DelimiterTable& delimiters,
                       const ListingOptions& layout, bool region_cut, Status& status) {
  if (plan.traced) {
    run_traced_passes(chain, plan, delimiters, status);
    return 0;
  }
  return CountedPasses(plan, layout, region_cut, status).run(chain, delimiters);
}

}  // namespace splice
