// The session registry: several sessions attached in this process (each view
// is a session of its own) and in child processes, on a block of their own.
#include "core/registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/backend/headless.h"
#include "platform/menu.h"

namespace fs = std::filesystem;

namespace {

// Holds the messages since SetUp in the order shown; several tests check that it stays empty or
// compare its exact size.
std::vector<std::string> g_shown;
void Record(std::string_view text, int) { g_shown.emplace_back(text); }

// Gives each test a shared memory block and a runtime directory of its own, so that counts and
// session numbers start from nothing and no running editor is touched.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char templ[] = "/tmp/kovregXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
    static std::atomic<int> serial{0};
    // Process id, serial number and directory name together keep test programs running in parallel
    // off each other's blocks.
    place.name = "/kovtest-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" + dir.filename().string();
    place.runtimeDir = dir.string();
    g_shown.clear();
    MessageSetObserver(Record);
  }
  // The views go first, while the sessions they point to still exist and the observer still
  // listens. The unlink is for blocks that outlived their sessions, as after a child that died;
  // elsewhere it simply fails.
  void TearDown() override {
    views.clear();
    MessageSetObserver(nullptr);
    shm_unlink(place.name.c_str());
    fs::remove_all(dir);
  }
  // A new session attached to the test's block.
  SessionRegistry* Attach() {
    sessions.push_back(std::make_unique<Session>());
    // Swaps and window menus do nothing for a session without cooperation, so it is switched on
    // before attaching.
    sessions.back()->cooperation = true;
    views.push_back(RegistryAttachAt(sessions.back().get(), place));
    return views.back().get();
  }
  bool BlockExists() const {
    // Opened without O_CREAT, so asking does not make the block.
    int fd = shm_open(place.name.c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }
  // Runs `body` in a child process that ends without leaving the registry.
  void InDyingChild(void (*body)(const RegistryPlace&)) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child holds a copy of the whole fixture, including the parent's views. _exit skips the
    // destructors, which would otherwise make the parent's sessions leave the shared block.
    if (pid == 0) {
      body(place);
      _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id would still exist, and its slot
    // could pass for that of a living session.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  fs::path dir;
  RegistryPlace place;
  // Declared before the views, so destroyed after them.
  std::vector<std::unique_ptr<Session>> sessions;
  std::vector<std::unique_ptr<SessionRegistry>> views;
};

// The name is the user id followed by the path, with slashes, blanks, dots, colons and backslashes
// turned into underscores: "/a/b.c:d\e" for user 7 gives "/kov45l-7_a_b_c_d_e".
TEST(RegistryName, PerUserAndProgramFileAndTree) {
  EXPECT_EQ(RegistryBlockName("/opt/Edit 4/bin/kov45l", 1000, ""), "/kov45l-1000_opt_Edit_4_bin_kov45l");
  EXPECT_EQ(RegistryBlockName("/a/b.c:d\\e", 7, ""), "/kov45l-7_a_b_c_d_e");
  EXPECT_NE(RegistryBlockName("/opt/Edit 4/bin/kov45l", 1000, ""), RegistryBlockName("/opt/other/bin/kov45l", 1000, ""));
  EXPECT_NE(RegistryBlockName("/opt/x/kov45l", 1000, ""), RegistryBlockName("/opt/x/kov45l", 1001, ""));
  // A tree named by KOVLE45 has its own block; the same tree the same one.
  std::string tree = RegistryBlockName("/opt/x/kov45l", 1000, "/home/u/kov");
  EXPECT_NE(tree, RegistryBlockName("/opt/x/kov45l", 1000, ""));
  EXPECT_NE(tree, RegistryBlockName("/opt/x/kov45l", 1000, "/home/u/kov2"));
  EXPECT_EQ(tree, RegistryBlockName("/opt/x/kov45l", 1000, "/home/u/kov"));
  // Paths longer than a name can be stay apart, in a name the system takes.
  std::string deep = "/" + std::string(300, 'd') + "/bin/kov45l";
  // As long as the first path and different in one character near the start, so keeping just the
  // end of a long path would make the two names equal.
  std::string deep2 = "/e" + std::string(299, 'd') + "/bin/kov45l";
  std::string name = RegistryBlockName(deep, 1000, "/some/tree");
  // A leading slash and 255 more characters is what Linux takes for a shared memory name, and no
  // second slash may follow.
  EXPECT_LE(name.size(), 256u);
  EXPECT_EQ(name.find('/', 1), std::string::npos);
  EXPECT_NE(name, RegistryBlockName(deep2, 1000, "/some/tree"));
}

// Session numbers and slot indexes are separate things. Numbers are handed out in rising order and
// stay with the session; indexes close up when somebody leaves. The window ids 11 to 13 are plain
// numbers without real windows behind them.
TEST_F(RegistryTest, SlotsKeepTheOrderAndCompactWhenASessionLeaves) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  SessionRegistry* c = Attach();
  EXPECT_EQ(a->ownNumber, 1);
  EXPECT_EQ(b->ownNumber, 2);
  EXPECT_EQ(c->ownNumber, 3);
  EXPECT_TRUE(a->name == place.name && b->name == place.name);  // shared, not private
  EXPECT_EQ(SlotSetWindow(a, 11, 1), 0);
  EXPECT_EQ(SlotSetWindow(b, 12, 2), 1);
  EXPECT_EQ(SlotSetWindow(c, 13, 3), 2);
  EXPECT_EQ(SlotSetWindow(c, 13, 1), -1);  // only its own number
  SlotSetTitle(c, 13, "LE[3]");
  SlotSetMaximized(c, 13, true);
  EXPECT_EQ(RegistrySessionCount(a), 3);
  EXPECT_EQ(SlotIndexOfWindow(c, 13), 2);
  EXPECT_EQ(SlotIndexOfWindow(c, 12), -1);  // another session's window is not this one's
  // Seen from outside, a slot yields the process id of its session, not the window id. A slot past
  // the count yields 0.
  EXPECT_EQ(SlotWindow(a, 2), getpid());
  EXPECT_EQ(SlotWindow(a, 3), 0);
  EXPECT_EQ(SlotSessionOfWindow(b, 12), sessions[1].get());

  // Frees slot 1. The third session moves down from slot 2 with its number, title and maximized
  // mark, and the vacated slot is zeroed.
  RegistryDetach(b, 12);
  EXPECT_EQ(RegistrySessionCount(a), 2);
  const SessionSlot& moved = a->block->slots[1];
  EXPECT_EQ(moved.number, 3);
  EXPECT_STREQ(moved.title, "LE[3]");
  EXPECT_EQ(moved.maximized, 1);
  EXPECT_EQ(a->block->slots[2].window, 0);
  EXPECT_EQ(SlotIndexOfWindow(c, 13), 1);
  EXPECT_EQ(SlotIndexOfNumber(a, 3), 1);

  SessionRegistry* d = Attach();
  // The freed number 2 is not given out again, so a number kept elsewhere cannot come to mean
  // another session.
  EXPECT_EQ(d->ownNumber, 4);
  EXPECT_EQ(SlotIndexOfNumber(a, 4), 2);
  // Four sessions have attached, but no more than three at one time.
  EXPECT_EQ(a->block->highestCount, 3);
  EXPECT_TRUE(g_shown.empty()) << g_shown.front();
}

