// POSIX half of the file layer: path mapping, the atomic replace and the
// lock that serialises runs over one source.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"

namespace platform {

std::string native_path(std::string_view path) {
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

bool replace_file(const std::string& path, std::string_view bytes, std::string& err) {
  struct stat old_stat;
  const bool had_old = ::stat(path.c_str(), &old_stat) == 0;
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  if (!write_file(tmp, bytes, err)) {
    std::remove(tmp.c_str());
    return false;
  }
  // A new page gets the usual mode from the umask; a replaced one keeps its own.
  const bool mode_kept = !had_old || ::chmod(tmp.c_str(), old_stat.st_mode & 07777) == 0;
  if (!mode_kept || std::rename(tmp.c_str(), path.c_str()) != 0) {
    err = std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool FileLock::acquire(const std::string& path, std::string& err) {
  release();
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      err = std::strerror(errno);
      return false;
    }
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    struct stat held;
    if (rc != 0 || ::fstat(fd, &held) != 0) {
      err = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // The holder before us removes the file before it lets go: a lock on a
    // file no longer at the path excludes no one.
    struct stat named;
    if (::stat(path.c_str(), &named) == 0) {
      if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        path_ = path;
        handle_ = fd;
        return true;
      }
    } else if (errno != ENOENT) {
      err = std::strerror(errno);
      ::close(fd);
      return false;
    }
    ::close(fd);
  }
}

void FileLock::release() {
  if (handle_ < 0) return;
  // Removed while still held, so that the next run makes a fresh file and
  // every waiter on this one sees that it is stale.
  ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace platform
