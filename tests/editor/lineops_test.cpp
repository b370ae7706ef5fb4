// The line operations the line commands share: split, join, repeat and insert
// at the ends of the file, and the undo steps of the operations that insert,
// delete and move lines.
#include "editor/lineops.h"

#include <string>
#include <vector>

#include "editor/linecmd.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Opens small files from lists of strings, runs line operations on them and compares the texts and
// messages that come out. An operation is either called directly or typed as a line command, which
// Type only queues and ProcessLineCommands then carries out. The undo tests type their commands,
// so that one ProcessLineCommands call makes one step for UndoLevel to take back.
class LineOpsTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 20;
    s->visibleCols = 80;
  }

  static void CursorOn(Task* task, Line* line) {
    task->cursorRow = TaskRowOfLine(task, line);
    task->cursorCol = 1;
  }

  static void Type(Task* task, Line* line, const std::string& command) {
    LineSetCommand(line, command);
    PendingLineCmdAdd(task, line);
  }
};

TEST_F(LineOpsTest, SplitMovesTheTextRightOfTheColumnWithTheIndentation) {
  Task* task = OpenLines({"    hello world", "next"});
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  CursorOn(task, line);
  // Columns 5 to 9 hold hello, 10 the blank and 11 the w. The text from column 11 goes to a new
  // line behind the same four blanks, and the blank left at the end of the first line is dropped.
  LineExecSplit(task, line, 11);
  EXPECT_EQ(Texts(task), (Strings{"    hello", "    world", "next"}));
  EXPECT_EQ(TaskGetCursorLine(task), TaskGetDataLine(task, 2));
  EXPECT_EQ(TaskGetCursorColumn(task), 5) << "on the w";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LineOpsTest, SplitWithinBoundsKeepsTheColumnsOutsideThem) {
  Task* task = OpenLines({"  ab cd" + std::string(13, ' ') + "XYZ"}, "MaxRecLen=30\nBounds=1,20\n");
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  CursorOn(task, line);
  // The c is in column 6 and XYZ starts in column 21, just past the right bound. Only cd moves; 16
  // blanks then fill columns 5 to 20, so XYZ stays in column 21.
  LineExecSplit(task, line, 6);
  EXPECT_EQ(Texts(task), (Strings{"  ab" + std::string(16, ' ') + "XYZ", "  cd"}));
}

struct SplitRefusal {
  const char* title;
  std::string profile;
  int line;  // 0 the top line, else the data line
  bool cursorOnLine;
  int column;
  const char* message;
};

TEST_F(LineOpsTest, SplitRefusalsInTheirOrder) {
  // The first rows break later conditions too, so their message shows which check comes first.
  // Column 21 is past both the right bound and the 11 characters of text, and the bounds are
  // reported; column 12 is within 5 to 20 and so reaches the check for text.
  const SplitRefusal cases[] = {
      {"top line", "Recfm=Fixed\n", 0, false, 0, "Can't split non-text line."},
      {"fixed records", "Recfm=Fixed\n", 1, false, 0, "Can't split this record type."},
      {"cursor elsewhere", "Bounds=5,20\n", 1, false, 0, "Cursor must be on SPLIT line, SPLIT ignored."},
      {"left of the bounds", "Bounds=5,20\n", 1, true, 4, "SPLIT point outside BOUNDS, SPLIT ignored."},
      {"right of the bounds", "Bounds=5,20\n", 1, true, 21, "SPLIT point outside BOUNDS, SPLIT ignored."},
      {"past the text", "Bounds=5,20\n", 1, true, 12, "No text right of SPLIT point, SPLIT ignored."},
  };
  for (const SplitRefusal& c : cases) {
    Task* task = OpenLines({"hello world"}, c.profile);
    ASSERT_NE(task, nullptr) << c.title;
    Line* line = c.line ? TaskGetDataLine(task, c.line) : TaskGetFirstLine(task);
    Strings before = Texts(task);
    if (c.cursorOnLine) CursorOn(task, line);
    LineExecSplit(task, line, c.column);
    EXPECT_EQ(Messages(), Strings{c.message}) << c.title;
    EXPECT_EQ(Texts(task), before) << c.title;
    DestroyTask(task);
  }
}

