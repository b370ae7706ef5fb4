// Cursor movement over a task's rows: single steps with the scrolling at the
// edges, word, tab, line-end and new-line moves, CURSORMOVE, the cell under
// a mouse point and the scroll-bar thumbs.
#include "editor/cursor.h"

#include <fstream>
#include <string>
#include <vector>

#include "editor/lineops.h"
#include "editor/scroll.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The window has 10 rows and 40 columns. Columns 1 to 6 are the line-command area and the text
// starts in column 7, so data column = cursor column - 6 + left offset. In a fresh task row 1 is
// the top-of-file line, which puts data line n on row n + 1; row 0 belongs to the command field.
class CursorTest : public EditWindowFixture {
 protected:
  CursorTest() : EditWindowFixture(10, 40) {}

  // With the focus in the edit area.
  Task* OpenLines(const Strings& lines, const std::string& profile = "") {
    // The base class is named because this function hides the one it calls; without the prefix it
    // would call itself. A task that could not be opened is passed on as null, for the caller to
    // assert.
    Task* task = TaskFixture::OpenLines(lines, profile);
    if (task) task->focusPane = kFocusPaneEdit;
    return task;
  }
  Task* OpenNumbered(int count, const std::string& profile = "") {
    Strings lines;
    // The text carries the line's ordinal, counted from 1, so a failed check is easy to place.
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return OpenLines(lines, profile);
  }

  // Only the two fields are set. Nothing is scrolled or clipped, so a test must choose a position
  // that makes sense for its window.
  static void CursorAt(Task* task, int row, int col) {
    task->cursorRow = row;
    task->cursorCol = col;
  }
  // The ordinal of the line under the cursor (0 for any other line or none).
  static int CursorLineNumber(Task* task) {
    // Hex rows and the top and bottom lines give 0 as well, so a wrong kind of row cannot pass for
    // a data line.
    Line* line = TaskGetCursorLine(task);
    return line && LineGetType(line) == LineType::Data ? LineGetNumber(line) : 0;
  }
  static int TopNumber(Task* task) { return LineGetNumber(TaskGetTopLine(task)); }
  // Both the position and the pane must agree: the cursor at 0,0 while the edit area still has the
  // focus does not count.
  static bool InCommandField(Task* task) {
    return task->cursorRow == 0 && task->cursorCol == 0 && TaskGetFocusPane(task) == kFocusPaneCommand;
  }
};

// With 3 lines, the top-of-file line is on row 1, the data on rows 2 to 4 and the bottom-of-file
// line on row 5. A plain step beyond either end goes to the command field.
TEST_F(CursorTest, UpAndDownLeaveTheFileForTheCommandField) {
  Task* task = OpenNumbered(3);
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 10);  // the top-of-file line
  CursorUp(task, kSelectModeNone);
  EXPECT_TRUE(InCommandField(task));
  task->focusPane = kFocusPaneEdit;
  CursorAt(task, 5, 10);  // the bottom-of-file line
  ASSERT_EQ(LineGetType(TaskGetCursorLine(task)), LineType::BottomOfFile);
  CursorDown(task, kSelectModeNone);
  EXPECT_TRUE(InCommandField(task));
  // With Shift held nothing moves there.
  task->focusPane = kFocusPaneEdit;
  // A selection cannot reach into the command field, so the cursor stays where it is.
  CursorAt(task, 5, 10);
  CursorDown(task, kSelectModeStream);
  EXPECT_EQ(task->cursorRow, 5);
  // Between them a step is one row.
  CursorUp(task, kSelectModeNone);
  EXPECT_EQ(CursorLineNumber(task), 3);
}

TEST_F(CursorTest, StepsAtTheTopAndBottomRowScrollOneLine) {
  Task* task = OpenNumbered(30);
  ASSERT_NE(task, nullptr);
  TaskSetTopLine(task, TaskGetDataLine(task, 5));
  CursorAt(task, 1, 10);
  CursorUp(task, kSelectModeNone);
  EXPECT_EQ(TopNumber(task), 4);
  EXPECT_EQ(task->cursorRow, 1);
  EXPECT_EQ(CursorLineNumber(task), 4);
  CursorAt(task, 10, 10);
  EXPECT_EQ(CursorLineNumber(task), 13);
  CursorDown(task, kSelectModeNone);
  EXPECT_EQ(TopNumber(task), 5);
  EXPECT_EQ(task->cursorRow, 10);
  EXPECT_EQ(CursorLineNumber(task), 14);
  // Two scrolls have happened, yet the mark is 1: it says that a repaint is due, not how many.
  EXPECT_EQ(task->repaintPending, 1);
}

