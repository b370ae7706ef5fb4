// Selections: made with Shift and the cursor keys, a Ctrl drag, a double
// click, SELECT, SELECT ALL and SELECT EOL; deleted, typed over and turned to
// whole-line case changes and exclusion.
#include "editor/selection.h"

#include <string>
#include <vector>

#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/find.h"
#include "editor/lineops.h"
#include "editor/typing.h"
#include "document/undo.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class SelectionTest : public EditWindowFixture {
 protected:
  SelectionTest() : EditWindowFixture(10, 40) {}
  void SetUp() override {
    EditWindowFixture::SetUp();
    s->undoEnabled = true;
  }

  Task* OpenLines(const Strings& lines, const std::string& profile = "") {
    Task* task = TaskFixture::OpenLines(lines, profile);
    if (task) task->focusPane = kFocusPaneEdit;
    return task;
  }

  // "line:first-last" for each data line with selected columns.
  static Strings Selected(Task* task) {
    Strings out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineGetSelStart(l) > 0)
        out.push_back(std::to_string(LineGetNumber(l)) + ":" + std::to_string(LineGetSelStart(l)) + "-" +
                      std::to_string(LineGetSelEnd(l)));
    }
    return out;
  }


  static Strings Trimmed(Strings texts) {
    for (std::string& t : texts) t.erase(t.find_last_not_of(' ') + 1);
    return texts;
  }

  static Strings Words() { return {"alpha beta gamma", "one two three", "x", "  lead", "", "tail end"}; }
};

TEST_F(SelectionTest, ShiftWithTheCursorKeysSelectsWholeLinesFromThePrefixAndStreamsFromTheText) {
  Task* task = OpenLines(Words());
  ASSERT_TRUE(task);
  // From the line-command area: whole lines, down to the line above the cursor.
  CursorAt(task, 2, 0);
  CursorDown(task, kSelectModeWholeLine);
  CursorDown(task, kSelectModeWholeLine);
  EXPECT_EQ(Selected(task), (Strings{"2:1-64000", "3:1-64000"}));
  CursorUp(task, kSelectModeWholeLine);
  EXPECT_EQ(Selected(task), (Strings{"2:1-64000"}));
  CursorUp(task, kSelectModeWholeLine);
  EXPECT_TRUE(SelIsEmpty(task));
  CursorUp(task, kSelectModeWholeLine);  // above the anchor: the line under the cursor on
  EXPECT_EQ(Selected(task), (Strings{"1:1-64000"}));
  CursorDown(task, kSelectModeNone);  // a step without Shift ends it
  EXPECT_FALSE(TaskHasSelection(task));
  EXPECT_EQ(Selected(task), Strings{});

  // From the text: a stream from the anchor up to the cursor.
  CursorAt(task, 1, 7);
  for (int i = 0; i < 3; ++i) CursorRight(task, kSelectModeStream);
  EXPECT_EQ(Selected(task), (Strings{"1:7-9"}));
  CursorLeft(task, kSelectModeStream);
  EXPECT_EQ(Selected(task), (Strings{"1:7-8"}));
  CursorDown(task, kSelectModeStream);
  EXPECT_EQ(Selected(task), (Strings{"1:7-64000", "2:1-8"}));
  CursorDown(task, kSelectModeStream);
  EXPECT_EQ(Selected(task), (Strings{"1:7-64000", "2:1-64000", "3:1-8"}));
  CursorUp(task, kSelectModeStream);
  EXPECT_EQ(Selected(task), (Strings{"1:7-64000", "2:1-8"}));
  // The Z block follows the selection's first and last line.
  EXPECT_EQ(task->blockEnds[static_cast<int>(BlockKind::Select)].first, TaskGetDataLine(task, 1));
  EXPECT_EQ(task->blockEnds[static_cast<int>(BlockKind::Select)].second, TaskGetDataLine(task, 2));
  SelClear(task);
  EXPECT_EQ(task->blockEnds[static_cast<int>(BlockKind::Select)].first, nullptr);
  EXPECT_EQ(Selected(task), Strings{});
}