// Attaching already takes a slot, before any window exists. Leaving with window 0 must give that
// slot back, or it would count as a session for as long as the process lives.
TEST_F(RegistryTest, ASessionWhoseWindowNeverCameStillLeaves) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  ASSERT_EQ(SlotSetWindow(a, 11, a->ownNumber), 0);
  RegistryDetach(b, 0);  // start-up failed before its main window existed
  EXPECT_EQ(RegistrySessionCount(a), 1);
  EXPECT_TRUE(g_shown.empty());
  SessionRegistry* c = Attach();
  // Index 1 is the slot that became free; a leftover would have pushed the new session to index 2.
  EXPECT_EQ(SlotIndexOfNumber(a, c->ownNumber), 1);
}

TEST_F(RegistryTest, SwapsAndActivationsThatCannotBeDone) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  SlotSetWindow(a, 11, a->ownNumber);
  SlotSetWindow(b, 12, b->ownNumber);
  // With two sessions the valid indexes are 0 and 1, so 2 is the first one outside.
  SessionActivateSlot(a, 2);
  SessionActivateSlot(a, -1);
  SessionSwapNext(a, 12);  // not its window
  std::vector<std::string> want = {"Session swap index out of range.", "Session swap index out of range.",
                                   "Unable to get window index for session swap."};
  EXPECT_EQ(g_shown, want);
  // Without cooperation a swap does nothing at all.
  sessions[0]->cooperation = false;
  SessionSwapNext(a, 99);
  // Still the three messages from above: window 99 is just as unknown as 12 was, but nothing is
  // said.
  EXPECT_EQ(g_shown.size(), 3u);
}

TEST_F(RegistryTest, TheLastSessionRemovesTheBlock) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  // Leaves a mark in the block, so that the end of the test can tell a new block from the old one.
  PlacementSetX(a, 5);
  PlacementSetValid(a);
  RegistryDetach(a, 0);
  EXPECT_TRUE(BlockExists());
  // The lock file is named after the block's tag and stays as long as one session is attached.
  EXPECT_TRUE(fs::exists(dir / (b->tag + ".lock")));
  RegistryDetach(b, 0);
  EXPECT_FALSE(BlockExists());
  EXPECT_FALSE(fs::exists(dir / (b->tag + ".lock")));
  EXPECT_TRUE(fs::is_empty(dir));  // no socket left either
  // The view object outlives its detach. It then reports itself as detached and answers the count
  // with 0, so late callers need no check of their own.
  EXPECT_FALSE(b->attached);
  EXPECT_EQ(RegistrySessionCount(b), 0);
  // The next session finds a new block.
  SessionRegistry* c = Attach();
  EXPECT_EQ(c->ownNumber, 1);
  EXPECT_FALSE(PlacementIsValid(c));
}

