/*
 * Runs the portable file functions against real files and compares bytes, modes and error texts.
 * Tests that touch the disk make a TempDir of their own, so none sees another's files, and its
 * helpers write or read the other side of what the tested call does. Error texts are the POSIX
 * wording, and modes are read back with stat. The write-failure tests share one setting:
 * fail_write_for_testing arms it, and 0 must clear it before the test ends, or a later test could
 * meet the failure.
 */
#include "platform/file_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "splice/testing/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// The texts are views so that a case can give its own length: a bare literal holding a zero byte
// would end there.
struct TranslationCase {
  const char* name;
  std::string_view in;
  std::string_view out;
};

// A CR goes only when an LF follows it directly, so "a\r\r\nb" loses the second CR and keeps the
// first. The byte 0x1a ends the text, and what follows it is dropped.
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

// Only the LF is looked at, not the byte before it, so "a\r\n" gains a second CR. That keeps the
// round trip exact: from_text_mode turns "a\r\r\n" back into "a\r\n".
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

// True takes at least one LF and no CR LF before the first 0x1a. A single CR LF among bare ones is
// enough for false.
TEST(HasBareLfLineEnds, OnlyWhenNoLineEndsInCrLf) {
  const struct {
    const char* name;
    std::string_view bytes;
    bool want;
  } cases[] = {
      {"empty", "", false},
      {"no line end", "a", false},
      {"lf", "a\nb\n", true},
      {"crlf", "a\r\nb\r\n", false},
      {"one crlf among lfs", "a\nb\r\nc\n", false},
      {"lone cr beside lf", "a\rb\n", true},
      {"crlf only after 0x1a, where a read ends", "a\n\x1a\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, has_bare_lf_line_ends(c.bytes));
  }
}

// These results belong to the POSIX half, which turns every backslash into a slash; the Windows
// half returns the path as it came.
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
  // The length 6 is needed: without it the string would stop at the zero byte, after three
  // characters. A read in text mode could change the CR LF or stop at 0x1a.
  const std::string content("a\r\n\0\x1a\xff", 6);
  dir.write("f", content);
  std::string bytes;
  std::string err;
  ASSERT_TRUE(read_file(dir.path("f"), bytes, err));
  EXPECT_EQ(content, bytes);
}

TEST(ReadFile, ReadsFilesOfManyBlocks) {
  // Sizes about the read's 64 KiB block, after which the buffer is sized.
  TempDir dir;
  // One byte short of a block, exactly one, one byte over, and three blocks with 11 bytes more
  // (196619).
  for (const std::size_t size : {65535u, 65536u, 65537u, 3u * 65536u + 11u}) {
    SCOPED_TRACE(size);
    std::string content(size, '\0');
    // i * 7 alone repeats every 256 bytes, so all blocks would look alike. The second term shifts
    // them: byte 0 is 0, but byte 65536 is 261 mod 256 = 5, so a block read twice or out of order
    // shows.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    dir.write("f", content);
    std::string bytes;
    std::string err;
    ASSERT_TRUE(read_file(dir.path("f"), bytes, err)) << err;
    // Compared as a plain truth value, so that a failure does not print both strings whole.
    EXPECT_TRUE(content == bytes);
  }
}

TEST(ReserveMapped, KeepsTheBytesAndMakesRoom) {
  // Mapped memory must stay writable and the bytes already there untouched,
  // whether the mapped part is shorter, longer or larger than the room.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const std::size_t filled : {std::size_t{0}, std::size_t{5}, kMiB, 3 * kMiB}) {
    SCOPED_TRACE(filled);
    std::string bytes = "head";
    reserve_mapped(bytes, 2 * kMiB, filled);
    EXPECT_EQ("head", bytes);
    EXPECT_GE(bytes.capacity(), 2 * kMiB);
    // The size stays within the capacity just checked, so the string does not move, and every byte
    // after "head" is written in the reserved memory itself.
    bytes.resize(2 * kMiB, 'x');
    EXPECT_EQ('x', bytes.back());
  }
}