TEST_F(SelectionTest, NoSelectionStartsOnTheFileEnds) {
  Task* task = OpenLines(Words());
  ASSERT_TRUE(task);
  task->cursorRow = 1;  // the top of file
  task->cursorCol = 1;
  CursorDown(task, kSelectModeWholeLine);
  EXPECT_EQ(Selected(task), Strings{});
  CursorAt(task, 6, 0);
  CursorDown(task, kSelectModeWholeLine);  // onto the bottom of file
  CursorDown(task, kSelectModeWholeLine);  // nothing below it
  EXPECT_EQ(Selected(task), (Strings{"6:1-64000"}));
}

TEST_F(SelectionTest, ACtrlDragSelectsARectanglePaddingShortLines) {
  Task* task = OpenLines({"0123456789", "abc", "0123456789ABC", "last"});
  ASSERT_TRUE(task);
  // From column 5 of line 1 to column 9 of line 4: columns 5 to 8 of lines 1 to 3.
  CursorAt(task, 1, 5);
  for (int i = 0; i < 4; ++i) CursorRight(task, kSelectModeBlock);
  for (int i = 0; i < 3; ++i) CursorDown(task, kSelectModeBlock);
  EXPECT_EQ(Selected(task), (Strings{"1:5-8", "2:5-8", "3:5-8"}));
  EXPECT_EQ(task->selMode, kSelBlock);
  EXPECT_EQ(LineView(TaskGetDataLine(task, 2)), "abc     ");
  EXPECT_EQ(LineView(TaskGetDataLine(task, 4)), "last");
}

TEST_F(SelectionTest, ADoubleClickSelectsTheWordAndTheBlankAfterIt) {
  Task* task = OpenLines(Words());
  ASSERT_TRUE(task);
  struct Case {
    int line, col;
    Strings selected;
    int cursorColumn;
  } cases[] = {
      {1, 8, {"1:7-11"}, 12},    // the middle of "beta"
      {1, 15, {"1:12-16"}, 17},  // the last word: up to the end of the text
      {1, 30, {"1:12-16"}, 17},  // beyond the text: the word before
      {4, 1, {}, 1},             // only blanks before the cursor
      {5, 1, {}, 1},             // an empty line
  };
  for (const Case& c : cases) {
    CursorAt(task, c.line, c.col);
    SelectWordAtCursor(task);
    EXPECT_EQ(Selected(task), c.selected) << c.line << " " << c.col;
    if (!c.selected.empty()) {
      EXPECT_EQ(TaskGetCursorColumn(task), c.cursorColumn) << c.col;
    }
  }
}

TEST_F(SelectionTest, SelectEolSelectsUpToTheLastNonBlank) {
  Task* task = OpenLines({"x", "abc   ", "ab"});
  ASSERT_TRUE(task);
  CursorAt(task, 1, 1);
  EXPECT_EQ(Exec("SELECT EOL"), Strings{});
  EXPECT_EQ(Selected(task), (Strings{"1:1-1"}));
  EXPECT_EQ(TaskGetCursorColumn(task), 2);
  CursorAt(task, 2, 2);
  Exec("select eol");
  EXPECT_EQ(Selected(task), (Strings{"2:2-3"}));
  CursorAt(task, 3, 5);  // past the text: nothing
  Exec("SELECT EOL");
  EXPECT_EQ(Selected(task), Strings{});
  CursorAt(task, 3, 0);
  EXPECT_EQ(Exec("SELECT EOL"), Strings{"To select to end of line, you must be in the data area of a data line."});
}

