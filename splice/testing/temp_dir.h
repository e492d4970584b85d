#pragma once
// A scratch directory for tests that touch files; removed with its contents.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The path of `name` inside the directory.
  std::string path(std::string_view name) const;
  // Writes `bytes` to `name` in binary mode and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const;
  // The bytes of `name`, or "<missing>" when it cannot be read.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace testing_support