TEST_F(CursorTest, AnEdgeStepOutsideTheEditAreaLeavesTheCursorInTheCommandField) {
  Task* task = OpenNumbered(30);
  ASSERT_NE(task, nullptr);
  TaskSetTopLine(task, TaskGetDataLine(task, 5));
  task->focusPane = kFocusPaneCommand;
  CursorAt(task, 1, 10);
  // The edge step is called directly, as the command field has the focus. The text still scrolls
  // by a line, but the cursor must not be left in an area without the focus.
  CursorEdgeStepUp(task);
  EXPECT_EQ(TopNumber(task), 4);
  EXPECT_TRUE(InCommandField(task));
}

TEST_F(CursorTest, HexDisplayScrollsByALineWithItsHexRows) {
  Task* task = OpenNumbered(10);
  ASSERT_NE(task, nullptr);
  task->hexMode = true;
  // A data line and its hex rows form a group of 4 rows. The 10 rows of the window hold two whole
  // groups, on rows 1 to 4 and 5 to 8.
  TaskHexRowsOn(task);
  TaskSetTopLine(task, TaskGetDataLine(task, 3));
  CursorAt(task, 1, 10);
  CursorUp(task, kSelectModeNone);
  // One step up uncovers a whole group, not a single row, so the top is again a data line.
  EXPECT_EQ(TopNumber(task), 2);
  EXPECT_EQ(LineGetType(TaskGetRowLine(task, 2)), LineType::HexHigh);
  // The last of the 10 rows is not part of a whole group: row 8 is the last.
  EXPECT_EQ(TaskFrameRows(task), 8);
  CursorAt(task, 8, 10);
  // Row 8 counts as the bottom edge, so the step scrolls instead of moving into rows 9 and 10.
  CursorDown(task, kSelectModeNone);
  EXPECT_EQ(TopNumber(task), 3);
  EXPECT_EQ(task->cursorRow, 8);
  CursorToLastRow(task);
  EXPECT_EQ(task->cursorRow, 5) << "the data line of the last group";
}

TEST_F(CursorTest, RightAtTheLastColumnScrollsOrWraps) {
  Task* task = OpenNumbered(5);
  ASSERT_NE(task, nullptr);
  // This setting decides what happens at the right edge: scroll the text by one column, or go on
  // to the next row.
  task->cursorHScroll = true;
  CursorAt(task, 2, 40);
  CursorRight(task, kSelectModeNone);
  EXPECT_EQ(task->leftOffset, 1);
  EXPECT_EQ(task->cursorCol, 40);
  // Column 40 less the 6 of the line-command area, plus the offset of 1, is data column 35.
  EXPECT_EQ(TaskGetCursorColumn(task), 35);
  task->cursorHScroll = false;
  CursorRight(task, kSelectModeNone);
  EXPECT_EQ(task->leftOffset, 1);
  // Wrapping goes to column 1 of the next row and leaves the text scrolled as it was.
  EXPECT_EQ(task->cursorRow, 3);
  EXPECT_EQ(task->cursorCol, 1);
  // Left from the first data column goes into the line-command area, or
  // scrolls back while the text is scrolled.
  CursorAt(task, 3, 7);
  // With the text scrolled by 1, the first step left only brings the offset back to 0. The second
  // one, with nothing left to scroll, crosses into column 6.
  task->cursorHScroll = true;
  CursorLeft(task, kSelectModeNone);
  EXPECT_EQ(task->leftOffset, 0);
  EXPECT_EQ(task->cursorCol, 7);
  CursorLeft(task, kSelectModeNone);
  EXPECT_EQ(task->cursorCol, 6);
  CursorAt(task, 3, 1);
  CursorLeft(task, kSelectModeNone);
  // From column 1 the cursor wraps to the last column of the row above, the reverse of the wrap on
  // the right.
  EXPECT_EQ(task->cursorRow, 2);
  EXPECT_EQ(task->cursorCol, 40);
}

