// Scratch directories for file tests, unique per process and instance.

#include "splice/testing/temp_dir.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace testing_support {

// The counter is static, so it is shared by all instances in the process: two directories differ
// in their suffix, _0 then _1, even if the random number repeats.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() /
         ("listing_test_" + std::to_string(rd()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  // The error_code form reports a failed removal without throwing, since an exception leaving a
  // destructor would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::path(std::string_view name) const { return (dir_ / name).string(); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  const std::string p = path(name);
  // Binary mode keeps CRLF and LF as given on Windows too. A subdirectory in the name must exist
  // already, as ofstream creates none.
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view name) const {
  return std::filesystem::exists(dir_ / name);
}

}  // namespace testing_support
