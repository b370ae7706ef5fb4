// DELETE by range and kind, LOCATE, RESET and MATCH on small files: which
// lines go, which line comes to the top, what is cleared and what is marked,
// and what each refusal says.
#include "editor/locate.h"

#include <string>
#include <vector>

#include "core/colors.h"
#include "editor/find.h"
#include "editor/linecmd.h"
#include "editor/lineops.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Sets up small numbered files with labels, marks and hidden lines, runs one command function on
// them with an operand, and checks the lines, the top line, the cursor and the messages. The state
// is set directly on the lines, so each test depends on a single command. Most tests walk a table
// and open and destroy a task for each row, so nothing done to a file carries over to the next.
// Messages belong to no single task, which is why the refusal tables clear them between rows.
class LocateTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
    SessionSetColorPair(s, kColorFind, 14, 1);  // found text stands out from the rest
  }

  // A file of the lines l1 .. ln.
  Task* Numbered(int n, int browse = 0) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("l" + std::to_string(i));
    return OpenLines(lines, "", browse);
  }
  static void Label(Task* task, int n, const std::string& label) { LineSetLabel(TaskGetDataLine(task, n), label); }
  // The first and last columns (1-based) of a line shown in the find colour
  // (its hit range, or its hit bytes), 0 0 for none.
  static std::pair<int, int> Lit(Line* line) {
    // A hit is held either in hitCol and hitLen or in one byte per character, and the byte array
    // may be absent. hitCol counts from 1 while i counts from 0: hitCol 2 with hitLen 3 covers i =
    // 1 to 3 and gives 2 4. A hitLen of 0 covers nothing.
    const std::uint8_t* a = LineGetHits(line);
    int first = 0, last = 0;
    for (int i = 0; i < LineGetLength(line); ++i) {
      const bool inRange = i >= line->hitCol - 1 && i < line->hitCol - 1 + line->hitLen;
      if (inRange || (a && a[i])) {
        if (!first) first = i + 1;
        last = i + 1;
      }
    }
    return {first, last};
  }
};

// ---------------------------------------------------------------------------
// DELETE

TEST_F(LocateTest, DeleteByRangeAndKind) {
  struct Case {
    std::string operand;
    Strings left;
    int placeholders;
  } cases[] = {
      {"ALL", {}, 0},
      {".A .B", {"l1", "l6"}, 0},
      {".B .A", {"l1", "l6"}, 0},  // the ends in either order
      {"X", {"l1", "l2", "l4", "l6"}, 0},
      {"NX", {"l3", "l5"}, 1},
      {"x .b", {"l1", "l2", "l3", "l4", "l6"}, 1},  // excluded lines from .B to the end
      {"NX .A .B", {"l1", "l3", "l5", "l6"}, 1},
      {".ZF .ZL", {}, 0},
      {".B", {"l1", "l2", "l3", "l4"}, 1},  // one label: from it to the end
  };
  for (const Case& c : cases) {
    Task* task = Numbered(6);
    Label(task, 2, ".A");
    Label(task, 5, ".B");
    Hide(task, {3, 5});
    DeleteCommand(task, c.operand);
    EXPECT_EQ(Texts(task), c.left) << c.operand;
    EXPECT_EQ(CountOfType(task, LineType::Excluded), c.placeholders) << c.operand;
    EXPECT_TRUE(Messages().empty()) << c.operand;
    ExpectSound(task);
    DestroyTask(task);
  }
}

TEST_F(LocateTest, DeleteRefusalsDeleteNothing) {
  struct Case {
    std::string operand, message;
    int browse;
  } cases[] = {
      {".A .B .A", "Too many labels.", 0},
      {".Q", "Label '.Q' not found", 0},
      {".ABCDEFGHIJ", "Label '.ABCDEFGHIJ' not found", 0},
      {"X FIRST", "Invalid parameter, FIRST", 0},
      {"ALL", "In BROWSE, no modify allowed", 1},
  };
  for (const Case& c : cases) {
    Task* task = Numbered(3, c.browse);
    Label(task, 1, ".A");
    Label(task, 2, ".B");
    DeleteCommand(task, c.operand);
    EXPECT_EQ(Texts(task), (Strings{"l1", "l2", "l3"})) << c.operand;
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}})) << c.operand;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(LocateTest, DeleteIsOneUndoStep) {
  Task* task = Numbered(4);
  // The journal has to exist before the delete, which then records the two hidden lines as one
  // step.
  UndoPoolCreate(task);
  Hide(task, {2, 3});
  DeleteCommand(task, "X");
  EXPECT_EQ(Texts(task), (Strings{"l1", "l4"}));
  EXPECT_TRUE(task->modified);
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), (Strings{"l1", "l2", "l3", "l4"}));
  ExpectSound(task);
}

