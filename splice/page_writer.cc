#include "splice/page_writer.h"

#include <cstring>

namespace splice {

PageWriter::PageWriter(Sink sink, bool fix_comment_openers)
    : sink_(std::move(sink)), fix_(fix_comment_openers) {
  bytes_.reserve(kBlock + kBlock / 8);
}

void PageWriter::write(std::string_view text) {
  if (failed_) return;
  // Text-mode line ends, one run of bytes up to each LF at a time.
  for (std::size_t from = 0; from < text.size();) {
    const void* lf = std::memchr(text.data() + from, '\n', text.size() - from);
    const std::size_t to = lf == nullptr ? text.size()
                                         : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
    bytes_.append(text, from, to - from);
    if (lf == nullptr) break;
    bytes_ += "\r\n";
    from = to + 1;
    if (bytes_.size() >= kBlock) flush(false);
  }
  if (bytes_.size() >= kBlock) flush(false);
}

void PageWriter::flush(bool at_end) {
  if (failed_) return;
  std::string* out = &bytes_;
  if (fix_) {
    double_star_.feed(bytes_, swept_);
    if (at_end) double_star_.finish(swept_);
    single_star_.feed(swept_, fixed_);
    if (at_end) single_star_.finish(fixed_);
    swept_.clear();
    out = &fixed_;
  }
  if (!out->empty() && !sink_(*out, err_)) failed_ = true;
  out->clear();
  bytes_.clear();
}

bool PageWriter::finish(std::string& err) {
  flush(true);
  if (!failed_) return true;
  err = err_;
  return false;
}

}  // namespace splice
