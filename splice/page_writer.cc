/*
 * Gathers page text into blocks for a sink; the first failure sticks and silences later writes,
 * and without a closing finish the last partial block is never sent.
 */
#include "splice/page_writer.h"

#include "platform/file_io.h"

namespace splice {

PageWriter::PageWriter(Sink sink, bool bare_lf) : sink_(std::move(sink)), bare_lf_(bare_lf) {
  // Holds 65536 + 8192 bytes, because the write that crosses kBlock is appended whole before the
  // flush.
  bytes_.reserve(kBlock + kBlock / 8);
}

void PageWriter::write(std::string_view text) {
  if (failed_) return;
  if (bare_lf_) {
    bytes_.append(text);
  } else {
    platform::append_text_mode(text, bytes_);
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
