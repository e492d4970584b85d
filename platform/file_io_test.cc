#include "platform/file_io.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

struct TranslationCase {
  const char* name;
  std::string_view in;
  std::string_view out;
};

TEST(FromTextMode, TranslatesLikeATextStream) {
  const TranslationCase cases[] = {
      {"empty", "", ""},
      {"crlf", "a\r\nb\r\n", "a\nb\n"},
      {"bare lf", "a\nb", "a\nb"},
      {"lone cr kept", "a\rb\r", "a\rb\r"},
      {"cr cr lf", "a\r\r\nb", "a\r\nb"},
      {"ends at 0x1a", "ab\x1a\r\ncd", "ab"},
      {"zero byte kept", std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
      {"high bytes", "\xe9\xff", "\xe9\xff"},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out, from_text_mode(c.in));
  }
}

TEST(ToTextMode, WritesEveryLineFeedAsCrLf) {
  const TranslationCase cases[] = {
      {"empty", "", ""},
      {"lf", "a\nb\n", "a\r\nb\r\n"},
      {"cr lf becomes cr cr lf", "a\r\n", "a\r\r\n"},
      {"lone cr", "a\rb", "a\rb"},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out, to_text_mode(c.in));
  }
}

TEST(NativePath, BackslashSeparatesDirectories) {
  EXPECT_EQ("src/Hello.java", native_path("src\\Hello.java"));
  EXPECT_EQ("a/b/c", native_path("a\\b/c"));
}

TEST(ReadFile, ReportsMissingFile) {
  TempDir dir;
  std::string bytes = "old";
  std::string err;
  EXPECT_FALSE(read_file(dir.path("none"), bytes, err));
  EXPECT_EQ("No such file or directory", err);
}

// A directory opens like a file and claims a huge size: it must fail like
// any unreadable file, not exhaust memory on that size.
TEST(ReadFile, ReportsDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.path("sub"));
  std::string bytes = "old";
  std::string err;
  EXPECT_FALSE(read_file(dir.path("sub"), bytes, err));
  EXPECT_EQ("Is a directory", err);
}

TEST(ReadFile, ReadsEveryByte) {
  TempDir dir;
  const std::string content("a\r\n\0\x1a\xff", 6);
  dir.write("f", content);
  std::string bytes;
  std::string err;
  ASSERT_TRUE(read_file(dir.path("f"), bytes, err));
  EXPECT_EQ(content, bytes);
}

TEST(ReplaceFile, CreatesAndReplacesKeepingMode) {
  TempDir dir;
  std::string err;
  ASSERT_TRUE(replace_file(dir.path("page"), "first", err)) << err;
  EXPECT_EQ("first", dir.read("page"));
  ASSERT_EQ(0, ::chmod(dir.path("page").c_str(), 0640));
  ASSERT_TRUE(replace_file(dir.path("page"), "second", err)) << err;
  EXPECT_EQ("second", dir.read("page"));
  struct stat st;
  ASSERT_EQ(0, ::stat(dir.path("page").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  // Nothing but the page is left in the directory.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(1, files);
}

TEST(ReplaceFile, FailureLeavesNoScratchFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path("page"));  // a directory cannot be replaced by a file
  std::string err;
  EXPECT_FALSE(replace_file(dir.path("page"), "x", err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path("page")));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(1, entries);
}

TEST(FileComparison, ComparesPiecesWithTheWholeFile) {
  const struct {
    const char* label;
    std::string_view file;
    std::vector<std::string_view> pieces;
    bool same;
  } cases[] = {
      {"one piece", "abc", {"abc"}, true},
      {"pieces of any size", "abcdef", {"a", "", "bcd", "ef"}, true},
      {"empty file, no piece", "", {}, true},
      {"empty file, empty piece", "", {""}, true},
      {"every byte counts", std::string_view("a\0\r\n\x1a", 5), {std::string_view("a\0\r\n\x1a", 5)}, true},
      {"file goes on after the last piece", "abcd", {"ab", "c"}, false},
      {"file ends inside a piece", "ab", {"a", "bc"}, false},
      {"last byte of a later piece differs", "abcd", {"ab", "cx"}, false},
      {"a difference is not forgotten", "abcd", {"xb", "cd"}, false},
      {"a CR is no line end here", "a\r\n", {"a\n"}, false},
      {"empty file, some bytes", "", {"a"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.write("page", c.file);
    FileComparison cmp;
    bool missing = true;
    std::string err;
    ASSERT_TRUE(cmp.open(dir.path("page"), missing, err)) << err;
    EXPECT_FALSE(missing);
    bool same = true;
    for (const std::string_view piece : c.pieces) same = cmp.compare(piece, err) && same;
    same = cmp.finish(err) && same;
    EXPECT_EQ(c.same, same);
    EXPECT_EQ(!c.same, cmp.differs());
    EXPECT_EQ("", err);
    EXPECT_EQ(std::string(c.file), dir.read("page"));
  }
}

TEST(FileComparison, TellsMissingFromUnreadable) {
  TempDir dir;
  FileComparison none;
  bool missing = false;
  std::string err;
  EXPECT_FALSE(none.open(dir.path("none"), missing, err));
  EXPECT_TRUE(missing);
  EXPECT_EQ("No such file or directory", err);

  std::filesystem::create_directory(dir.path("page"));
  FileComparison folder;
  err.clear();
  const bool read = folder.open(dir.path("page"), missing, err) && folder.compare("x", err);
  EXPECT_FALSE(read);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(folder.differs());
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace platform
