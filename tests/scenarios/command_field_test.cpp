// Commands typed in the command field of an open file and submitted with the
// Enter key (Windows-style Enter, the default), the "Enter" and "x" buttons,
// and what each command does to the file, the screen and the messages.
//
// The edit area does not paint its lines yet, so where a command changes
// only what the edit area shows, the test reads the task of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/session.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/combobox.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class CommandField : public ::testing::Test {
 protected:
  void Open(int lines) {
    file = kov.HomeDir() / "notes.txt";
    std::ofstream(file, std::ios::binary) << Lines(1, lines);
    kov.Start({file.string()});
  }
  // The program is idle between keys: its task can be looked at.
  static Session* S() { return ProcessGetSession(); }
  static Task* CurrentTask() { return S() ? SessionGetCurrentTask(S()) : nullptr; }
  // The command bar's row, from the field to the buttons.
  std::string FieldRow() const { return kov.Row(2); }
  // The screen column of a text on that row.
  int ColumnOf(const std::string& text) const { return CellColumn(FieldRow(), text); }

  KovDriver kov;
  fs::path file;
};

TEST_F(CommandField, BottomAndTopMoveTheTopLine) {
  Open(60);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("bottom<Enter>");
  const int rows = S()->visibleRows;
  ASSERT_GT(rows, 3);
  EXPECT_TRUE(Contains(kov.ScreenText(), "*** Bottom of File ***")) << kov.ScreenText();
  EXPECT_FALSE(Contains(kov.ScreenText(), "*** Top of File ***"));
  // The bottom of the file stands on the last row, the lines before it above.
  EXPECT_EQ(LineGetType(TaskGetRowLine(t, rows)), LineType::BottomOfFile);
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 60 - rows + 2));
  EXPECT_FALSE(Contains(FieldRow(), "bottom")) << FieldRow();  // the field was cleared
  kov.Keys("top<Enter>");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetFirstLine(t));
  EXPECT_TRUE(Contains(kov.ScreenText(), "*** Top of File ***"));
}

TEST_F(CommandField, StackedCommandsWithALineCommandAndSave) {
  Open(60);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  const int rows = S()->visibleRows;
  // The line on the first row after BOTTOM goes; SAVE writes the rest.
  kov.Keys("bottom;:d;save<Enter>");
  EXPECT_EQ(ReadAll(file), Lines(1, 60 - rows + 1) + Lines(60 - rows + 3, 60));
  EXPECT_TRUE(Contains(kov.ScreenText(), "File saved")) << kov.ScreenText();
}

TEST_F(CommandField, AQuotedSemicolonStaysInItsCommand) {
  file = kov.HomeDir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << Lines(1, 29) << "x;y\n" << Lines(31, 40);
  kov.Start({file.string()});
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("bottom;find 'x;y' first<Enter>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Macro")) << kov.ScreenText();
  EXPECT_EQ(TaskGetCursorLine(t), TaskGetDataLine(t, 30)) << kov.ScreenText();
}

TEST_F(CommandField, HexAndRulerShowOnTheScreen) {
  Open(5);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("hex on;ruler on<Enter>");
  EXPECT_TRUE(t->hexMode);
  // The field bar below the command bar holds the COLS ruler over the text columns.
  const int prefix = t->prefixWidth;
  EXPECT_EQ(kov.Row(3).substr(0, prefix), std::string(prefix, ' '));
  EXPECT_EQ(kov.Row(3).substr(prefix, 20), "----+----10---+----2") << kov.ScreenText();
  // Numbering scrolls the text past the number columns; the ruler goes along.
  kov.Keys("number cobol<Enter>");
  EXPECT_EQ(t->leftOffset, 6);
  EXPECT_EQ(kov.Row(3).substr(prefix, 15), "---10---+----20") << kov.ScreenText();
  kov.Keys("ruler off;hex;save<Enter>");
  EXPECT_FALSE(t->hexMode);
  EXPECT_FALSE(Contains(kov.ScreenText(), "----+----1"));
}

// FIND leaves the cursor on the found line; in HEX display the cursor may be
// on one of its hex rows, and a line command is still the line's own.
TEST_F(CommandField, ALineCommandOnAHexRowIsTheLinesOwn) {
  Open(2);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("find 'line 2';hex on;:x<Enter>");
  EXPECT_TRUE(t->hexMode);
  Line* second = TaskGetDataLine(t, 2);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->visible) << kov.ScreenText();
  EXPECT_TRUE(TaskGetDataLine(t, 1)->visible);
  for (Line* l = TaskGetFirstLine(t); l; l = LineNext(l)) EXPECT_FALSE(LineHasCommand(l));
}

