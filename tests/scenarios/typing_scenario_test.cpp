// Typing into a small file with the keyboard and the mouse: insertion and
// overtyping at the record limit, the number field of a numbered file,
// HEXIN and the hex rows, a Ctrl key mapped to a command, the cursor moved by
// word and tab stop, and the scroll amounts; the screen is read after each
// step and the file after SAVE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "document/line.h"
#include "editor/task.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

class TypingScenario : public ::testing::Test {
 protected:
  // A file profile of the installation, chosen by the file's extension.
  void Profile(const std::string& type, const std::string& text) {
    fs::create_directories(kov.InstallDir() / "profiles");
    std::ofstream(kov.InstallDir() / "profiles" / (type + ".fp"), std::ios::binary) << text;
  }
  void Open(const std::string& name, const std::string& bytes) {
    file = kov.HomeDir() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    kov.Start({file.string()});
    // (The special lines are cut at the record length like the others.)
    ASSERT_TRUE(Contains(kov.Row(kEditTop), "*** Top of")) << kov.ScreenText();
  }
  static Session* S() { return ProcessGetSession(); }
  static Task* T() { return S() ? SessionGetCurrentTask(S()) : nullptr; }
  static int Prefix() { return T()->prefixWidth; }
  // Clicks data column d of the line on edit row r.
  void ClickData(int r, int d) { kov.Click(kEditTop + r - 1, Prefix() + d - 1 - T()->leftOffset); }
  // The text columns of edit row r as the screen shows them.
  std::string Text(int r, std::size_t length) const { return kov.Row(kEditTop + r - 1).substr(Prefix(), length); }
  // Runs commands from the command field (Home takes the cursor there).
  void Command(const std::string& text) { kov.Keys("<Home>" + text + "<Enter>"); }
  int DataColumn() const { return T()->leftOffset + T()->cursorCol - Prefix(); }
  int TopNumber() const { return LineGetNumber(TaskGetTopLine(T())); }
  // The line the cursor is on (0 for the command field or a special line).
  int CursorNumber() const {
    Line* line = TaskGetCursorLine(T());
    return line && LineGetType(line) == LineType::Data ? LineGetNumber(line) : 0;
  }

  // Ctrl keys are mapped in the main profile, read at start-up.
  void MapCtrlKeys(const std::string& lines) {
    fs::create_directories(kov.InstallDir() / "profiles");
    std::ofstream(kov.InstallDir() / "profiles" / "kovle.prf", std::ios::binary) << lines;
  }

  // Screen rows: the menu bar, the toolbar and the command bar come first.
  static constexpr int kEditTop = 3;
  KovDriver kov;
  fs::path file;
};

TEST_F(TypingScenario, InsertStopsAtTheRecordLimitWhereOvertypeStillWorks) {
  Profile("TEN", "Recfm=Variable\nMaxRecLen=10\n");
  Open("a.ten", "abcdefgh  \nsecond\n");
  ClickData(2, 1);
  kov.Keys("XY");  // the two trailing blanks make room
  EXPECT_EQ(Text(2, 11), "XYabcdefgh ") << kov.ScreenText();
  EXPECT_EQ(DataColumn(), 3);
  kov.Keys("Z");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Insert would exceed maximum record length.")) << kov.ScreenText();
  kov.Keys("<Enter>");  // closes the message box; the line is as it was
  EXPECT_EQ(Text(2, 11), "XYabcdefgh ");
  kov.Keys("<Insert>Z");  // overtype replaces the character under the cursor
  EXPECT_EQ(Text(2, 11), "XYZbcdefgh ") << kov.ScreenText();
  kov.Keys("<Delete>");
  EXPECT_EQ(Text(2, 11), "XYZcdefgh  ");
  Command("save");
  EXPECT_EQ(ReadAll(file), "XYZcdefgh\nsecond\n");
}