TEST_F(CursorTest, RightStopsAtTheRecordEndWhenScrolling) {
  // The record length is chosen so that column 40 - 6 = 34 is both the window's edge and the
  // record's last column. Scrolling on would show columns that no record can have.
  Task* task = OpenNumbered(3, "MaxRecLen=34\n");
  ASSERT_NE(task, nullptr);
  task->cursorHScroll = true;
  CursorAt(task, 2, 40);  // data column 34, the last of the record
  CursorRight(task, kSelectModeNone);
  EXPECT_EQ(task->leftOffset, 0);
  EXPECT_EQ(task->cursorRow, 3) << "wraps instead";
}

struct MoveCase {
  const char* operand;
  int row, col;  // afterwards
  int top;       // the ordinal of the top line (0: the top-of-file line)
  const char* message;  // "" for none
};

// The command applies what it understands before it complains. "down 2 up" moves 2 rows to row 5
// and then names UP; "upward" moves up one and names WARD. Case does not matter, the count may
// stand on either side or touch the word, and 0 counts as 1. "DOWN 150" is cut to 99.
TEST_F(CursorTest, CursorMoveCountsStepsAndNamesWhatItDoesNotKnow) {
  const MoveCase cases[] = {
      {"DOWN 150", 10, 20, 92, ""},  // 99 rows: 7 on the screen, then 92 scrolled
      {"3 left", 3, 17, 0, ""},
      {"right2", 3, 22, 0, ""},
      {"SIDEWAYS", 3, 20, 0, "CURSORMOVE unknown parameter: SIDEWAYS"},
      {"down 2 up", 5, 20, 0, "CURSORMOVE unknown parameter: UP"},
      {"upward", 2, 20, 0, "CURSORMOVE unknown parameter: WARD"},
      {"0 DOWN", 4, 20, 0, ""},
      {"", 3, 20, 0, "CURSORMOVE command requires parameter"},
  };
  for (const MoveCase& c : cases) {
    // Every case gets a fresh file of 200 lines, enough for the longest move, and starts from row
    // 3, column 20.
    Task* task = OpenNumbered(200);
    ASSERT_NE(task, nullptr);
    CursorAt(task, 3, 20);
    CursorMoveCommand(task, c.operand);
    EXPECT_EQ(task->cursorRow, c.row) << c.operand;
    EXPECT_EQ(task->cursorCol, c.col) << c.operand;
    EXPECT_EQ(TopNumber(task), c.top) << c.operand;
    // The whole list is compared, so a case without a message also proves that none was shown.
    std::vector<ShownMessage> expected;
    if (*c.message) expected.push_back({c.message, 1});
    EXPECT_EQ(ShownMessages(), expected) << c.operand;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(CursorTest, CarriageReturnScrollsOnTheLastRowUnlessSetNotTo) {
  Task* task = OpenNumbered(30);
  ASSERT_NE(task, nullptr);
  CursorAt(task, 4, 20);
  NewLineKey(task);
  EXPECT_EQ(task->cursorRow, 5);
  EXPECT_EQ(task->cursorCol, 1);
  CursorAt(task, 10, 20);
  NewLineKey(task);
  EXPECT_EQ(task->cursorRow, 10);
  EXPECT_EQ(task->cursorCol, 1);
  EXPECT_EQ(CursorLineNumber(task), 10);
  // With scrolling switched off, the same key on the last row leaves the text alone and goes to
  // the command field.
  VarSetValue(s, "ZENTERSCROLL", "FALSE");
  NewLineKey(task);
  EXPECT_TRUE(InCommandField(task));
}

TEST_F(CursorTest, TabStopsLeadTheTabKeys) {
  Task* task = OpenNumbered(5, "Tabs=10,20\n");
  ASSERT_NE(task, nullptr);
  // Window column 18 is data column 12, between the stops at 10 and 20. Forward goes to 20, then,
  // with no stop left, to column 1 of the next line, and from there to the text.
  CursorAt(task, 2, 6 + 12);
  TabForward(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 20);
  TabForward(task);
  EXPECT_EQ(task->cursorRow, 3);
  EXPECT_EQ(task->cursorCol, 1);
  TabForward(task);
  EXPECT_EQ(task->cursorCol, 7) << "from the line-command area to the text";
  CursorAt(task, 2, 6 + 12);
  TabBackward(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 10);
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 7) << "no stop before 10: the first data column";
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 1);
  // From column 1 to the line above, and back-tab again from its last column.
  CursorAt(task, 3, 1);
  TabBackward(task);
  EXPECT_EQ(task->cursorRow, 2);
  // Coming from the line below, the search starts at the far end of the row, so the last stop is
  // found first.
  EXPECT_EQ(TaskGetCursorColumn(task), 20);
}