// ---------------------------------------------------------------------------
// LOCATE

TEST_F(LocateTest, LocateBringsTheLineToTheTop) {
  struct Case {
    std::string operand;
    std::string top;  // the text of the top line, or TOF / BOF
    int row, col;     // where the cursor goes (row 0: the command field)
  } cases[] = {
      {"3", "l3", 0, 0},
      {"0", "TOF", 0, 0},
      {"99", "BOF", 0, 0},
      {"4,30", "l4", 1, 6 + 30},
      {"4  30", "l4", 1, 6 + 30},
      {".lab", "l5", 0, 0},
      {".ZF", "TOF", 0, 0},
      {".zlast", "BOF", 0, 0},
      {"label", "l5", 0, 0},  // the next labelled line after the cursor (row 1, l1)
      {"Special", "BOF", 0, 0},
      {"change", "l2", 0, 0},
  };
  for (const Case& c : cases) {
    // The table counts on a prefix of 6 columns: 4,30 puts the cursor in screen column 36, which
    // is data column 30.
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    Task* task = Numbered(6);
    Label(task, 5, ".LAB");
    LineSetChanged(TaskGetDataLine(task, 2), 1);
    // With the cursor on l1, the searches by kind start below it: change meets l2, label meets l5,
    // and Special meets nothing before the bottom of file line. Starting on row 1 also shows that
    // the cursor is moved to the command field.
    TaskSetTopLine(task, TaskGetDataLine(task, 1));
    task->cursorRow = 1;
    task->cursorCol = 8;
    EXPECT_EQ(LocateCommand(task, c.operand), 0) << c.operand;
    Line* top = TaskGetTopLine(task);
    std::string shown = LineGetType(top) == LineType::TopOfFile      ? "TOF"
                        : LineGetType(top) == LineType::BottomOfFile ? "BOF"
                                                                     : std::string(LineView(top));
    EXPECT_EQ(shown, c.top) << c.operand;
    EXPECT_EQ(task->cursorRow, c.row) << c.operand;
    if (c.row) {
      EXPECT_EQ(task->cursorCol, c.col) << c.operand;
    }
    EXPECT_TRUE(Messages().empty()) << c.operand;
    DestroyTask(task);
  }
}

TEST_F(LocateTest, LocateRefusals) {
  // A line number past the end of the file is no error, so the rows with 12 fail on their column
  // part: a blank or comma after the number calls for a column.
  struct Case {
    std::string operand;
    ShownMessage message;
  } cases[] = {
      {"x12", {"LOCATE, invalid line number.", 1}},
      {"12 ", {"LOCATE, invalid colume number.", 1}},
      {"12,a", {"LOCATE, invalid colume number.", 1}},
      {"12,30x", {"LOCATE, invalid colume number.", 1}},
      {"1,81", {"LOCATE, colume number greater than maximum record length.", 1}},
      {".NONE", {"Label '.NONE' not found.", 0}},
      {"SPECIAL", {"SPECIAL line not found.", 0}},
      {"LABEL", {"LABEL line not found.", 0}},
      {"CHANGE", {"CHANGE line not found.", 0}},
  };
  for (const Case& c : cases) {
    Task* task = Numbered(3);
    // From the bottom of file line there is nothing further down, so the searches by kind fail,
    // SPECIAL included, which would otherwise stop at that very line.
    TaskSetTopLine(task, TaskGetLastLine(task));
    task->cursorRow = 1;
    Line* top = TaskGetTopLine(task);
    EXPECT_EQ(LocateCommand(task, c.operand), -1) << c.operand;
    EXPECT_EQ(TaskGetTopLine(task), top) << c.operand;
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{c.message})) << c.operand;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(LocateTest, LocateShowsAHiddenLine) {
  Task* task = Numbered(5);
  Hide(task, {2, 3, 4});
  // Showing l3 cuts the hidden run of 2 to 4 in two, so l2 and l4 each keep a placeholder.
  EXPECT_EQ(LocateCommand(task, "3"), 0);
  EXPECT_EQ(LineView(TaskGetTopLine(task)), "l3");
  EXPECT_TRUE(LineIsVisible(TaskGetDataLine(task, 3)));
  EXPECT_EQ(CountOfType(task, LineType::Excluded), 2);
  ExpectSound(task);
}

TEST_F(LocateTest, ScrollToVisibleLineCountsOnlyShownLines) {
  Task* task = Numbered(6);
  Hide(task, {2, 3});
  ScrollToVisibleLine(task, 4);  // TOF, l1, placeholder, l4
  EXPECT_EQ(LineView(TaskGetTopLine(task)), "l4");
  // Counts outside the file are held to its ends: 0 gives the top line and 500 the bottom one.
  ScrollToVisibleLine(task, 0);
  EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::TopOfFile);
  ScrollToVisibleLine(task, 500);
  EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::BottomOfFile);
}