// Ctrl+H types the code of Backspace, yet it is a key of its own: mapped to
// SAVE it saves what was typed, while Backspace still erases.
TEST_F(TypingScenario, CtrlHRunsItsMappingWhileBackspaceErases) {
  MapCtrlKeys("ZCTRL.H SAVE\n");
  Open("c.txt", "1234\n");
  ClickData(2, 5);
  kov.Keys("xy<Backspace>z<C-h>");
  EXPECT_EQ(Text(2, 6), "1234xz") << kov.ScreenText();
  EXPECT_EQ(ReadAll(file), "1234xz\n");
}

TEST_F(TypingScenario, TheNumberFieldOfANumberedFileIsRefused) {
  Profile("STD", "Recfm=Variable\nMaxRecLen=80\nNumberType=STANDARD\nNumberAuto=Full\nNumberStart=100\n"
                 "NumberIncrement=100\nNumberColStart=73\nNumberColEnd=80\n");
  std::string one = "hello world", two = "second";
  one.resize(72, ' ');
  two.resize(72, ' ');
  Open("n.std", one + "00000100\n" + two + "00000200\n");
  ClickData(2, 7);
  kov.Keys("XY");  // only columns 7 to 72 move
  EXPECT_EQ(Text(2, 15), "hello XYworld  ") << kov.ScreenText();
  Command("right 20");
  ASSERT_EQ(T()->leftOffset, 20);
  ClickData(2, 75);
  kov.Keys("9");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Not allowed to insert chars in line number field, use overtype."))
      << kov.ScreenText();
  kov.Keys("<Enter><Insert>9");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Not allowed to overtype line number field when NUMAUTO is on."))
      << kov.ScreenText();
  kov.Keys("<Enter>");
  Command("left max;save");
  EXPECT_EQ(T()->leftOffset, 0);
  std::string changed = "hello XYworld";
  changed.resize(72, ' ');
  EXPECT_EQ(ReadAll(file), changed + "00000100\n" + two + "00000200\n");
}

