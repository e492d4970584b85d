// subst1: the page run with the first generation's settings, which render the
// source's text-mode bytes with escapes and line breaks only.

#include "subst1/driver.h"

#include "splice/page_run.h"

namespace subst1 {

namespace {

constexpr char kProgram[] = "subst1";
constexpr char kHelp[] =
    "usage: subst1 TEMPLATE SOURCEDIR [NAME] [--check]\n"
    "       subst1 TEMPLATE SOURCEDIR --all [--check]\n"
    "       subst1 --help | --version\n"
    "\n"
    "The first generation of subst: splices the source file SOURCEDIR\\NAME, escaped\n"
    "into HTML with a <br> per line, into the template page at its marker\n"
    "\"<!-- substitution NAME -->\" and writes the page with \"l\" appended to its\n"
    "name: x.htm gives x.html. NAME counts only when it is the third and last\n"
    "argument; otherwise the page's first \"<!--\" comment is the marker. Nothing is\n"
    "coloured: \"/*# <tag> */\" in the source passes an HTML tag into the page.\n"
    "The paragraph's face is Courier New, its size 4.\n"
    "\n"
    "Options:\n"
    "  --check       anywhere on the line, not counted among the arguments: make\n"
    "                the page but write no file; exit 0 when the output page is up\n"
    "                to date, 1 when it differs or is missing\n"
    "  --all         fill every \"<!-- substitution NAME -->\" marker of the page\n"
    "                from SOURCEDIR\\NAME in one write\n"
    "  --in-place    write the page over TEMPLATE itself (with --check: compare\n"
    "                TEMPLATE); running again changes nothing; a marker without\n"
    "                its closing marker fails the run, and bare LF line ends stay\n"
    "  --output=FILE write the page to FILE\n"
    "  --quiet       accepted; subst1 prints nothing on standard output anyway\n"
    "\n"
    "Example:\n"
    "  subst1 page.htm src Hello.java\n"
    "  subst1 page.htm src --all --in-place\n";

constexpr char kUsage[] = "usage: subst1 TEMPLATE SOURCEDIR [NAME]\n";
constexpr char kParagraphOpening[] = "<p><strong><font face=\"Courier New\" size=\"4\">";

}  // namespace

namespace {

// subst1 takes no options and runs no passes; its page's look is fixed and
// not indented.
int run(const std::vector<std::string>& command_line, splice::Status& status) {
  const splice::ProgramText text{kProgram, kHelp, kUsage};
  int exit_status = 0;
  const std::optional<splice::PageJob> job =
      splice::start_page_run(splice::kFirstGeneration, text, command_line, status, exit_status);
  if (!job) return exit_status;
  splice::OpenedPage page;
  std::string why;
  if (!splice::open_page_markers(splice::kFirstGeneration, *job, page, status, why)) {
    return status.error(why);
  }
  splice::ProgramParts parts;
  parts.look = {kParagraphOpening, {}, false};
  return splice::make_page(splice::kFirstGeneration, *job, page, parts, status);
}

}  // namespace

int run_subst1(const std::vector<std::string>& command_line, std::ostream& out,
               std::ostream& err) {
  return splice::run_guarded(kProgram, out, err,
                             [&](splice::Status& status) { return run(command_line, status); });
}

}  // namespace subst1