// ---------------------------------------------------------------------------
// RESET

TEST_F(LocateTest, ResetClearsWhatItsWordsName) {
  struct Case {
    std::string operand;
    int labels, commands, changed, finds, errors, hidden, special;  // left afterwards
  } cases[] = {
      {"", 2, 0, 0, 0, 0, 0, 0},
      {"LAB", 0, 1, 1, 2, 1, 2, 1},
      {"cmd", 2, 0, 1, 2, 1, 2, 1},
      {"CHG", 2, 1, 0, 1, 1, 2, 1},
      {"F", 2, 1, 1, 1, 1, 2, 1},  // the changed line keeps its find mark
      {"ERR", 2, 1, 1, 2, 0, 2, 1},
      {"X", 2, 1, 1, 2, 1, 0, 1},
      {"SPE", 2, 1, 1, 2, 1, 2, 0},
      {".B", 2, 1, 0, 1, 1, 0, 1},  // labels only: everything else from .B on; labels stay
      {"LABEL .B", 1, 1, 1, 2, 1, 2, 1},  // .B's own label too
  };
  for (const Case& c : cases) {
    Task* task = Numbered(6);
    Label(task, 1, ".A");
    Label(task, 4, ".B");
    Line* l2 = TaskGetDataLine(task, 2);
    LineSetCommand(l2, "D");
    PendingLineCmdAdd(task, l2);
    Line* l5 = TaskGetDataLine(task, 5);
    LineSetChanged(l5, 1);
    LineSetFindMark(l5, 1);
    LineSetFindMark(TaskGetDataLine(task, 1), 1);
    LineSetError(TaskGetDataLine(task, 3), 1);
    Line* note = LineNew(task, "n", 1);
    LineSetType(note, LineType::Note);
    // The note is not a data line, so the data line numbers given to Hide stay the same.
    TaskInsertLineBefore(task, TaskGetDataLine(task, 1), note);
    Hide(task, {5, 6});
    ResetCommand(task, c.operand);
    int labels = 0, commands = 0, changed = 0, finds = 0, errors = 0, hidden = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      labels += LineHasLabel(l);
      commands += LineHasCommand(l);
      // Labels and commands are counted on lines of any kind, the marks below only on data lines,
      // so that the note and the placeholder do not add to the counts.
      if (!LineIsData(l)) continue;
      changed += LineIsChanged(l);
      finds += LineHasFindMark(l);
      errors += LineIsError(l);
      hidden += !LineIsVisible(l);
    }
    EXPECT_EQ(labels, c.labels) << c.operand;
    EXPECT_EQ(commands, c.commands) << c.operand;
    EXPECT_EQ(changed, c.changed) << c.operand;
    EXPECT_EQ(finds, c.finds) << c.operand;
    EXPECT_EQ(errors, c.errors) << c.operand;
    EXPECT_EQ(hidden, c.hidden) << c.operand;
    EXPECT_EQ(CountOfType(task, LineType::Note), c.special) << c.operand;
    EXPECT_EQ(CountOfType(task, LineType::Excluded), c.hidden ? 1 : 0) << c.operand;
    EXPECT_TRUE(Messages().empty()) << c.operand;
    ExpectSound(task);
    DestroyTask(task);
  }
}

TEST_F(LocateTest, ResetCommandCancelsAWaitingCreate) {
  Task* task = Numbered(3);
  task->createReplaceWaiting = 1;
  Line* l1 = TaskGetDataLine(task, 1);
  LineSetCommand(l1, "CC");
  PendingLineCmdAdd(task, l1);
  ResetCommand(task, "COMMAND .A");  // refused: nothing changes
  EXPECT_EQ(task->createReplaceWaiting, 1);
  // Clears three things together: the waiting flag, the task's queue and the command on the line.
  ResetCommand(task, "COMMAND");
  EXPECT_EQ(task->createReplaceWaiting, 0);
  EXPECT_EQ(TaskGetFirstPendingLineCmd(task), nullptr);
  EXPECT_FALSE(LineHasCommand(l1));
}

TEST_F(LocateTest, ResetRefusals) {
  struct Case {
    std::string operand, message;
  } cases[] = {
      {".A .A .A", "Too many labels specified."},
      {"LAB .Q", "Label '.Q' not found."},
      {"FINDS", "'FINDS' unknown parameter."},
      {"excludedxx", "'EXCLUDEDXX' unknown parameter."},
  };
  for (const Case& c : cases) {
    Task* task = Numbered(2);
    // The label exists, so .A .A .A is refused for the number of labels and not for a missing one.
    Label(task, 1, ".A");
    ResetCommand(task, c.operand);
    // The label survives LAB .Q too: the operand is checked as a whole before a label is cleared.
    EXPECT_EQ(LineHasLabel(TaskGetDataLine(task, 1)), 1) << c.operand;
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}})) << c.operand;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

