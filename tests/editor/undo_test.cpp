// The UNDO journal: each kind of change taken back level by level, the UNDO
// command's operands, UNDO ON and OFF per task, and who frees a deleted line.
#include "document/undo.h"
#include "editor/undocmd.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/change.h"
#include "editor/entercycle.h"
#include "editor/findparse.h"
#include "editor/linecmd.h"
#include "editor/taskload.h"
#include "document/linestore.h"
#include "editor/lineops.h"
#include "editor/typing.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;


class UndoTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->undoEnabled = true;
    s->visibleRows = 10;
    Profile("");
  }
  void TearDown() override {
    TaskFixture::TearDown();
  }

  Task* OpenText(const std::string& bytes, const std::string& name = "f.txt") {
    Task* task = Open(File(name, bytes));
    if (task) TaskSetTopLine(task, TaskGetFirstLine(task));
    return task;
  }

  // The file as it would be written: each data line and its LF.
  static std::string Bytes(Task* task) {
    std::string out;
    for (const std::string& text : Texts(task)) out += text + "\n";
    return out;
  }

  static int JournalSize(Task* task) { return SListCount(&task->undoJournal); }
  static int LinesInUse(Task* task) { return task->lineStore->liveRecords; }

  // ENTER closes the typing since the last one as one undo step.
  static void Enter(Task* task) {
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) LineSetTouched(l, 0);
    if (task->changeCount > 0) TaskIncUndoLevel(task);
    task->changeCount = 0;
  }

  // Overtyping at a column (1-based), as the typing primitives do it.
  static void Type(Task* task, Line* line, int column, std::string_view text) {
    LineJournalChange(task, line);
    LinePad(task, line, column - 1 + static_cast<int>(text.size()));
    std::memcpy(LineGetText(line) + column - 1, text.data(), text.size());
  }

  // A new data line with the text, before `before`.
  static Line* Insert(Task* task, Line* before, std::string_view text) {
    Line* line = LineNew(task, text.data(), static_cast<int>(text.size()));
    LineSetType(line, LineType::Data);
    TaskInsertLineBefore(task, before, line);
    return line;
  }

  static Line* Data(Task* task, int n) { return TaskGetDataLine(task, n); }

  // Types the line commands on the data lines and runs them, as one ENTER does.
  static void LineCommands(Task* task, const std::vector<std::pair<int, std::string>>& typed) {
    for (const auto& [n, command] : typed) {
      LineSetCommand(Data(task, n), command);
      PendingLineCmdAdd(task, Data(task, n));
    }
    ProcessLineCommands(task);
  }
};

constexpr const char* kOriginal =
    "alpha one\n"
    "beta  two\n"
    "gamma three\n"
    "delta    four\n"
    "epsilon five\n"
    "zeta six\n"
    "eta seven\n"
    "theta eight\n"
    "iota nine  \n";

