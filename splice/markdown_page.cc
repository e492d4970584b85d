// Markdown pages: the code block's fences and text, and the warnings of the
// options a code block has no place for.

#include "splice/markdown_page.h"

#include <algorithm>

#include "splice/code_fence.h"
#include "splice/render.h"

namespace splice {

std::string info_string(std::string_view language) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("+-_.#").find(c) != std::string_view::npos;
  };
  if (language.empty() || !std::all_of(language.begin(), language.end(), plain)) return {};
  return std::string(language);
}

PageLayout markdown_layout(std::string_view text, std::string_view language, int indent_width) {
  const std::string indent = make_spaces(indent_width);
  const std::string fence = backtick_fence(text);
  return {"\n" + indent + fence + info_string(language) + "\n", indent, indent + fence};
}

namespace {

// The listing is text-mode text, its CR LFs already LFs: a CR left in it is
// a lone one of the source, which Markdown reads as a line end too.
void write_code_text(std::string_view text, const std::string& indent, const TextSink& emit) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) {
      if (!indent.empty()) emit(indent);
      emit(line);
    }
    emit("\n");
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

ListingRenderer markdown_renderer(int indent_width) {
  return [indent = make_spaces(indent_width)](std::string_view listing, const MarkupContext&,
                                              RenderState&, const TextSink& emit) {
    write_code_text(listing, indent, emit);
  };
}

std::vector<std::string> look_only_long_options(const std::vector<std::string>& args) {
  static constexpr std::string_view kLookOnly[] = {
      "--classes",       "--line-anchors", "--wrap",        "--mark-lines",  "--mark-colour",
      "--string-colour", "--colour",       "--number-from", "--line-comment"};
  std::vector<std::string> names;
  for (const std::string_view arg : args) {
    for (const std::string_view name : kLookOnly) {
      const bool given = arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
      if (given && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    }
  }
  return names;
}

void warn_of_options_markdown_ignores(const PageJob& job, const std::vector<std::string>& program_options,
                                      Status& status) {
  for (const std::vector<std::string>* names : {&program_options, &job.look_options}) {
    for (const std::string& name : *names) {
      status.warning("--format=markdown ignores " + name + ": a code block holds only the text");
    }
  }
}

}  // namespace splice
