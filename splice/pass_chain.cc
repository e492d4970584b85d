// The pass chain: one text in memory, edited by every pass in turn.

#include "splice/pass_chain.h"

#include "platform/file_io.h"
#include "splice/text_edit.h"

namespace splice {

void PassChain::pass(const PassStep& step) {
  ++passes_;
  text_.resize(cut_at_zero(text_).size());
  step(text_);
}

std::string PassChain::take_listing() {
  std::string listing = std::move(text_);
  platform::from_text_mode_in_place(listing);
  return listing;
}

}  // namespace splice
