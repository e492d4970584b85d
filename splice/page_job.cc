// The command line of a page program: its long options, wherever they
// stand, then TEMPLATE SOURCEDIR [NAME [OPTION...]].

#include "splice/page_job.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

#include "platform/command_line.h"
#include "splice/language_set.h"
#include "splice/markdown_page.h"
#include "splice/pre_page.h"
#include "splice/theme.h"

namespace splice {

namespace {

// A whole decimal number from `min` up, or none.
std::optional<int> whole_number(std::string_view text, int min) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < min) return std::nullopt;
  return n;
}

// "bad value for 'ARG'" for an option of `known` with a value it cannot
// take, else "unknown option 'ARG'".
std::string option_error(std::string_view arg, std::initializer_list<std::string_view> known) {
  for (const std::string_view k : known) {
    if (arg.starts_with(k)) return "bad value in '" + std::string(arg) + "'";
  }
  return "unknown option '" + std::string(arg) + "'";
}

// The value of `arg` after `name`, when `arg` begins with it.
std::optional<std::string_view> value_of(std::string_view arg, std::string_view name) {
  if (!arg.starts_with(name)) return std::nullopt;
  return arg.substr(name.size());
}

// "KIND:RRGGBB" of --colour=: a kind of the listing's bytes and its colour.
bool take_kind_colour(std::string_view value, ListingOptions& o) {
  const std::size_t colon = value.find(':');
  const std::optional<Kind> kind = kind_named(value.substr(0, colon));
  if (colon == std::string_view::npos || !kind || !platform::is_colour_value(value.substr(colon + 1))) {
    return false;
  }
  o.kind_colours[static_cast<std::size_t>(*kind)] = std::string(value.substr(colon + 1));
  return true;
}

// Takes one of the long options that choose the listing's form, its marked
// lines, its look and its colours; false when `arg` is none of them or its
// value is bad.
bool take_form_option(std::string_view arg, ListingOptions& o) {
  if (take_look_option(arg, o)) return true;
  if (const auto k = value_of(arg, "--colour=")) return take_kind_colour(*k, o);
  const auto h = value_of(arg, "--string-colour=");
  if (!h || !platform::is_colour_value(*h)) return false;
  o.string_colour = std::string(*h);
  return true;
}

// Takes one long option that shapes a listing; false with `why` when its
// value is bad or it is none of them.
bool take_listing_option(std::string_view arg, ListingOptions& o, std::string& why) {
  if (take_form_option(arg, o)) return true;
  if (const auto v = value_of(arg, "--region="); v && !v->empty()) {
    o.region = std::string(*v);
  } else if (arg == "--dedent=auto") {
    o.dedent_auto = true;
  } else if (arg == "--number-from=source") {
    o.number_from_source = true;
  } else if (const auto n = value_of(arg, "--number-from="); n && whole_number(*n, 0)) {
    o.number_from = whole_number(*n, 0);
  } else if (const auto t = value_of(arg, "--tab-width="); t && whole_number(*t, 1)) {
    o.tab_width = *whole_number(*t, 1);
  } else if (const auto c = value_of(arg, "--line-comment="); c && !c->empty()) {
    o.line_comment = std::string(*c);
  } else if (const auto l = value_of(arg, "--lines="); l && parse_line_list(*l)) {
    o.lines = parse_line_list(*l);
  } else if (take_language_option(arg, o.syntax, o.language_dir)) {
  } else {
    why = option_error(arg, {"--region=", "--dedent=", "--number-from=", "--tab-width=",
                             "--line-comment=", "--format=", "--lines=", "--mark-lines=",
                             "--mark-colour=", "--syntax=", "--language-dir=", "--string-colour=",
                             "--colour="});
    return false;
  }
  return true;
}

// Whether the long options can be given together; false with `why` when
// two of them ask for what cannot be done at once.
bool options_agree(const PageJob& cmd, std::string& why) {
  const bool to_console = cmd.output == "-";
  if (cmd.in_place && cmd.output) {
    why = "--in-place and --output name two pages";
  } else if (to_console && cmd.check) {
    why = "--check has no page to compare with --output=-";
  } else if (to_console && cmd.depfile) {
    why = "--depfile needs an output page that is a file";
  } else if (cmd.listing.lines && cmd.listing.region) {
    why = "--lines and --region both choose the lines shown";
  } else if (cmd.listing.form.markdown() && !cmd.print_css && !cmd.in_place && !cmd.output) {
    // A Markdown file's name is its own: "README.md" + "l" names no page.
    why = "--format=markdown needs --in-place or --output=FILE";
  } else {
    return true;
  }
  return false;
}

// Takes the long options out of `args`, wherever they stand; false with
// `why` on one that is unknown or has a bad value.
bool take_long_options(const Generation& generation, std::vector<std::string>& args,
                       PageJob& cmd, std::string& why) {
  std::vector<std::string> kept;
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) {
      kept.push_back(arg);
    } else if (arg == "--check") {
      cmd.check = true;
    } else if (arg == "--all") {
      cmd.all = true;
    } else if (arg == "--in-place") {
      cmd.in_place = true;
    } else if (arg == "--quiet") {
      cmd.quiet = true;
    } else if (arg.starts_with("--output=") && arg.size() > 9) {
      cmd.output = arg.substr(9);
    } else if (generation.listing_options && arg.starts_with("--depfile=") && arg.size() > 10) {
      cmd.depfile = arg.substr(10);
    } else if (generation.listing_options && arg == "--print-css") {
      cmd.print_css = true;
    } else if (generation.listing_options && arg.starts_with("--theme=") && parse_theme(arg.substr(8))) {
      cmd.theme = arg.substr(8);
    } else if (!generation.listing_options || arg.starts_with("--output=") ||
               arg.starts_with("--depfile=") || arg.starts_with("--theme=")) {
      why = option_error(arg, {"--output=", "--depfile=", "--theme="});
      return false;
    } else if (!take_listing_option(arg, cmd.listing, why)) {
      return false;
    }
  }
  args = std::move(kept);
  return options_agree(cmd, why);
}

}  // namespace

std::optional<PageJob> parse_page_job(const Generation& generation,
                                              std::vector<std::string> args, std::string& why) {
  PageJob cmd;
  cmd.look_options = look_only_long_options(args);
  if (!take_long_options(generation, args, cmd, why)) return std::nullopt;
  // A stylesheet needs no page: every argument is an option.
  if (cmd.print_css) {
    cmd.options = std::move(args);
    return cmd;
  }
  if (args.size() < 2) return std::nullopt;
  cmd.template_path = args[0];
  cmd.source_dir = args[1];
  // With --all no argument names a marker: options follow the directory.
  const std::size_t first_option = cmd.all ? 2 : 3;
  std::vector<std::string>& rest = generation.options_after_name ? cmd.options : cmd.ignored;
  if (args.size() > first_option) rest.assign(args.begin() + first_option, args.end());
  // Without options the name counts only as the last argument.
  if (!cmd.all && args.size() >= 3 && (generation.options_after_name || args.size() == 3)) {
    cmd.marker_name = args[2];
  }
  return cmd;
}

}  // namespace splice