// Permissions are looked at on the objects themselves: block and lock file are 0600, and the block
// has exactly the size of RegistryBlock.
TEST_F(RegistryTest, BlockIsTheUsersAloneAndOneOpenToOthersIsRefused) {
  SessionRegistry* a = Attach();
  int fd = shm_open(place.name.c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat sb {};
  ASSERT_EQ(fstat(fd, &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  EXPECT_EQ(sb.st_uid, geteuid());
  EXPECT_EQ(sb.st_size, static_cast<off_t>(sizeof(RegistryBlock)));
  close(fd);
  struct stat lock {};
  ASSERT_EQ(stat((dir / (a->tag + ".lock")).c_str(), &lock), 0);
  EXPECT_EQ(lock.st_mode & 0777, 0600u);

  // Someone made the block readable by others: the session runs on its own.
  ASSERT_EQ(chmod(("/dev/shm" + place.name).c_str(), 0644), 0);
  SessionRegistry* b = Attach();
  // An empty name marks a private block. The session works in it as number 1 and sees only itself,
  // although another session is attached to the shared one.
  EXPECT_TRUE(b->name.empty());
  EXPECT_EQ(b->ownNumber, 1);
  EXPECT_EQ(RegistrySessionCount(b), 1);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].find("Unable to share the session registry"), std::string::npos);

  // Only root may give a file to another user, so the second half is left out for everybody else.
  // The mode is put back to 0600 first, which leaves the owner as the only ground for refusal.
  if (geteuid() == 0) {
    // A block of another user is refused whatever its mode.
    ASSERT_EQ(chmod(("/dev/shm" + place.name).c_str(), 0600), 0);
    ASSERT_EQ(chown(("/dev/shm" + place.name).c_str(), 4321, 4321), 0);
    SessionRegistry* c = Attach();
    EXPECT_TRUE(c->name.empty());
    EXPECT_EQ(g_shown.size(), 2u);
  }
}

TEST_F(RegistryTest, SlotsOfDeadProcessesAreFreedByTheNextOneWhoLooks) {
  SessionRegistry* a = Attach();
  InDyingChild([](const RegistryPlace& p) {
    Session s;
    auto v = RegistryAttachAt(&s, p);
    // A wrong number ends the child with status 1, which InDyingChild turns into a failure in the
    // parent. An assertion made in the child would not be counted there.
    if (v->ownNumber != 2) _exit(1);
    // Giving up the pointer keeps the destructor from detaching, so the slot remains taken as
    // after a crash.
    v.release();  // dies without leaving
  });
  // Still 2: counting does not look for dead processes, attaching does. The next session therefore
  // finds slot 1 free but takes number 3, as the dead one had number 2.
  EXPECT_EQ(RegistrySessionCount(a), 2);
  SessionRegistry* b = Attach();
  EXPECT_EQ(b->ownNumber, 3);
  EXPECT_EQ(RegistrySessionCount(a), 2);
  EXPECT_EQ(SlotIndexOfNumber(a, 3), 1);
  EXPECT_EQ(SlotIndexOfNumber(a, 2), -1);
}

// The child fills placement, history and recent files and is the only session. Had one session
// survived, these would have to be kept; with none left, the newcomer has to start from an empty
// block and number 1.
TEST_F(RegistryTest, ABlockWhoseSessionsAllDiedBeginsAfresh) {
  InDyingChild([](const RegistryPlace& p) {
    Session s;
    auto v = RegistryAttachAt(&s, p);
    PlacementSetValid(v.get());
    RegistryHistoryAdd(v.get(), "FIND STALE");
    RecentFileAdd(v.get(), "/stale");
    v.release();
  });
  ASSERT_TRUE(BlockExists());
  SessionRegistry* a = Attach();
  EXPECT_EQ(a->ownNumber, 1);
  EXPECT_EQ(RegistrySessionCount(a), 1);
  EXPECT_FALSE(PlacementIsValid(a));
  // This text stands for an entry that was never filled.
  EXPECT_EQ(HistoryEntry(a, 0), "pcmd history not fully primed");
  EXPECT_EQ(RecentFileGet(a, 0), "");
}

// The directory is recorded by the session that makes the block, without its trailing slash. The
// second session starts with another KOVLE45 and still gets the first one's.
TEST_F(RegistryTest, VersionBuildAndTheFirstSessionsInstallationDirectory) {
  std::optional<std::string> saved;
  if (const char* v = getenv("KOVLE45")) saved = v;
  setenv("KOVLE45", "/k/one/", 1);
  SessionRegistry* a = Attach();
  setenv("KOVLE45", "/k/two", 1);
  SessionRegistry* b = Attach();
  if (saved) setenv("KOVLE45", saved->c_str(), 1);
  else unsetenv("KOVLE45");
  EXPECT_EQ(RegistryGetVersion(b), "4.5");
  EXPECT_EQ(RegistryGetBuild(b), "899");
  EXPECT_EQ(RegistryGetInstallDir(a), "/k/one");
  EXPECT_EQ(RegistryGetInstallDir(b), "/k/one");
}

// Number 0 means no slot. Such a session can go on running, but setting its window gives -1 and
// its leaving must not disturb the 32 others.
TEST_F(RegistryTest, TheThirtyThirdSessionRunsWithoutASlot) {
  for (int i = 0; i < kRegistrySlots; ++i) ASSERT_EQ(Attach()->ownNumber, i + 1);
  SessionRegistry* extra = Attach();
  EXPECT_EQ(extra->ownNumber, 0);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "Can not register any more KOV sessions, max = 32");
  EXPECT_EQ(SlotSetWindow(extra, 99, 0), -1);
  // Leaving without a slot swaps nothing and says nothing.
  RegistryDetach(extra, 99);
  EXPECT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(RegistrySessionCount(views[0].get()), 32);
}

