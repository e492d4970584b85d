/*
 * A linked stack that owns its nodes through unique_ptr, cut by named marker lines that nest (link
 * inside push) and cross (uses-head opens in pop and closes after it).
 */
#include <memory>

class Stack {
 public:
  //////// push
  void push(int value) {
    auto n = std::make_unique<Node>();
    //////// link
    n->value = value;
    // The old head moves into the new node before head_ is overwritten, or the rest of the chain
    // would be freed.
    n->next = std::move(head_);
    head_ = std::move(n);
    //////// link
  }
  //////// push

  //////// pop
  int pop() {
    //////// uses-head
    int value = head_->value;
    // The value is copied out first, since this assignment frees the node that held it.
    head_ = std::move(head_->next);
    return value;
  }
  //////// pop

 private:
  struct Node { int value; std::unique_ptr<Node> next; };
  std::unique_ptr<Node> head_;
  //////// uses-head
};
