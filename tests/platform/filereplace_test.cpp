// Replacing files: what is at the name, private files, the in-place write's
// check that the file is still the one it began with, and temporary names
// that stay within the system's limit.
#include "platform/filereplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class Replace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  void TearDown() override { fs::remove_all(dir); }
  std::string File(const std::string& name, const std::string& bytes) {
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Names Entries() const {
    Names out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool Replaced(const std::string& path, const std::string& text, const ReplaceOptions& options) {
    FileReplacement file;
    return file.Begin(path, options) && file.Write(text.data(), text.size()) && file.Commit();
  }

  fs::path dir = MakeTempDir("kov-replace-");
};

// A link at the name: followed to the file it names, or replaced itself; a
// name where something already is, even a link to nothing, is refused when
// asked to be.
TEST_F(Replace, WhatIsAtTheName) {
  const std::string target = File("target", "old");
  fs::create_symlink(target, dir / "link");
  fs::create_symlink(dir / "nothing", dir / "dangling");
  ReplaceOptions follow, name, fresh;
  name.at = ReplaceAt::Name;
  fresh.mayReplace = false;

  ASSERT_TRUE(Replaced((dir / "link").string(), "through", follow));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadAll(target), "through");

  ASSERT_TRUE(Replaced((dir / "link").string(), "instead", name));
  EXPECT_FALSE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadAll(dir / "link"), "instead");
  EXPECT_EQ(ReadAll(target), "through");

  for (const char* taken : {"target", "dangling"}) {
    SCOPED_TRACE(taken);
    EXPECT_FALSE(Replaced((dir / taken).string(), "refused", fresh));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_FALSE(fs::exists(dir / "nothing"));
  ASSERT_TRUE(Replaced((dir / "new").string(), "made", fresh));
  EXPECT_EQ(ReadAll(dir / "new"), "made");
  EXPECT_EQ(Entries(), (Names{"dangling", "link", "new", "target"}));
}

TEST_F(Replace, PrivateFilesAreTheUsersOnly) {
  const std::string path = (dir / "mine").string();
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    if (existed) fs::permissions(path, fs::perms(0664));
    ASSERT_TRUE(ReplaceFileContents(path, "history", FileAccess::Private));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  }
  // Other files keep their mode.
  ASSERT_TRUE(ReplaceFileContents(path, "shared"));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  fs::permissions(path, fs::perms(0644));
  ASSERT_TRUE(ReplaceFileContents(path, "shared"));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
}

// A file written in place (it has a second link) that another program
// replaced meanwhile is not written: the file now at the name stays as it is,
// and nothing is left behind.
TEST_F(Replace, AnInPlaceWriteChecksTheFileIsStillTheSame) {
  const std::string path = File("t.txt", "old");
  fs::create_hard_link(path, dir / "other");
  FileReplacement file;
  ASSERT_TRUE(file.Begin(path));
  EXPECT_TRUE(file.InPlace());
  ASSERT_TRUE(file.Write("new", 3));
  File("theirs", "theirs");
  fs::rename(dir / "theirs", path);
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Error(), EBUSY);
  EXPECT_EQ(ReadAll(path), "theirs");
  EXPECT_EQ(ReadAll(dir / "other"), "old");
  EXPECT_EQ(Entries(), (Names{"other", "t.txt"}));
}

// The longest name a file can have still gets temporary files and a kept
// copy, and its temporary files are recognised as its own when left behind.
TEST_F(Replace, LongNames) {
  const std::string name(NAME_MAX, 'n');
  const std::string path = File(name, "old");
  ASSERT_TRUE(ReplaceFileContents(path, "new"));
  EXPECT_EQ(ReadAll(path), "new");
  // Written in place, with the copy kept meanwhile named after it.
  fs::create_hard_link(path, dir / "other");
  ASSERT_TRUE(ReplaceFileContents(path, "in place"));
  EXPECT_EQ(ReadAll(dir / "other"), "in place");
  fs::remove(dir / "other");

  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  File("." + name.substr(0, NAME_MAX - 27) + ".kovsave-" + std::to_string(gone) + "-abcdef", "left behind");
  RemoveStaleTemporaries(path);
  EXPECT_EQ(Entries(), Names{name});
}

// A batch puts its files in place in the order handed over, each only after
// its own sync: one whose sync fails keeps its old contents, one written in
// place waits for those before it, and reading a file that is pending (here
// through a link) first completes the batch. A dead process's temporary of
// any file of the directory goes when the batch first writes there.
int FailSyncOfF2(std::string_view target) { return target.ends_with("/f2") ? EIO : 0; }

