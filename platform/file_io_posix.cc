// POSIX half of the file layer: path mapping and the atomic replace.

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

}  // namespace platform