// The texts lie in the block, the retrieve position in each view. A position equal to the
// capacity, 16, means that nothing has been retrieved since the last add.
TEST_F(RegistryTest, HistoryRingIsSharedAndTheRetrievePositionIsEachSessions) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  EXPECT_EQ(HistoryCapacity(a), 16);
  EXPECT_EQ(HistoryEntry(a, 15), "pcmd history not fully primed");
  for (int i = 0; i < 16; ++i) RegistryHistoryAdd(a, "CMD " + std::to_string(i));
  EXPECT_EQ(HistoryEntry(b, 0), "CMD 15");
  EXPECT_EQ(HistoryEntry(b, 15), "CMD 0");

  // Older from a fresh position: newest first, wrapping to the newest again.
  EXPECT_EQ(HistoryPosition(b), 16);
  // k = 0 gives CMD 15 and k = 15 gives CMD 0; the seventeenth call wraps to CMD 15.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(RegistryHistoryOlder(b), "CMD " + std::to_string(15 - k));
  EXPECT_EQ(RegistryHistoryOlder(b), "CMD 15");
  EXPECT_EQ(HistoryPosition(a), 16);  // a's own position did not move
  // Newer from a fresh position: oldest first.
  EXPECT_EQ(RegistryHistoryNewer(a), "CMD 0");
  EXPECT_EQ(RegistryHistoryNewer(a), "CMD 1");

  // An add resets the position, also when the text equals the newest entry.
  RegistryHistoryAdd(a, "CMD 15");
  EXPECT_EQ(HistoryPosition(a), 16);
  EXPECT_EQ(HistoryEntry(a, 1), "CMD 14");  // stored once
  // Moves the position from 16 to 15, so that the next check can see whether the short text reset
  // it.
  RegistryHistoryNewer(a);
  RegistryHistoryAdd(a, "X");  // too short: nothing at all
  EXPECT_EQ(HistoryPosition(a), 15);
  EXPECT_EQ(HistoryEntry(a, 0), "CMD 15");

  std::string longText(300, 'L');
  RegistryHistoryAdd(b, longText);
  // The second add is recognised as a repeat although the stored text was cut to 255 characters,
  // so the comparison has to be made with the cut text.
  RegistryHistoryAdd(b, longText);
  EXPECT_EQ(HistoryEntry(a, 0), std::string(255, 'L'));
  EXPECT_EQ(HistoryEntry(a, 1), "CMD 15");
  // The ring holds offsets within the block, each naming one of the buffers.
  std::vector<int> offsets(a->block->historyRing, a->block->historyRing + 16);
  std::sort(offsets.begin(), offsets.end());
  for (int k = 0; k < 16; ++k) EXPECT_EQ(offsets[k], 18592 + 256 * k);
}

// Follows /B and its mark: adding /C moves it to index 1, adding /A again to index 2, and the mark
// moves along. Marking a path that is not in the list does nothing.
TEST_F(RegistryTest, RecentFilesMoveToTheFrontAndKeepTheirOpenMarks) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  RecentFileAdd(a, "/A");
  RecentFileAdd(a, "/B");
  RecentFileSetOpen(b, "/B", true);
  RecentFileSetOpen(b, "/not/listed", true);
  RecentFileAdd(b, "/C");
  EXPECT_TRUE(RecentFileIsOpen(a, 1));
  RecentFileAdd(a, "/A");
  EXPECT_EQ(RecentFileGet(b, 0), "/A");
  EXPECT_EQ(RecentFileGet(b, 1), "/C");
  EXPECT_EQ(RecentFileGet(b, 2), "/B");
  EXPECT_EQ(RecentFileGet(b, 3), "");
  EXPECT_TRUE(RecentFileIsOpen(b, 2));
  RecentFileSetOpen(a, "/A", true);
  RecentFileAdd(a, "/A");  // already the newest: its mark is cleared
  EXPECT_FALSE(RecentFileIsOpen(a, 0));

  // 256 characters. History texts are cut to fit, but a cut path would name some other file.
  RecentFileAdd(a, "/" + std::string(255, 'p'));  // cannot be kept whole: not kept
  EXPECT_EQ(RecentFileGet(a, 0), "/A");

  // One more than the list holds: /f0 and the earlier paths fall out, and /f1 is last at index 26.
  for (int i = 0; i < 28; ++i) RecentFileAdd(b, "/f" + std::to_string(i));
  EXPECT_EQ(RecentFileCapacity(a), 27);
  EXPECT_EQ(RecentFileGet(a, 0), "/f27");
  EXPECT_EQ(RecentFileGet(a, 26), "/f1");
}