TEST_F(TypingScenario, HexinAndTheHexRowsTypeCharactersByTheirCodes) {
  // Ctrl+B runs HEXIN at the cursor with the command field's text as its operand.
  MapCtrlKeys("ZCTRL.B HEXIN\n");
  Open("h.txt", "1234\n");
  kov.Keys("41 42");  // into the command field
  ClickData(2, 1);
  kov.Keys("<C-b>");
  EXPECT_EQ(Text(2, 6), "AB1234") << kov.ScreenText();
  EXPECT_FALSE(Contains(kov.Row(2), "41 42")) << kov.Row(2);  // the field was cleared
  kov.Keys("<Home>4");
  ClickData(2, 2);  // another cell: a second click on one cell is a double click
  kov.Keys("<C-b>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "HEXIN input must be in pairs.")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_EQ(Text(2, 6), "AB1234");
  // In HEX display every line is followed by a high-nibble, a low-nibble and
  // a separator row, so the line stands on row 5, below the top of the file's
  // group. Overtyping the high nibble of '1' (31) with 4 makes it 'A' (41).
  Command("hex on");
  ASSERT_EQ(TaskRowOfLine(T(), TaskGetDataLine(T(), 1)), 5);
  ClickData(6, 3);
  kov.Keys("<Insert>4");
  EXPECT_EQ(Text(5, 6), "ABA234") << kov.ScreenText();
  EXPECT_EQ(Text(6, 6), "444333");
  EXPECT_EQ(Text(7, 6), "121234");
  EXPECT_EQ(T()->cursorRow, 6);  // the cursor stays on the hex row
  Command("hex off;save");
  EXPECT_EQ(ReadAll(file), "ABA234\n");
}

TEST_F(TypingScenario, TheCursorMovesByWordAndTabStop) {
  Profile("TAB", "Recfm=Variable\nMaxRecLen=80\nTabs=10,20\n");
  MapCtrlKeys("ZCTRL.K CURSORMOVE\n");
  Open("t.tab", "alpha beta  gamma\nnext line\n");
  ClickData(2, 1);
  kov.Keys("<C-Right>");
  EXPECT_EQ(DataColumn(), 7);
  kov.Keys("<C-Right>");
  EXPECT_EQ(DataColumn(), 13);
  kov.Keys("<C-Left><C-Left>");
  EXPECT_EQ(DataColumn(), 1);
  kov.Keys("<End>");
  EXPECT_EQ(DataColumn(), 18);
  // Tab goes from stop to stop and then to the next line's line-command area.
  ClickData(2, 12);
  kov.Keys("<Tab>");
  EXPECT_EQ(DataColumn(), 20);
  kov.Keys("<S-Tab>");
  EXPECT_EQ(DataColumn(), 10);
  kov.Keys("<Tab><Tab>");
  EXPECT_EQ(CursorNumber(), 2);
  EXPECT_EQ(T()->cursorCol, 1);
  // The status line follows the cursor.
  kov.Keys("<Tab>");
  EXPECT_TRUE(Contains(kov.Row(24), "Line 2  Col 1 ")) << kov.Row(24);
  kov.Keys("<Right><Right>");
  EXPECT_TRUE(Contains(kov.Row(24), "Line 2  Col 3 ")) << kov.Row(24);
  // CURSORMOVE from a Ctrl key counts its steps from the cursor.
  kov.Keys("<Home>3 left");
  ClickData(2, 9);
  kov.Keys("<C-k>");
  EXPECT_EQ(DataColumn(), 6);
}

TEST_F(TypingScenario, EachScrollAmountMovesTheWindow) {
  std::string bytes;
  for (int i = 1; i <= 200; ++i) bytes += "line " + std::to_string(i) + "\n";
  MapCtrlKeys("ZCTRL.D DOWN\nZCTRL.U UP\n");
  Open("s.txt", bytes);
  const int rows = S()->visibleRows;
  ASSERT_GT(rows, 10);
  struct Case {
    const char* command;
    int top;  // the line on row 1 afterwards (0: the top of the file)
  };
  // The top of the file stands on row 1 at first: DOWN 5 brings line 5 there.
  const Case cases[] = {
      {"down 5", 5},
      {"down", 5 + rows},
      {"down half", 5 + rows + rows / 2},
      {"down data", 5 + rows + rows / 2 + rows - 1},
      {"up 3", 5 + rows + rows / 2 + rows - 4},
      {"up max", 0},
      {"down max", 200 - rows + 2},
      {"up page", 200 - 2 * rows + 2},
  };
  for (const Case& c : cases) {
    Command(c.command);
    EXPECT_EQ(TopNumber(), c.top) << c.command;
    if (c.top > 0) {
      std::string shown = "line " + std::to_string(c.top);
      shown.resize(9, ' ');
      EXPECT_EQ(Text(1, 9), shown) << c.command;
    }
  }
  // CSR from Ctrl keys, which run with the cursor where it is: DOWN makes the
  // cursor's line the top line, UP the last one.
  Command("up max;down 40");
  kov.Keys("csr");
  ClickData(8, 1);
  ASSERT_EQ(CursorNumber(), 47);
  kov.Keys("<C-d>");
  EXPECT_EQ(TopNumber(), 47);
  EXPECT_EQ(T()->cursorRow, 1);
  kov.Keys("<Home>csr");
  ClickData(3, 1);
  ASSERT_EQ(CursorNumber(), 49);
  kov.Keys("<C-u>");
  EXPECT_EQ(T()->cursorRow, rows);
  EXPECT_EQ(CursorNumber(), 49);
  EXPECT_EQ(TopNumber(), 50 - rows);
  // PgDn scrolls by ZSCROLL.VERT and leaves the cursor in the command field.
  kov.Keys("<PageDown>");
  EXPECT_EQ(TopNumber(), 50);
  EXPECT_EQ(T()->cursorRow, 0);
}

}  // namespace
