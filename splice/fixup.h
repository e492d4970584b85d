#pragma once
// The last step of a run: colour ends written straight after a comment opener
// ("/*</font>", "/**</font>") are taken out of the output page as it streams
// past.

#include <cstdint>
#include <string>
#include <string_view>

namespace splice {

// Takes "</font>" out after every whole `opener` in a page fed in pieces: the
// removals of a search over the whole page that looks again where it removed
// and goes on after an occurrence that is not whole. Holds back only the few
// bytes that may still become a match.
class OpenerFix {
 public:
  explicit OpenerFix(std::string_view opener);

  // Appends the fixed form of the next bytes of the page to `out`.
  void feed(std::string_view bytes, std::string& out);
  // The page has ended: appends what was held back.
  void finish(std::string& out);
  int removed() const { return removed_; }

 private:
  void process(bool at_end, std::string& out);
  // The first occurrence of the pattern at or after `from`, or npos.
  std::size_t find_pattern(std::string_view bytes, std::size_t from) const;
  void emit(std::size_t from, std::size_t to, std::string& out);

  std::string pattern_;
  std::size_t opener_size_;
  std::string pending_;
  std::uint64_t emitted_ = 0;  // bytes passed on so far
  unsigned char last_emitted_ = 0;
  int removed_ = 0;
};

// Both sweeps over a whole page, every "/**" before any "/*"; returns the
// number of removals.
int fix_comment_openers_text(std::string& page);

}  // namespace splice
