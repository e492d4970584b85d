// Portable half of the file layer: the translations and whole-file I/O over
// binary stdio streams.

#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::string from_text_mode(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1a') break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(c);
  }
  return text;
}

std::string to_text_mode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

bool read_file(const std::string& path, std::string& bytes, std::string& err) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    err = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  const int saved = errno;
  std::fclose(f);
  if (failed) {
    err = std::strerror(saved);
    return false;
  }
  return true;
}

bool write_file(const std::string& path, std::string_view bytes, std::string& err) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    err = std::strerror(errno);
    return false;
  }
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int saved = errno;
  // A full disk may first show when the buffer is flushed at close.
  const bool closed = std::fclose(f) == 0;
  if (!closed) saved = errno;
  if (!wrote || !closed) {
    err = std::strerror(saved);
    return false;
  }
  return true;
}

void remove_file(const std::string& path) { std::remove(path.c_str()); }

}  // namespace platform
