// Windows half of the file layer: paths are native already; the replace uses
// MoveFileExW so that the target is swapped in one step.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file_io.h"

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

bool replace_file(const std::string& path, std::string_view bytes, std::string& err) {
  const std::wstring wpath = widen(path);
  const DWORD old_attrs = ::GetFileAttributesW(wpath.c_str());
  const std::string tmp = path + ".tmp" + std::to_string(::GetCurrentProcessId());
  if (!write_file(tmp, bytes, err)) {
    std::remove(tmp.c_str());
    return false;
  }
  const std::wstring wtmp = widen(tmp);
  if (old_attrs != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesW(wtmp.c_str(), old_attrs & FILE_ATTRIBUTE_READONLY);
  }
  if (!::MoveFileExW(wtmp.c_str(), wpath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    err = last_error_text();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