TEST_F(SelectionTest, SelectChecksItsParametersInOrder) {
  Task* task = OpenLines({"l1", "l2", "l3", "l4", "l5", "l6"});
  ASSERT_TRUE(task);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {"SELECT", "SELECT requires at least one parameter."},
      {"SELECT LINES 1 1 2 2", "Parameter 1, select mode, must be STREAM, WHOLELINE, or BLOCK."},
      {"SELECT BLOCK x 1 2 2", "Parameter 2 must be first line number in selection."},
      {"SELECT BLOCK .NONE 1 2 2", "Parameter 2, label not found."},
      {"SELECT BLOCK 1 x .NONE 2", "Parameter 2, label not found."},
      {"SELECT BLOCK 1 x 2 2", "Parameter 3 must be first column number in selection."},
      {"SELECT BLOCK 1 1 y 2", "Parameter 4 must be last line number in selection."},
      {"SELECT BLOCK 1 1 2 z", "Parameter 5 must be last column number in selection."},
      {"SELECT BLOCK 1 1 2", "SELECT command requires exactly 5 parameters to specify a selection."},
      {"SELECT BLOCK 1 1 2 2 2", "SELECT command requires exactly 5 parameters to specify a selection."},
      {"SELECT BLOCK 0 1 2 2", "Parameter 2, start line number, must be equal or greater than 1"},
      {"SELECT BLOCK 3 1 2 2", "Parameter 4, end line number, must be equal or greater than start line number"},
      {"SELECT BLOCK 1 0 2 2", "Parameter 3, start column number, must be equal or greater than 1"},
      {"SELECT BLOCK 1 3 2 2", "Parameter 5, end col number must be equal or greater than start col number"},
      {"SELECT STREAM 3 10 3 4", "Parameter 5, end col number must be equal or greater than start col number"},
      {"SELECT WHOLELINE 9 1 9 1", "Could not find line matching start line number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Exec(c.command), Strings{c.message}) << c.command;
    EXPECT_EQ(Selected(task), Strings{}) << c.command;
  }
}

TEST_F(SelectionTest, SelectMarksEachModeAsItSays) {
  Task* task = OpenLines({"l1", "l2", "l3", "l4", "l5", "l6"});
  ASSERT_TRUE(task);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 4), ".B");
  struct Case {
    const char* command;
    Strings selected;
    int mode;
  } cases[] = {
      {"SELECT STREAM 3 10 5 4", {"3:10-80", "4:1-80", "5:1-4"}, kSelStream},
      {"select block 2 3 4 6", {"2:3-6", "3:3-6", "4:3-6"}, kSelBlock},
      {"SELECT WHOLELINE .A 1 .B 1", {"2:1-64000", "3:1-64000", "4:1-64000"}, kSelLines},
      {"SELECT WHOLELINE 5 1 99 1", {"5:1-64000", "6:1-64000"}, kSelLines},
      {"SELECT ALL", {"1:1-64000", "2:1-64000", "3:1-64000", "4:1-64000", "5:1-64000", "6:1-64000"}, kSelLines},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Exec(c.command), Strings{}) << c.command;
    EXPECT_EQ(Selected(task), c.selected) << c.command;
    EXPECT_EQ(task->selMode, c.mode) << c.command;
  }
  ASSERT_TRUE(Open(File("empty.txt", "")));
  EXPECT_EQ(Exec("SELECT ALL"), Strings{"No text lines to select, SELECT ALL ignored."});
}

TEST_F(SelectionTest, DeletingAStreamKeepsTheRestOfItsFirstAndLastLines) {
  Task* task = OpenLines({"0123456789", "middle", "abcdefghij", "keep"});
  ASSERT_TRUE(task);
  // From column 4 of line 1 to column 3 of line 3.
  Exec("SELECT STREAM 1 4 3 3");
  CursorAt(task, 4, 1);
  Exec("DELETE");
  EXPECT_EQ(Texts(task), (Strings{"012", "defghij", "keep"}));
  EXPECT_FALSE(TaskHasSelection(task));
  EXPECT_EQ(TaskGetCursorColumn(task), 4);  // on the first line, at the selection's start
  // One UNDO takes the whole deletion back.
  Exec("UNDO");
  EXPECT_EQ(Texts(task), (Strings{"0123456789", "middle", "abcdefghij", "keep"}));

  // A one-line selection of the whole text under the cursor leaves the empty line.
  CursorAt(task, 2, 1);
  Exec("SELECT EOL");
  CursorAt(task, 2, 3);
  Exec("DELETE");
  EXPECT_EQ(Texts(task), (Strings{"0123456789", "", "abcdefghij", "keep"}));
}

