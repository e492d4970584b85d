// POSIX half of the file layer: path mapping and the atomic rename.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace platform