TEST_F(Replace, ABatchPutsFilesInPlaceInOrderAfterTheirSyncs) {
  for (int i = 0; i < 5; ++i) File("f" + std::to_string(i), "old");
  fs::create_hard_link(dir / "f3", dir / "f3-link");
  fs::create_symlink(dir / "f0", dir / "f0-link");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  File(".other.kovsave-" + std::to_string(gone) + "-abcdef", "left behind");

  ReplacementBatchSetSyncHook(FailSyncOfF2);
  std::vector<std::pair<int, int>> done;
  {
    ReplacementBatch batch;
    for (int i = 0; i < 5; ++i) {
      FileReplacement file;
      const std::string text = "new " + std::to_string(i);
      ASSERT_TRUE(batch.Begin(file, (dir / ("f" + std::to_string(i))).string()));
      ASSERT_TRUE(file.Write(text.data(), text.size()));
      ASSERT_TRUE(batch.Add(file, HeldFile(), [&done, i](int err, const FileIdentity&) { done.emplace_back(i, err); }));
      EXPECT_EQ(file.Identity().size, text.size());
      if (i == 0) {
        EXPECT_EQ(batch.Finished(), 0u);
        batch.CompleteIfReplacing((dir / "f0-link").string());
        EXPECT_EQ(batch.Finished(), 1u);
        EXPECT_EQ(ReadAll(dir / "f0"), "new 0");
      }
    }
    EXPECT_EQ(batch.Handed(), 5u);
    // f3 is written in place, so everything before it is already finished.
    EXPECT_EQ(batch.Finished(), 4u);
    batch.Complete();
    EXPECT_EQ(batch.ErrorOf(2), EIO);
    EXPECT_EQ(batch.ErrorOf(4), 0);
  }
  ReplacementBatchSetSyncHook(nullptr);
  EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, EIO}, {3, 0}, {4, 0}}));
  EXPECT_EQ(ReadAll(dir / "f1"), "new 1");
  EXPECT_EQ(ReadAll(dir / "f2"), "old");
  EXPECT_EQ(ReadAll(dir / "f3-link"), "new 3");
  EXPECT_EQ(ReadAll(dir / "f4"), "new 4");
  EXPECT_EQ(Entries(), (Names{"f0", "f0-link", "f1", "f2", "f3", "f3-link", "f4"}));
}

// The files of a batch after the first of a directory are made ahead without
// a name and named only once written and synced: at its sync such a file has
// no temporary name in the directory, and one whose sync fails leaves
// nothing. Each file keeps the mode of the one it replaces.
std::mutex g_unnamedMutex;
std::string g_unnamedFailed;  // the first file found without a name at its sync, which fails
int FailTheFirstUnnamed(std::string_view target) {
  const fs::path path(target);
  const std::string prefix = "." + path.filename().string() + ".kovsave-";
  for (const auto& e : fs::directory_iterator(path.parent_path())) {
    if (e.path().filename().string().starts_with(prefix)) return 0;
  }
  std::lock_guard lock(g_unnamedMutex);
  if (!g_unnamedFailed.empty()) return 0;
  g_unnamedFailed = target;
  return EIO;
}

TEST_F(Replace, ABatchNamesTheFilesItMadeAheadOnlyWhenTheyAreWhole) {
  constexpr int kFiles = 40;
  Names names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("u" + std::to_string(i));
    fs::permissions(File(names.back(), "old"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  g_unnamedFailed.clear();
  ReplacementBatchSetSyncHook(FailTheFirstUnnamed);
  {
    ReplacementBatch batch;
    for (const std::string& name : names) {
      FileReplacement file;
      ASSERT_TRUE(batch.Begin(file, (dir / name).string()));
      ASSERT_TRUE(file.Write("new", 3));
      ASSERT_TRUE(batch.Add(file, HeldFile(), nullptr));
    }
  }
  ReplacementBatchSetSyncHook(nullptr);
  ASSERT_FALSE(g_unnamedFailed.empty());
  for (const std::string& name : names) {
    const bool failed = (dir / name).string() == g_unnamedFailed;
    EXPECT_EQ(ReadAll(dir / name), failed ? "old" : "new") << name;
    EXPECT_EQ(fs::status(dir / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << name;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Entries(), names);
}

// A batch looks for stale temporaries once in each directory it writes to,
// the backups' directory too: one left there before the batch goes with the
// first backup, one that turns up during the batch stays until a replacement
// outside a batch looks again.
TEST_F(Replace, ABatchLooksForStaleTemporariesOnceADirectory) {
  fs::create_directory(dir / "bak");
  for (int i = 0; i < 2; ++i) File("f" + std::to_string(i), "old");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  auto stale = [&](const std::string& name) {
    return File("bak/." + name + ".kovsave-" + std::to_string(gone) + "-abcdef", "left behind");
  };
  const std::string before = stale("f0");
  std::string during;
  {
    ReplacementBatch batch;
    for (int i = 0; i < 2; ++i) {
      const std::string name = "f" + std::to_string(i);
      FileReplacement file;
      ASSERT_TRUE(batch.Begin(file, (dir / name).string()));
      ASSERT_TRUE(file.KeepBackup((dir / "bak" / name).string()));
      EXPECT_FALSE(fs::exists(before));
      if (i == 0) during = stale("f1");
      ASSERT_TRUE(file.Write("new", 3));
      ASSERT_TRUE(batch.Add(file, HeldFile(), nullptr));
    }
  }
  EXPECT_TRUE(fs::exists(during));
  EXPECT_EQ(ReadAll(dir / "bak" / "f1"), "old");
  FileReplacement file;
  ASSERT_TRUE(file.Begin((dir / "f1").string()));
  ASSERT_TRUE(file.KeepBackup((dir / "bak" / "f1").string()));
  ASSERT_TRUE(file.Write("newer", 5));
  ASSERT_TRUE(file.Commit());
  EXPECT_FALSE(fs::exists(during));
  EXPECT_EQ(ReadAll(dir / "bak" / "f1"), "new");
  EXPECT_EQ(ReadAll(dir / "f1"), "newer");
}

}  // namespace