TEST_F(SelectionTest, DeletingAStreamInACobolNumberedFileBlanksTheLastLineAfterTheNumbers) {
  Task* task = OpenLines({"000100 first line of the paragraph text", "000200 second", "000300 third line"},
                         "NumberType=COBOL\n");
  ASSERT_TRUE(task);
  Exec("SELECT STREAM 1 20 3 10");
  CursorAt(task, 1, 1);
  EXPECT_EQ(Exec("DELETE"), Strings{});
  // (Deleting within the field of a numbered line pads it to the field's end.)
  const Strings after{"000100 first line o", "000300    rd line"};
  EXPECT_EQ(Trimmed(Texts(task)), after);
  // A part of the number field is never deleted.
  Exec("SELECT STREAM 1 3 2 10");
  EXPECT_EQ(Exec("DELETE"), Strings{"Not allowed to delete part of COBOL line number field."});
  EXPECT_EQ(Trimmed(Texts(task)), after);
}

TEST_F(SelectionTest, DeletingWholeLinesTakesTheHiddenLinesOfAnExcludedBlock) {
  Task* task = OpenLines({"a", "b", "c", "d", "e"});
  ASSERT_TRUE(task);
  LineExecExcludeRange(task, TaskGetDataLine(task, 3), TaskGetDataLine(task, 4));
  RebuildExcludedPlaceholders(task);
  TaskFrameRebuild(task);
  // Lines: TOF, a, b, placeholder, (c, d hidden), e: from b over the placeholder.
  task->cursorRow = 3;
  task->cursorCol = 1;
  CursorDown(task, kSelectModeWholeLine);
  CursorDown(task, kSelectModeWholeLine);
  Exec("DELETE");
  EXPECT_EQ(Texts(task), (Strings{"a", "e"}));
}

TEST_F(SelectionTest, TypingOverAStreamReplacesIt) {
  Task* task = OpenLines({"hello world"});
  ASSERT_TRUE(task);
  Exec("SELECT STREAM 1 7 1 11");
  CursorAt(task, 1, 12);
  EXPECT_EQ(EditTypeChar(task, 'W'), 0);
  EXPECT_EQ(Texts(task), Strings{"hello W"});
}

TEST_F(SelectionTest, CaseChangesAndExclusionTakeWholeLineSelectionsOnly) {
  Task* task = OpenLines({"Mixed One", "Mixed Two", "Mixed Three"});
  ASSERT_TRUE(task);
  Exec("SELECT STREAM 1 1 1 3");
  EXPECT_EQ(Exec("STOUPPER"), Strings{"STOUPPER command can only be applied to whole line selection."});
  EXPECT_EQ(Texts(task), (Strings{"Mixed One", "Mixed Two", "Mixed Three"}));
  Exec("SELECT WHOLELINE 1 1 2 1");
  Exec("STOUPPER");
  EXPECT_EQ(Texts(task), (Strings{"MIXED ONE", "MIXED TWO", "Mixed Three"}));
  EXPECT_FALSE(TaskHasSelection(task));
  // Nothing selected: the cursor line.
  CursorAt(task, 3, 4);
  Exec("STOLOWER");
  EXPECT_EQ(Texts(task), (Strings{"MIXED ONE", "MIXED TWO", "mixed three"}));
  Exec("SELECT WHOLELINE 2 1 3 1");
  Exec("SXCLUDE");
  EXPECT_EQ(CountOfType(task, LineType::Excluded), 1);
  EXPECT_FALSE(LineIsVisible(TaskGetDataLine(task, 2)));
  EXPECT_TRUE(LineIsVisible(TaskGetDataLine(task, 1)));
}

}  // namespace
