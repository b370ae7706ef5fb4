// Tasks: creation, END, the rows of the screen, the line-list edits that keep
// the task consistent, HEX rows, record buffers and the saved search strings.
#include "editor/task.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "core/mainwnd.h"
#include "core/mempool.h"
#include "core/registry.h"
#include "document/lineindex.h"
#include "macro/macro.h"
#include "platform/window.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// With a screen and a main window, so that message boxes can be answered.
class TaskTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    OpenMainWindow();
    Profile("");
  }

  // Opens the file as the EDIT command does: on a "task" frame of its own.
  Task* OpenOnFrame(const std::string& path, int browse = 0) {
    FramePush(s, "task", path.substr(path.rfind('/') + 1));
    return Open(path, browse);
  }
};

TEST_F(TaskTest, CreationTakesThePathAndTheSettings) {
  VarSetValue(s, "ZLCMDCOLS.EDIT", "12x");
  VarSetValue(s, "ZLCMDCOLS.BROWSE", "");
  VarSetValue(s, "ZCURSOR.HSCROLL", "TRUE");
  VarSetValue(s, "ZSHOWEORTYPE", "true");  // compared exactly
  std::filesystem::create_directories(dir / "d");
  const std::string path = File("d/a.txt", "x\n");
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SessionGetCurrentTask(s), task);
  EXPECT_EQ(TaskGetPath(task), path);
  EXPECT_EQ(TaskDirectory(task), (dir / "d").string() + "/");
  EXPECT_EQ(TaskDisplayName(task), "a.txt");
  EXPECT_EQ(task->prefixWidth, 12);
  EXPECT_TRUE(task->cursorHScroll);
  EXPECT_FALSE(task->showEorType);
  EXPECT_TRUE(task->writeLock);
  EXPECT_EQ(TaskFileProfileName(task), "T");
  EXPECT_EQ(VarGetValue(s, "ZDSN"), path);
  EXPECT_EQ(WinGetText(s->mainWindow), "a.txt (" + (dir / "d").string() + ")");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetFirstLine(task));
  EXPECT_EQ(TaskGetFocusPane(task), kFocusPaneCommand);

  Task* browse = Open(path, 1);
  ASSERT_NE(browse, nullptr);
  EXPECT_EQ(SessionGetCurrentTask(s), browse);
  EXPECT_EQ(browse->prefixWidth, 0);
  EXPECT_EQ(SessionGetTaskCount(s), 2);
  DestroyTask(task);  // not the current one
  EXPECT_EQ(SessionGetTaskCount(s), 1);
  EXPECT_EQ(SessionGetCurrentTask(s), browse);
}

TEST_F(TaskTest, RecentFilesLeaveOutTheHelpDirectory) {
  SessionRegistry registry;
  s->registry = &registry;
  const std::string install = (dir / "inst").string();
  std::strcpy(registry.block->installDir, install.c_str());
  std::filesystem::create_directories(dir / "inst" / "HELP");
  std::filesystem::create_directories(dir / "inst" / "helpdesk");
  Task* help = Open(File("inst/HELP/x.txt", "x"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(RecentFileGet(&registry, 0), "");
  Task* desk = Open(File("inst/helpdesk/y.txt", "y"));
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(RecentFileGet(&registry, 0), (dir / "inst" / "helpdesk" / "y.txt").string());
  EXPECT_TRUE(RecentFileIsOpen(&registry, 0));
  DestroyTask(desk);
  EXPECT_FALSE(RecentFileIsOpen(&registry, 0));
  DestroyTask(help);
  s->registry = nullptr;
}

// The initial macro runs on the whole file, and only from the macro path: a
// macro file beside the document never runs by itself. Blanks, quotes and
// variable names in the macro directory's name stay in the path as they are.
TEST_F(TaskTest, InitialMacroComesOnlyFromTheMacroPath) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  const std::string macros = "my \"odd\" &zhome macros";
  std::filesystem::create_directories(dir / macros);
  VarSetValue(s, "ZPATH.MACROS", (dir / macros).string());
  File(macros + "/GOOD.C", "void main(void) { MSG(argv[0]); MSG(argv[1]); }\n");
  File("BAD.C", "void main(void) {}\n");
  std::string records;
  for (int i = 0; i < 500; ++i) records += "line\n";
  const std::string path = File("t.txt", records);
  const std::string refusal =
      "Initial macro 'bad' not run: macros that run by themselves are taken only from ZPATH.MACROS.";

  VarSetValue(s, "ZIMACRO", "bad");
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);  // loaded whole first
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{refusal, 1}}));
  DestroyTask(task);

  // The profile's macro when ZIMACRO is empty.
  ShownMessages().clear();
  VarSetValue(s, "ZIMACRO", "");
  Profile("Imacro=good &zsemi\n");
  task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0].text, (dir / macros / "GOOD.C").string());
  EXPECT_EQ(ShownMessages()[1].text, ";");  // the arguments still have their variables put in
  MacroListDestroy(s);
}

