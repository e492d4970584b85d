// The fix-up as a filter over the page's bytes. Patterns hold no line end, so
// it gives the same result before or after the text-mode translation.

#include "splice/fixup.h"

#include <algorithm>
#include <cstring>

#include "splice/text_edit.h"

namespace splice {

namespace {

constexpr std::string_view kColourEnd = "</font>";
// The bytes after an occurrence that decide whether it is whole: a word byte,
// or a highlight mark's closing "<@/".
constexpr std::size_t kLookAhead = 3;

}  // namespace

OpenerFix::OpenerFix(std::string_view opener)
    : pattern_(std::string(opener) + std::string(kColourEnd)), opener_size_(opener.size()) {}

void OpenerFix::feed(std::string_view bytes, std::string& out) {
  if (!pending_.empty()) {
    // Settle the held bytes with just enough of the new ones. When what is
    // then held is the new bytes unchanged, take them back from the input.
    const std::size_t m = std::min(bytes.size(), pattern_.size() + kLookAhead);
    pending_.append(bytes.data(), m);
    process(false, out);
    const std::size_t held = pending_.size();
    if (held > m || bytes.compare(m - held, held, pending_) != 0) {
      pending_.append(bytes.substr(m));
      process(false, out);
      return;
    }
    pending_.clear();
    bytes.remove_prefix(m - held);
  }
  // Most of a page holds no occurrence: pass on all before the first one, or
  // all but the bytes that may begin one, without holding them first.
  const std::size_t k = find_pattern(bytes, 0);
  const std::size_t clear =
      k != std::string_view::npos ? k : bytes.size() - std::min(bytes.size(), pattern_.size() - 1);
  if (clear > 0) {
    out.append(bytes.data(), clear);
    emitted_ += clear;
    last_emitted_ = static_cast<unsigned char>(bytes[clear - 1]);
  }
  pending_.assign(bytes.substr(clear));
  process(false, out);
}

std::size_t OpenerFix::find_pattern(std::string_view bytes, std::size_t from) const {
  // Anchored on the opener's last byte, which is rarer in a page than its
  // first ('/' ends every tag).
  const std::size_t anchor = opener_size_ - 1;
  const std::size_t len = pattern_.size();
  for (std::size_t at = from + anchor; at + (len - anchor) <= bytes.size();) {
    const void* hit = std::memchr(bytes.data() + at, pattern_[anchor], bytes.size() - at);
    if (hit == nullptr) break;
    const auto at_anchor = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
    const std::size_t start = at_anchor - anchor;
    if (start + len > bytes.size()) break;
    if (bytes.compare(start, len, pattern_) == 0) return start;
    at = start + anchor + 1;
  }
  return std::string_view::npos;
}

void OpenerFix::finish(std::string& out) { process(true, out); }

void OpenerFix::emit(std::size_t from, std::size_t to, std::string& out) {
  if (to <= from) return;
  out.append(pending_, from, to - from);
  emitted_ += to - from;
  last_emitted_ = static_cast<unsigned char>(pending_[to - 1]);
}

void OpenerFix::process(bool at_end, std::string& out) {
  std::string& buf = pending_;
  const std::size_t len = pattern_.size();
  std::size_t from = 0;  // bytes before this are passed on
  for (;;) {
    const std::size_t k = find_pattern(buf, from);
    if (k == std::string::npos) {
      // The last bytes may begin an occurrence that the next piece completes.
      const std::size_t keep = at_end ? 0 : std::min(buf.size() - from, len - 1);
      emit(from, buf.size() - keep, out);
      buf.erase(0, buf.size() - keep);
      return;
    }
    const std::size_t end = k + len;
    if (!at_end && buf.size() < end + kLookAhead) {
      emit(from, k, out);
      buf.erase(0, k);
      return;
    }
    // The byte before is the last one passed on when the occurrence starts
    // where an earlier one was taken out.
    const unsigned char before = k > from ? static_cast<unsigned char>(buf[k - 1]) : last_emitted_;
    const bool at_start = emitted_ + (k - from) == 0;
    bool whole = true;
    if (!at_start) {
      if (end < buf.size() && is_word_byte(static_cast<unsigned char>(buf[end]))) whole = false;
      if (is_word_byte(before)) whole = false;
      if (end + 2 < buf.size() && buf.compare(end, 3, "<@/") == 0) whole = false;
    }
    if (!whole) {
      emit(from, end, out);
      from = end;
      continue;
    }
    // The opener moves up to the removed colour end's last bytes and is
    // looked at again there: a colour end may follow it once more.
    emit(from, k, out);
    buf.replace(end - opener_size_, opener_size_, pattern_, 0, opener_size_);
    from = end - opener_size_;
    ++removed_;
  }
}

int fix_comment_openers_text(std::string& page) {
  OpenerFix double_star("/**");
  OpenerFix single_star("/*");
  std::string swept;
  double_star.feed(page, swept);
  double_star.finish(swept);
  page.clear();
  single_star.feed(swept, page);
  single_star.finish(page);
  return double_star.removed() + single_star.removed();
}

}  // namespace splice
