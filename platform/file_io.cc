// Portable half of the file layer: the translations and whole-file I/O over
// binary stdio streams.

#include "platform/file_io.h"

#include "platform/file_io_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

void from_text_mode_in_place(std::string& bytes) {
  bytes.resize(std::min(bytes.size(), bytes.find('\x1a')));
  // Runs up to each CR move down whole; only a CR before LF is dropped.
  const std::size_t size = bytes.size();
  std::size_t to = bytes.find('\r');
  if (to == std::string::npos) return;
  for (std::size_t cr = to; cr < size;) {
    if (cr + 1 >= size || bytes[cr + 1] != '\n') bytes[to++] = '\r';
    const std::size_t from = cr + 1;
    cr = bytes.find('\r', from);
    if (cr == std::string::npos) cr = size;
    std::memmove(bytes.data() + to, bytes.data() + from, cr - from);
    to += cr - from;
  }
  bytes.resize(to);
}

std::string from_text_mode(std::string_view bytes) {
  std::string text(bytes);
  from_text_mode_in_place(text);
  return text;
}

bool has_bare_lf_line_ends(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  return bytes.find('\n') != std::string_view::npos && bytes.find("\r\n") == std::string_view::npos;
}

std::string to_text_mode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  append_text_mode(text, bytes);
  return bytes;
}

void append_text_mode(std::string_view text, std::string& out) {
  // One run of bytes up to each LF at a time.
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t lf = text.find('\n', from);
    const std::size_t to = lf == std::string_view::npos ? text.size() : lf;
    out.append(text, from, to - from);
    if (lf == std::string_view::npos) break;
    out += "\r\n";
    from = lf + 1;
  }
}

