// Copy, move, delete, rename and properties of files and directory trees on
// fixture trees, with the Copy, Rename and Property dialogs scripted; the
// faults that must never lose a byte: copies into the source or onto the file
// itself, files that cannot be copied deep inside a moved tree, and writes the
// system refuses.
#include "filelist/fileops.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "platform/filecopy.h"
#include "platform/backend/headless.h"
#include "tests/support/filelist_fixture.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
void Record(std::string_view text, int) { g_boxes.emplace_back(text); }

// Every name under a directory with its bytes ("/" after a directory, "->"
// and the target for a link), in order.
Strings Tree(const fs::path& root) {
  Strings out;
  if (!fs::exists(fs::symlink_status(root))) return out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      out.push_back(rel + "->" + fs::read_symlink(it->path()).string());
    } else if (it->is_directory()) {
      out.push_back(rel + "/");
    } else if (it->is_regular_file()) {
      out.push_back(rel + "=" + ReadAll(it->path()));
    } else {
      out.push_back(rel + "?");
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

DlgReply CopyReply(const std::string& to, bool overwrite = false) {
  return DlgReply{.dialog = "COPY", .values = {{"ZCOPY.TO", to}, {"ZCOPY.OVERWRITE", overwrite ? "TRUE" : "FALSE"}}};
}
DlgReply Closed(const char* dialog) { return DlgReply{.dialog = dialog, .outcome = kDlgClosed}; }

class FileOpsTest : public FileListFixture {
 protected:
  void SetUp() override {
    FileListFixture::SetUp();
    g_boxes.clear();
    MessageSetObserver(Record);
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(s, "ZFLIST.PATH", (top / "w").string());
    Fixture();
  }
  void TearDown() override {
    DlgScriptRemove(s);
    fs::permissions(top, fs::perms::owner_all);
    FileListFixture::TearDown();
  }
  // w/x.txt, w/d/{a.txt, e/, s/b.txt, s/t/c.txt}, w/save/.
  void Fixture() {
    fs::remove_all(top / "w");
    fs::create_directories(top / "w" / "d" / "s" / "t");
    fs::create_directories(top / "w" / "d" / "e");
    fs::create_directories(top / "w" / "save");
    Write("x.txt", "x bytes\n");
    Write("d/a.txt", "aaa");
    Write("d/s/b.txt", std::string("b\0b\r\n", 5));
    Write("d/s/t/c.txt", "c");
  }
  void Write(const std::string& rel, const std::string& bytes) { std::ofstream(W(rel), std::ios::binary) << bytes; }
  std::string W(const std::string& rel) const { return (top / "w" / rel).string(); }
  // Enter for each message box to come (OK or Yes; Tab Enter answers No).
  void Answers(size_t boxes) {
    for (size_t i = 0; i < boxes; ++i) Answer("<Enter>");
  }
};

// Where a copy goes for each kind of target, and the messages of the targets
// it refuses (after which the dialog comes back, and is closed here).
TEST_F(FileOpsTest, CopyTargetsAndTheirMessages) {
  struct Case {
    std::string source;  // in w/
    std::string to;
    bool overwrite;
    Strings boxes;
    Strings added;  // names new under w/ afterwards
  };
  const std::string w = W("");
  const Case cases[] = {
      // A name alone is beside the source.
      {"x.txt", "x.bak", false, {}, {"x.bak=x bytes\n"}},
      // An existing directory takes the file under its own name.
      {"x.txt", "save", false, {}, {"save/x.txt=x bytes\n"}},
      {"x.txt", w + "save/y", false, {}, {"save/y=x bytes\n"}},
      // ".." forms name the parent of the source's directory.
      {"d/a.txt", "../save", false, {}, {"save/a.txt=aaa"}},
      {"d/s/b.txt", "..", false, {}, {"d/b.txt=" + std::string("b\0b\r\n", 5)}},
      {"x.txt", "", false, {"COPY/MOVE: 'To' field must be specified."}, {}},
      {"x.txt", "y*", false, {"Not allowed to specify wildcard in TO file, specify directory only."}, {}},
      {"x.txt", "d/a.txt", false, {"Check OVERWRITE to overwrite existing file: " + w + "d/a.txt"}, {}},
      {"x.txt", "d", false, {}, {"d/x.txt=x bytes\n"}},
      {"d", "x.txt", false, {"Check OVERWRITE to overwrite existing file: " + w + "x.txt"}, {}},
      {"d", "x.txt", true, {"Not allowed to copy DIR to file."}, {}},
      // A directory onto an existing one copies its contents into it; onto a
      // new name it makes that directory first.
      {"d/s", "../save", false, {}, {"save/b.txt=" + std::string("b\0b\r\n", 5), "save/t/", "save/t/c.txt=c"}},
      {"d/s", "../n", false, {}, {"n/", "n/b.txt=" + std::string("b\0b\r\n", 5), "n/t/", "n/t/c.txt=c"}},
      // Never into itself, nor onto the file itself.
      {"d", "d/inner", false, {"Not allowed to copy DIR into itself: " + w + "d/inner"}, {}},
      {"d", "d", true, {"Not allowed to copy DIR into itself: " + w + "d"}, {}},
      {"d/s", w + "d/s/t", true, {"Not allowed to copy DIR into itself: " + w + "d/s/t"}, {}},
      {"x.txt", ".", true, {"Not allowed to copy file onto itself: " + w + "./x.txt"}, {}},
      // What the system refused, with its reason.
      {"d", "nodir/new", false, {w + "nodir/new, MAKEDIR error.\n\nNo such file or directory"}, {}},
      {"x.txt", "nodir/x", false, {w + "x.txt, COPY/MOVE error.\n\nNo such file or directory"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " to '" + c.to + "'");
    Fixture();
    const Strings before = Tree(top / "w");
    g_boxes.clear();
    std::vector<DlgReply> replies{CopyReply(c.to, c.overwrite)};
    if (!c.boxes.empty()) replies.push_back(Closed("COPY"));
    DlgScriptInstall(s, replies);
    Answers(c.boxes.size());
    VarSetValue(s, "ZCOPY.TITLE", "Copy File or Directory");
    EXPECT_EQ(FileLineCopy(s, W(c.source)), c.boxes.empty() ? 0 : -1);
    EXPECT_EQ(DlgScriptPending(s), 0);
    EXPECT_EQ(g_boxes, c.boxes);
    Strings added;
    const Strings after = Tree(top / "w");
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    EXPECT_EQ(added, c.added);
    // Nothing was taken away or changed.
    Strings lost;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    EXPECT_EQ(lost, Strings{});
    EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  }
}

// A relative source, and ".." from a directory of the root.
TEST_F(FileOpsTest, CopyPathChecks) {
  Answer("<Enter>");
  EXPECT_EQ(FileLineCopy(s, "."), -1);
  EXPECT_EQ(g_boxes, Strings{"Operation requires fully qualified file name."});
  g_boxes.clear();
  DlgScriptInstall(s, {CopyReply(".."), Closed("COPY")});
  Answer("<Enter>");
  EXPECT_EQ(FileLineCopy(s, "/tmp"), -1);
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(g_boxes, Strings{"At root directory, can not back up."});
}

// OVERWRITE replaces a file with the source's bytes, mode and modification
// time; a directory's copy takes its source's mode too.
TEST_F(FileOpsTest, CopiesKeepModeAndTimesAndOverwriteReplaces) {
  fs::permissions(W("x.txt"), fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(W("d/s"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, W("x.txt").c_str(), times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, W("d/s").c_str(), times, 0), 0);
  DlgScriptInstall(s, {CopyReply("d/a.txt", true), CopyReply("../n", false)});
  EXPECT_EQ(FileLineCopy(s, W("x.txt")), 0);
  EXPECT_EQ(FileLineCopy(s, W("d/s")), 0);
  EXPECT_EQ(g_boxes, Strings{});
  EXPECT_EQ(ReadAll(W("d/a.txt")), "x bytes\n");
  struct stat a {}, n {};
  ASSERT_EQ(stat(W("d/a.txt").c_str(), &a), 0);
  EXPECT_EQ(a.st_mode & 07777, 0500u);
  EXPECT_EQ(a.st_mtim.tv_sec, 1200000000);
  ASSERT_EQ(stat(W("n").c_str(), &n), 0);
  EXPECT_EQ(n.st_mode & 07777, 0750u);
  EXPECT_EQ(n.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(Tree(top / "w" / "n"), Tree(top / "w" / "d" / "s"));
}

// A file is never copied onto itself through another name for it.
TEST_F(FileOpsTest, NeverOntoTheFileItselfThroughALink) {
  fs::create_symlink(W("x.txt"), W("soft"));
  fs::create_hard_link(W("x.txt"), W("hard"));
  fs::create_directory_symlink(W("d"), W("alias"));
  struct Case {
    std::string source, to;
    std::string box;
  };
  const std::string w = W("");
  const Case cases[] = {
      {"x.txt", "soft", "Not allowed to copy file onto itself: " + w + "soft"},
      {"x.txt", "hard", "Not allowed to copy file onto itself: " + w + "hard"},
      {"soft", "x.txt", "Not allowed to copy file onto itself: " + w + "x.txt"},
      // A directory through a link to it, and into a directory that a link leads into.
      {"d", "alias", "Not allowed to copy DIR into itself: " + w + "alias"},
      {"d", "alias/e", "Not allowed to copy DIR into itself: " + w + "alias/e"},
  };
  const Strings before = Tree(top / "w");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " to " + c.to);
    g_boxes.clear();
    DlgScriptInstall(s, {CopyReply(c.to, true), Closed("COPY")});
    Answers(1);
    EXPECT_EQ(FileLineCopy(s, W(c.source)), -1);
    EXPECT_EQ(g_boxes, Strings{c.box});
  }
  EXPECT_EQ(Tree(top / "w"), before);
  EXPECT_EQ(ReadAll(W("x.txt")), "x bytes\n");
}

// A tree copy meets a link inside the target that leads back into the
// source: it stops there rather than copying the source into itself.
TEST_F(FileOpsTest, ATargetLinkIntoTheSourceStopsTheTreeCopy) {
  fs::create_directories(W("n"));
  fs::create_directory_symlink(W("d/s"), W("n/s"));
  const Strings before = Tree(top / "w");
  DlgScriptInstall(s, {CopyReply("n", true), Closed("COPY")});
  Answers(1);
  EXPECT_EQ(FileLineCopy(s, W("d")), -1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Not allowed to copy DIR into itself: " + W("n/s"));
  // What came before the link in the walk may be there; the source is whole.
  EXPECT_EQ(Tree(top / "w" / "d"), (Strings{"a.txt=aaa", "e/", "s/", "s/b.txt=" + std::string("b\0b\r\n", 5), "s/t/",
                                            "s/t/c.txt=c"}));
}

// Links in a tree are copied as links, never followed; a delete of the tree
// takes the link and leaves what it leads to.
TEST_F(FileOpsTest, TreeWalksNeverFollowLinks) {
  fs::create_directories(top / "outside");
  std::ofstream(top / "outside" / "keep.txt") << "keep";
  fs::create_directory_symlink(top / "outside", W("d/out"));
  fs::create_symlink("a.txt", W("d/rel"));
  DlgScriptInstall(s, {CopyReply("n")});
  EXPECT_EQ(FileLineCopy(s, W("d")), 0);
  EXPECT_EQ(fs::read_symlink(W("n/out")), top / "outside");
  EXPECT_EQ(fs::read_symlink(W("n/rel")), "a.txt");
  Answer("<Enter>");
  EXPECT_EQ(FileLineDelete(s, W("d")), 0);
  EXPECT_EQ(g_boxes, Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d")});
  EXPECT_FALSE(fs::exists(fs::symlink_status(W("d"))));
  EXPECT_EQ(ReadAll(top / "outside" / "keep.txt"), "keep");
  // D on a link to a directory takes the link alone.
  g_boxes.clear();
  Answer("<Enter>");
  EXPECT_EQ(FileLineDelete(s, W("n/out")), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(W("n/out"))));
  EXPECT_EQ(ReadAll(top / "outside" / "keep.txt"), "keep");
}

// Someone who may rename the tree's directories swaps one for a link to a
// directory outside the tree while a walk runs, after the walk has looked at
// it and before it goes in: the walk stops there, and nothing outside the
// tree is deleted or copied.
std::string g_swapAt;
fs::path g_swapTo;
void SwapForLink(const std::string& path) {
  if (path != g_swapAt) return;
  g_swapAt.clear();
  fs::rename(path, path + ".moved");
  fs::create_directory_symlink(g_swapTo, path);
}

TEST_F(FileOpsTest, ADirectorySwappedForALinkDuringAWalkIsNotFollowed) {
  g_swapTo = top / "outside";
  fs::create_directories(g_swapTo);
  std::ofstream(g_swapTo / "keep.txt") << "keep";
  TreeWalkSetHook(SwapForLink);
  const std::string refused = std::strerror(ENOTDIR);

  g_swapAt = W("d/s");
  DlgScriptInstall(s, {CopyReply("n"), Closed("COPY")});
  Answers(1);
  EXPECT_EQ(FileLineCopy(s, W("d")), -1);
  EXPECT_EQ(g_boxes, Strings{W("d/s") + ", COPY error.\n\n" + refused});
  EXPECT_FALSE(fs::exists(W("n/s/keep.txt")));
  fs::remove(W("d/s"));
  fs::rename(W("d/s.moved"), W("d/s"));

  g_boxes.clear();
  g_swapAt = W("d/s");
  Answer("<Enter><Enter>");
  EXPECT_EQ(FileLineDelete(s, W("d")), -1);
  TreeWalkSetHook(nullptr);
  EXPECT_EQ(g_boxes, (Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d"),
                              W("d/s") + ", DELETE error.\n\n" + refused}));
  EXPECT_EQ(ReadAll(g_swapTo / "keep.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(W("d/s")));
}

// A file that cannot be copied deep inside a tree fails the whole copy, so
// the move that asked for it deletes nothing; so does a refusal to replace a
// file in a subdirectory, and a write the system refuses (a full disk).
TEST_F(FileOpsTest, AMoveDeletesNothingUnlessItsCopyWasComplete) {
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  struct Case {
    std::string what;
    std::string to;
    bool overwrite = false;
    bool smallDisk = false;
  };
  const Case cases[] = {
      {"a pipe deep inside", "n"},
      {"a file in a subdirectory of the target", "save", false},
      {"a disk too small", "n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture();
    std::string failing;
    if (c.what == "a pipe deep inside") {
      failing = W("d/s/t/pipe");
      ASSERT_EQ(mkfifo(failing.c_str(), 0600), 0);
    } else if (!c.smallDisk) {
      fs::create_directories(W("save/s/t"));
      Write("save/s/t/c.txt", "old c");
    } else {
      Write("d/s/big", std::string(200000, 'z'));
    }
    const Strings source = Tree(top / "w" / "d");
    g_boxes.clear();
    DlgScriptInstall(s, {CopyReply(c.to, c.overwrite), Closed("COPY")});
    if (c.smallDisk) {
      struct rlimit small = saved;
      small.rlim_cur = 90000;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const size_t boxes = c.what.starts_with("a file") ? 2 : 1;
    Answers(boxes);
    VarSetValue(s, "ZCOPY.TITLE", "Move File or Directory");
    const int rc = FileLineMove(s, W("d"));
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(Tree(top / "w" / "d"), source);
    if (c.what == "a pipe deep inside") {
      EXPECT_EQ(g_boxes, Strings{failing + ", COPY error.\n\nInvalid argument"});
    } else if (!c.smallDisk) {
      EXPECT_EQ(g_boxes, (Strings{"Check OVERWRITE to overwrite existing file: " + W("save/s/t/c.txt"),
                                  W("d/s/t/c.txt") + ", COPY error."}));
      EXPECT_EQ(ReadAll(W("save/s/t/c.txt")), "old c");
    } else {
      EXPECT_EQ(g_boxes, Strings{W("d/s/big") + ", COPY error.\n\nFile too large"});
      EXPECT_FALSE(fs::exists(W("n/s/big")));
      // Nothing half-written is left beside it.
      for (const auto& e : fs::recursive_directory_iterator(W("n"))) {
        EXPECT_EQ(e.path().filename().string().find("kovsave"), std::string::npos) << e.path();
      }
    }
  }
  signal(SIGXFSZ, previous);
}

// A directory moved into its own directory ("."), holding a directory of its
// own name, would meet itself one level down: refused there, and nothing is
// deleted.
TEST_F(FileOpsTest, AMoveToTheParentNeverCopiesIntoItsOwnSource) {
  fs::create_directories(W("d/s/s"));
  Write("d/s/s/deep.txt", "deep");
  const Strings source = Tree(top / "w" / "d" / "s");
  Open();
  DlgScriptInstall(s, {CopyReply("."), Closed("COPY")});
  Answers(1);
  EXPECT_EQ(FileLineMove(s, W("d/s")), -1);
  EXPECT_EQ(g_boxes, Strings{"Not allowed to copy DIR into itself: " + W("d/./s")});
  EXPECT_EQ(Tree(top / "w" / "d" / "s"), source);
}

// A complete move copies and then deletes the source, a directory after its question.
TEST_F(FileOpsTest, MoveCopiesThenDeletesOnlyWithAList) {
  const Strings source = Tree(top / "w" / "d");
  Open();
  DlgScriptInstall(s, {CopyReply("moved"), CopyReply("save")});
  Answer("<Enter>");
  EXPECT_EQ(FileLineMove(s, W("d")), 0);
  EXPECT_EQ(g_boxes, Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d")});
  EXPECT_EQ(Tree(top / "w" / "moved"), source);
  EXPECT_FALSE(fs::exists(W("d")));
  EXPECT_EQ(FileLineMove(s, W("x.txt")), 0);
  EXPECT_EQ(ReadAll(W("save/x.txt")), "x bytes\n");
  EXPECT_FALSE(fs::exists(W("x.txt")));
  // Without a file list the source stays where it was.
  while (SessionGetFileList(s)) FileListEnd(s);
  DlgScriptInstall(s, {CopyReply("again")});
  EXPECT_EQ(FileLineMove(s, W("save/x.txt")), 0);
  EXPECT_EQ(ReadAll(W("save/again")), "x bytes\n");
  EXPECT_EQ(ReadAll(W("save/x.txt")), "x bytes\n");
}

TEST_F(FileOpsTest, DeleteAsksForADirectoryAndChecksItsPath) {
  struct Case {
    std::string path;
    std::string keys;
    int rc;
    Strings boxes;
    bool gone;  // nothing of the name there afterwards
  };
  const Case cases[] = {
      {W("d"), "<Tab><Enter>", 0, {"OK to delete DIRECTORY and ALL its files\n\n" + W("d")}, false},
      {W("d"), "<Enter>", 0, {"OK to delete DIRECTORY and ALL its files\n\n" + W("d")}, true},
      {W("x.txt"), "", 0, {}, true},
      {W("none"), "<Enter>", -1, {W("none") + " does not exist."}, true},
      {".", "<Enter>", -1, {"DELETE requires fully qualified file name."}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.keys);
    Fixture();
    const Strings before = Tree(top / "w");
    g_boxes.clear();
    Answer(c.keys);
    EXPECT_EQ(FileLineDelete(s, c.path), c.rc);
    EXPECT_EQ(g_boxes, c.boxes);
    EXPECT_EQ(!fs::exists(fs::symlink_status(c.path)), c.gone);
    if (!c.gone || c.rc < 0) {
      EXPECT_EQ(Tree(top / "w"), before);
    }
  }
}

// A directory that cannot be emptied: the delete stops at the file that
// stays and says so. The file is immutable for the superuser, and in a
// read-only directory for anyone else.
TEST_F(FileOpsTest, ADeleteThatFailsSaysWhere) {
  const std::string kept = W("d/s/t/c.txt");
  const bool root = geteuid() == 0;
  if (root && std::system(("chattr +i '" + kept + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no immutable files here";
  }
  if (!root) fs::permissions(W("d/s/t"), fs::perms::owner_read | fs::perms::owner_exec);
  Answer("<Enter><Enter>");
  const int rc = FileLineDelete(s, W("d"));
  const int error = root ? EPERM : EACCES;
  if (root) {
    [[maybe_unused]] int ignored = std::system(("chattr -i '" + kept + "'").c_str());
  } else {
    fs::permissions(W("d/s/t"), fs::perms::owner_all);
  }
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(g_boxes, (Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d"),
                              kept + ", DELETE error.\n\n" + std::strerror(error)}));
  EXPECT_EQ(ReadAll(kept), "c");
}

TEST_F(FileOpsTest, RenameNeverReplacesAnotherFile) {
  struct Case {
    std::string name;
    int rc;
    Strings boxes;
    Strings tree;  // w/ afterwards, without d/
  };
  const std::string w = W("");
  const Case cases[] = {
      {"y.txt", 0, {}, {"save/", "y.txt=x bytes\n"}},
      {"", 0, {}, {"save/", "x.txt=x bytes\n"}},
      {"x.txt", 0, {}, {"save/", "x.txt=x bytes\n"}},
      {"y?.txt", -1, {"RENAME: not allowed to specify wildcard characters in new name."}, {"save/", "x.txt=x bytes\n"}},
      {"d", -1, {w + "x.txt, RENAME error.\n\nFile exists"}, {"save/", "x.txt=x bytes\n"}},
      {w + "save/z", 0, {}, {"save/", "save/z=x bytes\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture();
    g_boxes.clear();
    DlgScriptInstall(s, {DlgReply{.dialog = "RENAME", .values = {{"RENAME.NEW", c.name}}}});
    Answers(c.boxes.size());
    EXPECT_EQ(DlgRenameShow(s, W("x.txt")), c.rc);
    EXPECT_EQ(g_boxes, c.boxes);
    Strings tree;
    for (const std::string& t : Tree(top / "w")) {
      if (!t.starts_with("d/")) tree.push_back(t);
    }
    EXPECT_EQ(tree, c.tree);
  }
  // The dialog shows the old path and offers its name.
  Fixture();
  DlgScriptInstall(s, {Closed("RENAME")});
  EXPECT_EQ(DlgRenameShow(s, W("x.txt")), 0);
  EXPECT_EQ(VarGetValue(s, "Rename.Old1"), W("x.txt"));
  EXPECT_EQ(VarGetValue(s, "Rename.New"), "x.txt");
  g_boxes.clear();
  Answer("<Enter>");
  EXPECT_EQ(DlgRenameShow(s, "."), -1);
  EXPECT_EQ(g_boxes, Strings{"RENAME requires fully qualified file name."});
}

TEST_F(FileOpsTest, LongPathsAreSplitOverTwoFields) {
  const std::string name(90, 'n');
  Write(name, "long");
  const std::string path = W(name);
  ASSERT_GT(path.size(), 76u);
  DlgScriptInstall(s, {CopyReply("short")});
  EXPECT_EQ(FileLineCopy(s, path), 0);
  EXPECT_EQ(VarGetValue(s, "Copy.From1"), path.substr(0, 76));
  EXPECT_EQ(VarGetValue(s, "Copy.From2"), path.substr(76));
  EXPECT_EQ(ReadAll(W("short")), "long");
}

// The property dialog: a directory shows size 0 and one date three times
// (the last without its time); read-only is set and cleared; the other
// attributes cannot be given here.
TEST_F(FileOpsTest, PropertiesShowAndSetReadOnly) {
  DlgScriptInstall(s, {Closed("PROPERTY")});
  EXPECT_EQ(DlgPropertyShow(s, W("d")), 0);
  EXPECT_EQ(VarGetValue(s, "Property.Type"), "Directory");
  EXPECT_EQ(VarGetValue(s, "Property.Size"), "0");
  const std::string created(VarGetValue(s, "Property.DateCreated"));
  EXPECT_EQ(created.size(), 20u);
  EXPECT_EQ(VarGetValue(s, "Property.DateModified"), created);
  EXPECT_EQ(VarGetValue(s, "Property.DateAccessed"), created.substr(0, 10));
  EXPECT_EQ(VarGetValue(s, "ZFILEPROPSPEC"), W("d"));

  Write("big", std::string(1234567, 'b'));
  DlgScriptInstall(s, {DlgReply{.dialog = "PROPERTY", .values = {{"PROPERTY.READONLY", "TRUE"}}}});
  EXPECT_EQ(DlgPropertyShow(s, W("big")), 0);
  EXPECT_EQ(VarGetValue(s, "Property.Type"), "File");
  EXPECT_EQ(VarGetValue(s, "Property.Size"), "1,234,567");
  EXPECT_EQ(VarGetValue(s, "Property.ReadOnly"), "TRUE");
  EXPECT_EQ(fs::status(W("big")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  DlgScriptInstall(s, {DlgReply{.dialog = "PROPERTY", .values = {{"PROPERTY.READONLY", "FALSE"}}}});
  EXPECT_EQ(DlgPropertyShow(s, W("big")), 0);
  EXPECT_TRUE((fs::status(W("big")).permissions() & fs::perms::owner_write) != fs::perms::none);
  EXPECT_EQ(g_boxes, Strings{});

  struct Case {
    std::pair<std::string, std::string> value;
    Strings boxes;
    int rc;
  };
  const Case cases[] = {
      {{"PROPERTY.HIDDEN", "TRUE"}, {"Error setting file attributes."}, -1},
      {{"PROPERTY.SYSTEM", "TRUE"}, {"Error setting file attributes."}, -1},
      {{"PROPERTY.FILESPEC", W("other")},
       {"'Name' field is presented non-static to provide horizontal scroll and name copy capability only, use "
        "RENAME to rename file."},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.first);
    g_boxes.clear();
    DlgScriptInstall(s, {DlgReply{.dialog = "PROPERTY", .values = {c.value}}});
    Answers(c.boxes.size());
    EXPECT_EQ(DlgPropertyShow(s, W("x.txt")), c.rc);
    EXPECT_EQ(g_boxes, c.boxes);
  }
  g_boxes.clear();
  Answer("<Enter>");
  EXPECT_EQ(DlgPropertyShow(s, W("none")), -1);
  EXPECT_EQ(g_boxes, Strings{W("none") + " does not exist."});
}

TEST_F(FileOpsTest, TimesInEachDateForm) {
  const char* tz = std::getenv("TZ");
  const std::string savedTz = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  std::tm noon{};
  noon.tm_year = 2024 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 7;
  noon.tm_hour = 12;
  noon.tm_min = 5;
  noon.tm_sec = 9;
  const std::int64_t afternoon = timegm(&noon), midnight = afternoon - 12 * 3600, evening = afternoon + 9 * 3600;
  struct Case {
    const char* form;
    std::int64_t time;
    const char* text;
  };
  const Case cases[] = {
      {"USA", afternoon, "03/07/2024  12:05PM "}, {"USA", midnight, "03/07/2024  00:05AM "},
      {"USA", evening, "03/07/2024  09:05PM "},   {"EUR", afternoon, " 7.03.2024  12.05.09"},
      {"EUR", midnight, " 7.03.2024   0.05.09"},  {"ISO", afternoon, "2024-03-07  12.05.09"},
      {"JIS", midnight, "2024-03-07  00:05:09"},
  };
  for (const Case& c : cases) {
    VarSetValue(s, "ZFLIST.FORMAT.DATE", c.form);
    EXPECT_EQ(FileFormatTime(s, c.time), c.text) << c.form;
  }
  EXPECT_EQ(g_boxes, Strings{});
  VarSetValue(s, "ZFLIST.FORMAT.DATE", "MARS");
  Answer("<Enter>");
  EXPECT_EQ(FileFormatTime(s, afternoon), "\\????  ??:??:??");
  EXPECT_EQ(g_boxes, Strings{"Unknown date form."});
  if (tz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// "..." picks the target with the file chooser, which starts in the source's
// directory; cancelled, nothing is copied and the dialog is gone.
TEST_F(FileOpsTest, TheBrowseButtonChoosesTheTarget) {
  DlgScriptInstall(s, {{.dialog = "COPY", .button = "..."},
                       {.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "picked"}}, .button = "Open"}});
  EXPECT_EQ(FileLineCopy(s, W("d/a.txt")), 0);
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(VarGetValue(s, "OpenFile.Directory"), W("d/"));
  EXPECT_EQ(ReadAll(W("d/picked")), "aaa");
  EXPECT_EQ(VarGetValue(s, "ZCOPY.TO"), W("d/picked"));
  // Neither the copy done nor the chooser's Esc asks for the Copy dialog again.
  auto nothingPosted = [&] {
    Msg m;
    return !WinPeek(m, s->mainWindow, MsgKind::Command, true);
  };
  EXPECT_TRUE(nothingPosted());
  DlgScriptInstall(s, {{.dialog = "COPY", .button = "..."}, {.dialog = "OPENFILE", .outcome = kDlgClosed}});
  EXPECT_EQ(FileLineCopy(s, W("x.txt")), -1);
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_FALSE(fs::exists(W("d/x.txt")));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_TRUE(nothingPosted());
  EXPECT_EQ(g_boxes, Strings{});
}

// A block copy with "Yes to all" asks once; the next run asks again.
TEST_F(FileOpsTest, YesToAllTakesTheFirstAnswersForTheBlock) {
  Write("y.txt", "y");
  Open();
  DlgScriptInstall(s, {DlgReply{.dialog = "COPY", .values = {{"ZCOPY.TO", "save"}, {"ZCOPY.YESTOALL", "TRUE"}}}});
  ASSERT_TRUE(FileListTypeLineCommand(s, Row("x.txt"), "cc"));
  ASSERT_TRUE(FileListTypeLineCommand(s, Row("y.txt"), "cc"));
  FileListRunLineCommands(s);
  MsgLoopDrain();
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(g_boxes, Strings{});
  EXPECT_EQ(Tree(top / "w" / "save"), (Strings{"x.txt=x bytes\n", "y.txt=y"}));
  EXPECT_EQ(SessionGetTopFrame(s)->kind, std::string("filelist"));
  DlgScriptInstall(s, {Closed("COPY")});
  FileListCommand(s, "TOP");
  ASSERT_TRUE(FileListTypeLineCommand(s, Row("x.txt"), "c"));
  FileListRunLineCommands(s);
  MsgLoopDrain();
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(SessionGetTopFrame(s)->kind, std::string("filelist"));
}

// Through the list: C beside the file shows the copy after the rebuild and
// marks the source copied; D on a directory takes its row away.
TEST_F(FileOpsTest, LineCommandsOnTheList) {
  FileListView* v = Open();
  ASSERT_GE(Row("x.txt"), 0);
  DlgScriptInstall(s, {CopyReply("x.bak")});
  ASSERT_TRUE(FileListTypeLineCommand(s, Row("x.txt"), "c"));
  FileListRunLineCommands(s);
  MsgLoopDrain();
  EXPECT_EQ(g_boxes, Strings{});
  EXPECT_GE(Row("x.bak"), 0);
  EXPECT_EQ(ReadAll(W("x.bak")), "x bytes\n");
  ASSERT_TRUE(FileListTypeLineCommand(s, Row("d"), "d"));
  Answer("<Enter>");
  FileListRunLineCommands(s);
  MsgLoopDrain();
  EXPECT_EQ(g_boxes, Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d")});
  EXPECT_EQ(Row("d"), -1);
  EXPECT_FALSE(fs::exists(W("d")));
  EXPECT_EQ(v->dirsShown, 1u);
  EXPECT_EQ(SessionGetTopFrame(s)->kind, std::string("filelist"));
  // R: the rebuilt list shows the new name; a locked list is not rebuilt and
  // drops the old one.
  auto run = [&](const char* name, const char* command, DlgReply reply) {
    FileListCommand(s, "TOP");
    DlgScriptInstall(s, {std::move(reply)});
    ASSERT_TRUE(FileListTypeLineCommand(s, Row(name), command)) << name;
    FileListRunLineCommands(s);
    MsgLoopDrain();
    EXPECT_EQ(DlgScriptPending(s), 0);
  };
  // A directory's copy does not rebuild the list; the list is shown again all the same.
  run("save", "c", CopyReply("saved"));
  EXPECT_TRUE(fs::is_directory(W("saved")));
  EXPECT_TRUE(WinIsVisible(v->window));
  run("x.bak", "r", DlgReply{.dialog = "RENAME", .values = {{"RENAME.NEW", "y.bak"}}});
  EXPECT_EQ(Row("x.bak"), -1);
  EXPECT_GE(Row("y.bak"), 0);
  v->locked = true;
  run("y.bak", "r", DlgReply{.dialog = "RENAME", .values = {{"RENAME.NEW", "z.bak"}}});
  EXPECT_EQ(Row("y.bak"), -1);
  EXPECT_EQ(Row("z.bak"), -1);
  EXPECT_EQ(ReadAll(W("z.bak")), "x bytes\n");
  // I marks the entry; the locked list keeps the mark.
  run("x.txt", "i", DlgReply{.dialog = "PROPERTY"});
  EXPECT_EQ(FileListFindEntry(s, W("x.txt"))->action, kDirActionInfo);
  EXPECT_EQ(g_boxes, Strings{"OK to delete DIRECTORY and ALL its files\n\n" + W("d")});
  EXPECT_EQ(SessionGetTopFrame(s)->kind, std::string("filelist"));
}

// A copy, move or delete of a big tree stops at its first look between
// entries when ESC waits, with a word, or when the program is being ended,
// without one: every file of the target is whole or not there, a move
// deletes nothing, a delete leaves the rest as it was.
class TreeStops : public FileOpsTest {
 protected:
  // w/big with 10 directories of 30 files each.
  void SetUp() override {
    FileOpsTest::SetUp();
    for (int d = 0; d < 10; ++d) {
      fs::create_directories(W("big/d" + std::to_string(d)));
      for (int f = 0; f < 30; ++f) {
        Write("big/d" + std::to_string(d) + "/f" + std::to_string(f),
              std::string(static_cast<std::size_t>(100 * f + 1), static_cast<char>('a' + d)));
      }
    }
    source = Tree(top / "w" / "big");
    Open();
  }
  // How many files the tree holds, each of them whole from the source.
  size_t FilesFromSource(const fs::path& root) {
    size_t files = 0;
    for (const std::string& entry : Tree(root)) {
      if (entry.ends_with("/")) continue;
      ++files;
      EXPECT_TRUE(std::binary_search(source.begin(), source.end(), entry)) << entry;
    }
    return files;
  }
  // Keys typed while the work runs are its own: the box that says it
  // stopped (when there is one) is answered once it waits.
  std::thread AnswerTheBoxOfTheStop(const Strings& boxes) {
    if (boxes.empty()) return {};
    return std::thread([b = backend] {
      if (b->WaitIdle()) b->Push(KeyNotationParse("<Enter>"));
    });
  }
  // Copies or moves big to copy, a new directory; the files copied.
  size_t CopyStopped(bool move, const Strings& boxes) {
    fs::remove_all(W("copy"));
    g_boxes.clear();
    DlgScriptInstall(s, {CopyReply("copy")});
    VarSetValue(s, "ZCOPY.TITLE", move ? "Move File or Directory" : "Copy File or Directory");
    std::thread answer = AnswerTheBoxOfTheStop(boxes);
    EXPECT_EQ(move ? FileLineMove(s, W("big")) : FileLineCopy(s, W("big")), -1);
    if (answer.joinable()) answer.join();
    // Neither the dialog again nor the question of the delete, and every key taken.
    EXPECT_EQ(DlgScriptPending(s), 0);
    EXPECT_FALSE(WinPeek(unread, 0, MsgKind::KeyDown, false));
    EXPECT_EQ(g_boxes, boxes);
    EXPECT_EQ(Tree(top / "w" / "big"), source);
    const size_t copied = FilesFromSource(top / "w" / "copy");
    EXPECT_GT(copied, 0u);
    EXPECT_LT(copied, 300u);
    return copied;
  }
  // Deletes big through its line command, or without the question.
  void DeleteStopped(bool asked, const Strings& boxes) {
    g_boxes.clear();
    std::thread answer = AnswerTheBoxOfTheStop(boxes);
    EXPECT_EQ(asked ? FileLineDelete(s, W("big")) : FileDeleteTree(s, W("big")), -1);
    if (answer.joinable()) answer.join();
    EXPECT_EQ(g_boxes, boxes);
    EXPECT_FALSE(WinPeek(unread, 0, MsgKind::KeyDown, false));
    const size_t left = FilesFromSource(top / "w" / "big");
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 300u);
  }
  Strings source;
  Msg unread;
};

TEST_F(TreeStops, EscStopsACopyAMoveAndADeletePartWay) {
  const Strings copyStopped{"COPY/MOVE cancelled via ESC key, the source kept whole; copied in part: " + W("copy")};
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    Answer("<Esc>");
    CopyStopped(move, copyStopped);
  }
  Answer("<Enter><Esc>");  // Yes to the question, then ESC
  DeleteStopped(true, {"OK to delete DIRECTORY and ALL its files\n\n" + W("big"),
                 "DELETE cancelled via ESC key, deleted in part: " + W("big")});
}

// The end stays asked for until the program's loop takes it: each walk stops.
// (A question asked meanwhile is not answered: the delete goes without it.)
TEST_F(TreeStops, AProgramBeingEndedStopsThemWithoutAWord) {
  InputEvent end;
  end.kind = InputEvent::Kind::Terminate;
  backend->Push(end);
  CopyStopped(false, {});
  CopyStopped(true, {});
  DeleteStopped(false, {});
}

}  // namespace
