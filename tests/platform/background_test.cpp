// Directory listings read at once (with the names looked at chosen first),
// and tasks run by the helper threads or by the thread that needs them.
#include "platform/background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings Names(const OsDirListing& listing) {
  Strings out;
  for (const OsDirEntry& e : listing.entries) out.emplace_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OsDirList, ChosenNamesKindsAndMissingDirectories) {
  const fs::path top = MakeTempDir("kov-dirlisting-");
  fs::create_directories(top / "sub");
  std::ofstream(top / "a.c") << "abc";
  std::ofstream(top / "b.h") << "";
  fs::create_directory_symlink(top / "sub", top / "to-sub");
  fs::create_symlink(top / "gone", top / "dangling");

  const OsDirListing all = OsDirList(top.string(), OsDirWant::All);
  EXPECT_EQ(all.result, OsDirResult::Done);
  // A dangling link is gone by its target but still there as itself.
  EXPECT_EQ(Names(all), (Strings{"a.c", "b.h", "dangling", "sub", "to-sub"}));
  for (const OsDirEntry& e : all.entries) {
    if (e.name == "a.c") {
      EXPECT_EQ(e.size, 3u);
    }
    if (e.name == "to-sub") {
      EXPECT_TRUE(e.directory && e.isLink);
    }
  }
  EXPECT_EQ(Names(OsDirList(top.string(), OsDirWant::Directories)), (Strings{"sub", "to-sub"}));
  EXPECT_EQ(Names(OsDirList(top.string(), OsDirWant::All, [](std::string_view n) { return n.ends_with(".c"); })),
            Strings{"a.c"});
  EXPECT_EQ(OsDirList((top / "missing").string(), OsDirWant::All).result, OsDirResult::Missing);

  // A big directory is looked at by several threads; every entry comes once.
  for (int i = 0; i < 5000; ++i) std::ofstream(top / "sub" / ("f" + std::to_string(i)));
  const OsDirListing big = OsDirList((top / "sub").string(), OsDirWant::All);
  Strings names = Names(big);
  EXPECT_EQ(names.size(), 5000u);
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  fs::remove_all(top);
}

TEST(OsTask, EveryTaskRunsOnceBeforeItsFinishReturns) {
  constexpr int kTasks = 500;
  auto runs = std::make_shared<std::vector<std::atomic<int>>>(kTasks);
  std::vector<std::shared_ptr<OsTask>> tasks;
  for (int i = 0; i < kTasks; ++i) tasks.push_back(OsTaskStart([runs, i] { ++(*runs)[static_cast<size_t>(i)]; }));
  // Finished last first, so that some are still queued and run here.
  for (int i = kTasks; i-- > 0;) {
    OsTaskFinish(*tasks[static_cast<size_t>(i)]);
    EXPECT_EQ((*runs)[static_cast<size_t>(i)].load(), 1) << i;
  }
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ((*runs)[static_cast<size_t>(i)].load(), 1) << i;
}

}  // namespace
