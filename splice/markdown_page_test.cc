#include "splice/markdown_page.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "splice/code_fence.h"

namespace splice {
namespace {

TEST(CodeFence, LongerThanEveryBacktickRun) {
  const struct {
    std::string_view text;
    std::string_view fence;
  } cases[] = {
      {"", "```"},
      {"no ticks", "```"},
      {"a `b` c", "```"},
      {"``", "```"},
      {"```", "````"},
      {"x ```` y ``````` z `", "````````"},
      {"ends in ``````", "```````"},
  };
  for (const auto& c : cases) EXPECT_EQ(backtick_fence(c.text), c.fence) << c.text;
}

// Where the old block of a marker that ends at `from` may begin: after the
// code block on the next line when there is one that something closes.
TEST(CodeFence, SkipsOnlyAClosedBlockRightAfterTheMarkerLine) {
  const std::string_view marker = "<!-- m -->";
  const struct {
    std::string_view after_marker;
    std::string_view rest_after_skip;  // what the page holds from the returned offset
  } cases[] = {
      {"\n```c\n<!-- x -->\n```\n<!-- fin -->", "\n<!-- fin -->"},
      {"\n````\n```\n````\nrest", "\nrest"},
      {"\n  ~~~\n```\n~~~~  \nrest", "\nrest"},
      {"\n```\na\n   ```\nrest", "\nrest"},
      // No block, or none right after the marker's line: nothing is skipped.
      {"\n<!-- fin -->\n```\nx\n```\n", "\n<!-- fin -->\n```\nx\n```\n"},
      {"\n\n```\nx\n```\n", "\n\n```\nx\n```\n"},
      {"\n    ```\nx\n```\n", "\n    ```\nx\n```\n"},
      // A closing fence shorter than the opening one, of the other byte, with
      // text after it or indented four spaces closes nothing.
      {"\n````\nx\n```\n~~~~\n```` y\n    ````\n", "\n````\nx\n```\n~~~~\n```` y\n    ````\n"},
      // A backtick fence's info string holds no backtick: no fence.
      {"\n``` a`b\nx\n```\n", "\n``` a`b\nx\n```\n"},
      {"\n``\nx\n``\n", "\n``\nx\n``\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string page = std::string(marker) + std::string(c.after_marker);
    const std::size_t at = skip_code_block(page, marker.size());
    EXPECT_EQ(std::string_view(page).substr(at), c.rest_after_skip) << c.after_marker;
  }
}

std::string rendered_block(std::string_view text, std::string_view language, int indent) {
  const PageLayout fences = markdown_layout(text, language, indent);
  std::string out = fences.paragraph_opening;
  RenderState st;
  const RenderOptions opts;
  const DelimiterTable delimiters;
  const MarkupContext ctx{opts, delimiters, indent};
  markdown_renderer(indent)(text, ctx, st, [&](std::string_view piece) { out += piece; });
  return out + fences.paragraph_closing;
}

TEST(MarkdownPage, CodeBlockHoldsTheTextAsItIs) {
  const struct {
    std::string_view text;
    std::string_view language;
    int indent;
    std::string_view block;
  } cases[] = {
      {"a < b && \"c\"\n", "c", 0, "\n```c\na < b && \"c\"\n```"},
      {"no line end", "python", 0, "\n```python\nno line end\n```"},
      {"", "cpp", 0, "\n```cpp\n```"},
      {"x ``` y\n", "", 0, "\n````\nx ``` y\n````"},
      // A CR left in text-mode text is a lone one of the source: a line end.
      {"a\rb\r\nc", "", 0, "\n```\na\nb\n\nc\n```"},
      {"a\n\n\tb\n", "java", 2, "\n  ```java\n  a\n\n  \tb\n  ```"},
      // A name a renderer would not read as one word gives no info string.
      {"x\n", "my lang", 0, "\n```\nx\n```"},
      {"x\n", "c`", 0, "\n```\nx\n```"},
      {"x\n", "c++", 0, "\n```c++\nx\n```"},
  };
  for (const auto& c : cases) EXPECT_EQ(rendered_block(c.text, c.language, c.indent), c.block) << c.text;
}

TEST(MarkdownPage, LookOnlyLongOptionsNamedOnceInOrder) {
  const std::vector<std::string> args = {"--wrap",         "page.md",     "--colour=number:000000",
                                         "--mark-lines=3", "--wrap",      "--colour=doc:000000",
                                         "--in-place",     "--lines=1-2", "--mark-colour=ffffff",
                                         "--classes",      "--syntax=c",  "--line-anchors"};
  EXPECT_EQ(look_only_long_options(args),
            (std::vector<std::string>{"--wrap", "--colour", "--mark-lines", "--mark-colour", "--classes",
                                      "--line-anchors"}));
}

}  // namespace
}  // namespace splice