// What one session sets the other reads at once, as both look into the same block. X is negative
// here because a window may begin left of the screen.
TEST_F(RegistryTest, PlacementAndLastListSearchAreShared) {
  SessionRegistry* a = Attach();
  SessionRegistry* b = Attach();
  EXPECT_FALSE(PlacementIsValid(b));
  PlacementSetX(a, -3);
  PlacementSetY(a, 4);
  PlacementSetWidth(a, 80);
  PlacementSetHeight(a, 25);
  PlacementSetMaximized(a, true);
  PlacementSetValid(a);
  EXPECT_TRUE(PlacementIsValid(b));
  EXPECT_EQ(PlacementGetX(b), -3);
  EXPECT_EQ(PlacementGetY(b), 4);
  EXPECT_EQ(PlacementGetWidth(b), 80);
  EXPECT_EQ(PlacementGetHeight(b), 25);
  EXPECT_TRUE(PlacementGetMaximized(b));

  EXPECT_EQ(RegistryGetLastListSearch(b), "");
  RegistrySetLastListSearch(a, "'abc' ALL");
  EXPECT_EQ(RegistryGetLastListSearch(b), "'abc' ALL");
  RegistrySetLastListSearch(a, std::string(256, 's'));  // a cut search would find something else
  // The search that was there before does not stay either; it is replaced by nothing.
  EXPECT_EQ(RegistryGetLastListSearch(b), "");
}

// ---- what other processes left in the block ----

// What every reader relies on after the block was mended.
void ExpectSound(const RegistryBlock& b) {
  // A fatal check ends only this helper, not the calling test. It comes first because the loop
  // below relies on the count.
  ASSERT_GE(b.count, 0);
  ASSERT_LE(b.count, kRegistrySlots);
  std::vector<int> numbers;
  for (int i = 0; i < kRegistrySlots; ++i) {
    const SessionSlot& slot = b.slots[i];
    // Used slots come first and without gaps, so readers may stop at the count.
    EXPECT_EQ(slot.window != 0, i < b.count) << i;
    if (i >= b.count) continue;
    EXPECT_GT(slot.window, 0);
    EXPECT_TRUE(slot.number > 0 && slot.number <= kSessionNumberMax) << slot.number;
    EXPECT_TRUE(slot.minimized == 0 || slot.minimized == 1);
    // A zero in the last byte is enough for string functions to stay inside the field, whatever
    // stands before it.
    EXPECT_EQ(slot.title[sizeof slot.title - 1], 0);
    numbers.push_back(slot.number);
  }
  std::sort(numbers.begin(), numbers.end());
  // In a sorted list equal numbers are neighbours, so finding no equal pair means the numbers are
  // unique.
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_TRUE(b.lastNumber >= 0 && b.lastNumber <= kSessionNumberMax) << b.lastNumber;
  EXPECT_TRUE(b.highestCount >= b.count && b.highestCount <= kRegistrySlots);
  // A first entry of 0 means the ring was never filled. Otherwise it has to name each of the
  // sixteen buffers exactly once.
  if (b.historyRing[0] != 0) {
    std::vector<int> offsets(b.historyRing, b.historyRing + kHistoryEntries);
    std::sort(offsets.begin(), offsets.end());
    for (int k = 0; k < kHistoryEntries; ++k) EXPECT_EQ(offsets[k], 18592 + 256 * k);
  }
  for (const RecentFileEntry& e : b.recentFiles) {
    EXPECT_EQ(e.path[sizeof e.path - 1], 0);
    // A positive mark is the number of the session that has the file open, and that session must
    // have a slot. Nobody else would ever clear it.
    if (e.open > 0) {
      EXPECT_NE(std::find(numbers.begin(), numbers.end(), e.open), numbers.end());
    }
    EXPECT_GE(e.open, -4194304);
  }
  // Sizes cannot be negative, positions can, so they have different lower bounds.
  EXPECT_TRUE(b.placementWidth >= 0 && b.placementWidth <= kPlacementMax);
  EXPECT_TRUE(b.placementHeight >= 0 && b.placementHeight <= kPlacementMax);
  EXPECT_TRUE(b.placementX >= -kPlacementMax && b.placementX <= kPlacementMax);
  EXPECT_TRUE(b.installDir[0] == 0 || b.installDir[0] == '/');
  EXPECT_EQ(b.lastListSearch[sizeof b.lastListSearch - 1], 0);
}