TEST_F(LineOpsTest, EndsOfTheFileRefuseJoinRepeatAndInsert) {
  Task* fixed = OpenLines({"ab", "cd"}, "Recfm=Fixed\nMaxRecLen=8\n");
  ASSERT_NE(fixed, nullptr);
  LineExecJoin(fixed, TaskGetDataLine(fixed, 1));
  EXPECT_EQ(Messages(), Strings{"Can't join this record type."});
  DestroyTask(fixed);

  Task* task = OpenLines({"ab"});
  ASSERT_NE(task, nullptr);
  Line* bottom = TaskGetLastLine(task);
  ASSERT_EQ(LineGetType(bottom), LineType::BottomOfFile);
  LineExecRepeat(task, bottom, bottom, 1);
  LineExecInsert(task, bottom, 1);
  // The file has one data line, so the line to be joined to it is the bottom of file line.
  LineExecJoin(task, TaskGetDataLine(task, 1));
  EXPECT_EQ(Messages(), (Strings{"Can't replicate Bottom of File line.", "Can't insert below this line.",
                                 "Can't join non-text line."}));
  EXPECT_EQ(Texts(task), Strings{"ab"});
}

TEST_F(LineOpsTest, RangeEndingOnAPlaceholderTakesItsHiddenLines) {
  Task* task = OpenLines({"1", "2", "3", "4", "5", "6"});
  ASSERT_NE(task, nullptr);
  Type(task, TaskGetDataLine(task, 3), "X2");
  ProcessLineCommands(task);
  auto* placeholder = LineNext(TaskGetDataLine(task, 2));
  ASSERT_EQ(LineGetType(placeholder), LineType::Excluded);
  // The target is the line the copies go in front of. The range ends on the placeholder, yet 3 and
  // 4 are copied along with 2, and the copies get a placeholder of their own.
  LineExecCopy(task, TaskGetDataLine(task, 2), placeholder, TaskGetLastLine(task), 1);
  EXPECT_EQ(Texts(task), (Strings{"1", "2", "3", "4", "5", "6", "2", "3", "4"}));
  EXPECT_EQ(CountOfType(task, LineType::Excluded), 2);
  // Taking 2, 3 and 4 out and putting them in front of 6 gives 1 5 2 3 4 6, and the moved 3 and 4
  // stay hidden.
  LineExecMove(task, TaskGetDataLine(task, 2), placeholder, TaskGetDataLine(task, 6), 1);
  EXPECT_EQ(Texts(task), (Strings{"1", "5", "2", "3", "4", "6", "2", "3", "4"}));
  EXPECT_TRUE(LineIsVisible(TaskGetDataLine(task, 3)));
  EXPECT_FALSE(LineIsVisible(TaskGetDataLine(task, 4)));
  EXPECT_FALSE(LineIsVisible(TaskGetDataLine(task, 5)));
}

TEST_F(LineOpsTest, OrdinalsFollowTheLines) {
  Task* task = OpenLines({"1", "2", "3"});
  ASSERT_NE(task, nullptr);
  // Inserting only sets the flag; TaskRenumberOrdinals then puts the numbers right, so that 3
  // lines and 2 new ones count 1 to 5.
  LineExecInsert(task, TaskGetDataLine(task, 1), 2);
  EXPECT_TRUE(task->renumberPending);
  TaskRenumberOrdinals(task);
  EXPECT_FALSE(task->renumberPending);
  EXPECT_EQ(Ordinals(task), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Each command is one undo step, and undoing it gives the file back as it was.
class LineOpsUndoTest : public LineOpsTest {
 protected:
  void SetUp() override {
    LineOpsTest::SetUp();
    // Set before a test opens its file, so that the task has its journal on from the start.
    s->undoEnabled = true;
  }
};

TEST_F(LineOpsUndoTest, UndoAfterSplitGivesBackTheWholeLine) {
  const Strings original{"    hello world", "next"};
  Task* task = OpenLines(original);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(UndoIsEnabled(task));
  Line* line = TaskGetDataLine(task, 1);
  CursorOn(task, line);
  Type(task, line, "TS11");
  ProcessLineCommands(task);
  ASSERT_EQ(Texts(task), (Strings{"    hello", "    world", "next"}));
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), original);
}

