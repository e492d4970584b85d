// Windows half of the file layer: paths are native already; the replace uses
// MoveFileExW so that the target is swapped in one step, and goes to the file
// a symbolic link leads to; Ctrl-C and Ctrl-Break remove the scratch file.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/file_io.h"
#include "platform/file_io_internal.h"

namespace platform {

std::string native_path(std::string_view path) { return std::string(path); }

namespace {

std::wstring widen(const std::string& s) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string narrow(const std::wstring& w) {
  const int n = ::WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
  return s;
}

// errno for the system's error codes that creating a file can give, as the
// C runtime's own fopen sets it.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EINVAL;
  }
}

BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    detail::remove_scratch_files_now();
  }
  // The system's own handler then ends the process as it would have.
  return FALSE;
}

std::string last_error_text() {
  char buf[512];
  const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, ::GetLastError(), 0, buf, sizeof buf, nullptr);
  std::string text(buf, n);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

namespace detail {

unsigned long process_id() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

std::FILE* open_scratch(const std::string& path) {
  // Shared for deletion, so that an interrupted run can remove the file
  // while the main thread still has it open; it goes when the process ends.
  const HANDLE h = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errno_of(::GetLastError());
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = ::_fdopen(fd, "wb");
  if (f == nullptr) ::_close(fd);
  return f;
}

void remove_now(const char* path) { ::DeleteFileA(path); }

void catch_interrupts() {
  static std::once_flag once;
  std::call_once(once, [] { ::SetConsoleCtrlHandler(on_console_event, TRUE); });
}

void prepare_memory(char*, std::size_t) {}

bool final_path(const std::string& path, std::string& target, std::string& err) {
  target = path;
  // Only a link needs its target named; any other path is used as given.
  const std::wstring wpath = widen(path);
  const DWORD attrs = ::GetFileAttributesW(wpath.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  const HANDLE h = ::CreateFileW(wpath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A link to nothing yet is replaced like a file: the system gives no
  // target name for it.
  if (h == INVALID_HANDLE_VALUE) return true;
  std::wstring name(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), 0);
  if (n >= name.size()) {
    name.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), 0);
  }
  if (n == 0 || n >= name.size()) {
    err = last_error_text();
    ::CloseHandle(h);
    return false;
  }
  ::CloseHandle(h);
  name.resize(n);
  // The name comes as "\\?\C:\..." or "\\?\UNC\server\...", which the
  // narrow file functions refuse.
  if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    name.replace(0, 8, L"\\\\");
  } else if (name.rfind(L"\\\\?\\", 0) == 0) {
    name.erase(0, 4);
  }
  target = narrow(name);
  return true;
}

bool move_over(const std::string& scratch, const std::string& path, std::string& err) {
  const DWORD old_attrs = ::GetFileAttributesW(widen(path).c_str());
  const std::wstring wscratch = widen(scratch);
  if (old_attrs != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesW(wscratch.c_str(), old_attrs & FILE_ATTRIBUTE_READONLY);
  }
  if (!::MoveFileExW(wscratch.c_str(), widen(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    err = last_error_text();
    return false;
  }
  return true;
}

}  // namespace detail

namespace {

// The volume and index that name a file whatever the path to it; false when
// it cannot be opened. Links are followed.
bool file_identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE h = ::CreateFileW(widen(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  return known;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia;
  BY_HANDLE_FILE_INFORMATION ib;
  return file_identity(a, ia) && file_identity(b, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

void use_binary_standard_output() {
  // Bytes already buffered keep the mode they were written in.
  std::fflush(stdout);
  ::_setmode(::_fileno(stdout), _O_BINARY);
}

std::string program_directory() {
  std::wstring path(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string() : narrow(path.substr(0, slash));
}

}  // namespace platform