// ---------------------------------------------------------------------------
// MATCH

struct MatchCase {
  Strings lines;
  int line, col;      // the cursor: data line and data column
  int openLine, openCol, closeLine, closeCol;  // the highlighted span, 0 when none
  std::string message;
};

TEST_F(LocateTest, MatchPairsBracketsAndKeywords) {
  const MatchCase cases[] = {
      {{"a(b(c)d)e"}, 1, 2, 1, 2, 1, 8, ""},
      {{"a(b(c)d)e"}, 1, 8, 1, 2, 1, 8, ""},  // back from the closer
      {{"x {", "  y", "  }"}, 1, 3, 1, 3, 3, 3, ""},
      {{"/* a", "b */"}, 1, 1, 1, 1, 2, 4, ""},
      {{"/* a", "b */"}, 2, 3, 1, 1, 2, 4, ""},
      {{"begin", " beginning endless", " begin x end", "end"}, 1, 1, 1, 1, 4, 3, ""},
      {{"BEGIN", " end", "END"}, 3, 1, 1, 1, 3, 3, ""},  // the spellings do not pair
      {{"[a <b> c]"}, 1, 4, 1, 4, 1, 6, ""},
      {{"f(a", "b"}, 1, 2, 0, 0, 0, 0, "Matching ')' not found"},
      {{"begin x"}, 1, 1, 0, 0, 0, 0, "Matching 'end' not found"},
      {{"abc"}, 1, 2, 0, 0, 0, 0,
       "MATCH: cursor not on text line or data at current cursor position is non-matchable."},
      {{"abc"}, 1, 9, 0, 0, 0, 0,
       "MATCH: cursor not on text line or data at current cursor position is non-matchable."},
  };
  for (const MatchCase& c : cases) {
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    Task* task = OpenLines(c.lines);
    Line* at = TaskGetDataLine(task, c.line);
    // Puts the line on row 1, where the cursor is then set; its screen column is the prefix plus
    // the data column.
    TaskSetTopLine(task, at);
    task->cursorRow = 1;
    task->cursorCol = task->prefixWidth + c.col;
    MatchCommand(task);
    const std::string what = c.lines[0] + " at " + std::to_string(c.line) + "," + std::to_string(c.col);
    if (c.message.empty()) {
      EXPECT_TRUE(Messages().empty()) << what;
      std::vector<int> marked;
      for (int n = c.openLine; n <= c.closeLine; ++n) marked.push_back(n);
      EXPECT_EQ(Marked(task), marked) << what;
      Line* open = TaskGetDataLine(task, c.openLine);
      Line* close = TaskGetDataLine(task, c.closeLine);
      // Only the outer ends are compared, the first lit column of the opener's line and the last
      // of the closer's, which also works when both are on one line.
      EXPECT_EQ(Lit(open).first, c.openCol) << what;
      EXPECT_EQ(Lit(close).second, c.closeCol) << what;
    } else {
      EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}})) << what;
      EXPECT_TRUE(Marked(task).empty()) << what;
    }
    // The cursor stays where it was.
    EXPECT_EQ(TaskGetCursorLine(task), at) << what;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(LocateTest, MatchStartsFromWhereHomeLeftTheCursor) {
  Task* task = OpenLines({"one", "if (a", "  b)"});
  task->cursorRow = 0;
  task->lastCursorLineNumber = 2;
  task->lastCursorColumn = 4;
  MatchCommand(task);
  EXPECT_EQ(Marked(task), (std::vector<int>{2, 3}));
  EXPECT_EQ(TaskGetCursorLine(task), TaskGetDataLine(task, 2));
  EXPECT_EQ(TaskGetCursorColumn(task), 4);

  // Line number 0 means no stored place. The row is set back because the first MATCH moved the
  // cursor to the text.
  task->lastCursorLineNumber = 0;
  task->cursorRow = 0;
  MatchCommand(task);
  EXPECT_EQ(Messages(), (Strings{"MATCH: cursor not on text line or data at current cursor position is non-matchable."}));
}

TEST_F(LocateTest, MatchShowsHiddenLinesOfTheSpan) {
  Task* task = OpenLines({"(", "a", "b", ")"});
  Hide(task, {2, 3});
  TaskSetTopLine(task, TaskGetDataLine(task, 1));
  task->cursorRow = 1;
  task->cursorCol = task->prefixWidth + 1;
  MatchCommand(task);
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(CountOfType(task, LineType::Excluded), 0);
  ExpectSound(task);
}

}  // namespace
