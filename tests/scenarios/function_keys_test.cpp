// The function keys of an open file: each runs its mapping as a command typed
// in the command field would run, with what is typed there appended unless the
// mapping stands alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "core/varstore.h"
#include "editor/task.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

class FunctionKeys : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    file = kov.HomeDir() / "notes.txt";
    std::ofstream(file, std::ios::binary) << text;
    kov.Start({file.string()});
  }
  // The program is idle between keys: its task can be looked at.
  static Session* S() { return ProcessGetSession(); }
  static Task* CurrentTask() { return S() ? SessionGetCurrentTask(S()) : nullptr; }
  // The data line the cursor is on (0 when it is on none of them).
  static int CursorLineNumber(Task* t) {
    for (int n = 1; TaskGetDataLine(t, n); ++n) {
      if (TaskGetDataLine(t, n) == TaskGetCursorLine(t)) return n;
    }
    return 0;
  }

  KovDriver kov;
  fs::path file;
};

TEST_F(FunctionKeys, RepeatFindStepsToTheNextOccurrences) {
  Open("alpha\nbeta kiwi\ngamma\nkiwi delta\nepsilon\nzeta kiwi\n");
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("find kiwi<Enter>");
  EXPECT_EQ(CursorLineNumber(t), 2);
  kov.Keys("<F5>");  // Rfind
  EXPECT_EQ(CursorLineNumber(t), 4);
  EXPECT_TRUE(Contains(kov.ScreenText(), "Line 4  Col 1")) << kov.ScreenText();  // the status line follows
  kov.Keys("<F5>");
  EXPECT_EQ(CursorLineNumber(t), 6);
  EXPECT_TRUE(Contains(kov.ScreenText(), "Line 6  Col 6")) << kov.ScreenText();
  kov.Keys("<F5>");
  EXPECT_EQ(CursorLineNumber(t), 6);
  EXPECT_TRUE(Contains(kov.ScreenText(), "RFIND at bottom of data, target string not found.")) << kov.ScreenText();
}

TEST_F(FunctionKeys, FieldTextIsAppendedOrLeftOutAndTheFieldCleared) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  Open(text);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("bottom<Enter>");
  Line* bottomTop = TaskGetTopLine(t);
  kov.Keys("5<F7>");  // Up 5
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 60 - S()->visibleRows + 2 - 5));
  EXPECT_NE(TaskGetTopLine(t), bottomTop);
  EXPECT_FALSE(Contains(kov.Row(2), "5")) << kov.Row(2);
  // Shift+F5 has no mapping of its own: it says so and runs nothing.
  VarSetValue(S(), "ZF05.SHIFT", "");
  kov.Keys("<S-F5>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Shift+F5 has no mapping value")) << kov.ScreenText();
  VarSetValue(S(), "ZF05.SHIFT", "Down");
  kov.Keys("3<S-F5>");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 60 - S()->visibleRows + 2 - 2));
  // End stands alone: the text typed before it is not its operand.
  kov.Keys("nonsense<F3>");
  EXPECT_EQ(CurrentTask(), nullptr);
}

TEST_F(FunctionKeys, AltFunctionKeysRunTheirMappingAndNotTheMenuBar) {
  Open("one\ntwo\n");
  ASSERT_TRUE(CurrentTask());
  VarSetValue(S(), "ZF03.ALT", "End");
  kov.Keys("<A-F3>");
  EXPECT_EQ(CurrentTask(), nullptr);
}

}  // namespace

namespace {

// The row of the screen holding the PF-key bar's first row, -1 when none shows.
int PfBarRow(const KovDriver& kov) {
  std::vector<std::string> rows = kov.Screen();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (Contains(rows[r], "[ F1 ]") && Contains(rows[r], "[F12 ]")) return static_cast<int>(r);
  }
  return -1;
}

TEST_F(FunctionKeys, PfShowShowsTheBarWhoseButtonsRunTheirKeys) {
  Open("alpha\nbeta kiwi\ngamma\nkiwi delta\nepsilon\nzeta kiwi\n");
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  EXPECT_EQ(PfBarRow(kov), -1);
  const int rowsWithout = S()->visibleRows;
  kov.Keys("pfshow<Enter>");
  const int bar = PfBarRow(kov);
  ASSERT_GT(bar, 0) << kov.ScreenText();
  EXPECT_EQ(S()->visibleRows, rowsWithout - 1);
  EXPECT_FALSE(Contains(kov.ScreenText(), "F13"));  // only the keys alone are shown

  // A click on the F5 button runs Rfind, and typing goes on where it was.
  kov.Keys("find kiwi<Enter>");
  ASSERT_EQ(CursorLineNumber(t), 2);
  const int f5 = CellColumn(kov.Row(bar), "[ F5 ]");
  ASSERT_GE(f5, 0);
  kov.Click(bar, f5 + 2);
  EXPECT_EQ(CursorLineNumber(t), 4);
  kov.Click(bar, f5 + 2);
  EXPECT_EQ(CursorLineNumber(t), 6);

  // More rows, labelled as the style says. The focus is in the text now: a
  // key mapped to PFSHOW toggles the bar from there.
  VarSetValue(S(), "ZF12.CTRL", "PfShow");
  VarSetValue(S(), "ZPFSHOW.SHIFT", "TRUE");
  VarSetValue(S(), "ZPFSHOW.ALT", "TRUE");
  kov.Keys("<C-F12><C-F12>");
  ASSERT_EQ(PfBarRow(kov), bar - 2) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.Row(bar - 1), "[F13 ]")) << kov.Row(bar - 1);
  EXPECT_TRUE(Contains(kov.Row(bar), "[F37 ]")) << kov.Row(bar);
  EXPECT_TRUE(Contains(kov.Row(bar), "[F48 ]")) << kov.Row(bar);
  VarSetValue(S(), "ZPFSHOW.STYLE", "MapVal");
  kov.Keys("<C-F12><C-F12>");
  EXPECT_TRUE(Contains(kov.Row(bar - 2), "[Help]")) << kov.Row(bar - 2);

  kov.Keys("<C-F12>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "[Help]")) << kov.ScreenText();
  EXPECT_EQ(S()->visibleRows, rowsWithout);
  EXPECT_FALSE(Contains(kov.ScreenText(), "Graphical PF keys"));  // no notice over an edit task
}

}  // namespace
