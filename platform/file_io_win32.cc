// Windows half of the file layer: paths are native already; the replace uses
// MoveFileExW so that the target is swapped in one step; the run lock is a
// LockFileEx lock on a file deleted when its last handle closes.

#include <windows.h>

#include <cstdio>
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

void prepare_memory(char*, std::size_t) {}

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

enum class LockedFile { Current, Stale, Failed };

// Whether the locked file is still the one the path names: its holder marks
// it for deletion before letting go, and the name may by then belong to a
// newer lock file.
LockedFile check_locked_file(HANDLE held, const std::wstring& wpath) {
  FILE_STANDARD_INFO standard;
  if (!::GetFileInformationByHandleEx(held, FileStandardInfo, &standard, sizeof standard)) {
    return LockedFile::Failed;
  }
  if (standard.DeletePending) return LockedFile::Stale;
  const HANDLE named = ::CreateFileW(wpath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    const DWORD e = ::GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_ACCESS_DENIED ? LockedFile::Stale : LockedFile::Failed;
  }
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  LockedFile result = LockedFile::Failed;
  if (::GetFileInformationByHandle(held, &a) && ::GetFileInformationByHandle(named, &b)) {
    const bool same = a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    result = same ? LockedFile::Current : LockedFile::Stale;
  }
  ::CloseHandle(named);
  return result;
}

}  // namespace

bool FileLock::acquire(const std::string& path, std::string& err) {
  release();
  const std::wstring wpath = widen(path);
  // A file marked for deletion refuses new opens until its last handle
  // closes, which the waiters on it do at once; a refusal that lasts is real.
  const ULONGLONG give_up = ::GetTickCount64() + 5000;
  for (;;) {
    const HANDLE h = ::CreateFileW(wpath.c_str(), GENERIC_READ | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_ACCESS_DENIED && ::GetTickCount64() < give_up) {
        ::Sleep(1);
        continue;
      }
      err = last_error_text();
      return false;
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
      err = last_error_text();
      ::CloseHandle(h);
      return false;
    }
    const LockedFile state = check_locked_file(h, wpath);
    if (state == LockedFile::Current) {
      path_ = path;
      handle_ = reinterpret_cast<std::intptr_t>(h);
      return true;
    }
    if (state == LockedFile::Failed) err = last_error_text();
    // Closing the handle lets the lock go.
    ::CloseHandle(h);
    if (state == LockedFile::Failed) return false;
  }
}

void FileLock::release() {
  if (handle_ == -1) return;
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  // Marked while still held: the file goes when its last waiter lets go, and
  // each waiter then sees it is stale.
  FILE_DISPOSITION_INFO dispose{};
  dispose.DeleteFile = TRUE;
  ::SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
  ::CloseHandle(h);
  handle_ = -1;
}

}  // namespace platform
