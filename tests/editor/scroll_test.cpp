// UP, DOWN, LEFT and RIGHT by each kind of amount, where the cursor ends, HEX
// display's whole groups, and the steps of a mouse drag at the edges.
#include "editor/scroll.h"

#include <string>
#include <vector>

#include "editor/cursor.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Tests call the scroll functions directly on a task and then read back its top line, cursor and
// left offset. Cursor rows and columns count from 1, with row 0 and column 0 standing for the
// command field. With a prefix of 6 columns, text starts at column 7 and ends at column 46.
class ScrollTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    // PAGE is what an empty amount falls back on, unless a test sets another value.
    VarSetValue(s, "ZSCROLL.VERT", "PAGE");
    VarSetValue(s, "ZSCROLL.HORIZ", "PAGE");
    s->visibleRows = 20;
    s->visibleCols = 46;  // 40 text columns
  }

  // Data line n holds "line n", so a line's number also identifies its text. The focus must be on
  // the edit pane, since a scroll from another pane sends the cursor to the command field.
  // Messages from opening are cleared so that a test sees only those of the scroll.
  Task* OpenNumbered(int count, const std::string& profile = "") {
    Profile(profile);
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += "line " + std::to_string(i) + "\n";
    Task* task = Open(File("f.txt", bytes));
    if (task) task->focusPane = kFocusPaneEdit;
    ShownMessages().clear();
    return task;
  }
  static void Top(Task* task, int n) { TaskSetTopLine(task, TaskGetDataLine(task, n)); }
  // The top-of-file line gives 0 here, which is how the tests recognise that the window is at the
  // very start.
  static int TopNumber(Task* task) { return LineGetNumber(TaskGetTopLine(task)); }
  static int CursorLineNumber(Task* task) { return LineGetNumber(TaskGetCursorLine(task)); }
  static void CursorAt(Task* task, int row, int col) {
    task->cursorRow = row;
    task->cursorCol = col;
  }
  static bool InCommandField(Task* task) { return task->cursorRow == 0 && task->cursorCol == 0; }
};

struct VerticalCase {
  const char* title;
  bool up;
  const char* amount;
  int cursorRow;  // before, on a screen whose top line is line 50
  int top;        // afterwards
  int row;        // afterwards, 0 for the command field
  bool sameLine;  // the cursor is still on the line it was on
};

TEST_F(ScrollTest, EachAmountMovesTheWindowAndPlacesTheCursor) {
  const VerticalCase cases[] = {
      {"UP 1 puts the cursor on the first row", true, "1", 5, 49, 1, false},
      {"DOWN 1 puts it on the last row", false, "1", 5, 51, 20, false},
      {"a number keeps the cursor on its line", true, "3", 5, 47, 8, true},
      {"a number that moves the line off goes to the command field", true, "16", 5, 34, 0, false},
      {"DOWN by a number", false, "4", 10, 54, 6, true},
      {"DOWN 4 from row 4 takes the line off the screen", false, "4", 4, 54, 0, false},
      {"PAGE always leaves for the command field", false, "page", 10, 70, 0, false},
      {"UP PAGE", true, "P", 10, 30, 0, false},
      {"HALF", false, "H", 15, 60, 5, true},
      {"DATA follows the line up to the first row", false, "DATA", 10, 69, 1, false},
      {"UP DATA", true, "d", 10, 31, 20, false},
      {"UP CSR makes the cursor line the last on the screen", true, "CSR", 7, 37, 20, true},
      {"UP CSR from the command field pages", true, "CSR", 0, 30, 0, false},
      {"DOWN CSR makes the cursor line the top line", false, "C", 5, 54, 1, true},
      {"DOWN CSR from the first row pages", false, "C", 1, 70, 0, false},
      {"amounts are read from their first character", false, "5lines", 10, 55, 5, true},
      {"the top of the file stops UP", true, "100", 5, 0, 0, false},
  };
  for (const VerticalCase& c : cases) {
    SCOPED_TRACE(c.title);
    Task* task = OpenNumbered(200);
    ASSERT_NE(task, nullptr);
    Top(task, 50);
    task->cursorRow = c.cursorRow;
    task->cursorCol = c.cursorRow ? 10 : 0;
    // Taken before the scroll, because afterwards the cursor row may stand for another line.
    Line* line = TaskGetCursorLine(task);
    if (c.up) {
      ScrollUp(task, c.amount);
    } else {
      ScrollDown(task, c.amount);
    }
    EXPECT_EQ(TopNumber(task), c.top);
    EXPECT_EQ(task->cursorRow, c.row);
    if (c.sameLine) {
      EXPECT_EQ(TaskGetCursorLine(task), line) << "the cursor stays on its line";
    }
    EXPECT_TRUE(ShownMessages().empty());
    DestroyTask(task);
  }
}

