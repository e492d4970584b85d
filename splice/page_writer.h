#pragma once
// The output page on its way out: LF text comes in pieces and leaves as the
// bytes of the file in large blocks, line ends translated to CR LF unless the
// page keeps bare LF ones. Nothing holds the whole page.

#include <functional>
#include <string>
#include <string_view>

namespace splice {

class PageWriter {
 public:
  // Takes the next block of the page's bytes; false with `err` on a failure.
  using Sink = std::function<bool(std::string_view bytes, std::string& err)>;

  explicit PageWriter(Sink sink, bool bare_lf = false);

  void write(std::string_view text);
  // Passes on what is held back; false with the sink's `err` when any block
  // failed (nothing more went to it after that).
  bool finish(std::string& err);

  static constexpr std::size_t kBlock = std::size_t{1} << 16;

 private:
  void flush();

  Sink sink_;
  bool bare_lf_;
  std::string bytes_;  // translated, not yet passed on
  bool failed_ = false;
  std::string err_;
};

}  // namespace splice
