#pragma once
// The chain of marking passes over a source's text, held in memory from the
// source to the listing: nothing is written beside the source.

#include <functional>
#include <string>

namespace splice {

using PassStep = std::function<void(std::string&)>;

// Each pass takes the text the one before it left (the first takes the
// source's bytes), cut at its first zero byte, and edits it.
class PassChain {
 public:
  explicit PassChain(std::string source_text) : text_(std::move(source_text)) {}

  void pass(const PassStep& step);
  int passes() const { return passes_; }

  // The last pass's text as a text-mode read gives it: CR LF as LF, ending
  // at a byte 0x1A. Takes the text: call it once, after the last pass.
  std::string take_listing();

 private:
  std::string text_;
  int passes_ = 0;
};

}  // namespace splice
