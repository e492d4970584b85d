// POSIX half of the file layer: path mapping, the atomic rename and the
// lock that serialises runs over one source.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"
#include "platform/file_io_internal.h"

namespace platform {

std::string native_path(std::string_view path) {
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

namespace detail {

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

void prepare_memory(char* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  // Only whole pages inside the block; a kernel without this advice says no.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}

bool move_over(const std::string& scratch, const std::string& path, std::string& err) {
  // A new page gets the usual mode from the umask; a replaced one keeps its own.
  struct stat old_stat;
  const bool had_old = ::stat(path.c_str(), &old_stat) == 0;
  if ((had_old && ::chmod(scratch.c_str(), old_stat.st_mode & 07777) != 0) ||
      std::rename(scratch.c_str(), path.c_str()) != 0) {
    err = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace detail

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