TEST(ReplaceFile, CreatesAndReplacesKeepingMode) {
  TempDir dir;
  std::string err;
  ASSERT_TRUE(replace_file(dir.path("page"), "first", err)) << err;
  EXPECT_EQ("first", dir.read("page"));
  // Under a umask of 022 a new file would get 0644, so 0640 afterwards shows that the mode came
  // from the replaced file.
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
  // The one entry is the directory itself; a second would be the scratch file.
  EXPECT_EQ(1, entries);
}

// Names directly inside `folder`, or inside the TempDir itself when it is empty. Sorted, because a
// directory is listed in no fixed order and the callers compare whole lists.
std::vector<std::string> entries_of(const TempDir& dir, const std::string& folder = "") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path(folder))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FailWriteForTesting, FailsTheNthWriteOnceAndPartWay) {
  TempDir dir;
  std::string err;
  // Counts from here: the write of "a" is the first and passes, the write of "b" is the second and
  // fails.
  fail_write_for_testing(2);
  EXPECT_TRUE(write_file(dir.path("a"), "first", err)) << err;
  EXPECT_FALSE(write_failed_for_testing());
  EXPECT_FALSE(write_file(dir.path("b"), "second", err));
  EXPECT_TRUE(write_failed_for_testing());
  EXPECT_EQ("No space left on device", err);
  // write_file leaves the cut file in place, three bytes of six, unlike a replacement, which must
  // not touch its target until all bytes are written.
  EXPECT_EQ("sec", dir.read("b"));  // part of the bytes got out
  // It fired once and is off again.
  EXPECT_TRUE(write_file(dir.path("c"), "third", err)) << err;
  EXPECT_EQ("third", dir.read("c"));
  // Zero also wipes the record that a write failed, not just a count still pending.
  fail_write_for_testing(0);
  EXPECT_FALSE(write_failed_for_testing());
}

TEST(FailWriteForTesting, ReplacementFileKeepsTheOldFile) {
  // The second block of a file written in pieces fails: the target keeps
  // its old bytes and the scratch file goes.
  TempDir dir;
  dir.write("page", "old page");
  std::string err;
  fail_write_for_testing(2);
  {
    // Nothing completes this replacement: the object goes out of scope at the closing brace, and
    // the checks below expect its scratch file gone by then.
    ReplacementFile file;
    ASSERT_TRUE(file.open(dir.path("page"), err)) << err;
    EXPECT_TRUE(file.write(std::string(70000, 'a'), err)) << err;
    EXPECT_FALSE(file.write(std::string(70000, 'b'), err));
    EXPECT_EQ("No space left on device", err);
  }
  fail_write_for_testing(0);
  EXPECT_EQ("old page", dir.read("page"));
  EXPECT_EQ(std::vector<std::string>{"page"}, entries_of(dir));
  // The same through replace_file.
  fail_write_for_testing(1);
  EXPECT_FALSE(replace_file(dir.path("page"), "new page", err));
  // Shows that the false came from the planned failure and not from some other error.
  EXPECT_TRUE(write_failed_for_testing());
  fail_write_for_testing(0);
  EXPECT_EQ("old page", dir.read("page"));
  EXPECT_EQ(std::vector<std::string>{"page"}, entries_of(dir));
}

