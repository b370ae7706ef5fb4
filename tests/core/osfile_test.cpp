/*
 * Runs the file operations on real files in a new temporary directory for each test. Path and
 * Write prepare the files, the functions under test act on them, and mostly std::filesystem and
 * Read check the outcome, independently of that code. An observer collects messages in g_shown,
 * which separates the failures that tell the user from those that only return a value; tests that
 * go through several steps empty it in between.
 */
#include "core/osfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/message.h"

namespace {

namespace fs = std::filesystem;

// Record is a plain function with no object to write to, so the texts are kept here and SetUp
// empties them for each test.
std::vector<std::string> g_shown;
void Record(std::string_view text, int) { g_shown.emplace_back(text); }

class OsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "kovosfile.XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so tmpl is a directory name only after
    // this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    g_shown.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    // Owner rights are put back first, because a directory without write permission could not be
    // emptied by an ordinary user.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) { return dir + "/" + name; }
  std::string Write(const std::string& name, const std::string& content, fs::perms mode = fs::perms(0644)) {
    std::string p = Path(name);
    std::ofstream(p, std::ios::binary) << content;
    // The mode is set after the content is written: a file already at 0444 could not be opened for
    // writing, and setting it explicitly keeps the umask from changing it.
    fs::permissions(p, mode);
    return p;
  }
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Files in the directory other than those named: no temporary file stays behind.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  // Stays null throughout, so these tests also require the file functions to work without a
  // session.
  Session* s = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(OsFile, DeleteRefusesDirectoriesAndReportsOnlyThat) {
  fs::create_directory(Path("sub"));
  EXPECT_EQ(OS_file_delete(s, Path("sub")), -1);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "OS_file_delete: '" + Path("sub") + "' is a directory");
  EXPECT_TRUE(fs::is_directory(Path("sub")));

  g_shown.clear();
  // A missing file also gives -1 but leaves g_shown empty, unlike the directory above.
  EXPECT_EQ(OS_file_delete(s, Path("missing")), -1);
  std::string file = Write("a.txt", "abc");
  EXPECT_EQ(OS_file_delete(s, file), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(OsFile, CopyKeepsContentModeAndTime) {
  // The content is 200,003 bytes, and the "end" at its tail shows up a copy that stops early.
  std::string src = Write("src.txt", std::string(200000, 'q') + "end", fs::perms(0640));
  // The first entry is the access time and the second the modification time; only the second,
  // 1234567890, is compared below.
  struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, src.c_str(), times, 0), 0);

  EXPECT_EQ(OS_file_copy(s, src, Path("new.txt"), 0), 0);
  EXPECT_EQ(Read(Path("new.txt")), Read(src));
  EXPECT_EQ(fs::status(Path("new.txt")).permissions(), fs::perms(0640));
  EXPECT_EQ(OS_file_mtime(s, Path("new.txt")), 1234567890);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(Entries(), (Names{"new.txt", "src.txt"}));
}

TEST_F(OsFile, CopyOntoAnExistingFileOnlyWhenAsked) {
  std::string src = Write("src.txt", "new");
  std::string dst = Write("dst.txt", "old");
  // The last argument decides about an existing destination: 0 refuses it with a message and
  // leaves "old" in place, 1 replaces it.
  EXPECT_EQ(OS_file_copy(s, src, dst, 0), -1);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "OS_file_copy: unable to copy '" + src + "'");
  EXPECT_EQ(Read(dst), "old");

  g_shown.clear();
  EXPECT_EQ(OS_file_copy(s, src, dst, 1), 0);
  EXPECT_EQ(Read(dst), "new");
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(Entries(), (Names{"dst.txt", "src.txt"}));
}