// CHARSET closes the file and opens it again in the other set, in the same
// session: the file named on the command line was its only one, yet the
// window stays. Read as EBCDIC, '!' (0x21) has no display character, and the
// warning comes while the file opens again.
TEST_F(CommandField, CharsetOpensTheOnlyFileAgainInThisSession) {
  file = kov.HomeDir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << "a!b\n";
  kov.Start({file.string()});
  kov.Keys("charset ebcdic<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "has some EBCDIC character")) << kov.ScreenText();
  kov.Keys("<Enter>");
  ASSERT_FALSE(kov.Finished());
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  EXPECT_EQ(TaskGetCharsetFile(t), 2);
  EXPECT_EQ(kov.Backend().Title(), "notes.txt (" + kov.HomeDir().string() + ")");
  kov.Keys("charset ascii<Enter>");
  ASSERT_FALSE(kov.Finished());
  t = CurrentTask();
  ASSERT_TRUE(t);
  EXPECT_EQ(TaskGetCharsetFile(t), 0);
  ASSERT_TRUE(TaskGetDataLine(t, 1));
  EXPECT_EQ(LineView(TaskGetDataLine(t, 1)), "a!b");
  // The file is still the command line's: its END closes the window.
  kov.Keys("end<Enter>");
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "a!b\n");
}

TEST_F(CommandField, GlobalCommandsAndMacrosRunFromTheField) {
  Open(5);
  kov.Keys("about<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "KOV Version 4.5")) << kov.ScreenText();
  kov.Keys("<Enter>");
  kov.Keys("xyzzy<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Unable to read macro XYZZY.C")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_TRUE(CurrentTask());
}

TEST_F(CommandField, RefusalsAreShownAndTheNextStackedCommandRuns) {
  Open(5);
  Task* t = CurrentTask();
  kov.Keys("caps xyz;hex on<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "CAPS parameter must be ON or OFF")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_TRUE(t->hexMode);
}

TEST_F(CommandField, AnAmpersandKeepsTheCommandInTheField) {
  Open(5);
  Task* t = CurrentTask();
  kov.Keys("&hex<Enter>");
  EXPECT_TRUE(t->hexMode);
  EXPECT_TRUE(Contains(FieldRow(), "&hex")) << FieldRow();
  kov.Keys("<Enter>");  // the same command again
  EXPECT_FALSE(t->hexMode);
  // The history has it without the '&': RETRIEVE brings it back.
  kov.Keys("<End><Backspace><Backspace><Backspace><Backspace>retrieve<Enter>");
  EXPECT_TRUE(Contains(FieldRow(), "Command hex ")) << FieldRow();
}

TEST_F(CommandField, EnterInTheEmptyFieldGoesToTheEditArea) {
  Open(5);
  Task* t = CurrentTask();
  EXPECT_EQ(t->cursorRow, 0);
  kov.Keys("<Enter>");
  EXPECT_EQ(t->cursorRow, 1);
  EXPECT_EQ(t->cursorCol, 1);
  EXPECT_EQ(TaskGetFocusPane(t), kFocusPaneEdit);
  kov.Keys("<Home>");  // back to the field
  EXPECT_EQ(t->cursorRow, 0);
  EXPECT_EQ(TaskGetFocusPane(t), kFocusPaneCommand);
  kov.Keys("<Down>");
  EXPECT_EQ(t->cursorRow, 1);
  EXPECT_EQ(t->cursorCol, 10);
}

TEST_F(CommandField, KeysThatLeaveTheFieldOrScroll) {
  Open(60);
  Task* t = CurrentTask();
  const int rows = S()->visibleRows;
  kov.Keys("<Tab>");
  EXPECT_EQ(t->cursorRow, 1);
  EXPECT_EQ(t->cursorCol, 1);
  kov.Keys("<Home><S-Tab>");
  EXPECT_EQ(t->cursorRow, rows);
  EXPECT_EQ(t->cursorCol, 1);
  kov.Keys("<Home><Up>");
  EXPECT_EQ(t->cursorRow, rows);
  EXPECT_EQ(t->cursorCol, 10);
  EXPECT_EQ(TaskGetFocusPane(t), kFocusPaneEdit);
  // PgDn scrolls by the amount typed in the field, which is then cleared.
  kov.Keys("<Home>5<PageDown>");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 5));
  EXPECT_FALSE(Contains(FieldRow(), "Command 5")) << FieldRow();
  kov.Keys("<C-PageDown>");
  EXPECT_EQ(LineGetType(TaskGetRowLine(t, rows)), LineType::BottomOfFile);
  kov.Keys("<C-PageUp>");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetFirstLine(t));
}

