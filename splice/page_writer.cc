#include "splice/page_writer.h"

#include <cstring>

namespace splice {

PageWriter::PageWriter(Sink sink) : sink_(std::move(sink)) {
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
    if (bytes_.size() >= kBlock) flush();
  }
  if (bytes_.size() >= kBlock) flush();
}

void PageWriter::flush() {
  if (failed_) return;
  if (!bytes_.empty() && !sink_(bytes_, err_)) failed_ = true;
  bytes_.clear();
}

bool PageWriter::finish(std::string& err) {
  flush();
  if (!failed_) return true;
  err = err_;
  return false;
}

}  // namespace splice
