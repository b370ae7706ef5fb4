// The arithmetic of the task pane's layout: visible rows and columns, the
// places of the bars, and the width the status line is given.
#include <gtest/gtest.h>

#include "editor/layout.h"

namespace {

// Columns are the width less the vertical bar, held to 9..200; rows are the height less each bar
// shown, held to 3..100. In the first case 24 rows lose one each to toolbar, command bar,
// horizontal bar and message line, leaving 20. The command bar and message line have no switch in
// the table and are charged even in the case without bars, 24 - 2 = 22.
TEST(LayoutEditArea, CellsTable) {
  struct Case {
    const char* what;
    int width, height;
    bool toolbar, fieldBar, vertBar, horizBar;
    int pfRows;
    // False when the bars leave no row or no column. A height of 5 leaves 1 row, which is raised
    // to 3, but a height of 4 leaves 0 and is refused rather than raised.
    bool fits;
    int cols, rows;
  } cases[] = {
      {"80x25 screen, the defaults", 80, 24, true, false, true, true, 0, true, 79, 20},
      {"with the field bar", 80, 24, true, true, true, true, 0, true, 79, 19},
      {"no toolbar, no bars", 80, 24, false, false, false, false, 0, true, 80, 22},
      {"two PF rows", 80, 24, true, false, true, true, 2, true, 79, 18},
      {"everything shown", 80, 24, true, true, true, true, 4, true, 79, 15},
      {"narrow: never fewer than 9 columns", 5, 24, true, false, true, true, 0, true, 9, 20},
      {"wide: at most 200 columns", 300, 24, true, false, true, true, 0, true, 200, 20},
      {"tall: at most 100 rows", 80, 200, true, false, true, true, 0, true, 79, 100},
      {"short: never fewer than 3 rows", 80, 5, true, false, true, true, 0, true, 79, 3},
      {"no room at all", 80, 4, true, false, true, true, 0, false, 0, 0},
      {"no column left", 1, 24, true, false, true, true, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    EditAreaInput in;
    in.clientCols = c.width;
    in.clientRows = c.height;
    in.vertBarCols = in.horizBarRows = in.messageRows = 1;
    in.toolbar = c.toolbar;
    in.fieldBar = c.fieldBar;
    in.vertBar = c.vertBar;
    in.horizBar = c.horizBar;
    in.pfRows = c.pfRows;
    EditAreaSize out;
    ASSERT_EQ(EditAreaCompute(in, out), c.fits) << c.what;
    if (!c.fits) continue;
    EXPECT_EQ(out.cols, c.cols) << c.what;
    EXPECT_EQ(out.rows, c.rows) << c.what;
    // The heights are reported as 1 even for bars switched off in the case, so they do not tell
    // whether a bar is shown.
    EXPECT_EQ(out.toolbarHeight, 1) << c.what;
    EXPECT_EQ(out.commandBarHeight, 1) << c.what;
    EXPECT_EQ(out.fieldbarHeight, 1) << c.what;
    EXPECT_EQ(out.pfRowHeight, 1) << c.what;
  }
}

// A pane whose sizes agree: 79 text columns and the bar fill 80, and 20 text rows, the horizontal
// bar and the message line fill the 22 rows under the two top bars. PaneLayout takes cols and rows
// as given, so a test that changes the bars sets these too.
PaneInput DefaultPane() {
  PaneInput in;
  in.clientCols = 80;
  in.clientRows = 24;
  in.cols = 79;
  in.rows = 20;
  in.toolbarHeight = in.commandBarHeight = in.fieldbarHeight = in.pfRowHeight = 1;
  in.vertBarWidth = in.horizBarHeight = in.infoLineHeight = 1;
  in.toolbar = in.vertBar = in.horizBar = true;
  in.statusChars = 31;
  return in;
}

TEST(LayoutPane, DefaultsOnAn80x25Screen) {
  PaneRects r = PaneLayout(DefaultPane());
  EXPECT_EQ(r.container, (Rect{0, 0, 24, 80}));
  EXPECT_EQ(r.toolbar, (Rect{0, 0, 1, 80}));
  EXPECT_EQ(r.commandBar, (Rect{1, 0, 1, 80}));
  EXPECT_EQ(r.label, (Rect{0, 0, 1, 8}));
  // The field gets what the label and the two buttons leave: 80 - 8 - 7 - 3 = 62. All four count
  // from the command bar's own corner, hence row 0 although that bar is on row 1.
  EXPECT_EQ(r.field, (Rect{0, 8, 1, 62}));
  EXPECT_EQ(r.fieldDropRows, 19);  // the field and 16 history entries in a frame
  EXPECT_EQ(r.enter, (Rect{0, 70, 1, 7}));
  EXPECT_EQ(r.close, (Rect{0, 77, 1, 3}));
  EXPECT_TRUE(r.fieldbar.Empty());
  EXPECT_EQ(r.edit, (Rect{2, 0, 22, 80}));
  // The last row of the edit area, inclusive: 2 + 22 - 1. The rectangles of the scroll bars,
  // message and status that follow count from the edit area's corner, not the window's.
  EXPECT_EQ(r.editBottom, 23);
  EXPECT_EQ(r.vertBar, (Rect{0, 79, 20, 1}));
  EXPECT_EQ(r.horizBar, (Rect{20, 0, 1, 79}));
  EXPECT_EQ(r.corner, (Rect{20, 79, 1, 1}));
  EXPECT_EQ(r.message, (Rect{21, 0, 1, 47}));
  // Two columns more than the 31 characters asked for; the message line keeps the other 80 - 33 =
  // 47.
  EXPECT_EQ(r.status, (Rect{21, 47, 1, 33}));
  EXPECT_EQ(r.messageWidth, 47);
  EXPECT_TRUE(r.pfBar.Empty());
}

TEST(LayoutPane, FieldBarAndPfRowsWithoutToolbar) {
  PaneInput in = DefaultPane();
  in.toolbar = false;
  in.fieldBar = true;
  in.pfRows = 2;
  // One less than the 18 rows that would fit. The horizontal bar on row 17 and the status on row
  // 18 therefore show that both follow this value and not the bottom of the edit area.
  in.rows = 17;
  PaneRects r = PaneLayout(in);
  EXPECT_TRUE(r.toolbar.Empty());
  EXPECT_EQ(r.commandBar, (Rect{0, 0, 1, 80}));
  EXPECT_EQ(r.fieldbar, (Rect{1, 0, 1, 80}));
  EXPECT_EQ(r.edit, (Rect{2, 0, 20, 80}));
  EXPECT_EQ(r.editBottom, 21);
  EXPECT_EQ(r.pfBar, (Rect{22, 0, 2, 80}));
  EXPECT_EQ(r.horizBar, (Rect{17, 0, 1, 79}));
  EXPECT_EQ(r.status.row, 18);
}

TEST(LayoutPane, WithoutScrollBarsAndWithAStatusWiderThanTheWindow) {
  PaneInput in = DefaultPane();
  in.vertBar = in.horizBar = false;
  in.cols = 80;
  in.rows = 21;
  PaneRects r = PaneLayout(in);
  EXPECT_TRUE(r.vertBar.Empty());
  EXPECT_TRUE(r.horizBar.Empty());
  EXPECT_TRUE(r.corner.Empty());
  EXPECT_EQ(r.message, (Rect{21, 0, 1, 47}));
  EXPECT_EQ(r.status, (Rect{21, 47, 1, 33}));

  // 100 + 2 columns are wanted and cut to the window's 80, so the start column stays at 0 instead
  // of going negative.
  in.statusChars = 100;  // the status line takes it all, the message line nothing
  r = PaneLayout(in);
  EXPECT_EQ(r.messageWidth, 0);
  EXPECT_TRUE(r.message.Empty());
  EXPECT_EQ(r.status, (Rect{21, 0, 1, 80}));
}

TEST(LayoutPane, ANarrowWindowKeepsTheButtonsAtTheRightEnd) {
  PaneInput in = DefaultPane();
  in.clientCols = 20;
  in.cols = 19;
  PaneRects r = PaneLayout(in);
  EXPECT_EQ(r.field, (Rect{0, 8, 1, 2}));
  EXPECT_EQ(r.enter, (Rect{0, 10, 1, 7}));
  EXPECT_EQ(r.close, (Rect{0, 17, 1, 3}));
  // 12 - 8 - 7 - 3 is -6, which must come out as an empty rectangle and not as a negative width.
  in.clientCols = 12;  // no room for the field
  r = PaneLayout(in);
  EXPECT_TRUE(r.field.Empty());
}

// The PF-key bar's rows follow the groups shown, in the order BASE, SHIFT,
// CTRL, ALT; the twelve buttons of a row share the width, centred.
TEST(LayoutPfBar, ButtonsOfTheGroupsShown) {
  // A button's index is group * 12 + key and does not move when groups are hidden; just its row
  // does. Here 80 / 12 gives 6 columns each, and the 8 left over make a margin of 4, so the
  // twelfth button starts at 4 + 11 * 6 = 70.
  std::array<Rect, 48> r = PfBarButtonRects(80, {true, false, true, false});
  EXPECT_EQ(r[0], (Rect{0, 4, 1, 6}));
  EXPECT_EQ(r[11], (Rect{0, 70, 1, 6}));
  EXPECT_EQ(r[24], (Rect{1, 4, 1, 6}));   // Ctrl+F1 on the second row
  EXPECT_EQ(r[35], (Rect{1, 70, 1, 6}));
  for (int i : {12, 23, 36, 47}) EXPECT_TRUE(r[i].Empty()) << i;

  r = PfBarButtonRects(100, {false, false, false, true});
  EXPECT_EQ(r[36], (Rect{0, 2, 1, 8}));
  EXPECT_EQ(r[47], (Rect{0, 90, 1, 8}));
  EXPECT_TRUE(r[0].Empty());

  r = PfBarButtonRects(80, {false, false, false, false});
  for (const Rect& b : r) EXPECT_TRUE(b.Empty());
}

// The sums follow the pieces of the status text. For record length 80, " COLS ", two 2-digit
// numbers with a space between and "  Line " make 18, the digits of the line count add 2, and "
// Col " with 2 digits adds 8. That total of 28 is the base of the later cases.
TEST(LayoutStatusWidth, Table) {
  struct Case {
    int recordLength, lines, tasks;
    bool browse, saveDisabled;
    const char* terminator;
    int chars;
  } cases[] = {
      {80, 50, 1, false, false, "", 18 + 2 + 8},
      {99, 99, 1, false, false, "", 18 + 2 + 8},
      {100, 100, 1, false, false, "", 20 + 3 + 9},
      {255, 999, 1, false, false, "", 20 + 3 + 9},
      {1000, 1000, 1, false, false, "", 22 + 4 + 10},
      {9999, 99999, 1, false, false, "", 22 + 5 + 10},
      {10000, 100000, 1, false, false, "", 24 + 6 + 11},
      {64000, 1000000, 1, false, false, "", 24 + 7 + 11},
      {64000, 10000000, 1, false, false, "", 24 + 8 + 11},
      {80, 50, 2, false, false, "", 28 + 8},
      {80, 50, 9, false, false, "", 28 + 8},
      {80, 50, 10, false, false, "", 28 + 9},
      {80, 50, 1, true, false, "", 28 + 8},
      {80, 50, 1, true, true, "", 28 + 8},
      {80, 50, 1, false, true, "", 28 + 15},
      {80, 50, 1, false, false, "CR+LF", 28 + 11},
      {80, 50, 1, false, false, "LF", 28 + 8},
  };
  for (const Case& c : cases) {
    StatusWidthInfo info;
    info.recordLength = c.recordLength;
    info.lineCount = c.lines;
    info.taskCount = c.tasks;
    info.browse = c.browse;
    // "  BROWSE" costs 8 and "  SAVE DISABLED" 15. With both flags set the width grows by 8, so
    // browse takes precedence.
    info.saveDisabled = c.saveDisabled;
    info.terminator = c.terminator;
    EXPECT_EQ(StatusWidthChars(info), c.chars) << c.recordLength << " " << c.lines << " " << c.tasks;
  }
}

}  // namespace