TEST(RegistryBlock, MendBringsAnyContentIntoRange) {
  // As 32-bit integers these bytes give zero, a large positive number, one near the maximum, one
  // near the minimum, and -1.
  for (unsigned char fill : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
    SCOPED_TRACE(int{fill});
    auto b = std::make_unique<RegistryBlock>();
    std::memset(b.get(), fill, sizeof *b);
    RegistryBlockMend(*b);
    ExpectSound(*b);
    RegistryBlockMend(*b);  // a sound block stays as it is
    // The bytes after the second mend are compared with those after a third, so mending at every
    // attach cannot make the block drift.
    RegistryBlock again = *b;
    RegistryBlockMend(again);
    EXPECT_EQ(std::memcmp(&again, b.get(), sizeof again), 0);
  }
  // Two slots with one number, a process id below 0, a ring naming one buffer twice.
  auto b = std::make_unique<RegistryBlock>();
  // Slot B goes for its process id and slot C because A already has number 7. D moves up to index
  // 1 and the count becomes 2. The 5 in A's maximized field becomes 1.
  b->slots[0] = {100, 0, 7, 0, 5, "A"};
  b->slots[1] = {-3, 0, 8, 0, 0, "B"};
  b->slots[2] = {102, 0, 7, 0, 0, "C"};
  b->slots[3] = {103, 0, 9, 0, 0, "D"};
  b->count = 4;
  for (int k = 0; k < kHistoryEntries; ++k) b->historyRing[k] = 18592 + 256 * k;
  // Entries 3 and 5 are now useless and two buffers have no entry. Mending has to hand exactly
  // those two out again for the ring to be complete.
  b->historyRing[3] = b->historyRing[1];
  b->historyRing[5] = INT32_MIN;
  std::strcpy(b->recentFiles[0].path, "/a");
  b->recentFiles[0].open = 9;
  std::strcpy(b->recentFiles[1].path, "/b");
  // Number 8 belonged to slot B, which is dropped for its process id, so the mark goes with it.
  b->recentFiles[1].open = 8;  // its session has no slot
  std::strcpy(b->installDir, "relative/dir");
  b->lastNumber = -5;
  RegistryBlockMend(*b);
  ExpectSound(*b);
  EXPECT_EQ(b->count, 2);
  EXPECT_STREQ(b->slots[1].title, "D");
  EXPECT_EQ(b->slots[0].maximized, 1);
  // Raised to the highest number still in use, so the next session gets one that no slot has.
  EXPECT_EQ(b->lastNumber, 9);
  EXPECT_EQ(b->recentFiles[0].open, 9);
  EXPECT_EQ(b->recentFiles[1].open, 0);
  EXPECT_EQ(b->historyRing[1], 18592 + 256);  // the first of the two keeps its buffer
  EXPECT_STREQ(b->installDir, "");
}

TEST_F(RegistryTest, ACorruptBlockMisleadsNoSession) {
  SessionRegistry* a = Attach();
  RegistryHistoryAdd(a, "FIND ONE");
  RegistryBlock* b = a->block;
  // Counting on from here would overflow; the newcomer must still get a positive number that is
  // not taken.
  b->lastNumber = INT32_MAX;
  b->historyRing[0] = INT32_MIN;
  b->historyRing[2] = b->historyRing[1];
  b->placementWidth = INT32_MIN;
  b->placementHeight = INT32_MAX;
  b->placementX = INT32_MIN;
  // The process id is that of this living process, so a look for dead processes would keep the
  // slot. Only its repeated number gives it away.
  b->slots[5] = {getpid(), 0, a->ownNumber, 0, 0, "forged"};  // a second slot with a's number
  b->count = 99;

  // Attaching is what mends the block; the checks below go through the first session's view as
  // well.
  SessionRegistry* c = Attach();
  EXPECT_GT(c->ownNumber, 0);
  EXPECT_NE(c->ownNumber, a->ownNumber);
  // The two real sessions: neither the forged slot nor the count of 99 survived.
  EXPECT_EQ(RegistrySessionCount(a), 2);
  EXPECT_EQ(SlotIndexOfNumber(a, a->ownNumber), 0);
  RegistryHistoryAdd(c, "FIND TWO");
  EXPECT_EQ(HistoryEntry(a, 0), "FIND TWO");
  ExpectSound(*b);
  // Values out of range go to the nearest bound: the smallest integer to 0 for the width and to
  // -kPlacementMax for X, the largest to kPlacementMax for the height.
  EXPECT_EQ(PlacementGetWidth(a), 0);
  EXPECT_EQ(PlacementGetHeight(a), kPlacementMax);
  EXPECT_EQ(PlacementGetX(a), -kPlacementMax);
}

// A datagram must match in full length and case. The length of 6 is given by hand because a plain
// literal would end at the zero byte, and that case would then test CLOSE once more.
TEST(RegistryRequest, OnlyTheExactTextsAreRequests) {
  struct Case {
    std::string_view datagram;
    std::optional<RegistryRequest> request;
  };
  const Case cases[] = {
      {"340", RegistryRequest::WindowMenu},
      {"341", RegistryRequest::Retitle},
      {"CLOSE", RegistryRequest::Close},
      {"ACTIVATE", RegistryRequest::Activate},
      {"", std::nullopt},
      {"close", std::nullopt},
      {"CLOSE\n", std::nullopt},
      {std::string_view("CLOSE\0", 6), std::nullopt},
      {"3400", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RegistryRequestParse(c.datagram), c.request) << c.datagram;
}

// A mark carries the number of its session, so clearing the dead one's leaves /mine alone. Until
// somebody attaches, the stale mark is still seen as open.
TEST_F(RegistryTest, TheOpenMarksOfAKilledSessionAreCleared) {
  SessionRegistry* a = Attach();
  RecentFileAdd(a, "/mine");
  RecentFileSetOpen(a, "/mine", true);
  InDyingChild([](const RegistryPlace& p) {
    Session s;
    auto v = RegistryAttachAt(&s, p);
    RecentFileAdd(v.get(), "/killed");
    RecentFileSetOpen(v.get(), "/killed", true);
    v.release();
  });
  ASSERT_EQ(RecentFileGet(a, 0), "/killed");
  EXPECT_TRUE(RecentFileIsOpen(a, 0));
  Attach();  // the next session frees the dead one's slot and its marks
  EXPECT_FALSE(RecentFileIsOpen(a, 0));
  EXPECT_TRUE(RecentFileIsOpen(a, 1));
}

TEST_F(RegistryTest, BlocksOfKilledSessionsAreRemovedByTheNextSession) {
  InDyingChild([](const RegistryPlace& p) {
    RegistryPlace other = p;
    // A second block in the same runtime directory, so its files lie next to those of the live
    // one.
    other.name += "-killed";
    Session s;
    auto v = RegistryAttachAt(&s, other);
    // A private block has an empty name; going on with one would leave nothing to clear.
    if (v->name != other.name) _exit(1);
    v.release();
  });
  SessionRegistry* live = Attach();
  const std::string killed = place.name + "-killed";
  // The lock file and the socket of the killed session's block.
  auto killedFiles = [&] {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.path().filename().string().starts_with(live->tag)) files.push_back(e.path().filename().string());
    }
    return files;
  };
  // Checked beforehand, so that the empty lists afterwards prove a removal. It also shows that
  // attaching to the live block did not clear the other one.
  ASSERT_EQ(ShmList(killed).size(), 1u);
  ASSERT_EQ(killedFiles().size(), 2u);

  RegistryClearAbandoned(dir.string(), place.name);
  EXPECT_TRUE(ShmList(killed).empty());
  EXPECT_TRUE(killedFiles().empty());
  // The block of a live session stays, with its lock file and socket.
  EXPECT_TRUE(BlockExists());
  EXPECT_TRUE(fs::exists(dir / (live->tag + ".lock")));
  EXPECT_TRUE(fs::exists(live->socketPath));
}

