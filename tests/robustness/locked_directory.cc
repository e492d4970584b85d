/*
 * Makes a directory refuse new entries in the constructor and undoes that in the destructor.
 * locked_ records whether the change took effect, so the destructor touches nothing after a failed
 * attempt, and immutable_ tells it whether to clear the flag or restore the mode.
 */
#include "tests/robustness/locked_directory.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#endif

#include <cerrno>

namespace robustness {

LockedDirectory::LockedDirectory(const std::string& dir) : dir_(dir) {
  if (::geteuid() != 0) {
    locked_ = ::chmod(dir.c_str(), 0555) == 0;
    refused = EACCES;
    return;
  }
#if defined(__linux__)
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    // The flags are read first and one bit added, as the set call replaces the whole set.
    flags |= FS_IMMUTABLE_FL;
    immutable_ = locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (fd >= 0) ::close(fd);
  refused = EPERM;
#endif
}

LockedDirectory::~LockedDirectory() {
  if (!locked_) return;
  if (!immutable_) {
    ::chmod(dir_.c_str(), 0755);
    return;
  }
#if defined(__linux__)
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) ::close(fd);
#endif
}

}  // namespace robustness
