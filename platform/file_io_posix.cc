// POSIX half of the file layer: path mapping, links followed, the atomic
// rename, and the signals that interrupt a run.

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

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

std::FILE* open_scratch(const std::string& path) { return std::fopen(path.c_str(), "wb"); }

void remove_now(const char* path) { ::unlink(path); }

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_interruption(int sig) {
  remove_scratch_files_now();
  // The signal is blocked while this runs: raised again with its default
  // action, it ends the process as soon as the handler returns, so that the
  // parent sees the run ended by it.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void catch_interrupts() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = on_interruption;
    sigemptyset(&action.sa_mask);
    // One cleanup at a time, whichever signal comes first.
    for (const int sig : kInterruptions) sigaddset(&action.sa_mask, sig);
    for (const int sig : kInterruptions) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
      ::sigaction(sig, &action, nullptr);
    }
  });
}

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

bool final_path(const std::string& path, std::string& target, std::string& err) {
  target = path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    // Some file systems report no size for a link: grow until it fits.
    std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
    ssize_t n;
    while ((n = ::readlink(target.c_str(), link.data(), link.size())) >= 0 &&
           static_cast<std::size_t>(n) == link.size()) {
      link.resize(2 * link.size() + 64);
    }
    if (n < 0) {
      err = std::strerror(errno);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    // A relative link is read from the folder that holds it.
    const std::size_t slash = target.rfind('/');
    if (link.starts_with('/') || slash == std::string::npos) {
      target = link;
    } else {
      target = target.substr(0, slash + 1) + link;
    }
  }
  err = std::strerror(ELOOP);
  return false;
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

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// POSIX streams never translate line ends.
void use_binary_standard_output() {}

std::string program_directory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace platform
