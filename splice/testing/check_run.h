#pragma once
// Test helpers for check runs: the old output page a run finds, and a
// snapshot of a folder to see that the run left every file as it was.
// GoogleTest checks inside: for test files only.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

// What stands at the output page's place when a check run starts, made from
// the page that a normal run wrote.
enum class OldPage { AsMade, ByteChanged, ByteMore, ByteLess, Missing, Folder };

// Puts the old page at `path`, made from `made`. A page is dated an hour
// back, so that a run that rewrites it shows in its time of last change.
inline void put_old_page(const std::string& path, std::string made, OldPage old) {
  namespace fs = std::filesystem;
  fs::remove_all(path);
  switch (old) {
    case OldPage::Missing:
      return;
    case OldPage::Folder:
      fs::create_directory(path);
      return;
    case OldPage::ByteChanged:
      made[made.size() / 2] ^= 1;
      break;
    case OldPage::ByteMore:
      made += '\n';
      break;
    case OldPage::ByteLess:
      made.pop_back();
      break;
    case OldPage::AsMade:
      break;
  }
  std::ofstream(path, std::ios::binary) << made;
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

struct FileState {
  std::string bytes;
  std::filesystem::file_time_type time;
  bool operator==(const FileState&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const FileState& f) {
    return os << f.bytes.size() << " bytes";
  }
};

// Every file under `dir` by its relative path, with its bytes and its time
// of last change; a folder shows by its name alone (scratch files made and
// removed in it change its time).
inline std::map<std::string, FileState> snapshot(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, FileState> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    FileState& f = files[fs::relative(e.path(), dir).generic_string()];
    if (e.is_regular_file()) {
      f.time = e.last_write_time();
      std::ifstream in(e.path(), std::ios::binary);
      f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

// `text` with every "{key}" replaced by its value.
inline std::string fill(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values) {
    const std::string slot = "{" + key + "}";
    for (std::size_t at = text.find(slot); at != std::string::npos;
         at = text.find(slot, at + value.size())) {
      text.replace(at, slot.size(), value);
    }
  }
  return text;
}

struct RunOutput {
  int status = 0;
  std::string out;
  std::string err;
};

using ProgramRun = std::function<int(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err)>;

// Runs `run` on `args` without "--check" to make the page at `page_path`,
// puts the old page there, runs `run` on `args` itself and gives what it
// printed and returned. Fails the test when that run changed a file under
// `dir`.
inline RunOutput run_on_old_page(const ProgramRun& run, const std::vector<std::string>& args,
                                 const std::string& dir, const std::string& page_path,
                                 OldPage old) {
  std::vector<std::string> plain_args;
  for (const std::string& a : args) {
    if (a != "--check") plain_args.push_back(a);
  }
  std::ostringstream ignored;
  run(plain_args, ignored, ignored);
  std::string made;
  if (std::ifstream in{page_path, std::ios::binary}) {
    made.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  put_old_page(page_path, made, old);
  const auto before = snapshot(dir);
  std::ostringstream out, err;
  RunOutput r;
  r.status = run(args, out, err);
  r.out = out.str();
  r.err = err.str();
  EXPECT_EQ(before, snapshot(dir));
  return r;
}

}  // namespace testing_support