TEST_F(ScrollTest, DownStopsAtTheBottomOfTheFile) {
  Task* task = OpenNumbered(30);
  ASSERT_NE(task, nullptr);
  ScrollDown(task, "100");
  EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::BottomOfFile);
  CursorAt(task, 1, 10);
  ScrollDown(task, "5");
  // Five lines down would normally take the cursor's line off the screen, but as the window cannot
  // move, the cursor stays too.
  EXPECT_EQ(task->cursorRow, 1) << "nothing more from the bottom-of-file line";
}

TEST_F(ScrollTest, AnInvalidAmountMovesNothing) {
  Task* task = OpenNumbered(100);
  ASSERT_NE(task, nullptr);
  Top(task, 50);
  CursorAt(task, 5, 10);
  // The empty amount below reads this setting, and the message shows it in upper case.
  VarSetValue(s, "ZSCROLL.VERT", "x");
  ScrollUp(task, "");
  ScrollDown(task, "?5");
  ScrollLeft(task, "-3");
  EXPECT_EQ(TopNumber(task), 50);
  EXPECT_EQ(task->cursorRow, 5);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Invalid scroll amount X", 1},
                                                        {"Invalid scroll amount ?5", 1},
                                                        {"Invalid scroll amount -3", 1}}));
}

TEST_F(ScrollTest, HexDisplayScrollsByWholeGroups) {
  // In HEX display a data line takes four rows, its text and three more, so amounts count rows and
  // are cut to whole groups: 5 moves one line, 8 moves two and 3 moves none. An amount of 1 is the
  // exception and moves one whole group.
  const struct {
    const char* amount;
    int top;
  } cases[] = {{"5", 11}, {"3", 10}, {"1", 11}, {"8", 12}};
  for (const auto& c : cases) {
    Task* task = OpenNumbered(40);
    ASSERT_NE(task, nullptr);
    task->hexMode = true;
    TaskHexRowsOn(task);
    Top(task, 10);
    CursorAt(task, 1, 10);
    ScrollDown(task, c.amount);
    EXPECT_EQ(TopNumber(task), c.top) << c.amount;
    // The top must be the text row of a group, not one of its HEX rows.
    EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::Data) << c.amount;
    DestroyTask(task);
  }
}

TEST_F(ScrollTest, HexDisplayUpCsrBringsTheLineToTheLastWholeGroup) {
  Task* task = OpenNumbered(40);
  ASSERT_NE(task, nullptr);
  task->hexMode = true;
  TaskHexRowsOn(task);
  Top(task, 20);
  CursorAt(task, 6, 10);  // the high-nibble row of line 21
  ScrollUp(task, "CSR");
  EXPECT_EQ(CursorLineNumber(task), 21);
  EXPECT_EQ(task->cursorRow, 17);
  EXPECT_EQ(TopNumber(task), 17);
}

// The cursor stands on record column offset + col - 6. At offset 30 and column 20 that is 44, so
// LEFT HALF, moving 20 to offset 10, puts it at column 40. If the character leaves columns 7 to
// 46, the cursor goes to column 7: LEFT MAX would need column 50. RIGHT stops at offset 79, which
// leaves one record column in view.
struct HorizontalCase {
  const char* title;
  bool left;
  const char* amount;
  int offset, col;  // before
  int newOffset, newCol;
};

