/*
 * Tests the file-list command table, the size and date fields of directory entries, and the calls
 * that work on the list a session is showing. The fixture gives a test its own Session and
 * collects popup messages in g_boxes, so both the changed state and what the user was told can be
 * compared. List tests build a view by hand, link it into the session, make the call and read the
 * view, frame stack or variables back. Only the function-key test starts the headless screen, and
 * only the file-opening test creates real files.
 */
#include "filelist/filelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/mempool.h"
#include "core/pfkeys.h"
#include "core/message.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/fileopen.h"
#include "editor/task.h"
#include "platform/backend/headless.h"
#include "tests/support/tempdir.h"

namespace {

using Strings = std::vector<std::string>;

Strings g_boxes;
// Messages with popup equal to 0 are dropped, so an empty g_boxes means that no box was shown, not
// that no message was sent.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  // The observer goes first, so nothing said during cleanup is recorded. The views must be popped
  // before the session is deleted, because the list that links them is a member of it.
  void TearDown() override {
    MessageSetObserver(nullptr);
    while (void* v = ListPopHead(&s->fileListViews)) FileListDestroy(static_cast<FileListView*>(v));
    delete s;
  }
  Session* s = new Session{};
};

// Returns the entry itself so that a test can set further fields, such as excluded or dirPath, and
// later compare lookups by pointer.
DIRLISTENTRY* AddEntry(DirList* list, const std::string& name, bool directory) {
  DIRLISTENTRY* e = DirListAdd(list, directory);
  e->name = name;
  return e;
}

DirList* MakeList(const Strings& files, const Strings& dirs = {}) {
  auto* list = new DirList;
  for (const std::string& n : files) AddEntry(list, n, false);
  for (const std::string& n : dirs) AddEntry(list, n, true);
  return list;
}


TEST(FileListCommands, TableSortedClosedAndComplete) {
  std::set<int> ids;
  int rows = 0;
  for (; FileListCommandTable[rows].name[0] != '\0'; ++rows) {
    const CommandTableEntry& row = FileListCommandTable[rows];
    // Comparing neighbours with a strict less-than proves the byte order of the names and also
    // rules out duplicates.
    if (rows > 0) {
      EXPECT_LT(std::strcmp(FileListCommandTable[rows - 1].name, row.name), 0) << row.name;
    }
    EXPECT_EQ(row.flag, 1) << row.name;
    ids.insert(row.id);
  }
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(FileListCommandTable[rows].id, 0);
  // 25 distinct ids with a minimum of 1 and a maximum of 25 leave no gaps: each number in that
  // range is used exactly once.
  EXPECT_EQ(ids.size(), 25u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 25);
}

TEST(DirEntry, SizeAndItsWidth) {
  struct Case {
    std::uint64_t n;
    int width;
  };
  // The width counts digits plus one separator for each full group of three after the first digit:
  // 999 takes 3, 1000 takes 4 + 1 = 5, and the largest 64-bit value takes 20 + 6 = 26. The cases
  // sit on both sides of the steps where the width changes.
  const Case cases[] = {
      {0, 1},           {9, 1},           {10, 2},           {99, 2},          {100, 3},
      {999, 3},         {1000, 5},        {9999, 5},         {10000, 6},       {99999, 6},
      {100000, 7},      {999999, 7},      {1000000, 9},      {9999999, 9},     {10000000, 10},
      {99999999, 10},   {100000000, 11},  {999999999, 11},   {1000000000, 13}, {4294967295u, 13},
      {5000000000, 13}, {10000000000, 14}, {std::numeric_limits<std::uint64_t>::max(), 26},
  };
  for (const Case& c : cases) EXPECT_EQ(ThousandsWidth(c.n), c.width) << c.n;

  DIRLISTENTRY e;
  DirEntrySetSize(&e, 6000000000);  // larger than 32 bits: kept whole
  EXPECT_EQ(e.size, 6000000000u);
  EXPECT_EQ(e.sizeWidth, 13);
}