TEST_F(LineOpsUndoTest, UndoTakesBackCopyMoveRepeatAndDeleteOneCommandAtATime) {
  const Strings original{"a", "b", "c", "d", "e"};
  Task* task = OpenLines(original);
  ASSERT_NE(task, nullptr);
  // Looks the line up anew on each call, as the numbers shift after each command.
  auto line = [&](int n) { return TaskGetDataLine(task, n); };

  Type(task, line(1), "MM");
  Type(task, line(2), "MM");
  Type(task, line(4), "A2");
  ProcessLineCommands(task);
  const Strings moved{"c", "d", "a", "b", "a", "b", "e"};
  ASSERT_EQ(Texts(task), moved);

  Type(task, line(1), "R2");
  ProcessLineCommands(task);
  const Strings repeated{"c", "c", "c", "d", "a", "b", "a", "b", "e"};
  ASSERT_EQ(Texts(task), repeated);

  Type(task, line(2), "DD");
  Type(task, line(5), "DD");
  ProcessLineCommands(task);
  ASSERT_EQ(Texts(task), (Strings{"c", "b", "a", "b", "e"}));

  Type(task, line(1), "C");
  Type(task, line(5), "A");
  ProcessLineCommands(task);
  ASSERT_EQ(Texts(task), (Strings{"c", "b", "a", "b", "e", "c"}));

  // The steps come back newest first: copy, delete, repeat, move.
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), (Strings{"c", "b", "a", "b", "e"}));
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), repeated);
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), moved);
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), original);
}

TEST_F(LineOpsUndoTest, MovedLinesKeepTheirLabels) {
  Task* task = OpenLines({"a", "b", "c"});
  ASSERT_NE(task, nullptr);
  // A label is typed in the line command area like a command and is kept in upper case, hence .X
  // below.
  Type(task, TaskGetDataLine(task, 1), ".x");
  ProcessLineCommands(task);
  Type(task, TaskGetDataLine(task, 1), "M");
  Type(task, TaskGetDataLine(task, 3), "A");
  ProcessLineCommands(task);
  ASSERT_EQ(Texts(task), (Strings{"b", "c", "a"}));
  EXPECT_EQ(LineLabelIs(TaskGetDataLine(task, 3), ".X"), 1);
}

// UNDO OFF in another task leaves this task's journal on: MD is still one
// step here, and undoing it makes the line the COLS line again.
TEST_F(LineOpsUndoTest, MakeDataIsUndoneAfterUndoOffInAnotherTask) {
  Task* task = OpenLines({"a", "b"});
  ASSERT_NE(task, nullptr);
  Type(task, TaskGetDataLine(task, 1), "COLS");
  ProcessLineCommands(task);
  Line* cols = LineNext(TaskGetFirstLine(task));
  ASSERT_EQ(LineGetType(cols), LineType::Cols);

  Task* other = Open(File("g.txt", "x\n"));
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(UndoCommand(other, "OFF"), 0);
  ASSERT_TRUE(UndoIsEnabled(task));

  Type(task, cols, "MD");
  ProcessLineCommands(task);
  // The same pointer is used before and after: MD and its undo change the type of this line in
  // place and do not replace it.
  ASSERT_EQ(LineGetType(cols), LineType::Data);
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(LineGetType(cols), LineType::Cols);
  EXPECT_EQ(Texts(task), (Strings{"a", "b"}));
}

}  // namespace