TEST_F(ScrollTest, LeftAndRightMoveTheOffsetAndKeepTheCursorOnItsCharacter) {
  const HorizontalCase cases[] = {
      {"RIGHT MAX", false, "MAX", 0, 20, 79, 7},
      {"LEFT MAX", true, "M", 30, 20, 0, 7},
      {"LEFT 10 with an offset of 4 scrolls 4", true, "10", 4, 20, 0, 24},
      {"RIGHT by a number", false, "5", 0, 20, 5, 15},
      {"RIGHT stops at the record's last column", false, "100", 70, 20, 79, 11},
      {"RIGHT PAGE", false, "", 0, 20, 40, 7},
      {"LEFT HALF", true, "HALF", 30, 20, 10, 40},
      {"RIGHT DATA", false, "D", 0, 45, 39, 7},
      {"RIGHT CSR makes the cursor column the first", false, "CSR", 0, 20, 13, 7},
      {"LEFT CSR makes it the last", true, "CSR", 30, 20, 4, 46},
  };
  for (const HorizontalCase& c : cases) {
    SCOPED_TRACE(c.title);
    Task* task = OpenNumbered(5);
    ASSERT_NE(task, nullptr);
    task->leftOffset = c.offset;
    CursorAt(task, 2, c.col);
    if (c.left) {
      ScrollLeft(task, c.amount);
    } else {
      ScrollRight(task, c.amount);
    }
    EXPECT_EQ(task->leftOffset, c.newOffset);
    EXPECT_EQ(task->cursorCol, c.newCol);
    EXPECT_EQ(task->cursorRow, 2);
    DestroyTask(task);
  }
}

TEST_F(ScrollTest, OutsideTheEditAreaTheCursorGoesBackToTheCommandField) {
  Task* task = OpenNumbered(100);
  ASSERT_NE(task, nullptr);
  Top(task, 50);
  task->focusPane = kFocusPaneCommand;
  CursorAt(task, 5, 10);
  // From the edit pane this would leave the cursor on its line, at row 3; the focus alone makes
  // the difference.
  ScrollDown(task, "2");
  EXPECT_EQ(TopNumber(task), 52);
  EXPECT_TRUE(InCommandField(task));
  ScrollRight(task, "3");
  EXPECT_EQ(task->leftOffset, 3);
  EXPECT_TRUE(InCommandField(task));
}

TEST_F(ScrollTest, TheDragPauseFollowsTheScrollSpeed) {
  // The pause is 90 ms less 10 for each unit of speed, and at least 1 ms: speed 5 gives 40, while
  // 9 and 12 both give 1. Only leading digits count, so "7x" is 7 and "fast" is 0.
  const struct {
    const char* speed;
    int ms;
  } cases[] = {{"9", 1}, {"1", 80}, {"5", 40}, {"0", 90}, {"fast", 90}, {"12", 1}, {"7x", 20}};
  for (const auto& c : cases) EXPECT_EQ(AutoScrollPauseMs(c.speed), c.ms) << c.speed;
}

TEST_F(ScrollTest, ADragMovesTheCursorToThePointAndScrollsAtTheEdges) {
  // The shortest pause keeps the run to the end of the file, further down, quick.
  VarSetValue(s, "ZSCROLLSPEED", "9");
  Task* task = OpenNumbered(60);
  ASSERT_NE(task, nullptr);
  task->cursorHScroll = true;
  CursorAt(task, 3, 10);
  // Mouse points count from 0, so (9, 2) is the cursor's own place, row 3 and column 10.
  TaskSetLastMousePoint(task, 9, 2);
  AutoScrollSelection(0, task, 14, 6);
  EXPECT_EQ(task->cursorRow, 7);
  EXPECT_EQ(task->cursorCol, 15);
  // On the last row, coming from above, one step each time without the button.
  AutoScrollSelection(0, task, 14, 19);
  // The cursor moves one row towards the pointer instead of jumping to row 20, so the window has
  // no need to scroll yet.
  EXPECT_EQ(task->cursorRow, 8);
  EXPECT_EQ(TopNumber(task), 0);
  // With the button held the steps go on until the end of the file.
  TaskSetDragging(task, true);
  AutoScrollSelection(0, task, 14, 19);
  EXPECT_EQ(LineGetType(TaskGetCursorLine(task)), LineType::BottomOfFile);
  EXPECT_EQ(task->cursorRow, 20);
  // The last column scrolls right up to the record's end.
  TaskSetDragging(task, false);
  CursorAt(task, 10, 46);
  // Point 45 is column 46, the last one on the screen, and without the button a single call
  // scrolls by one column.
  AutoScrollSelection(0, task, 45, 9);
  EXPECT_EQ(task->leftOffset, 1);
  // A drag along the first row it began on does not scroll.
  Top(task, 30);
  CursorAt(task, 1, 10);
  TaskSetLastMousePoint(task, 9, 0);
  AutoScrollSelection(0, task, 12, 0);
  EXPECT_EQ(TopNumber(task), 30);
  EXPECT_EQ(task->cursorCol, 13);
}

}  // namespace
