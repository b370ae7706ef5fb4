// The file-system steps of the file operations: whether a path lies inside a
// directory (through links too), and a copy of one file that never replaces
// what it must not.
#include "platform/filecopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes compare exactly. A file that is missing or empty gives "", without
// an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets its own small tree: src holds a file and a directory, src2/into is a link into
// src, and alias is a link to src itself. The links let a path lie inside src without being
// spelled that way. TearDown removes links as links, so the order of removal does not matter.
class FileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(top / "src" / "in");
    fs::create_directories(top / "src2");
    fs::create_directory_symlink(top / "src" / "in", top / "src2" / "into");
    fs::create_directory_symlink(top / "src", top / "alias");
    std::ofstream(top / "src" / "f") << "bytes";
  }
  void TearDown() override { fs::remove_all(top); }
  std::string P(const std::string& rel) const { return (top / rel).string(); }
  fs::path top = MakeTempDir("kov-filecopy-");
};

TEST_F(FileCopyTest, PathsWithinADirectory) {
  struct Case {
    const char* path;
    bool within;
  };
  // "src2" begins with the letters of "src" but is a different directory, so comparing strings is
  // not enough. "src2/into/new" resolves to src/in/new and is inside, though its last part does
  // not exist yet.
  const Case cases[] = {
      {"src", true},           {"src/", true},          {"src/in", true},     {"src/new", true},
      {"src/in/new", true},    {"src/./new", true},     {"alias", true},      {"alias/new", true},
      {"src2/into", true},     {"src2/into/new", true}, {"src2", false},      {"src2/new", false},
      {"new", false},          {"src/../new", false},   {"alias/../new", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathWithin(P("src"), P(c.path)), c.within) << c.path;
  // The root already ends in a slash, an edge case for a check that appends one.
  EXPECT_TRUE(PathWithin("/", P("new")));
  EXPECT_TRUE(PathWithin(P("missing"), P("new")));  // nothing to judge by: no walk on a guess
}

TEST_F(FileCopyTest, OneFileNeverReplacesWhatItMustNot) {
  // Both names lead to the bytes of src/f, so writing through either would destroy the source.
  fs::create_hard_link(P("src/f"), P("hard"));
  fs::create_symlink(P("src/f"), P("soft"));
  fs::create_symlink(P("nowhere"), P("dangling"));
  std::ofstream(P("other")) << "other";
  // A plain open for reading would wait here, since the pipe has no writer.
  ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
  struct Case {
    const char* from;
    const char* to;
    bool overwrite;
    int error;
  };
  // With overwrite set, the source under another name and a directory are still refused. A link to
  // nothing counts as taken when it is the target, but as missing when it is a source to be
  // followed.
  const Case cases[] = {
      {"src/f", "other", false, EEXIST}, {"src/f", "dangling", false, EEXIST}, {"src/f", "hard", true, EEXIST},
      {"src/f", "soft", true, EEXIST},   {"src/f", "src/f", true, EEXIST},     {"src/f", "src", true, EEXIST},
      {"pipe", "p2", false, EINVAL},     {"dangling", "d2", false, ENOENT},   {"missing", "m2", false, ENOENT},
  };
  for (const Case& c : cases) EXPECT_EQ(FileCopyOne(P(c.from), P(c.to), c.overwrite, true), c.error) << c.to;
  EXPECT_EQ(ReadAll(P("src/f")), "bytes");
  EXPECT_EQ(ReadAll(P("other")), "other");
  EXPECT_FALSE(fs::exists(P("p2")));
  // Asked to, a copy replaces another file; a link not followed is copied as a link.
  EXPECT_EQ(FileCopyOne(P("src/f"), P("other"), true, true), 0);
  EXPECT_EQ(ReadAll(P("other")), "bytes");
  EXPECT_EQ(FileCopyOne(P("soft"), P("soft2"), false, false), 0);
  EXPECT_EQ(fs::read_symlink(P("soft2")), P("src/f"));
  EXPECT_EQ(FileCopyOne(P("dangling"), P("soft2"), false, false), EEXIST);
  // The link soft2 itself is replaced. Writing through it would have changed src/f, which is
  // checked below.
  EXPECT_EQ(FileCopyOne(P("dangling"), P("soft2"), true, false), 0);
  EXPECT_EQ(fs::read_symlink(P("soft2")), P("nowhere"));
  EXPECT_EQ(ReadAll(P("src/f")), "bytes");
}

}  // namespace