namespace {

// The scratch files being written, for an interrupted run to remove: the
// signal handler can reach nothing else, so they are held here, in slots
// that it reads without a lock.
constexpr int kScratchSlots = 64;
static_assert(std::atomic<const char*>::is_always_lock_free);
std::atomic<const char*> scratch_slots[kScratchSlots];

// Takes a free slot for `path`; -1 when every slot is taken (that file is
// then not removed on an interruption).
int register_scratch(const char* path) {
  for (int i = 0; i < kScratchSlots; ++i) {
    const char* expected = nullptr;
    if (scratch_slots[i].compare_exchange_strong(expected, path)) return i;
  }
  return -1;
}

void unregister_scratch(int& slot) {
  if (slot >= 0) scratch_slots[slot] = nullptr;
  slot = -1;
}

std::atomic<int> writes_to_fault{0};  // counts down to the failing write; 0: off
std::atomic<bool> write_faulted{false};

// Writes all of `bytes`, or, when the test seam picks this write, half of
// them and fails with errno set as a full disk sets it.
bool write_bytes(std::FILE* f, std::string_view bytes) {
  int n = writes_to_fault.load();
  while (n > 0 && !writes_to_fault.compare_exchange_weak(n, n - 1)) {
  }
  if (n == 1) {
    write_faulted = true;
    std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
    errno = ENOSPC;
    return false;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

}  // namespace

namespace {

std::vector<std::string>* recorded_paths = nullptr;

void note_path(const std::string& path) {
  if (recorded_paths != nullptr) recorded_paths->push_back(path);
}

}  // namespace

void record_paths_for_testing(std::vector<std::string>* paths) { recorded_paths = paths; }

void fail_write_for_testing(int n) {
  writes_to_fault = n > 0 ? n : 0;
  write_faulted = false;
}

bool write_failed_for_testing() { return write_faulted; }

void reserve_mapped(std::string& bytes, std::size_t size, std::size_t filled) {
  if (size <= bytes.capacity()) return;
  bytes.reserve(size);
  // The bytes already there were copied in, so their pages are mapped.
  if (filled > bytes.size()) {
    detail::prepare_memory(bytes.data() + bytes.size(), std::min(filled, size) - bytes.size());
  }
}

bool read_file(const std::string& path, std::string& bytes, std::string& err) {
  note_path(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    err = std::strerror(errno);
    return false;
  }
  bytes.clear();
  long size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    size = std::ftell(f);
    std::rewind(f);
  }
  char buf[1 << 16];
  std::size_t n = std::fread(buf, 1, sizeof buf, f);
  // Sized up front, so a big file is not held at up to twice its size; but
  // only once a block has come: a directory opens, claims the largest size
  // there is and fails its first read.
  if (n > 0 && size > 0) {
    const auto whole = static_cast<std::size_t>(size);
    reserve_mapped(bytes, whole, whole);
  }
  for (; n > 0; n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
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
  note_path(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    err = std::strerror(errno);
    return false;
  }
  const bool wrote = write_bytes(f, bytes);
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

namespace detail {

void remove_scratch_files_now() {
  for (std::atomic<const char*>& slot : scratch_slots) {
    if (const char* path = slot.load()) remove_now(path);
  }
}

}  // namespace detail

ReplacementFile::~ReplacementFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!scratch_.empty()) std::remove(scratch_.c_str());
  // Only once it is gone: an interruption before then still removes it.
  unregister_scratch(slot_);
}

bool ReplacementFile::open(const std::string& path, std::string& err) {
  note_path(path);
  // The scratch file goes beside the file a link leads to, so that the
  // rename replaces that file and leaves the link in place.
  if (!detail::final_path(path, path_, err)) return false;
  scratch_ = path_ + ".tmp" + std::to_string(detail::process_id());
  detail::catch_interrupts();
  // Known before it exists, so that no interruption can leave it behind.
  slot_ = register_scratch(scratch_.c_str());
  file_ = detail::open_scratch(scratch_);
  if (file_ == nullptr) {
    err = std::strerror(errno);
    unregister_scratch(slot_);
    scratch_.clear();
    return false;
  }
  return true;
}

bool ReplacementFile::write(std::string_view bytes, std::string& err) {
  if (write_bytes(file_, bytes)) return true;
  err = std::strerror(errno);
  return false;
}

bool ReplacementFile::commit(std::string& err) {
  // A full disk may first show when the buffer is flushed at close.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    err = std::strerror(errno);
    return false;
  }
  if (!detail::move_over(scratch_, path_, err)) return false;
  // The scratch name is free once renamed: removing it now finds nothing.
  unregister_scratch(slot_);
  scratch_.clear();
  return true;
}

bool replace_file(const std::string& path, std::string_view bytes, std::string& err) {
  ReplacementFile file;
  return file.open(path, err) && file.write(bytes, err) && file.commit(err);
}

FileComparison::~FileComparison() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FileComparison::open(const std::string& path, bool& missing, std::string& err) {
  note_path(path);
  file_ = std::fopen(path.c_str(), "rb");
  missing = file_ == nullptr && errno == ENOENT;
  if (file_ != nullptr) return true;
  err = std::strerror(errno);
  return false;
}

bool FileComparison::compare(std::string_view bytes, std::string& err) {
  if (differs_) return false;
  buffer_.resize(bytes.size());
  const std::size_t n = std::fread(buffer_.data(), 1, bytes.size(), file_);
  if (n < bytes.size() && std::ferror(file_) != 0) {
    err = std::strerror(errno);
    return false;
  }
  // A file that ends early differs as well.
  differs_ = n < bytes.size() || std::memcmp(buffer_.data(), bytes.data(), n) != 0;
  return !differs_;
}

bool FileComparison::finish(std::string& err) {
  if (differs_) return false;
  if (std::fgetc(file_) != EOF) {
    differs_ = true;
    return false;
  }
  if (std::ferror(file_) != 0) {
    err = std::strerror(errno);
    return false;
  }
  return true;
}

void remove_file(const std::string& path) { std::remove(path.c_str()); }

bool path_exists(const std::string& path) {
  note_path(path);
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace platform