// Lock files of blocks that are gone (the system dropped a killed session's
// block) go too, but for one held now: a session is making its block.
TEST_F(RegistryTest, LockFilesWithoutABlockAreRemoved) {
  SessionRegistry* live = Attach();
  // Shaped like the registry's own lock file names, but with no block for either.
  const std::string gone = "00000000deadbeef", held = "00000000feedface";
  for (const std::string& file : {gone + ".lock", held + ".lock", std::string("notes.lock")})
    close(open((dir / file).c_str(), O_RDWR | O_CREAT, 0600));  // notes.lock is not one of the registry's
  const int holder = open((dir / (held + ".lock")).c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  // A lock taken through a separate open counts as foreign even within one process, so the holder
  // can stand for another session that is just starting.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  RegistryClearAbandoned(dir.string(), place.name);
  close(holder);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The live session's socket is in this directory too and is left out here; only lock files are
    // compared.
    if (e.path().extension() == ".lock") files.push_back(e.path().filename().string());
  }
  std::vector<std::string> kept = {held + ".lock", live->tag + ".lock", "notes.lock"};
  std::sort(files.begin(), files.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(files, kept);
}

TEST_F(RegistryTest, SocketsOfKilledSessionsAreRemovedWhenASessionAttaches) {
  SessionRegistry* a = Attach();
  InDyingChild([](const RegistryPlace& p) {
    Session s;
    // The temporary view is given up at once, so the child ends with its slot, its lock file entry
    // and its socket still in place.
    RegistryAttachAt(&s, p).release();
  });
  // The socket is named by tag and session number. The next session gets number 3, so it cannot
  // bring this name back itself.
  ASSERT_TRUE(fs::exists(dir / (a->tag + ".2")));
  Attach();
  EXPECT_FALSE(fs::exists(dir / (a->tag + ".2")));
  EXPECT_TRUE(fs::exists(a->socketPath));
}

// ---- menus and requests, on the headless screen ----

std::vector<std::string> g_log;

// Records requests as text with the window id in front, such as "5 cmd 341", so one comparison
// checks receiver, kind and order. Everything else gets the default handling.
long LogProc(WinId win, Msg& m) {
  switch (m.kind) {
    case MsgKind::Command: g_log.push_back(std::to_string(win) + " cmd " + std::to_string(m.id)); return 0;
    case MsgKind::Close: g_log.push_back(std::to_string(win) + " close"); return 0;
    case MsgKind::Activate: g_log.push_back(std::to_string(win) + " activate"); return 0;
    default: return WinDefaultProc(win, m);
  }
}

// Adds a screen to the registry tests: real windows with menus and a message loop, drawn on a
// backend without a terminal.
class RegistryWindows : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // Activation selects a tmux window: not the one of whoever runs the tests.
    if (const char* t = getenv("TMUX")) savedTmux = t;
    unsetenv("TMUX");
    // The layer has to be up before a class can be registered.
    LayerInit(std::make_unique<HeadlessBackend>(24, 80));
    ASSERT_TRUE(WinRegisterClass({"RegLog", LogProc, ClrLightGrey, false}));
    g_log.clear();
  }
  // The sessions leave while their windows still exist; only then is the layer taken down.
  void TearDown() override {
    RegistryTest::TearDown();
    LayerTerm();
    if (savedTmux) setenv("TMUX", savedTmux->c_str(), 1);
  }
  std::optional<std::string> savedTmux;
  // A session with a main window whose menu bar has File and Window where the program has them.
  SessionRegistry* AttachWithWindow(const std::string& title) {
    SessionRegistry* r = Attach();
    WinId w = WinCreate("RegLog", title, 0, {0, 0, 24, 80});
    Menu* bar = MenuCreate();
    // The order matters, because the menus are found by position: File is 0 and Window is 5. The
    // one item put into each shows whether building keeps what was there.
    for (const char* name : {"&File", "&Edit", "&Search", "&Utility", "&Options", "&Window"}) {
      MenuAppend(MenuAppendSubmenu(bar, name), 1, "first");
    }
    WinSetMenu(w, bar);
    sessions.back()->mainWindow = w;
    // The slot has to know its window before the title can be set through it.
    SlotSetWindow(r, w, r->ownNumber);
    SlotSetTitle(r, w, title);
    return r;
  }
  // Writes a menu as text: "-" for a separator, otherwise the id, "grey" if disabled, and the
  // label.
  static std::vector<std::string> Items(Menu* m) {
    std::vector<std::string> out;
    for (const MenuItem& it : m->items) {
      out.push_back(it.separator ? "-" : std::to_string(it.id) + (it.enabled ? " " : " grey ") + it.text);
    }
    return out;
  }
};