TEST_F(TaskTest, DisplayFontWarning) {
  const std::string terminalWithIso =
      "Edit font 'Terminal' and display charset ASCII-ISO8859 are not compatible.\nCan not display char codes "
      "outside range 20-127 correctly.\n\nRecommend change to Edit font 'Courier' (or equivalent).\nOr change File "
      "Profile 'T' field 'CharacterSet' to display charset ASCII-IBMPC.";
  const std::string courierWithIbmPc =
      "Edit font 'Courier' and display charset ASCII-IBMPC are not compatible.\nCan not display char codes "
      "outside range 20-127 correctly.\n\nRecommend change to Edit font 'Terminal' (or equivalent).\nOr change File "
      "Profile 'T' field 'CharacterSet' to display charset ASCII-ISO8859.";
  struct Case {
    const char* font;
    const char* display;
    std::vector<ShownMessage> messages;
  };
  const Case cases[] = {
      {"Terminal,9", "ASCII-ISO8859", {{terminalWithIso, 1}}},
      {"Courier,10", "ASCII-ISO8859", {}},
      {"Courier,10", "ASCII-IBMPC", {{courierWithIbmPc, 1}}},
      {"Terminal", "ASCII-IBMPC", {}},
  };
  for (bool drawn : {true, false}) {
    // Only a screen that draws in the edit font can show a set the font lacks.
    s->editFontDrawn = drawn;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.font) + " " + c.display + (drawn ? " drawn" : " terminal"));
      ShownMessages().clear();
      VarSetValue(s, "ZFONT.EDIT", c.font);
      Profile(std::string("CharsetDisplay=") + c.display + "\n");
      Task* task = Open(File("t.txt", "x"));
      ASSERT_NE(task, nullptr);
      EXPECT_EQ(ShownMessages(), drawn ? c.messages : std::vector<ShownMessage>{});
      DestroyTask(task);
    }
  }
}

TEST_F(TaskTest, EndingAnUnchangedTask) {
  const std::string kept = File("kept.txt", "x\n");
  Task* task = OpenOnFrame(kept);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);  // its frame went with it
  EXPECT_TRUE(std::filesystem::exists(kept));

  // A new file is made by its first save only: ended unsaved, it leaves
  // nothing behind; a file another program made meanwhile stays, empty too.
  const std::string fresh = (dir / "fresh.txt").string();
  task = OpenOnFrame(fresh);
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  task = OpenOnFrame(fresh);
  ASSERT_NE(task, nullptr);
  std::ofstream{fresh};
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
}

