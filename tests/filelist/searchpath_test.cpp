#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_boxes;
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadAll(std::FILE* f) {
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

// Search-path directories under a temporary root:
//   a/other.txt   b/x.dlg "in b"   d/x.dlg "in d"   c/x.dlg/ (a directory)   Dialogs/FIND.dlg
class SearchPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kovpathXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root = templ;
    WriteFile(root / "a/other.txt", "other");
    WriteFile(root / "b/x.dlg", "in b");
    WriteFile(root / "d/x.dlg", "in d");
    fs::create_directories(root / "c/x.dlg");
    WriteFile(root / "Dialogs/FIND.dlg", "find");
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    fs::remove_all(root);
  }

  // A ';'-list of directories under the root; "" stays an empty element.
  void SetPath(const std::vector<std::string>& dirs) {
    std::string value;
    for (size_t i = 0; i < dirs.size(); ++i) {
      if (i) value += ';';
      if (!dirs[i].empty()) value += (root / dirs[i]).string();
    }
    VarSetValue(s, "ZPATH.TEST", value);
  }

  fs::path root;
  Session* s = new Session{};
};

TEST_F(SearchPathTest, FindAndOpenForReading) {
  struct Case {
    std::vector<std::string> dirs;
    const char* name;
    const char* found;  // relative to the root, "" for none
    const char* content;
  };
  const Case cases[] = {
      {{"a", "b/"}, "x.dlg", "b/x.dlg", "in b"},         // a separator is added only when missing
      {{"d", "b"}, "x.dlg", "d/x.dlg", "in d"},          // the first directory that holds it wins
      {{"b", "d"}, "x.dlg", "b/x.dlg", "in b"},
      {{"", "a", "", "d", ""}, "x.dlg", "d/x.dlg", "in d"},  // empty elements are skipped
      {{"c", "b"}, "x.dlg", "b/x.dlg", "in b"},          // a directory of that name is not the file
      {{"dialogs"}, "find.DLG", "Dialogs/FIND.dlg", "find"},  // names found ignoring case
      {{"a", "b"}, "missing.dlg", "", ""},
      {{"nonexistent", "d"}, "x.dlg", "d/x.dlg", "in d"},
  };
  for (const Case& c : cases) {
    SetPath(c.dirs);
    std::string expected = *c.found ? (root / c.found).string() : "";
    EXPECT_EQ(FindFileOnPath(s, "ZPATH.TEST", c.name), expected) << c.name << " " << c.dirs[0];
    for (const char* mode : {"r", "rb", "R"}) {
      PathFile f = FileOpenByPath(s, "ZPATH.TEST", c.name, mode);
      ASSERT_EQ(static_cast<bool>(f), *c.found != 0) << c.name << " " << mode;
      if (!f) continue;
      EXPECT_EQ(f.path(), expected);
      EXPECT_FALSE(f.writing());
      EXPECT_EQ(ReadAll(f.get()), c.content);
      EXPECT_TRUE(f.Close());
    }
  }
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SearchPathTest, EmptyVariableGivesNothingSilently) {
  EXPECT_EQ(FindFileOnPath(s, "ZPATH.UNSET", "x.dlg"), "");
  EXPECT_FALSE(FileOpenByPath(s, "ZPATH.UNSET", "x.dlg", "r"));
  EXPECT_FALSE(FileOpenByPath(s, "ZPATH.UNSET", "x.dlg", "w"));
  EXPECT_FALSE(FileOpenByPath(s, "ZPATH.UNSET", "x.dlg", "a"));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SearchPathTest, InvalidModeIsReported) {
  SetPath({"b"});
  for (const char* mode : {"a", "", "x"}) {
    g_boxes.clear();
    EXPECT_FALSE(FileOpenByPath(s, "ZPATH.TEST", "x.dlg", mode)) << mode;
    EXPECT_EQ(g_boxes, std::vector<std::string>{"FileOpenByPath: invalid open mode specified, must be 'r' or 'w'."});
  }
  EXPECT_EQ(ReadFile(root / "b/x.dlg"), "in b");
}

// Writing always goes to the first directory, even when a later one holds the file.
TEST_F(SearchPathTest, WriteGoesToTheFirstDirectory) {
  SetPath({"a", "b"});
  PathFile f = FileOpenByPath(s, "ZPATH.TEST", "x.dlg", "w");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f.writing());
  EXPECT_EQ(f.path(), (root / "a/x.dlg").string());
  std::fputs("new\n", f.get());
  EXPECT_FALSE(fs::exists(root / "a/x.dlg"));  // nothing is in place before Close
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(ReadFile(root / "a/x.dlg"), "new\n");
  EXPECT_EQ(ReadFile(root / "b/x.dlg"), "in b");
  EXPECT_EQ(FindFileOnPath(s, "ZPATH.TEST", "x.dlg"), (root / "a/x.dlg").string());
}

TEST_F(SearchPathTest, WriteReplacesTheFileAsSpelledOnDisk) {
  SetPath({"DIALOGS"});
  PathFile f = FileOpenByPath(s, "ZPATH.TEST", "find.dlg", "W");
  ASSERT_TRUE(f);
  std::fputs("replaced", f.get());
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadFile(root / "Dialogs/FIND.dlg"), "replaced");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Dialogs"), fs::directory_iterator{}), 1);
}

TEST_F(SearchPathTest, AbandonedWriteLeavesTheOldFile) {
  SetPath({"b"});
  {
    PathFile f = FileOpenByPath(s, "ZPATH.TEST", "x.dlg", "w");
    ASSERT_TRUE(f);
    std::fputs("half", f.get());
    PathFile moved = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_TRUE(moved);
  }
  EXPECT_EQ(ReadFile(root / "b/x.dlg"), "in b");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "b"), fs::directory_iterator{}), 1);
}

TEST_F(SearchPathTest, WriteIntoAMissingDirectoryGivesNothing) {
  SetPath({"nonexistent", "b"});
  EXPECT_FALSE(FileOpenByPath(s, "ZPATH.TEST", "x.dlg", "w"));
  EXPECT_TRUE(g_boxes.empty());
}

// The file cannot be put in place when a directory took its name meanwhile.
TEST_F(SearchPathTest, FailedWriteIsReportedAtClose) {
  SetPath({"a"});
  PathFile f = FileOpenByPath(s, "ZPATH.TEST", "x.dlg", "w");
  ASSERT_TRUE(f);
  std::fputs("new", f.get());
  fs::create_directories(root / "a/x.dlg/inner");
  EXPECT_FALSE(f.Close());
  EXPECT_TRUE(fs::is_directory(root / "a/x.dlg"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "a"), fs::directory_iterator{}), 2);  // no temporary left
}

// The first directory that holds the file decides, even when it cannot be
// opened there (a socket, which no one can open as a file).
TEST_F(SearchPathTest, UnopenableFirstFileIsNotPassedOver) {
  fs::remove(root / "d/x.dlg");
  std::string sockPath = (root / "d/x.dlg").string();
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  SetPath({"d", "b"});
  EXPECT_EQ(FindFileOnPath(s, "ZPATH.TEST", "x.dlg"), sockPath);
  EXPECT_FALSE(FileOpenByPath(s, "ZPATH.TEST", "x.dlg", "r"));
  close(fd);
}

}  // namespace