// Item ids are 300 plus the slot index, and the session's own item is grey. An ampersand is
// doubled because a single one would mark the next letter as the shortcut. The empty title in slot
// 2 hides LE[4] too.
TEST_F(RegistryWindows, WindowMenuListsTheSessionsAndGreysTheOwn) {
  SessionRegistry* a = AttachWithWindow("LE[1]");
  SessionRegistry* b = AttachWithWindow("LE[2]  R&D.txt");
  AttachWithWindow("");  // not titled yet: the list ends there
  AttachWithWindow("LE[4]");
  WinId wb = b->ownWindow;
  Menu* windowMenu = MenuGetSubmenu(WinGetMenu(wb), 5);
  WindowMenuBuild(b, wb);
  WindowMenuBuild(b, wb);  // again: one separator, the items anew
  std::vector<std::string> want = {"1 first", "-", "300 LE[1]", "301 grey LE[2]  R&&D.txt"};
  EXPECT_EQ(Items(windowMenu), want);

  // Another session left: the items follow.
  RegistryDetach(a, 0);
  WindowMenuBuild(b, wb);
  want = {"1 first", "-", "300 grey LE[2]  R&&D.txt"};
  EXPECT_EQ(Items(windowMenu), want);

  // Without cooperation the menu is left as it was.
  sessions[1]->cooperation = false;
  // A change that a rebuild would show; with cooperation off it must not reach the menu.
  SlotSetTitle(b, wb, "LE[1]");
  WindowMenuBuild(b, wb);
  EXPECT_EQ(Items(windowMenu), want);
}

TEST_F(RegistryWindows, RecentFileItemsGreyTheOpenFiles) {
  SessionRegistry* a = AttachWithWindow("LE[1]");
  // Added from 9 down to 1, so /f1 is the newest of them. With /R&D/plan in front there are ten
  // files for eight items, and /f8 and /f9 are not shown.
  for (int i = 9; i >= 1; --i) RecentFileAdd(a, "/f" + std::to_string(i));
  RecentFileAdd(a, "/R&D/plan");
  RecentFileSetOpen(a, "/f1", true);
  Menu* bar = WinGetMenu(a->ownWindow);
  RecentFileMenuBuild(a, bar);
  // Built twice to show that old items are replaced and the separator is not doubled.
  RecentFileMenuBuild(a, bar);
  std::vector<std::string> want = {"1 first", "-", "290 &1  /R&&D/plan", "291 grey &2  /f1", "292 &3  /f2",
                                   "293 &4  /f3", "294 &5  /f4", "295 &6  /f5", "296 &7  /f6", "297 &8  /f7"};
  EXPECT_EQ(Items(MenuGetSubmenu(bar, 0)), want);
}

// A session handles a request to itself directly; for another one it goes through the socket and
// waits there until the loop runs. Both live in this process, so one drain serves both.
TEST_F(RegistryWindows, RequestsArriveAsPostedMessagesThroughTheSocket) {
  SessionRegistry* a = AttachWithWindow("LE[1]");
  SessionRegistry* b = AttachWithWindow("LE[2]");
  WinId wa = a->ownWindow, wb = b->ownWindow;
  std::string A = std::to_string(wa) + " ", B = std::to_string(wb) + " ";

  // The own window at once; the other one only from its loop.
  RegistryBroadcastRetitle(b);
  EXPECT_EQ(g_log, std::vector<std::string>{B + "cmd 341"});
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{B + "cmd 341", A + "cmd 341"}));

  g_log.clear();
  RegistryBroadcastWindowMenu(a);
  MsgLoopDrain();
  // The sender's entry comes first for the same reason: its own window is served before the loop
  // runs.
  EXPECT_EQ(g_log, (std::vector<std::string>{A + "cmd 340", B + "cmd 340"}));

  // SWAP from b (the last slot) brings slot 0 to the front.
  g_log.clear();
  SessionSwapNext(b, wb);
  MsgLoopDrain();
  // The target is activated first and then told to rebuild its window menu. The window that swaps
  // gets nothing.
  EXPECT_EQ(g_log, (std::vector<std::string>{A + "activate", A + "cmd 340"}));
  g_log.clear();
  SessionSwapPrev(a, wa);  // from slot 0 to the last one
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{B + "activate", B + "cmd 340"}));

  g_log.clear();
  // Includes the session that asks, so every attached window is told to close.
  RegistryCloseAll(a);
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{A + "close", B + "close"}));
}

}  // namespace
