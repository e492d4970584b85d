// A stack of fixed capacity over a std::vector<T>, and a function
// that measures arguments with it.
#include <cstddef>
#include <cstring>
#include <vector>

// Finds the length of the longest argument by way of a bounded last-in, first-out stack: the
// lengths are pushed in order, popped in reverse, widened to long and scanned for the maximum.
template<typename T>
class Stack {
 public:
  explicit Stack(std::size_t capacity) { items_.reserve(capacity); }

  bool push(const T& x) {
    // The limit is what reserve really allocated, which may exceed the request; push_back
    // therefore never reallocates.
    if (items_.size() == items_.capacity()) return false;  // full
    items_.push_back(x);
    return true;
  }

  // Needs a non-empty stack; the copy is taken before pop_back destroys the element.
  T pop() {
    T top = items_.back();
    items_.pop_back();
    return top;
  }

 private:
  std::vector<T> items_;
};

template<typename T, typename U>
std::vector<U> convert(const std::vector<T>& in) {
  std::vector<U> out;
  for (const T& x : in) out.push_back(static_cast<U>(x));
  return out;
}

int longest_argument(int argc, char** argv) {
  const char *const *names = (const char *const *)argv;
  Stack<int> lengths(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    lengths.push(static_cast<int>(std::strlen(names[i])));
  }
  std::vector<int> all;
  for (int i = 0; i < argc; ++i) all.push_back(lengths.pop());
  std::vector<long> wide = convert<int, long>(all);
  long most = 0;
  for (long n : wide) most = n > most ? n : most;
  return static_cast<int>(most);
}