TEST_F(CursorTest, WithoutTabStopsTabGoesBetweenTheAreasAndLines) {
  Task* task = OpenNumbered(5);
  ASSERT_NE(task, nullptr);
  CursorAt(task, 2, 3);
  TabForward(task);
  EXPECT_EQ(task->cursorCol, 7);
  TabForward(task);
  EXPECT_EQ(task->cursorRow, 3);
  EXPECT_EQ(task->cursorCol, 1);
  // The top-of-file line has no text to tab to, so Tab goes straight on to the next row.
  CursorAt(task, 1, 3);  // the top-of-file line
  TabForward(task);
  EXPECT_EQ(task->cursorRow, 2);
  CursorAt(task, 3, 12);
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 7);
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 1);
  // Without stops, going back from column 1 lands on the first data column of the line above, not
  // at its end.
  TabBackward(task);
  EXPECT_EQ(task->cursorRow, 2);
  EXPECT_EQ(task->cursorCol, 7);
}

TEST_F(CursorTest, WithoutTabStopsAFieldColorizationTabsBetweenItsFields) {
  // The path must be set before a task is opened whose profile names the colorization, as the file
  // is looked up there.
  VarSetValue(s, "ZPATH.COLORIZATION", (dir / "profiles").string());
  // The third number is the column where a field starts: 8, 3 and 0, on purpose not in rising
  // order. Forward from column 1 gives 8, although 3 is nearer, because the first match in file
  // order wins. Back from 12 gives 3, so the last field, which starts at 0, is not a stop.
  std::ofstream(dir / "profiles" / "FLD.clr") << "COLOR_FIELD 1,0,8,11,B\nCOLOR_FIELD 2,0,3,5,A\nCOLOR_FIELD 3,0,0,2,X\n";
  Task* task = OpenNumbered(5, "Color=FLD\n");
  ASSERT_NE(task, nullptr);
  // The fields in their order: the first starting beyond the cursor.
  CursorAt(task, 2, 6 + 1);
  TabForward(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 8);
  TabForward(task);
  EXPECT_EQ(task->cursorRow, 3) << "no field beyond column 8";
  EXPECT_EQ(task->cursorCol, 1);
  TabForward(task);
  EXPECT_EQ(task->cursorCol, 7) << "from the line-command area to the text";
  // Back: the last field, in their order, that starts before the cursor.
  CursorAt(task, 2, 6 + 12);
  TabBackward(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 3);
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 7) << "none before 3: as without fields";
  TabBackward(task);
  EXPECT_EQ(task->cursorCol, 1);
  // The profile's own stops come first.
  Task* stops = OpenNumbered(5, "Color=FLD\nTabs=10\n");
  ASSERT_NE(stops, nullptr);
  CursorAt(stops, 2, 6 + 1);
  TabForward(stops);
  // Stop 10 is taken although a field starts at 8, so the fields are not mixed in with the stops
  // of the profile.
  EXPECT_EQ(TaskGetCursorColumn(stops), 10);
}