// END of a modified task: the question, its answers, and what happens when the
// file cannot be written.
TEST_F(TaskTest, EndingAModifiedTask) {
  struct Case {
    const char* name;
    const char* prompt;  // ZPROMPTONEXIT
    bool readOnly;
    char answer;  // 0 Esc; ' ' no box expected
    bool ended;
    std::vector<ShownMessage> messages;
  };
  const Case cases[] = {
      {"cancel", "TRUE", false, 0, false, {}},
      {"no: the changes are dropped", "TRUE", false, 'n', true, {}},
      {"yes: saved", "TRUE", false, 'y', true, {{"File saved", 0}}},
      {"saved without asking", "FALSE", false, ' ', true, {{"File saved", 0}}},
      {"read-only, asked: OK", "TRUE", true, 'o', true, {}},
      {"read-only, asked: cancel", "TRUE", true, 0, false, {}},
      {"read-only, not asked: told", "FALSE", true, ' ', true, {{"SAVE disabled, file not written", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VarSetValue(s, "ZPROMPTONEXIT", c.prompt);
    const std::string path = File("m.txt", "x\n");
    using std::filesystem::perms;
    std::filesystem::permissions(path, c.readOnly ? perms::owner_read : perms::owner_read | perms::owner_write);
    Task* task = OpenOnFrame(path);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->saveEnabled, c.readOnly ? 0 : 1);
    task->modified = true;
    task->focusPane = kFocusPaneEdit;
    ShownMessages().clear();
    // Without a question an Esc is queued all the same: a question asked
    // after all would be cancelled by it, and the messages would differ.
    Answer(c.answer == ' ' ? 0 : c.answer);
    EXPECT_EQ(EndTask(task), c.ended ? 1 : 0);
    EXPECT_EQ(AnswerUnread(), c.answer == ' ' && !c.messages.empty());
    EXPECT_EQ(ShownMessages(), c.messages);
    EXPECT_EQ(SessionHasTask(s, task), !c.ended);
    if (!c.ended) {
      EXPECT_EQ(TaskGetFocusPane(task), kFocusPaneCommand);
      DestroyTask(task);
    }
    FrameClearAll(s);
  }
}

class FrameTest : public TaskTest {
 protected:
  // A task of n data lines "1", "2", ...
  Task* OpenLines(int n, int visibleRows) {
    s->visibleRows = visibleRows;
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += std::to_string(i) + "\n";
    return Open(File("f.txt", bytes));
  }
  static std::string RowText(Task* task, int row) {
    Line* line = TaskGetRowLine(task, row);
    return line ? std::string(LineView(line)) : std::string("-");
  }
};

TEST_F(FrameTest, RowsFollowTheTopLinePassingOverHiddenLines) {
  Task* task = OpenLines(10, 5);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(RowText(task, 1), "*** Top of File ***");
  EXPECT_EQ(RowText(task, 5), "4");
  LineSetVisible(TaskGetDataLine(task, 2), 0);
  LineSetVisible(TaskGetDataLine(task, 3), 0);
  TaskSetTopLine(task, TaskGetDataLine(task, 1));
  Strings rows;
  for (int r = 1; r <= 6; ++r) rows.push_back(RowText(task, r));
  EXPECT_EQ(rows, (Strings{"1", "4", "5", "6", "7", "-"}));
  EXPECT_EQ(TaskRowOfLine(task, TaskGetDataLine(task, 5)), 3);
  EXPECT_EQ(TaskRowOfLine(task, TaskGetDataLine(task, 8)), 0);
  EXPECT_TRUE(TaskLineInFrame(task, TaskGetDataLine(task, 7)));
  EXPECT_EQ(TaskGetLastFrameLine(task), TaskGetDataLine(task, 7));

  TaskFrameShiftUp(task);
  EXPECT_EQ(RowText(task, 1), "4");
  EXPECT_EQ(RowText(task, 5), "-");
  EXPECT_EQ(TaskGetLastFrameLine(task), TaskGetDataLine(task, 7));
  TaskFrameShiftDown(task);
  EXPECT_EQ(RowText(task, 1), "-");
  EXPECT_EQ(RowText(task, 2), "4");
  EXPECT_EQ(TaskGetLastFrameLine(task), TaskGetDataLine(task, 7));
  // The last row empty: the last of the rows filled from row 1 on, none when row 1 is empty.
  TaskSetRowLine(task, nullptr, 5);
  EXPECT_EQ(TaskGetLastFrameLine(task), nullptr);
  TaskSetRowLine(task, TaskGetDataLine(task, 1), 1);
  EXPECT_EQ(TaskGetLastFrameLine(task), TaskGetDataLine(task, 6));

  // The end of the file leaves the last rows empty.
  TaskSetTopLine(task, TaskGetDataLine(task, 9));
  EXPECT_EQ(RowText(task, 3), "*** Bottom of File ***");
  EXPECT_EQ(RowText(task, 4), "-");
  EXPECT_EQ(TaskGetLastFrameLine(task), TaskGetLastLine(task));
}

TEST_F(FrameTest, CursorRowsAndColumns) {
  VarSetValue(s, "ZLCMDCOLS.EDIT", "7");
  Task* task = OpenLines(10, 5);
  ASSERT_NE(task, nullptr);
  TaskCursorToLine(task, TaskGetDataLine(task, 3));
  EXPECT_EQ(task->cursorRow, 4);
  EXPECT_TRUE(task->caretPending);
  EXPECT_EQ(TaskGetCursorLine(task), TaskGetDataLine(task, 3));
  TaskCursorToLine(task, TaskGetDataLine(task, 9));
  EXPECT_EQ(task->cursorRow, 4);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Cursor line not in frame buffer.", 1}}));
  task->cursorRow = 0;
  EXPECT_EQ(TaskGetCursorLine(task), nullptr);

  task->leftOffset = 10;
  task->cursorCol = 0;
  EXPECT_EQ(TaskGetCursorColumn(task), 10 - 7 + 1);  // a cursor column 0 counts as 1
}

TEST_F(FrameTest, HexRowsKeepALineWithItsRows) {
  Task* task = OpenLines(10, 20);
  ASSERT_NE(task, nullptr);
  task->hexMode = true;
  TaskHexRowsOn(task);
  // Every line but the first is preceded by its three rows: each line but the
  // bottom of file is followed by them.
  EXPECT_EQ(CountOfType(task, LineType::HexHigh), 11);
  EXPECT_EQ(CountOfType(task, LineType::HexSep), 11);
  EXPECT_EQ(LineGetType(LineNext(TaskGetDataLine(task, 1))), LineType::HexHigh);
  EXPECT_EQ(RowText(task, 1), "*** Top of File ***");
  EXPECT_EQ(RowText(task, 5), "1");
  EXPECT_EQ(RowText(task, 17), "4");
  EXPECT_NE(TaskGetRowLine(task, 20), nullptr);
  EXPECT_TRUE(TaskLineInFrame(task, TaskGetRowLine(task, 20)));

  s->visibleRows = 22;
  TaskFrameRebuild(task);
  EXPECT_EQ(TaskGetRowLine(task, 21), nullptr);
  EXPECT_EQ(TaskGetRowLine(task, 22), nullptr);

  TaskSetTopLine(task, TaskGetRowLine(task, 6));  // a HEX row on top
  task->hexMode = false;
  TaskHexRowsOff(task);
  EXPECT_EQ(CountOfType(task, LineType::HexHigh) + CountOfType(task, LineType::HexLow) +
                CountOfType(task, LineType::HexSep),
            0);
  EXPECT_EQ(RowText(task, 1), "1");  // the line the rows belonged to
  EXPECT_EQ(RowText(task, 2), "2");
}

TEST_F(FrameTest, InsertAndDeleteKeepTheTaskConsistent) {
  Task* task = OpenLines(5, 5);
  ASSERT_NE(task, nullptr);
  TaskSetTopLine(task, TaskGetDataLine(task, 1));
  EXPECT_FALSE(task->modified);

  Line* line = LineNew(task, "new", 3);
  LineSetType(line, LineType::Data);
  TaskInsertLineBefore(task, TaskGetDataLine(task, 1), line);
  EXPECT_TRUE(task->modified);
  EXPECT_TRUE(task->renumberPending);
  EXPECT_EQ(TaskGetTopLine(task), line);  // it took the first row

  // A deleted line leaves nothing of the task pointing at it.
  Line* second = TaskGetDataLine(task, 2);
  Line* third = TaskGetDataLine(task, 3);
  task->bndsLine = second;
  task->blockEnds[static_cast<int>(BlockKind::Copy)] = {second, third};
  auto* pending = MemNew<PendingLineCommand>();
  pending->line = second;
  ListAppend(&task->pendingLineCmds, pending);
  task->modified = false;
  TaskDeleteLine(task, line, 2, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(Texts(task), (Strings{"2", "3", "4", "5"}));
  EXPECT_TRUE(task->modified);
  EXPECT_EQ(TaskGetTopLine(task), third);
  EXPECT_EQ(task->bndsLine, nullptr);
  EXPECT_EQ(task->blockEnds[static_cast<int>(BlockKind::Copy)].second, nullptr);
  EXPECT_EQ(TaskGetFirstPendingLineCmd(task), nullptr);
  EXPECT_TRUE(task->repaintPending);

  // The top of file is passed over (using up one of the count); the bottom ends it.
  TaskDeleteLine(task, TaskGetFirstLine(task), 3, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(Texts(task), (Strings{"4", "5"}));
  TaskDeleteLine(task, TaskGetDataLine(task, 1), 10, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(Texts(task), Strings{});
  EXPECT_EQ(TaskGetLineCount(task), 2);
  EXPECT_EQ(TaskGetTopLine(task), TaskGetLastLine(task));
}

// The line index over a file of many blocks: runs of lines inserted (which
// split blocks; some are left pending, marked by FIND or padded), runs deleted
// (which empty whole blocks out of the middle of the tree), lines hidden and
// shown and their marks and padding taken off, in a seeded random order; after
// each the index agrees with a walk of the list.
TEST_F(FrameTest, TheLineIndexFollowsEditsOverManyBlocks) {
  Task* task = OpenLines(20000, 5);
  ASSERT_NE(task, nullptr);
  std::mt19937 random(7);
  auto anyLine = [&](int lines) { return static_cast<int>(random() % static_cast<unsigned>(lines)) + 1; };
  for (int step = 0; step < 40; ++step) {
    std::vector<Line*> data;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Data) data.push_back(l);
    const int lines = static_cast<int>(data.size());
    ASSERT_GT(lines, 0);
    Line* at = data[static_cast<std::size_t>(anyLine(lines) - 1)];
    switch (step % 3) {
      case 0:
        for (int n = anyLine(1500); n > 0; --n) {
          Line* line = LineNew(task, "new", 3);
          LineSetType(line, LineType::Data);
          TaskInsertLineBefore(task, at, line);
          if (n % 400 == 0) LineSetInsertPending(line, 1);
          if (n % 300 == 0) LineSetFindMark(line, 1);
          if (n % 700 == 0) LinePad(task, line, 20);
        }
        break;
      case 1:
        TaskDeleteLine(task, at, std::min(anyLine(3000), lines - 1), DeletedLines::Free, Repaint::Later);
        break;
      default:
        for (int n = anyLine(2000); n > 0 && at; --n, at = LineNext(at)) {
          if (LineGetType(at) != LineType::Data) continue;
          LineSetVisible(at, !LineIsVisible(at));
          LineSetFindMark(at, 0);
          LineTrimForVariable(task, at);
        }
    }
    ExpectSound(task);
    data.clear();
    std::vector<Line*> pending, marked, padded;
    long long visible = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineGetType(l) == LineType::Data) data.push_back(l);
      if (LineIsInsertPending(l)) pending.push_back(l);
      if (LineHasFindMark(l)) marked.push_back(l);
      if (LineIsPadded(l)) padded.push_back(l);
      visible += LineIsVisible(l);
    }
    EXPECT_EQ(LineIndexLinesWith(task, &LineCounts::pending), pending) << "step " << step;
    EXPECT_EQ(LineIndexLinesWith(task, &LineCounts::marked), marked) << "step " << step;
    EXPECT_EQ(LineIndexLinesWith(task, &LineCounts::padded), padded) << "step " << step;
    for (std::size_t n = 0; n < data.size(); n += 97)
      EXPECT_EQ(TaskGetDataLine(task, static_cast<int>(n) + 1), data[n]) << "step " << step;
    EXPECT_EQ(TaskGetDataLine(task, static_cast<int>(data.size()) + 1), nullptr) << "step " << step;
    EXPECT_EQ(TaskVisibleLinesPercent(task, 100), visible) << "step " << step;
  }
}

TEST_F(FrameTest, ForgettingALineAndABlockEnd) {
  Task* task = OpenLines(4, 5);
  ASSERT_NE(task, nullptr);
  Line* a = TaskGetDataLine(task, 1);
  Line* b = TaskGetDataLine(task, 3);
  auto& copy = task->blockEnds[static_cast<int>(BlockKind::Copy)];
  auto& repeat = task->blockEnds[static_cast<int>(BlockKind::Repeat)];
  int& repeatCount = task->blockCounts[static_cast<int>(BlockCount::Repeat)];

  copy = {a, b};
  repeat = {b, TaskGetDataLine(task, 4)};
  repeatCount = 3;
  TaskForgetBlockEnd(task, a);
  EXPECT_EQ(copy.first, nullptr);
  EXPECT_EQ(copy.second, b);
  EXPECT_EQ(repeatCount, 3);

  copy = {a, b};
  TaskForgetLine(task, a);  // the first end of a CC block: both ends go
  EXPECT_EQ(copy.first, nullptr);
  EXPECT_EQ(copy.second, nullptr);
  EXPECT_EQ(repeat.first, b);
  TaskForgetLine(task, b);
  EXPECT_EQ(repeat.first, nullptr);
  EXPECT_EQ(repeat.second, nullptr);
  EXPECT_EQ(repeatCount, 0);
}

TEST_F(FrameTest, LinesAndCounters) {
  Task* task = OpenLines(3, 5);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetDataLine(task, 0), nullptr);
  EXPECT_EQ(std::string(LineView(TaskGetDataLine(task, 3))), "3");
  EXPECT_EQ(TaskGetDataLine(task, 4), nullptr);
  EXPECT_EQ(TaskWidestLine(task), 1);
  EXPECT_EQ(TaskRecLenPercent(task, 0), 1);
  EXPECT_EQ(TaskRecLenPercent(task, 50), 40);
  EXPECT_EQ(TaskVisibleLinesPercent(task, 100), 5);
  EXPECT_EQ(TaskVisibleLinesPercent(task, 50), 2);
  EXPECT_EQ(TaskVisibleLinesPercent(task, 0), 0);
}

TEST_F(TaskTest, RecordBuffers) {
  Profile("MaxRecLen=100\n");
  Task* task = Open(File("t.txt", "x"));
  ASSERT_NE(task, nullptr);
  char* a = TaskRecBufGet(task);
  char* b = TaskRecBufGet(task);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  std::memset(a, 'a', 108);
  TaskRecBufRelease(task, a);
  EXPECT_EQ(TaskRecBufGet(task), a);  // reused
  TaskRecBufRelease(task, a);
  TaskGetFileProfile(task)->MaxRecLen = 500;
  char* c = TaskRecBufGet(task);  // the free one was too small: replaced
  std::memset(c, 'c', 508);
  EXPECT_EQ(task->recordBuffers.count, 2);
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
  char stray[8];
  TaskRecBufRelease(task, stray);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Tried to free corrupted record buffer, can't continue", 1}}));
}

TEST_F(TaskTest, SavedSearchStrings) {
  Task* task = Open(File("t.txt", "x"));
  ASSERT_NE(task, nullptr);
  struct Case {
    int which;
    const char* string;
    int picture, exact;
    const char* saved;
  };
  const Case cases[] = {
      {1, "abc", 0, 0, "'abc'"},
      {1, "it's", 0, 0, "\"it's\""},
      {1, "a#b", 1, 0, "p'a#b'"},
      {1, "AbC", 0, 1, "c'AbC'"},
      {2, "new", 1, 1, "'new'"},  // no prefix for string 2
  };
  for (const Case& c : cases) {
    FindOperands* f = TaskGetFindOperands(task);
    *f = FindOperands{};
    std::strcpy(c.which == 1 ? f->String1 : f->String2, c.string);
    (c.which == 1 ? f->Len1 : f->Len2) = static_cast<int>(std::strlen(c.string));
    f->Picture1 = c.picture;
    f->Exact1 = c.exact;
    TaskSaveSearchString(task, c.which);
    EXPECT_EQ(TaskGetSavedString(task, c.which), c.saved) << c.string;
  }
  *TaskGetFindOperands(task) = FindOperands{};
  TaskSaveSearchString(task, 1);  // an empty string keeps the saved one
  EXPECT_EQ(TaskGetSavedString(task, 1), "c'AbC'");

  TaskSetLastFindOperands(task, "abc all");
  EXPECT_EQ(TaskGetLastFindOperands(task), "abc all");
  SessionRegistry registry;
  s->registry = &registry;
  RegistrySetLastListSearch(&registry, "'x' word");
  TaskSetLastFindOperands(task, "");
  EXPECT_EQ(TaskGetLastFindOperands(task), "'x' word");
  s->registry = nullptr;
}

}  // namespace

// Ending a task gives back what its lines hold outside their store (a long
// text, a side record); the records and loaded texts go with the store.
TEST_F(TaskTest, EndingATaskFreesWhatItsLinesHold) {
  DestroyTask(OpenLines({"warm"}));  // what the session keeps from a first task
  const int blocks = MemBlockCount();
  Task* task = OpenLines({"short", "other"});
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(LineReplaceText(task, TaskGetDataLine(task, 1), std::string(300, 'x')), 0);
  LineSetCommand(TaskGetDataLine(task, 2), "D");
  EXPECT_GT(MemBlockCount(), blocks + 1);
  DestroyTask(task);
  EXPECT_EQ(MemBlockCount(), blocks);
}
