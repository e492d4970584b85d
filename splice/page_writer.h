#pragma once
// The output page on its way out: LF text comes in pieces, leaves as the
// bytes of the file in large blocks, line ends translated and, when asked,
// colour ends after comment openers taken out. Nothing holds the whole page.

#include <functional>
#include <string>
#include <string_view>

#include "splice/fixup.h"

namespace splice {

class PageWriter {
 public:
  // Takes the next block of the page's bytes; false with `err` on a failure.
  using Sink = std::function<bool(std::string_view bytes, std::string& err)>;

  PageWriter(Sink sink, bool fix_comment_openers);

  void write(std::string_view text);
  // Passes on what is held back; false with the sink's `err` when any block
  // failed (nothing more went to it after that).
  bool finish(std::string& err);
  // Colour ends taken out so far.
  int fixes() const { return double_star_.removed() + single_star_.removed(); }

  static constexpr std::size_t kBlock = std::size_t{1} << 16;

 private:
  void flush(bool at_end);

  Sink sink_;
  bool fix_;
  OpenerFix double_star_{"/**"};
  OpenerFix single_star_{"/*"};
  std::string bytes_;  // translated, not yet fixed
  std::string swept_;  // after the "/**" sweep
  std::string fixed_;  // after both
  bool failed_ = false;
  std::string err_;
};

}  // namespace splice