TEST_F(CursorTest, WordMovesGoFromWordToWordAndOnToTheNextLine) {
  // In the first line the words start at data columns 1, 6 and 10, and the text ends at 12. The
  // second line starts with two blanks, so its word is at column 3.
  Task* task = OpenLines({"abc  def ghi", "  next"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 2, 7);
  std::vector<int> right;
  for (int i = 0; i < 4; ++i) {
    CursorWordRight(task, kSelectModeNone);
    // Row and data column are packed into one number: 206 is row 2, column 6. Going right, the
    // moves also stop just after the text, at 213, and at the start of the next line, at 301,
    // although a blank stands there. Going left takes the same places in reverse, down to 201.
    right.push_back(task->cursorRow * 100 + TaskGetCursorColumn(task));
  }
  EXPECT_EQ(right, (std::vector<int>{206, 210, 213, 301}));
  CursorWordRight(task, kSelectModeNone);
  EXPECT_EQ(TaskGetCursorColumn(task), 3);
  std::vector<int> left;
  for (int i = 0; i < 5; ++i) {
    CursorWordLeft(task, kSelectModeNone);
    left.push_back(task->cursorRow * 100 + TaskGetCursorColumn(task));
  }
  EXPECT_EQ(left, (std::vector<int>{301, 213, 210, 206, 201}));
  CursorAt(task, 2, 6 + 30);
  CursorWordLeft(task, kSelectModeNone);
  EXPECT_EQ(TaskGetCursorColumn(task), 13) << "after the end: just after the text";
  CursorAt(task, 2, 2);
  CursorWordLeft(task, kSelectModeNone);
  // In the line-command area there are no words, so the move goes to its first column.
  EXPECT_EQ(task->cursorCol, 1);
}

TEST_F(CursorTest, EndStopsAfterTheLastNonBlankBeforeTheNumbers) {
  // The second line has x, 70 blanks and y, which makes 72 columns, followed by an 8-digit number
  // in columns 73 to 80. With standard numbering that number is not part of the text. The first
  // line ends in blanks, which do not count either.
  Task* task = OpenLines({"abc   ", "x" + std::string(70, ' ') + "y00000100", ""},
                         "NumberType=STANDARD\nNumberAuto=None\n");
  ASSERT_NE(task, nullptr);
  CursorAt(task, 2, 8);
  CursorToLineEnd(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 4);
  CursorAt(task, 3, 8);
  // With the offset at 40, column 73 is at window column 39 and already in sight, so nothing needs
  // to scroll.
  task->leftOffset = 40;
  CursorToLineEnd(task);
  EXPECT_EQ(TaskGetCursorColumn(task), 73) << "after y in column 72, not after the number";
  // A line scrolled out of sight brings the offset back.
  CursorAt(task, 2, 8);
  CursorToLineEnd(task);
  // Column 4 lies to the left of the scrolled window. The cursor could not be shown there without
  // moving the text back.
  EXPECT_EQ(task->leftOffset, 0);
  EXPECT_EQ(TaskGetCursorColumn(task), 4);
  CursorAt(task, 4, 3);
  CursorToLineEnd(task);
  EXPECT_EQ(task->cursorCol, 6) << "the last column of the line-command area";
  CursorToLineEnd(task);
  EXPECT_EQ(task->cursorCol, 7) << "an empty line: the first data column";
}

TEST_F(CursorTest, APointTakesTheCellUnderItWithinTheRecordAndTheLines) {
  Task* task = OpenNumbered(3, "MaxRecLen=20\n");
  ASSERT_NE(task, nullptr);
  // The point is given as column, then row, both counted from 0: cell 9,1 becomes cursor column 10
  // on row 2.
  CursorFromCell(s, task, 9, 1);
  EXPECT_EQ(task->cursorRow, 2);
  EXPECT_EQ(task->cursorCol, 10);
  CursorFromCell(s, task, 35, 8);  // past the record and below the file
  // The 3 lines end with the bottom-of-file line on row 5, and the record length of 20 ends at
  // window column 26. A point beyond either is pulled back to that limit.
  EXPECT_EQ(task->cursorRow, 5);
  EXPECT_EQ(task->cursorCol, 26);
  EXPECT_EQ(task->caretPending, 1);
}

TEST_F(CursorTest, TheThumbsShowWhereTheWindowStands) {
  Task* task = OpenNumbered(8);
  ASSERT_NE(task, nullptr);
  CaretUpdate(s);
  EXPECT_EQ(TaskGetLastVThumb(task), 0);
  TaskSetTopLine(task, TaskGetDataLine(task, 4));  // the 5th of 10 visible lines
  task->leftOffset = 40;
  CaretUpdate(s);
  // The file has 10 visible lines with its top and bottom lines, and the 5th of 10 gives 50. At
  // the very top the thumb is 0, not 10.
  EXPECT_EQ(TaskGetLastVThumb(task), 50);
  EXPECT_EQ(TaskGetLastHThumb(task), 50);
  // Hiding two lines above the top moves it to the 3rd of 8 visible lines.
  LineExecExcludeRange(task, TaskGetDataLine(task, 1), TaskGetDataLine(task, 2));
  CaretUpdate(s);
  // The hidden lines do not count: 3 of 8 is 37.5, cut to 37.
  EXPECT_EQ(TaskGetLastVThumb(task), 37);
  TaskSetTopLine(task, TaskGetLastLine(task));
  CaretUpdate(s);
  // The last line at the top gives the full 100, the other end of the scale.
  EXPECT_EQ(TaskGetLastVThumb(task), 100);
}

// Scrolls keep the count of visible lines and shift the top's place by the
// rows they moved; the thumb must be what a fresh count gives.
TEST_F(CursorTest, TheThumbAfterScrollsIsWhatAFreshCountGives) {
  Task* task = OpenNumbered(300);
  ASSERT_NE(task, nullptr);
  task->cursorRow = 5;
  task->cursorCol = 8;
  LineExecExcludeRange(task, TaskGetDataLine(task, 40), TaskGetDataLine(task, 60));
  // Marking a repaint as pending makes the next update count from the start instead of using the
  // kept numbers.
  auto freshThumb = [&] {
    TaskSetRepaintPending(task, true);
    CaretUpdate(s);
    return TaskGetLastVThumb(task);
  };
  struct Step {
    const char* what;
    void (*run)(Task*);
  };
  const Step steps[] = {
      {"edge step down", [](Task* t) { CursorEdgeStepDown(t); }},
      {"down 37", [](Task* t) { ScrollDown(t, "37"); }},
      {"down 30 over the hidden lines", [](Task* t) { ScrollDown(t, "30"); }},
      {"edge step up", [](Task* t) { CursorEdgeStepUp(t); }},
      {"up 12", [](Task* t) { ScrollUp(t, "12"); }},
      {"hex on, down 9", [](Task* t) { TaskHexRowsOn(t); ScrollDown(t, "9"); }},
      {"edge step down in hex", [](Task* t) { CursorEdgeStepDown(t); }},
      {"up 100 to the top", [](Task* t) { ScrollUp(t, "100"); }},
  };
  // This first update provides the count that the following scrolls then shift.
  CaretUpdate(s);
  for (const Step& step : steps) {
    step.run(task);
    CaretUpdate(s);
    // The kept value must be read before the fresh count, which stores its result in the same
    // place.
    const int kept = TaskGetLastVThumb(task);
    EXPECT_EQ(kept, freshThumb()) << step.what;
  }
}

TEST_F(CursorTest, BackspaceDeletesLeftOfTheCursor) {
  s->insertMode = true;
  Task* task = OpenLines({"abcd"});
  ASSERT_NE(task, nullptr);
  // Data column 3 is on c. The key removes the b to its left, the rest closes up, and the cursor
  // moves to column 2 and so stays on c.
  CursorAt(task, 2, 6 + 3);
  BackspaceAtCursor(task);
  EXPECT_EQ(Texts(task), (Strings{"acd"}));
  EXPECT_EQ(TaskGetCursorColumn(task), 2);
  CursorAt(task, 2, 1);
  BackspaceAtCursor(task);
  // In the line-command area the key must not reach into the text.
  EXPECT_EQ(Texts(task), (Strings{"acd"}));
}

TEST_F(CursorTest, EnterGoesToTheFirstNonBlankOfTheNextLine) {
  Task* task = OpenLines({"one", "   two", ""});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 2, 9);
  EnterKeyAction(task);
  // The word in the next line starts after three blanks, at data column 4, and the cursor goes
  // there instead of to column 1.
  EXPECT_EQ(task->cursorRow, 3);
  EXPECT_EQ(TaskGetCursorColumn(task), 4);
  EnterKeyAction(task);
  EXPECT_EQ(task->cursorRow, 4);
  EXPECT_EQ(TaskGetCursorColumn(task), 4) << "an empty line: under the line above";
  CursorAt(task, 2, 3);
  // Here the key only crosses from the line-command area to the first data column of the same
  // line.
  EnterKeyAction(task);
  EXPECT_EQ(task->cursorRow, 2) << "from the line-command area the row stays";
  EXPECT_EQ(task->cursorCol, 7);
}

}  // namespace
