#pragma once
// File access for every program: whole-file binary reads and writes, the
// text-mode line-end translation done by hand, path mapping and atomic replace.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Text-mode read: CR LF becomes LF, any other byte passes, and the text ends
// at the first byte 0x1A.
std::string from_text_mode(std::string_view bytes);
// The same translation over the bytes where they are.
void from_text_mode_in_place(std::string& bytes);

// Whether the lines of a file read in text mode end in a bare LF: it holds
// an LF and no CR LF.
bool has_bare_lf_line_ends(std::string_view bytes);

// Text-mode write: every LF becomes CR LF.
std::string to_text_mode(std::string_view text);

// The same, appended to `out`.
void append_text_mode(std::string_view text, std::string& out);

// A backslash separates directories on every platform; elsewhere the path
// is used as given.
std::string native_path(std::string_view path);

// Makes room for `size` bytes in `bytes`, and has the system map the memory
// of the first `filled` at once rather than one page fault at a time: for
// buffers about to be filled that far. Memory beyond stays unmapped until
// it is used.
void reserve_mapped(std::string& bytes, std::size_t size, std::size_t filled);

// Reads the whole file in binary mode. On failure returns false and sets
// `err` to the system's reason.
bool read_file(const std::string& path, std::string& bytes, std::string& err);

// Creates or empties the file and writes `bytes` in binary mode. For scratch
// files only: a failure may leave the file partly written.
bool write_file(const std::string& path, std::string_view bytes, std::string& err);

// Writes `bytes` to a new file beside `path`, then renames it over `path`,
// keeping the old file's permission bits. Either the whole new content is in
// place or the old file is untouched; a run interrupted by a signal (Ctrl-C)
// removes the new file before it ends. A symbolic link at `path` stays: the
// file it leads to is the one replaced, or made when it does not exist yet.
bool replace_file(const std::string& path, std::string_view bytes, std::string& err);

// A file written in pieces beside `path` and renamed over it only when whole,
// so that a run that fails part-way leaves the old file as it was. Links are
// followed as by replace_file. A run interrupted while the scratch file
// exists removes it, then ends by the signal that stopped it.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Removes the scratch file unless it was committed.
  ~ReplacementFile();

  bool open(const std::string& path, std::string& err);
  bool write(std::string_view bytes, std::string& err);
  // Closes the scratch file, gives it the old file's permission bits and
  // renames it over the target.
  bool commit(std::string& err);

 private:
  std::string path_;
  std::string scratch_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;  // where an interrupted run finds the scratch file to remove
};

// An existing file read in pieces and compared with bytes that come in
// pieces, so that neither side is held whole. The file is only read.
class FileComparison {
 public:
  FileComparison() = default;
  FileComparison(const FileComparison&) = delete;
  FileComparison& operator=(const FileComparison&) = delete;
  ~FileComparison();

  // False with `err` when the file cannot be opened; `missing` then tells
  // whether there is no such file.
  bool open(const std::string& path, bool& missing, std::string& err);
  // Compares the file's next bytes with `bytes`. False once they differ
  // (`differs` is then true) or the file cannot be read (`err` says why).
  bool compare(std::string_view bytes, std::string& err);
  // After the last piece: true when the file holds no more bytes; false when
  // it does (`differs`) or cannot be read (`err`).
  bool finish(std::string& err);
  bool differs() const { return differs_; }

 private:
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool differs_ = false;
};

// Removes the file; a file that is not there is no error.
void remove_file(const std::string& path);

// Whether something (a file, a folder) exists at `path`.
bool path_exists(const std::string& path);

// Whether the two paths lead to one and the same existing file: another
// spelling of it or a link to it counts. False when either does not exist.
bool same_file(const std::string& a, const std::string& b);

// Has standard output pass bytes as they are: on Windows the C runtime would
// otherwise write each LF as CR LF. Elsewhere it does nothing.
void use_binary_standard_output();

// The folder that holds the running program, without a separator at its
// end; empty when the system does not tell.
std::string program_directory();

// Test seam: the `n`-th write of file bytes from now on (1 for the next one,
// each write_file call and each ReplacementFile::write counting as one)
// stores part of its bytes and then fails as on a full disk; 0 disarms it.
// Nothing in the programs arms it, so their behaviour does not change.
void fail_write_for_testing(int n);
// Whether the write armed above has failed yet.
bool write_failed_for_testing();

// Test seam: while `paths` is set, the path of every file opened, written or
// looked up above is appended to it as it is used; nullptr stops that.
// Nothing in the programs sets it.
void record_paths_for_testing(std::vector<std::string>* paths);

}  // namespace platform
