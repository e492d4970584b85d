// subst1: the page run with the first generation's settings, which render the
// source's text-mode bytes with escapes and line breaks only.

#include "subst1/driver.h"

#include "platform/help_table.h"
#include "splice/page_run.h"
#include "subst1/options_table.h"

namespace subst1 {

namespace {

constexpr char kProgram[] = "subst1";
constexpr char kUsage[] = "usage: subst1 TEMPLATE SOURCEDIR [NAME]\n";
constexpr char kParagraphOpening[] = "\n<p><strong><font face=\"Courier New\" size=\"4\">";

}  // namespace

namespace {

// subst1 takes no options and runs no passes; its page's look is fixed.
class Subst1Program : public splice::PageProgram {
 public:
  void parse_options(const std::vector<std::string>&, splice::Status&) override {}
  int run_passes(splice::PassChain&, const splice::ListingOptions&, bool, splice::Status&) override {
    return 0;
  }
  splice::PageLayout page_layout(int /*indent_width*/,
                                 const splice::ListingOptions& /*listing*/) const override {
    return {kParagraphOpening, ""};
  }
  splice::ListingStyle listing_style() const override { return {}; }
};

}  // namespace

int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err) {
  Subst1Program program;
  const std::string help = platform::format_help(help_table());
  return splice::run_page(splice::kFirstGeneration, {kProgram, help, kUsage}, program,
                          command_line, out, err);
}

}  // namespace subst1