// A one-character CHANGE ALL shows no hit: the cursor stays in the field,
// where the next keys type.
TEST_F(CommandField, AOneCharacterChangeAllLeavesTheCursorInTheField) {
  Open(3);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  kov.Keys("c i 1 all<Enter>");
  EXPECT_EQ(LineView(TaskGetDataLine(t, 2)), "l1ne 2");
  EXPECT_EQ(TaskGetFocusPane(t), kFocusPaneCommand);
  kov.Keys("top");
  EXPECT_FALSE(Contains(kov.ScreenText(), "CHARIN cursor must be on a line.")) << kov.ScreenText();
  EXPECT_TRUE(Contains(FieldRow(), "Command top")) << FieldRow();
  kov.Keys(";cancel<Enter>");
  EXPECT_EQ(kov.WaitExit(), 0);
}

// A command longer than the field takes is refused whole and stays in the
// field, where it can be mended; one that fits runs.
TEST_F(CommandField, ACommandLongerThanTheFieldTakesIsRefused) {
  Open(3);
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  // 254 characters run (the run of ';' stacks nothing more).
  kov.Keys("c e z all" + std::string(245, ';') + "<Enter>");
  EXPECT_EQ(LineView(TaskGetDataLine(t, 1)), "linz 1");
  // 255 do not.
  const std::string tooLong = "c i '" + std::string(245, 'Y') + "' all";
  kov.Keys("<Home>" + tooLong + "<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Command starting with 'c i 'YYYYYYYYYYY...' exceeds max command string"))
      << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_EQ(LineView(TaskGetDataLine(t, 1)), "linz 1");
  EXPECT_EQ(ComboGetText(S()->commandField), tooLong);
  ComboSetText(S()->commandField, "cancel");
  kov.Keys("<Enter>");
  EXPECT_EQ(kov.WaitExit(), 0);
}

TEST_F(CommandField, OvertypeIsRefusedInTheField) {
  Open(5);
  kov.Keys("<Insert>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Overtype mode not supported in Primary Command Field.")) << kov.ScreenText();
  kov.Keys("<Enter>");
}

TEST_F(CommandField, TheButtons) {
  fs::path first = kov.HomeDir() / "first.txt", second = kov.HomeDir() / "second.txt";
  std::ofstream(first, std::ios::binary) << "one\n";
  std::ofstream(second, std::ios::binary) << "two\n";
  kov.Start({first.string(), second.string()});
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  ASSERT_EQ(SessionGetTaskCount(S()), 2);
  kov.Keys("hex on");
  ASSERT_GT(ColumnOf("[Enter]"), 0) << FieldRow();
  kov.Click(2, ColumnOf("[Enter]") + 1);
  EXPECT_TRUE(t->hexMode);
  // "x" ends the task shown; the other one stays.
  kov.Click(2, ColumnOf("[x]") + 1);
  EXPECT_EQ(SessionGetTaskCount(S()), 1);
  ASSERT_TRUE(CurrentTask());
  EXPECT_NE(CurrentTask(), t);
}

// A command that begins with "./" or "../" names a macro by its path, taken
// from the file's directory, as an absolute path does (also one longer than a
// verb may be); it is no label for the top line.
TEST_F(CommandField, APathRunsTheMacroThere) {
  const fs::path sub = kov.HomeDir() / "work" / "a_directory_of_a_rather_long_name";
  fs::create_directories(sub);
  const std::pair<fs::path, const char*> macros[] = {
      {sub, "ran here"}, {sub.parent_path(), "ran from work"}, {kov.HomeDir(), "ran from home"}};
  for (const auto& [dir, text] : macros)
    std::ofstream(dir / "SHOWIT.C") << "void main(void) { MSG(STRCOMPOSE('" << text << " ', argv[1])); }\n";
  file = sub / "notes.txt";
  std::ofstream(file, std::ios::binary) << Lines(1, 3);
  kov.Start({file.string()});
  const struct {
    std::string keys, shown;
  } cases[] = {
      {"./showit one", "ran here one"},
      {"../showit two", "ran from work two"},
      {"../../showit three", "ran from home three"},
      {(sub / "showit").string() + " four", "ran here four"},
  };
  for (const auto& c : cases) {
    kov.Keys("<Home>" + c.keys + "<Enter>");
    EXPECT_TRUE(Contains(kov.ScreenText(), c.shown)) << c.keys << "\n" << kov.ScreenText();
    EXPECT_FALSE(Contains(kov.ScreenText(), "not allowed on TOF Line")) << c.keys;
    kov.Keys("<Enter>");
  }
  // Nothing was left in the top line's prefix to fail again at the next Enter.
  Task* t = CurrentTask();
  ASSERT_TRUE(t);
  EXPECT_EQ(std::string(LineGetCommand(TaskGetFirstLine(t))).find_first_not_of(' '), std::string::npos);
  // A label still is one.
  kov.Keys("<Home>.a<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "'.A' not allowed on TOF Line.")) << kov.ScreenText();
}

}  // namespace