// The page at a link's place: the file at the end of the links is replaced
// (or made), its mode kept, and every link stays a link.
TEST(ReplaceFile, FollowsLinks) {
  namespace fs = std::filesystem;
  const struct {
    const char* label;
    const char* link;    // relative to the link's own folder, or absolute below "deploy"
    bool absolute;
    bool chain;          // a second link leads to the first
    bool target_exists;
  } cases[] = {
      {"relative link", "../deploy/page", false, false, true},
      {"absolute link", "page", true, false, true},
      {"link to a link", "../deploy/page", false, true, true},
      {"link to no file yet", "../deploy/page", false, false, false},
      {"link to a link to no file yet", "page", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    fs::create_directory(dir.path("site"));
    fs::create_directory(dir.path("deploy"));
    if (c.target_exists) {
      dir.write("deploy/page", "old");
      ASSERT_EQ(0, ::chmod(dir.path("deploy/page").c_str(), 0604));
    }
    // An absolute link can only be built here, since the TempDir's own path is not known when the
    // table is written.
    const std::string to = c.absolute ? dir.path("deploy/") + c.link : c.link;
    fs::create_symlink(to, dir.path(c.chain ? "site/inner" : "site/page"));
    // "inner" is relative and resolves only from the folder "site". Followed in turn, site/page
    // leads to site/inner and then to site/../deploy/page.
    if (c.chain) fs::create_symlink("inner", dir.path("site/page"));
    std::string err;
    ASSERT_TRUE(replace_file(dir.path("site/page"), "new", err)) << err;
    EXPECT_EQ("new", dir.read("deploy/page"));
    EXPECT_TRUE(fs::is_symlink(dir.path("site/page")));
    // Without a chain nothing exists at this path, and is_symlink is then false, so one check
    // serves both kinds of case.
    EXPECT_EQ(c.chain, fs::is_symlink(dir.path("site/inner")));
    struct stat st;
    ASSERT_EQ(0, ::stat(dir.path("deploy/page").c_str(), &st));
    // A file made new takes its mode from the umask, so only a replaced one has a known mode to
    // compare.
    if (c.target_exists) {
      EXPECT_EQ(0604u, st.st_mode & 07777);
    }
    // No scratch file is left on either side.
    EXPECT_EQ(std::vector<std::string>{"page"}, entries_of(dir, "deploy"));
    EXPECT_EQ(c.chain ? 2u : 1u, entries_of(dir, "site").size());
  }
}

TEST(ReplaceFile, LinkThatLeadsNowhereFails) {
  namespace fs = std::filesystem;
  const struct {
    const char* label;
    bool loop;
    const char* err;
  } cases[] = {
      {"folder missing", false, "No such file or directory"},
      {"links in a loop", true, "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    // With the folder missing, final_path still succeeds, as it accepts a target that does not
    // exist, and the error comes from a later step. In the loop, page and other lead to each other
    // until final_path gives up after 40 links.
    fs::create_symlink(c.loop ? "other" : "gone/page", dir.path("page"));
    if (c.loop) fs::create_symlink("page", dir.path("other"));
    const std::vector<std::string> before = entries_of(dir, "");
    std::string err;
    EXPECT_FALSE(replace_file(dir.path("page"), "new", err));
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(before, entries_of(dir, ""));
    EXPECT_TRUE(fs::is_symlink(dir.path("page")));
  }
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
    // Starts as true, so the check after open proves that open sets it to false.
    bool missing = true;
    std::string err;
    ASSERT_TRUE(cmp.open(dir.path("page"), missing, err)) << err;
    EXPECT_FALSE(missing);
    bool same = true;
    // compare stands before && so that it runs for every piece, even after a difference; the other
    // way round, later pieces would be skipped and "a difference is not forgotten" would test
    // nothing.
    for (const std::string_view piece : c.pieces) same = cmp.compare(piece, err) && same;
    // Only finish can tell that the file goes on: "ab" and "c" both match "abcd", and the leftover
    // "d" shows here.
    same = cmp.finish(err) && same;
    EXPECT_EQ(c.same, same);
    EXPECT_EQ(!c.same, cmp.differs());
    // A difference is a result, not an error, so no text is set for it.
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
  // Emptied because it still holds the first message, which would let the last check pass by
  // itself.
  err.clear();
  // A directory may be refused on opening or only on the first read; either counts, and compare
  // runs only on an open file.
  const bool read = folder.open(dir.path("page"), missing, err) && folder.compare("x", err);
  EXPECT_FALSE(read);
  EXPECT_FALSE(missing);
  // A failed read must not pass for a difference, so a caller has to look at the error text as
  // well.
  EXPECT_FALSE(folder.differs());
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace platform