// Every kind of change as the commands make it, one command per level; UNDO
// then takes them back one at a time, each time giving the file exactly as it
// was before that command.
TEST_F(UndoTest, EachKindOfChangeIsTakenBackOneCommandAtATime) {
  Task* task = OpenText(kOriginal);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(UndoIsEnabled(task));
  ASSERT_EQ(Bytes(task), kOriginal);

  struct Step {
    const char* name;
    std::function<void()> run;
    Strings told = {};  // the messages the command shows
  };
  const std::vector<Step> steps = {
      {"typing on three lines",
       [&] {
         Type(task, Data(task, 1), 1, "ALPHA");
         Type(task, Data(task, 2), 7, "TWO!");
         Type(task, Data(task, 3), 13, "extended");
         Enter(task);
       }},
      {"D", [&] { LineCommands(task, {{4, "D"}}); }},
      {"DD", [&] { LineCommands(task, {{4, "DD"}, {5, "DD"}}); }},
      {"I, typed on and confirmed",
       [&] {
         LineCommands(task, {{1, "I"}});
         Type(task, Data(task, 2), 1, "inserted");
         ConfirmInsertedLines(task);
       }},
      {"CC before the first line", [&] { LineCommands(task, {{3, "CC"}, {4, "CC"}, {1, "B"}}); }},
      {"MM to the end", [&] { LineCommands(task, {{1, "MM"}, {2, "MM"}, {9, "A"}}); }},
      {"R", [&] { LineCommands(task, {{2, "R"}}); }},
      {"O of the shortest line by the longest", [&] { LineCommands(task, {{2, "O"}, {5, "C"}}); }},
      {"column shift", [&] { LineExecColShiftRight(task, Data(task, 1), Data(task, 3), 2); }},
      {"data shift", [&] { LineExecDataShiftLeft(task, Data(task, 4), Data(task, 4), 3); },
       {"Data shift incomplete."}},
      {"TJ", [&] { LineCommands(task, {{5, "TJ"}}); }},
      {"TS at column 5",
       [&] {
         task->cursorRow = TaskRowOfLine(task, Data(task, 5));
         LineCommands(task, {{5, "TS5"}});
       }},
      {"CHANGE a xy ALL", [&] { ChangeCommand(task, "a xy ALL"); }, {"Changed 11 occurrences in 8 lines"}},
      {"MD on a COLS line",
       [&] {
         LineCommands(task, {{2, "COLS"}});
         Line* cols = LinePrev(Data(task, 2));
         ASSERT_EQ(LineGetType(cols), LineType::Cols);
         LineSetCommand(cols, "MD");
         PendingLineCmdAdd(task, cols);
         ProcessLineCommands(task);
       }},
  };

  std::vector<std::string> before;
  for (const Step& step : steps) {
    Enter(task);  // each command comes after an ENTER, which clears the marks of the last one
    before.push_back(Bytes(task));
    ShownMessages().clear();
    step.run();
    ASSERT_NE(Bytes(task), before.back()) << step.name;
    EXPECT_EQ(Messages(), step.told) << step.name;
  }
  ShownMessages().clear();

  for (std::size_t i = steps.size(); i-- > 0;) {
    ASSERT_EQ(UndoCommand(task, ""), 0) << steps[i].name;
    EXPECT_EQ(Bytes(task), before[i]) << "after undoing " << steps[i].name;
  }
  EXPECT_EQ(Bytes(task), kOriginal);
  EXPECT_EQ(CountOfType(task, LineType::Cols), 1);  // MD taken back: a COLS line again
  EXPECT_EQ(JournalSize(task), 0);
  EXPECT_EQ(Messages(), Strings{});

  EXPECT_EQ(UndoCommand(task, ""), -1);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"UNDO journal empty or UNDO is disabled.", 1}}));
}