// Each of these would lose or damage a file, or copy what is not a file.
TEST_F(OsFile, CopyRefusals) {
  std::string src = Write("src.txt", "keep me");
  std::string readOnly = Write("ro.txt", "protected", fs::perms(0444));
  fs::create_hard_link(src, Path("hard.txt"));
  fs::create_symlink(src, Path("soft.txt"));
  fs::create_directory(Path("sub"));
  struct Case {
    std::string source, destination;
  } cases[] = {
      {src, src},                       // onto itself
      {src, dir + "/./src.txt"},        // the same file by another spelling
      {src, Path("hard.txt")},          // the same file by another name
      {src, Path("soft.txt")},          // the same file through a link
      {src, readOnly},                  // read-only, even for the superuser
      {src, Path("sub")},               // a directory
      {Path("sub"), Path("copy")},      // not a file
      {Path("missing"), Path("copy")},  // nothing
      {src, Path("nodir/copy")},        // nowhere to put it
      {src, dir + "/" + std::string(kOsPathMax, 'x')},
      {std::string("src.txt\0x", 9), Path("copy")},
  };
  for (const Case& c : cases) {
    // One destination is longer than kOsPathMax, so the trace is cut to 100 characters.
    SCOPED_TRACE(c.destination.substr(0, 100));
    g_shown.clear();
    // Replacing is allowed in every case, so no refusal here can come merely from the destination
    // being there already.
    EXPECT_EQ(OS_file_copy(s, c.source, c.destination, 1), -1);
    ASSERT_EQ(g_shown.size(), 1u);
    // The message carries the whole source name. For the 9-byte one that includes the zero byte
    // and the 'x' after it.
    EXPECT_EQ(g_shown[0], "OS_file_copy: unable to copy '" + c.source + "'");
  }
  EXPECT_EQ(Read(src), "keep me");
  EXPECT_EQ(Read(readOnly), "protected");
  EXPECT_EQ(Entries(), (Names{"hard.txt", "ro.txt", "soft.txt", "src.txt", "sub"}));
}

TEST_F(OsFile, CopyThroughALinkReplacesWhatItNames) {
  std::string src = Write("src.txt", "new");
  std::string target = Write("target.txt", "old");
  fs::create_symlink(target, Path("link.txt"));
  EXPECT_EQ(OS_file_copy(s, src, Path("link.txt"), 1), 0);
  // The link itself must survive: replacing it with a regular file would leave target.txt at
  // "old".
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Read(target), "new");
}

TEST_F(OsFile, ReadOnlyFilesAreNotWritableForAnyone) {
  struct Case {
    std::string name;
    fs::perms mode;
    // Mode 0464 has a write bit for the group only. The superuser still gets 1 for it, but 0 for
    // 0444, where no write bit is set at all.
    int readable, writable;
  } cases[] = {
      {"rw.txt", fs::perms(0644), 1, 1},
      {"ro.txt", fs::perms(0444), 1, 0},
      {"group.txt", fs::perms(0464), 1, 1},
  };
  for (const Case& c : cases) {
    std::string p = Write(c.name, "x", c.mode);
    EXPECT_EQ(OS_file_exists(s, p), 1) << c.name;
    EXPECT_EQ(OS_file_readable(s, p), c.readable) << c.name;
    // Only the owner's bits count for the owner, unless the superuser is asking.
    if (geteuid() != 0 && c.name == "group.txt") continue;
    EXPECT_EQ(OS_file_writable(s, p), c.writable) << c.name;
  }
  EXPECT_EQ(OS_file_exists(s, Path("missing")), 0);
  EXPECT_EQ(OS_file_readable(s, Path("missing")), 0);
  EXPECT_EQ(OS_file_writable(s, Path("missing")), 0);
  EXPECT_EQ(OS_file_exists(s, dir), 1);
}

TEST_F(OsFile, StatusOfMissingAndUnusablePathsIsZero) {
  std::string file = Write("a.txt", "12345");
  // The last path starts with the name of a real file and goes on after a zero byte. If it were
  // cut at that byte, the size would come out as 5 instead of 0.
  const std::string missing[] = {Path("missing"), "", dir + "/" + std::string(kOsPathMax, 'x'),
                                 file + std::string("\0tail", 5)};
  for (const std::string& p : missing) {
    EXPECT_EQ(OS_file_exists(s, p), 0);
    EXPECT_EQ(OS_file_size(s, p), 0);
    EXPECT_EQ(OS_file_mtime(s, p), 0);
    EXPECT_EQ(PathIsDirectory(s, p), 0);
  }
  EXPECT_EQ(OS_file_size(s, file), 5);
  EXPECT_EQ(PathIsDirectory(s, file), 0);
  EXPECT_EQ(PathIsDirectory(s, dir), 1);
}

TEST_F(OsFile, SizesBeyondTwoGigabytes) {
  std::string p = Path("big");
  {
    std::ofstream(p).put('x');
  }
  std::error_code ec;
  // The file is stretched without writing its bytes. 3,000,000,000 is above 2,147,483,647, the
  // largest signed 32-bit number, so a size squeezed into 32 bits would turn negative.
  fs::resize_file(p, 3'000'000'000ULL, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  EXPECT_EQ(OS_file_size(s, p), 3'000'000'000LL);
}

}  // namespace
