#pragma once
// A directory made read-only for the length of a test. Apart from the site,
// as the system header it needs declares a function named like the engine's
// namespace.

#include <string>

namespace robustness {

// Makes a directory refuse new entries: its write permission taken away, or
// for root, whom permissions do not stop, the immutable flag where the file
// system has one. `refused` is the error a new entry then meets.
class LockedDirectory {
 public:
  explicit LockedDirectory(const std::string& dir);
  ~LockedDirectory();
  LockedDirectory(const LockedDirectory&) = delete;
  LockedDirectory& operator=(const LockedDirectory&) = delete;

  bool locked() const { return locked_; }
  int refused = 0;

 private:
  std::string dir_;
  bool locked_ = false;
  bool immutable_ = false;
};

}  // namespace robustness