TEST_F(UndoTest, CountsAllAndInvalidOperands) {
  Task* task = OpenText("a\nb\nc\nd\n");
  ASSERT_NE(task, nullptr);
  auto threeLevels = [&] {
    for (int n = 0; n < 3; ++n) {
      TaskDeleteLine(task, Data(task, 1), 1, DeletedLines::Free, Repaint::Now);
      TaskIncUndoLevel(task);
    }
  };
  struct Case {
    const char* operand;
    const char* texts;  // the data lines after the command, joined
    int result;
    Strings messages;
  };
  const Case cases[] = {
      {"", "cd", 0, {}},
      {" 2 ", "bcd", 0, {}},
      {"5", "abcd", 0, {}},  // two levels more than there are: silent
      {"all", "abcd", 0, {}},
      {"0", "d", 0, {}},
      {"1x", "cd", 0, {}},  // the leading digits count
      {"clear", "d", 0, {}},
      {"BACK", "d", -1, {"UNDO: invalid parameter"}},
  };
  for (const Case& c : cases) {
    UndoJournalReset(task);
    TaskDeleteLine(task, TaskGetFirstLine(task), 100, DeletedLines::Free, Repaint::Now);
    for (const char* text : {"a", "b", "c", "d"}) Insert(task, TaskGetLastLine(task), text);
    UndoJournalReset(task);
    threeLevels();
    ShownMessages().clear();
    EXPECT_EQ(UndoCommand(task, c.operand), c.result) << c.operand;
    std::string joined;
    for (const std::string& t : Texts(task)) joined += t;
    EXPECT_EQ(joined, c.texts) << c.operand;
    EXPECT_EQ(Messages(), c.messages) << c.operand;
  }
  // After CLEAR the task keeps journalling.
  UndoCommand(task, "CLEAR");
  EXPECT_EQ(JournalSize(task), 0);
  TaskDeleteLine(task, Data(task, 1), 1, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(JournalSize(task), 1);

  // With nothing to undo, counts and ALL say nothing; a plain UNDO says so.
  UndoJournalReset(task);
  ShownMessages().clear();
  EXPECT_EQ(UndoCommand(task, "3"), 0);
  EXPECT_EQ(UndoCommand(task, "ALL"), 0);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(UndoCommand(task, ""), -1);
  EXPECT_EQ(Messages(), Strings{"UNDO journal empty or UNDO is disabled."});
}

// A deleted line belongs to the journal until its entry goes; without a
// journal it is freed at once.
TEST_F(UndoTest, DeletedLinesAreFreedWhenTheirEntryIsDropped) {
  Task* task = OpenText("1\n2\n3\n4\n5\n");
  ASSERT_NE(task, nullptr);
  const int lines = LinesInUse(task);
  TaskDeleteLine(task, Data(task, 2), 3, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(LinesInUse(task), lines);
  EXPECT_EQ(JournalSize(task), 3);

  EXPECT_EQ(UndoCommand(task, "off"), 0);
  EXPECT_EQ(LinesInUse(task), lines - 3);
  EXPECT_FALSE(UndoIsEnabled(task));
  EXPECT_FALSE(s->undoEnabled);
  EXPECT_EQ(VarGetValue(s, "ZUNDO"), "FALSE");

  TaskDeleteLine(task, Data(task, 1), 1, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(LinesInUse(task), lines - 4);
  EXPECT_EQ(Texts(task), Strings{"5"});
  EXPECT_EQ(UndoCommand(task, ""), -1);

  // A changed line's old text takes no line of its own: the text it was
  // loaded with is handed over to the journal; a later text is copied into
  // the journal's arena, which goes when the journal empties.
  EXPECT_EQ(UndoCommand(task, "on"), 0);
  EXPECT_EQ(VarGetValue(s, "ZUNDO"), "TRUE");
  Type(task, Data(task, 1), 1, "five");
  EXPECT_EQ(LinesInUse(task), lines - 4);
  EXPECT_EQ(TextArenaBytes(task->undoTexts), 0u);
  Enter(task);
  Type(task, Data(task, 1), 1, "FIVE");
  EXPECT_GT(TextArenaBytes(task->undoTexts), 0u);
  EXPECT_EQ(UndoCommand(task, ""), 0);
  EXPECT_EQ(Texts(task), Strings{"five"});
  EXPECT_EQ(UndoCommand(task, ""), 0);
  EXPECT_EQ(Texts(task), Strings{"5"});
  EXPECT_TRUE(Data(task, 1)->arenaText);  // its loaded text again
  EXPECT_EQ(TextArenaBytes(task->undoTexts), 0u);
  Type(task, Data(task, 1), 1, "five");
  UndoJournalClear(task);
  EXPECT_EQ(task->undoTexts, nullptr);

  // CHANGE gives a line its new text at its exact length in the line store,
  // which a second CHANGE hands over to the journal like a loaded text; UNDO
  // puts each back.
  UndoPoolCreate(task);
  ChangeCommand(task, "five fifty ALL");
  Line* changed = Data(task, 1);
  EXPECT_TRUE(changed->arenaText);
  EXPECT_EQ(LineGetCapacity(changed), 5);
  ChangeCommand(task, "fifty 50 ALL");
  const auto* newest = static_cast<const UndoEntry*>(ListFirst(&task->undoJournal));
  ASSERT_NE(newest, nullptr);
  EXPECT_TRUE(newest->oldLoaded);
  EXPECT_EQ(Texts(task), Strings{"50"});
  EXPECT_EQ(UndoCommand(task, ""), 0);
  EXPECT_EQ(Texts(task), Strings{"fifty"});
  EXPECT_EQ(UndoCommand(task, ""), 0);
  EXPECT_EQ(Texts(task), Strings{"five"});
  UndoJournalClear(task);

  // Ending the task frees what its journal keeps (the sanitizer build checks the rest).
  UndoPoolCreate(task);
  TaskDeleteLine(task, Data(task, 1), 1, DeletedLines::Free, Repaint::Now);
  DestroyTask(task);
}

// UNDO ON and OFF act on the task they are given: another task keeps its
// journal, and a task gets a fresh, empty one when it had none.
TEST_F(UndoTest, OnAndOffActOnTheGivenTask) {
  Task* a = OpenText("a1\na2\n", "a.txt");
  Task* b = OpenText("b1\nb2\nb3\n", "b.txt");
  ASSERT_TRUE(a && b);
  TaskDeleteLine(a, Data(a, 1), 1, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(a);
  TaskDeleteLine(b, Data(b, 2), 1, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(b);

  UndoCommand(a, "OFF");
  EXPECT_EQ(JournalSize(a), 0);
  EXPECT_EQ(JournalSize(b), 1);
  UndoCommand(a, "ON");
  EXPECT_TRUE(UndoIsEnabled(a));
  EXPECT_EQ(UndoCommand(a, ""), -1);  // nothing from before OFF comes back
  EXPECT_EQ(Texts(a), Strings{"a2"});
  EXPECT_EQ(UndoCommand(b, ""), 0);
  EXPECT_EQ(Texts(b), (Strings{"b1", "b2", "b3"}));

  // A task made while UNDO was off journals nothing until ON is given for it.
  UndoCommand(a, "TOGGLE");
  EXPECT_FALSE(UndoIsEnabled(a));
  EXPECT_FALSE(s->undoEnabled);
  Task* c = OpenText("c1\nc2\n", "c.txt");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(UndoIsEnabled(c));
  TaskDeleteLine(c, Data(c, 1), 1, DeletedLines::Free, Repaint::Now);
  EXPECT_EQ(JournalSize(c), 0);
  UndoCommand(c, "toggle");
  EXPECT_TRUE(UndoIsEnabled(c));
  EXPECT_TRUE(s->undoEnabled);
  EXPECT_FALSE(UndoIsEnabled(a));
  TaskDeleteLine(c, Data(c, 1), 1, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(c);
  UndoCommand(c, "");
  EXPECT_EQ(Texts(c), Strings{"c2"});
}

TEST_F(UndoTest, WithoutATaskOnlyTheSessionFlagChanges) {
  struct Case {
    const char* operand;
    bool enabledBefore, enabledAfter;
    const char* zundo;
    int result;
    Strings messages;
  };
  const Case cases[] = {
      {"OFF", true, false, "FALSE", 0, {}},     {"on", false, true, "TRUE", 0, {}},
      {"TOGGLE", true, false, "FALSE", 0, {}},  {"toggle", false, true, "TRUE", 0, {}},
      {"", true, true, "-", 0, {}},             {"all", false, false, "-", 0, {}},
      {"bad", true, true, "-", -1, {"UNDO: invalid parameter"}},
  };
  for (const Case& c : cases) {
    s->undoEnabled = c.enabledBefore;
    VarSetValue(s, "ZUNDO", "-");
    ShownMessages().clear();
    EXPECT_EQ(UndoSessionCommand(s, c.operand), c.result) << c.operand;
    EXPECT_EQ(s->undoEnabled, c.enabledAfter) << c.operand;
    EXPECT_EQ(VarGetValue(s, "ZUNDO"), c.zundo) << c.operand;
    EXPECT_EQ(Messages(), c.messages) << c.operand;
  }
}

// Lines come back in their places and on the rows they had: a restored line
// that was on the first row takes it again, an inserted line that had it gives
// it to the line after it, and the cursor returns to the column it was in.
TEST_F(UndoTest, TopRowAndCursorAreRestored) {
  Task* task = OpenText("1\n2\n3\n4\n5\n6\n");
  ASSERT_NE(task, nullptr);
  Line* third = Data(task, 3);
  TaskSetTopLine(task, third);
  TaskDeleteLine(task, third, 2, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(task);
  EXPECT_EQ(LineView(TaskGetTopLine(task)), "5");
  UndoCommand(task, "");
  EXPECT_EQ(TaskGetTopLine(task), third);
  EXPECT_EQ(LineView(TaskGetRowLine(task, 2)), "4");

  Line* added = Insert(task, third, "new");
  EXPECT_EQ(TaskGetTopLine(task), added);
  task->cursorRow = 4;
  TaskIncUndoLevel(task);
  UndoCommand(task, "");
  EXPECT_EQ(TaskGetTopLine(task), third);
  EXPECT_EQ(task->cursorRow, 4);
  EXPECT_EQ(Texts(task), (Strings{"1", "2", "3", "4", "5", "6"}));

  // The cursor on the changed line goes back to its data column; a column
  // left of the horizontal offset scrolls the offset to it.
  task->prefixWidth = 9;
  task->cursorRow = 2;  // "4"
  task->cursorCol = 9 + 3;
  Type(task, Data(task, 4), 3, "xyz");
  Enter(task);
  task->leftOffset = 5;
  task->cursorCol = 9 + 8;
  TaskSetCaretPending(task, false);
  UndoCommand(task, "");
  EXPECT_EQ(LineView(Data(task, 4)), "4");
  EXPECT_EQ(task->leftOffset, 2);
  EXPECT_EQ(task->cursorCol, 3 + 9 - 2);
  EXPECT_TRUE(task->caretPending);
}

// CHANGE can show hidden lines; taking it back leaves them shown. UNDO marks
// the task modified: what it restores differs from what may have been saved.
TEST_F(UndoTest, RestoredLinesAreShownAndTheTaskModified) {
  Task* task = OpenText("abc\nxbx\n");
  ASSERT_NE(task, nullptr);
  Line* hidden = Data(task, 2);
  LineSetVisible(hidden, 0);
  LineJournalChange(task, hidden);
  LineGetText(hidden)[1] = 'B';
  TaskIncUndoLevel(task);
  task->modified = false;
  UndoCommand(task, "");
  EXPECT_EQ(LineView(hidden), "xbx");
  EXPECT_TRUE(LineIsVisible(hidden));
  EXPECT_TRUE(task->modified);
  EXPECT_FALSE(LineIsTouched(hidden));  // its next change is journalled again
}

// In a variable-length file that strips trailing blanks, the blanks that
// padding added are not saved with a changed or deleted line; the record's own
// trailing blanks are.
TEST_F(UndoTest, PaddingIsNotKeptInTheJournal) {
  Profile("BOOLstripblanks=TRUE\n");
  Task* task = OpenText("ab  \ncd\n");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(TaskGetFileProfile(task)->BOOLstripblanks);
  const std::string original = Bytes(task);
  Line* first = Data(task, 1);
  LinePad(task, first, 20);
  Type(task, first, 20, "Z");
  Line* second = Data(task, 2);
  LinePad(task, second, 10);
  TaskDeleteLine(task, second, 1, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(task);
  UndoCommand(task, "");
  EXPECT_EQ(Bytes(task), original);
  EXPECT_EQ(Texts(task)[1], "cd");
}

// With the file not read to its end, a deleted last line comes back after the
// line before it, ahead of the lines read since.
TEST_F(UndoTest, ADeletedLineOfAPartlyLoadedFileComesBackInPlace) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  std::string original;
  for (int n = 1; n <= 400; ++n) original += "record " + std::to_string(n) + "\n";
  Task* task = OpenText(original);
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(CountOfType(task, LineType::BottomOfFile), 0);
  Line* last = TaskGetLastLine(task);
  ASSERT_EQ(LineGetType(last), LineType::Data);
  TaskDeleteLine(task, last, 1, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(task);
  TaskLoadAll(task);
  UndoCommand(task, "");
  EXPECT_EQ(Bytes(task), original);
}

// HEX rows follow the line they show: a restored line gets its own, and an
// inserted line taken back takes its rows with it.
TEST_F(UndoTest, HexRowsFollowTheirLine) {
  Task* task = OpenText("1\n2\n3\n");
  ASSERT_NE(task, nullptr);
  task->hexMode = true;
  TaskHexRowsOn(task);
  const int rows = CountOfType(task, LineType::HexHigh);
  Line* second = Data(task, 2);
  int count = 1;
  for (Line* l = LineNext(second); LineGetType(l) == LineType::HexHigh || LineGetType(l) == LineType::HexLow ||
                                   LineGetType(l) == LineType::HexSep;
       l = LineNext(l))
    ++count;
  ASSERT_EQ(count, 4);
  TaskDeleteLine(task, second, count, DeletedLines::Free, Repaint::Now);
  TaskIncUndoLevel(task);
  UndoCommand(task, "");
  EXPECT_EQ(CountOfType(task, LineType::HexHigh), rows);
  EXPECT_EQ(LineGetType(LineNext(Data(task, 2))), LineType::HexHigh);

  Line* added = Insert(task, LineNext(LineNext(LineNext(LineNext(Data(task, 1))))), "new");
  TaskInsertHexRows(task, LineNext(added));
  TaskIncUndoLevel(task);
  EXPECT_EQ(CountOfType(task, LineType::HexHigh), rows + 1);
  UndoCommand(task, "");
  EXPECT_EQ(CountOfType(task, LineType::HexHigh), rows);
  EXPECT_EQ(Texts(task), (Strings{"1", "2", "3"}));
}

// I2, a line typed on the first new line and the second left empty: the
// ENTER that drops the empty one belongs to the insertion, and one UNDO
// takes the file back to where it was.
TEST_F(UndoTest, AnInsertionIsOneStepWithWhatItsEnterDropped) {
  s->visibleCols = 80;
  Task* task = OpenText("one\ntwo\n");
  ASSERT_NE(task, nullptr);
  LineSetCommand(Data(task, 1), "I2");
  PendingLineCmdAdd(task, Data(task, 1));
  ProcessEnter(task);
  ASSERT_EQ(Texts(task), (Strings{"one", "", "", "two"}));
  ASSERT_EQ(TaskGetCursorLine(task), Data(task, 2));
  task->cursorCol = task->prefixWidth + 1;
  for (char c : std::string("new")) ASSERT_EQ(EditTypeChar(task, c), 0);
  ProcessEnter(task);
  ASSERT_EQ(Texts(task), (Strings{"one", "new", "two"}));
  EXPECT_EQ(UndoCommand(task, ""), 0);
  EXPECT_EQ(Texts(task), (Strings{"one", "two"}));
  EXPECT_EQ(JournalSize(task), 0);
  EXPECT_EQ(LinesInUse(task), 4);  // the two lines and the top and bottom of file
}

}  // namespace

namespace {

// The line index over a file of several blocks follows every kind of edit and
// its UNDO: the ordinals, the n-th data line and the count of visible lines
// agree with a walk of the list (ExpectSound checks the index block by block).
TEST_F(UndoTest, TheLineIndexFollowsEveryKindOfEditAndItsUndo) {
  std::string bytes;
  for (int i = 1; i <= 1500; ++i) bytes += "line " + std::to_string(i) + "\n";
  Task* task = OpenText(bytes);
  ASSERT_NE(task, nullptr);
  TaskLoadAll(task);
  auto agrees = [&](const std::string& step) {
    ExpectSound(task);
    std::vector<Line*> data;
    long long visible = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineGetType(l) == LineType::Data) data.push_back(l);
      visible += LineIsVisible(l);
    }
    for (std::size_t n = 0; n < data.size(); n += 7) {
      EXPECT_EQ(TaskGetDataLine(task, static_cast<int>(n) + 1), data[n]) << step << " line " << n + 1;
      EXPECT_EQ(LineGetNumber(data[n]), static_cast<int>(n) + 1) << step;
    }
    EXPECT_EQ(TaskGetDataLine(task, static_cast<int>(data.size()) + 1), nullptr) << step;
    EXPECT_EQ(TaskVisibleLinesPercent(task, 100), visible) << step;
  };
  agrees("loaded");
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"I600 typed on", [&] {
         LineCommands(task, {{3, "I600"}});
         for (int n = 4; n < 604; n += 2) Type(task, Data(task, n), 1, "new");
         Enter(task);
         ConfirmInsertedLines(task);
       }},
      {"D700 across blocks", [&] { LineCommands(task, {{10, "D700"}}); }},
      {"R300", [&] { LineCommands(task, {{5, "R300"}}); }},
      {"X400", [&] { LineCommands(task, {{100, "X400"}}); }},
      {"CC after the top", [&] { LineCommands(task, {{50, "CC"}, {60, "CC"}, {1, "A"}}); }},
      {"MM to the end", [&] { LineCommands(task, {{2, "MM"}, {900, "MM"}, {1000, "A"}}); }},
  };
  for (const auto& [name, run] : steps) {
    run();
    agrees(name);
  }
  int undone = 0;
  while (UndoLevel(task) == 0) agrees("undo " + std::to_string(++undone));
  EXPECT_EQ(undone, static_cast<int>(steps.size()) - 1);  // X changes no text
  EXPECT_EQ(Bytes(task), bytes);
}

}  // namespace