TEST(DirEntry, TimeInLocalTime) {
  const char* old = std::getenv("TZ");
  // The value is copied because setenv below may invalidate the pointer that getenv returned.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  struct Case {
    const char* tz;
    std::int64_t t;
    int y, mo, d, h, mi, sec;
  };
  // EST5 lies five hours behind UTC, so time 0 falls at 19:00 on the previous day, which a
  // conversion that ignored the zone would miss.
  const Case cases[] = {
      {"UTC", 0, 1970, 1, 1, 0, 0, 0},
      {"UTC", 951782400, 2000, 2, 29, 0, 0, 0},
      {"UTC", 1700000000, 2023, 11, 14, 22, 13, 20},
      {"UTC", -1, 1969, 12, 31, 23, 59, 59},
      {"EST5", 0, 1969, 12, 31, 19, 0, 0},
      {"UTC", std::numeric_limits<std::int64_t>::max(), 0, 0, 0, 0, 0, 0},  // cannot be converted
      // The years a date column shows are 1 to 9999; any other is the unknown date.
      {"UTC", 253402300799, 9999, 12, 31, 23, 59, 59},
      {"UTC", 253402300800, 0, 0, 0, 0, 0, 0},
      {"UTC", -62135596800, 1, 1, 1, 0, 0, 0},
      {"UTC", -62135596801, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    tzset();
    DIRLISTENTRY e;
    // Nonzero values beforehand show that a time that cannot be shown really resets the fields
    // instead of leaving them alone.
    e.year = e.month = 7;
    DirEntrySetTime(&e, c.t);
    EXPECT_EQ((std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second}),
              (std::vector<int>{c.y, c.mo, c.d, c.h, c.mi, c.sec}))
        << c.tz << " " << c.t;
  }
  if (saved) setenv("TZ", saved->c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(FileListTest, FindEntryOfTheShownList) {
  EXPECT_EQ(FileListFindEntry(s, "/home/u/src/a.c"), nullptr);  // no file list shown

  auto* view = new FileListView;
  view->dirList = MakeList({});
  view->dirList->baseDirectory = "/home/u/src/";
  DIRLISTENTRY* a = AddEntry(view->dirList, "a.c", false);
  DIRLISTENTRY* sub = AddEntry(view->dirList, "sub", true);
  AddEntry(view->dirList, "b.c", false)->excluded = true;
  DIRLISTENTRY* x = AddEntry(view->dirList, "x.c", false);
  // This entry carries its own directory, which takes the place of the list's base directory: it
  // is found as /other/x.c and not as /home/u/src/x.c.
  x->dirPath = "/other/";
  ListInsertHead(&s->fileListViews, view);

  struct Case {
    const char* path;
    DIRLISTENTRY* entry;
  };
  // Excluded entries, names differing in case, longer names and bare relative names all give null.
  const Case cases[] = {
      {"/home/u/src/a.c", a}, {"/home/u/src/sub", sub}, {"/home/u/src/b.c", nullptr},
      {"/other/x.c", x},      {"/home/u/src/x.c", nullptr}, {"/home/u/src/A.c", nullptr},
      {"/home/u/src/a.cc", nullptr}, {"a.c", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FileListFindEntry(s, c.path), c.entry) << c.path;
}

// A function key over a file list runs as a file-list command with what is
// typed in the list's command field, which it clears.
TEST_F(FileListTest, FunctionKeysRunAsFileListCommands) {
  LayerInit(std::make_unique<HeadlessBackend>(25, 80));
  WinRegisterClass({"FunctionKeyTest", WinDefaultProc, 7, false});
  s->mainWindow = WinCreate("FunctionKeyTest", "", 0, {0, 0, 25, 80});
  auto* view = new FileListView;
  view->dirList = MakeList({"a.txt", "b.txt"});
  view->commandField = WinCreate("FunctionKeyTest", "", WsChild, {0, 0, 1, 40}, s->mainWindow);
  SessionPushFileList(s, view);
  ASSERT_EQ(FramePush(s, "filelist", "FLIST"), 0);
  VarSetValue(s, "ZF07.BASE", "Sort");
  VarSetValue(s, "ZF03.BASE", "Top");
  WinSetText(view->commandField, "NAME D");
  ExecuteFunctionKey(s, 7);
  EXPECT_EQ(WinGetText(view->commandField), "");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.SORT"), "NAME D");
  EXPECT_EQ(view->dirList->sortDirection, 'D');
  // Starting one row down makes the effect of Top visible; the text in the field must be cleared
  // even though Top ends at row 0 regardless.
  view->topIndex = 1;
  WinSetText(view->commandField, "NAME D");
  ExecuteFunctionKey(s, 3);
  EXPECT_EQ(WinGetText(view->commandField), "");
  EXPECT_EQ(view->topIndex, 0);
  // The previous key emptied the field, so Sort now runs without operands and the direction
  // changes from D to A.
  ExecuteFunctionKey(s, 7);
  EXPECT_EQ(view->dirList->sortDirection, 'A');
  EXPECT_TRUE(g_boxes.empty());
  FrameClearAll(s);
  LayerTerm();
}

// EDIT and BROWSE open a file as a task on a "task" frame; a relative name is
// taken in the shown list's directory.
TEST_F(FileListTest, OpeningAFileMakesATaskOnItsFrame) {
  const std::filesystem::path dir = MakeTempDir("kov-open-");
  // The file needs some content, since the message checked further down treats length 0 like a
  // missing file.
  std::ofstream(dir / "a.txt") << "x\n";
  auto* view = new FileListView;
  view->dirList = MakeList({"a.txt"});
  view->dirList->baseDirectory = dir.string() + "/";
  ListInsertHead(&s->fileListViews, view);
  ASSERT_EQ(FramePush(s, "filelist", "FLIST"), 0);

  EXPECT_EQ(FileOpenEdit(s, "a.txt"), 0);
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), (dir / "a.txt").string());
  EXPECT_FALSE(task->browse);
  ASSERT_TRUE(FrameKindIs(SessionGetTopFrame(s), "task"));
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "a.txt");
  // Opening for edit also marks the matching entry in the shown list and flags the view's action
  // texts as out of date.
  auto* entry = static_cast<DIRLISTENTRY*>(ListFirst(&view->dirList->files));
  EXPECT_EQ(entry->action, kDirActionEdited);
  EXPECT_TRUE(view->actionsDirty);
  // Removing the task and then its frame brings the file-list frame back on top, the state the
  // failing opens below are compared with.
  DestroyTask(task);
  FrameDrop(s);

  // A file that cannot be opened leaves no task and no frame behind.
  EXPECT_EQ(FileOpenBrowse(s, "missing.txt"), -1);
  EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));
  EXPECT_NE(std::find(g_boxes.begin(), g_boxes.end(),
                      "Unable to BROWSE, '" + dir.string() + "/missing.txt' does not exist or has length 0."),
            g_boxes.end());

  g_boxes.clear();
  // The slash and 4095 letters make a path of 4096 characters, which is refused with a single box
  // and no new frame.
  EXPECT_EQ(FileOpenEdit(s, "/" + std::string(4095, 'x')), -1);
  EXPECT_EQ(g_boxes, Strings{"Drive+Path+Filename too long '/" + std::string(4095, 'x') + "'"});
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));

  FrameClearAll(s);
  std::filesystem::remove_all(dir);
}

// What the editor and the frame stack call on the shown list does nothing
// while no list is shown.
TEST_F(FileListTest, ViewServicesAreQuietWithoutAView) {
  // The variable stays TRUE for both halves of the test, so FileListNoteNewFile has to keep quiet
  // even with it set.
  VarSetValue(s, "ZFLIST.AUTOREFRESH", "TRUE");
  FileListRedraw(s);
  FileListUpdateActionTexts(s);
  FileListLayout(s);
  FileListInvalidate(s);
  FileListNoteNewFile(s, "/tmp/new.txt", 0);
  EXPECT_TRUE(g_boxes.empty());

  auto* view = new FileListView;
  view->dirList = MakeList({});
  view->dirList->baseDirectory = "/home/u/";
  ListInsertHead(&s->fileListViews, view);
  FileListUpdateActionTexts(s);          // not marked
  FileListNoteNewFile(s, "/tmp/new.txt", 0);  // not inside the list
  EXPECT_TRUE(g_boxes.empty());
  FileListRedraw(s);  // a view without windows has nothing to draw
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
