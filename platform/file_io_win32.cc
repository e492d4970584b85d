// Windows half of the file layer: paths are native already; the replace uses
// MoveFileExW so that the target is swapped in one step.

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

}  // namespace platform
