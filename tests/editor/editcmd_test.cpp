// The edit interpreter: the command table, stacked commands, verbs and
// operands, the line commands typed with ':' and '.', the verbs passed on to
// the global interpreter, and the small commands it runs itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/interp.h"
#include "editor/editcmd.h"
#include "editor/edittable.h"
#include "editor/fileopen.h"
#include "document/fileprofile.h"
#include "editor/fpdialogs.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "platform/backend/backend.h"
#include "platform/clipboard.h"
#include "platform/window.h"
#include "tests/editor/task_fixture.h"
#include "tests/support/text.h"

namespace {

using Strings = std::vector<std::string>;

TEST(EditCommandTable, SixtyFourRowsInTheirOrderWithTheirCodes) {
  int rows = 0;
  while (EditCommandTable[rows].name[0] != '\0') ++rows;
  ASSERT_EQ(rows, kEditCommandRows);
  for (int i = 0; i < rows; ++i) {
    EXPECT_EQ(EditCommandTable[i].id, i) << EditCommandTable[i].name;
    // TABS is the one command left out of the quick reference.
    EXPECT_EQ(EditCommandTable[i].flag, std::strcmp(EditCommandTable[i].name, "TABS") == 0 ? 0 : 1);
    // Alphabetical, but for TEMPLATE standing before TABS.
    if (i > 0 && i != static_cast<int>(EditCmd::Tabs)) {
      EXPECT_LT(std::strcmp(EditCommandTable[i - 1].name, EditCommandTable[i].name), 0) << EditCommandTable[i].name;
    }
  }
  const std::vector<std::pair<EditCmd, const char*>> spots = {
      {EditCmd::Bottom, "BOTTOM"},     {EditCmd::Charset, "CHARSET"}, {EditCmd::DelEol, "DELEOL"},
      {EditCmd::MergeMsg, "MERGEMSG"}, {EditCmd::Reset, "RESET"},     {EditCmd::Template, "TEMPLATE"},
      {EditCmd::Tabs, "TABS"},         {EditCmd::Top, "TOP"},         {EditCmd::XKeyboard, "XKEYBOARD"},
  };
  for (const auto& [code, name] : spots) EXPECT_STREQ(EditCommandTable[static_cast<int>(code)].name, name);
}

TEST(EditCommandTable, EditVerbsArePrimaryCommands) {
  Session s;
  EXPECT_EQ(IsPrimaryCommand(&s, "RFIND"), 1);
  EXPECT_EQ(IsPrimaryCommand(&s, "XKEYBOARD"), 1);
  EXPECT_EQ(IsPrimaryCommand(&s, "EDIT"), 1);
  EXPECT_EQ(IsPrimaryCommand(&s, "rfind"), 0);
}

TEST(EditSplitCommands, SplitsAtSemicolonsOutsideQuotes) {
  struct Case {
    std::string text;
    Strings commands;
  } cases[] = {
      {"FIND 'a;b';RESET", {"FIND 'a;b'", "RESET"}},
      {";;FIND X;;", {"FIND X"}},
      {"FIND \"x;y\" ;  SAVE", {"FIND \"x;y\" ", "SAVE"}},
      {"FIND \"it's;\";TOP", {"FIND \"it's;\"", "TOP"}},
      {"FIND 'open;TOP", {"FIND 'open;TOP"}},  // an unclosed quote runs to the end
      {"NUMBER COBOL ;SAVE", {"NUMBER COBOL ", "SAVE"}},
      {"  TOP ; ; BOTTOM  ", {"TOP ", "BOTTOM  "}},
      {" ; ;  ", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EditSplitCommands(c.text), c.commands) << c.text;
}

TEST(EditParseCommand, VerbUpperCasedOperandAsTyped) {
  struct Case {
    std::string command, verb, typedVerb, operand;
  } cases[] = {
      {"find abc", "FIND", "find", "abc"},
      {"Change  a  b ", "CHANGE", "Change", "a  b "},
      {"SAVE   ", "SAVE", "SAVE", ""},
      {"TOP", "TOP", "TOP", ""},
      // A verb longer than 31 characters is cut; the rest begins the operand.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
       "56789 x"},
  };
  for (const Case& c : cases) {
    EditCommandWords w = EditParseCommand(c.command);
    EXPECT_EQ(w.verb, c.verb) << c.command;
    EXPECT_EQ(w.typedVerb, c.typedVerb) << c.command;
    EXPECT_EQ(w.operand, c.operand) << c.command;
  }
}

std::vector<std::string>& Sent() {
  static std::vector<std::string> sent;
  return sent;
}

// The main window of the tests: what it is sent goes to the global
// interpreter, as the program's main window does, and is remembered.
long MainProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && m.id == 0) {
    Sent().push_back(m.text);
    ExecPrimaryCommand(win, m.text);
    return 0;
  }
  return WinDefaultProc(win, m);
}

std::string Numbered(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class EditCmdTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    Profile("");
    WinRegisterClass({"KOVTestMain", MainProc, 7, false});
    s->mainWindow = WinCreate("KOVTestMain", "KOV", WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s->mainWindow, s);
    s->visibleRows = 10;
    s->visibleCols = 80;
    Sent().clear();
  }
  void TearDown() override {
    TaskFixture::TearDown();
    LayerTerm();
  }

  // Opens a file as the user does, on a frame of its own.
  Task* Edit(const std::string& name, const std::string& bytes) {
    std::string path = File(name, bytes);
    if (FileOpenEdit(s, path) != 0) return nullptr;
    return SessionGetCurrentTask(s);
  }

};

TEST_F(EditCmdTest, UnknownVerbsGoToTheGlobalInterpreterAsTyped) {
  Task* a = Edit("a.t", "alpha\n");
  ASSERT_TRUE(a);
  File("b.t", "beta\n");
  // The verb in capitals, the operand as typed; EDIT opens b.t before the
  // next command runs, and HEX acts on the task that is current then.
  EXPECT_EQ(Exec("edit b.t;hex on"), Strings{});
  EXPECT_EQ(Sent(), Strings{"EDIT b.t"});
  Task* b = SessionGetCurrentTask(s);
  ASSERT_NE(b, a);
  EXPECT_EQ(TaskDisplayName(b), "b.t");
  EXPECT_TRUE(b->hexMode);
  EXPECT_FALSE(a->hexMode);

  // A word no interpreter knows runs as a macro.
  EXPECT_EQ(Exec("xyzzy 1 2"), Strings{"Unable to read macro XYZZY.C"});
  EXPECT_EQ(Sent().back(), "XYZZY 1 2");
}

TEST_F(EditCmdTest, AliasesReachTheTableButPassedOnVerbsStayAsTyped) {
  ASSERT_TRUE(Edit("a.t", Numbered(30)));
  AliasNew(s, &s->cmdAliasList, "BOT BOTTOM");
  AliasNew(s, &s->cmdAliasList, "ED EDIT");
  EXPECT_EQ(Exec("bot"), Strings{});
  EXPECT_NE(TaskGetTopLine(SessionGetCurrentTask(s)), TaskGetFirstLine(SessionGetCurrentTask(s)));
  EXPECT_TRUE(Sent().empty());
  File("c.t", "x\n");
  Exec("ed c.t");
  EXPECT_EQ(Sent(), Strings{"ED c.t"});
  EXPECT_EQ(TaskDisplayName(SessionGetCurrentTask(s)), "c.t");
}

TEST_F(EditCmdTest, WithoutATaskEditCommandsAreRefusedAndGlobalOnesRun) {
  EXPECT_EQ(Exec("FIND X"), Strings{"Not in file EDIT, command ignored."});
  EXPECT_EQ(Exec(":D"), Strings{"Not in file EDIT, command ignored."});
  EXPECT_EQ(Exec(".A"), Strings{"Not in file EDIT, command ignored."});
  EXPECT_EQ(Exec("about"), Strings{"Dialog definition 'ABOUT.dlg' not found."});
  EXPECT_EQ(Sent(), Strings{"ABOUT"});
}

TEST_F(EditCmdTest, TextsLongerThanTheLimitRunNothing) {
  Task* t = Edit("a.t", Numbered(30));
  ASSERT_TRUE(t);
  std::string longest = "BOTTOM" + std::string(kEditCommandTextMax - 6, ' ');
  ASSERT_EQ(longest.size(), 1023u);
  EXPECT_EQ(Exec(longest), Strings{});
  EXPECT_NE(TaskGetTopLine(t), TaskGetFirstLine(t));
  Exec("TOP");
  EXPECT_EQ(Exec("BOTTOM" + std::string(kEditCommandTextMax - 5, ' ')),
            Strings{"Command starting with 'BOTTOM          ...' exceeds max command string length allowed."});
  EXPECT_EQ(TaskGetTopLine(t), TaskGetFirstLine(t));
}

TEST_F(EditCmdTest, LineCommandsTypedInTheCommandField) {
  Task* t = Edit("a.t", Numbered(5));
  ASSERT_TRUE(t);
  t->cursorRow = 3;  // line 2
  EXPECT_EQ(Exec(":D"), Strings{});
  EXPECT_EQ(Texts(t), (Strings{"line 1", "line 3", "line 4", "line 5"}));
  EXPECT_EQ(Exec(".a"), Strings{});
  Line* line3 = TaskGetDataLine(t, 2);
  EXPECT_EQ(std::string(LineGetLabel(line3)).substr(0, 3), ".A ");
  // With the cursor in the command field, the line on the first row takes it.
  TaskSetTopLine(t, TaskGetDataLine(t, 3));
  t->cursorRow = 0;
  EXPECT_EQ(Exec("::D"), Strings{});
  EXPECT_EQ(Texts(t), (Strings{"line 1", "line 3", "line 5"}));
}

// In HEX display every row of a line's group stands for the line: a command
// typed with the cursor on one of its hex rows is the line's own, and HEX ON
// and OFF keep the cursor on its line.
TEST_F(EditCmdTest, LineCommandsFromTheFieldOnHexRows) {
  Task* t = Edit("a.t", Numbered(3));
  ASSERT_TRUE(t);
  s->visibleRows = 12;
  t->cursorRow = 3;  // line 2
  Exec("hex on");
  EXPECT_EQ(TaskGetCursorLine(t), TaskGetDataLine(t, 2));
  for (int below = 0; below <= 3; ++below) {  // line 1, then each of its hex rows
    SCOPED_TRACE(below);
    Exec("hex on");
    const int row = TaskRowOfLine(t, TaskGetDataLine(t, 1)) + below;
    ASSERT_GT(row, below);
    t->cursorRow = row;
    EXPECT_EQ(Exec(":R"), Strings{});
    EXPECT_EQ(Texts(t), (Strings{"line 1", "line 1", "line 2", "line 3"}));
    Exec("hex on");
    t->cursorRow = TaskRowOfLine(t, TaskGetDataLine(t, 2)) + below;
    EXPECT_EQ(Exec(":D"), Strings{});
    EXPECT_EQ(Texts(t), (Strings{"line 1", "line 2", "line 3"}));
  }
  Exec("hex on");
  t->cursorRow = TaskRowOfLine(t, TaskGetDataLine(t, 2)) + 2;
  Exec("hex off");
  EXPECT_EQ(TaskGetCursorLine(t), TaskGetDataLine(t, 2));
}

TEST_F(EditCmdTest, TopAndBottom) {
  Task* t = Edit("a.t", Numbered(30));
  ASSERT_TRUE(t);
  EXPECT_EQ(Exec("bottom"), Strings{});
  // The bottom of the file stands on the last of the 10 rows.
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 22));
  EXPECT_EQ(LineGetType(TaskGetRowLine(t, 10)), LineType::BottomOfFile);
  EXPECT_EQ(t->cursorRow, 1);
  EXPECT_EQ(TaskGetFocusPane(t), kFocusPaneCommand);
  Exec("top");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetFirstLine(t));

  // In HEX display each line takes four rows.
  s->visibleRows = 12;
  Exec("hex on;bottom");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetDataLine(t, 29));
  EXPECT_EQ(LineGetType(TaskGetRowLine(t, 9)), LineType::BottomOfFile);
}

TEST_F(EditCmdTest, BottomOfAShortFileKeepsTheTopOfFile) {
  Task* t = Edit("a.t", Numbered(3));
  ASSERT_TRUE(t);
  Exec("BOTTOM");
  EXPECT_EQ(TaskGetTopLine(t), TaskGetFirstLine(t));
}

TEST_F(EditCmdTest, HexOnOffAndToggle) {
  Task* t = Edit("a.t", Numbered(4));
  ASSERT_TRUE(t);
  const int hexRows = 3 * 5;  // three after every line but the bottom of file
  auto rows = [&] {
    return CountOfType(t, LineType::HexHigh) + CountOfType(t, LineType::HexLow) + CountOfType(t, LineType::HexSep);
  };
  EXPECT_EQ(Exec("HEX"), Strings{});
  EXPECT_TRUE(t->hexMode);
  EXPECT_EQ(rows(), hexRows);
  EXPECT_EQ(Exec("hex on"), Strings{});  // again: the rows are not doubled
  EXPECT_EQ(rows(), hexRows);
  EXPECT_EQ(Exec("HEX XYZ"), Strings{});  // anything but ON turns it off, silently
  EXPECT_FALSE(t->hexMode);
  EXPECT_EQ(rows(), 0);
  Exec("HEX");
  EXPECT_TRUE(t->hexMode);
}

TEST_F(EditCmdTest, SwitchesAndTheirRefusals) {
  Task* t = Edit("a.t", "x\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(Exec("SHOWEOL"), Strings{});
  EXPECT_EQ(t->showEol, 1);
  EXPECT_EQ(Exec("showeol off"), Strings{});
  EXPECT_EQ(t->showEol, 0);
  EXPECT_EQ(Exec("SHOWEOL MAYBE"), Strings{"SHOWEOL parameter must be ON or OFF"});
  EXPECT_EQ(t->showEol, 0);

  EXPECT_EQ(Exec("RULER on"), Strings{});
  EXPECT_TRUE(t->ruler);
  EXPECT_TRUE(t->fieldBarShown);
  EXPECT_EQ(Exec("RULER X"), Strings{"RULER has one optional parameter:  P1 = ON | OFF"});
  EXPECT_TRUE(t->ruler);
  Exec("RULER");
  EXPECT_FALSE(t->ruler);
  EXPECT_FALSE(t->fieldBarShown);

  EXPECT_EQ(Exec("CAPS"), Strings{"CAPS requires one parameter, ON or OFF."});
  EXPECT_EQ(Exec("CAPS XYZ"), Strings{"CAPS parameter must be ON or OFF"});
  EXPECT_EQ(ProfileFile().find("CapsMode"), std::string::npos);  // refusals write nothing
  EXPECT_EQ(Exec("caps on"), Strings{});
  EXPECT_EQ(TaskGetFileProfile(t)->CapsMode, kCapsOn);
  EXPECT_EQ(TaskGetFileProfile(t)->caps, 1);
  EXPECT_NE(ProfileFile().find("CapsMode=ON\n"), std::string::npos) << ProfileFile();
  Exec("CAPS OFF");
  EXPECT_EQ(TaskGetFileProfile(t)->caps, 0);
  EXPECT_NE(ProfileFile().find("CapsMode=OFF\n"), std::string::npos);

  EXPECT_EQ(Exec("TABS 5"), Strings{"Edit does not support the TABS primary command.\n\nUse PROFILE command to view "
                                    "current file profile (see field 'TabKeyStopsAt')."});
  // The profile is shown in its sheet, which the posted DIALOG command opens.
  EXPECT_EQ(Exec("PROFILE"), (Strings{"File Profile 'T' is in use, you can view it but you can not modify it."}));
  ASSERT_NE(FPEditedProfile(s), nullptr);
  EXPECT_EQ(FPEditedProfile(s)->name, "T");
  EXPECT_EQ(Exec("SAVE now"), Strings{"SAVE does not take parameters. Use SAVEAS to save under new name."});
}

TEST_F(EditCmdTest, ColormapLeavesTheTaskUncoloured) {
  Task* t = Edit("a.t", "x\n");
  ASSERT_TRUE(t);
  Line* line = TaskGetDataLine(t, 1);
  LineAllocHits(t, line);
  ASSERT_NE(LineGetHits(line), nullptr);
  EXPECT_EQ(Exec("COLORMAP"), Strings{"COLORMAP requires one parameter:  P1 = colorization-type"});
  EXPECT_NE(LineGetHits(line), nullptr);
  EXPECT_EQ(Exec("COLORMAP ABCDEFGH"), Strings{"COLORMAP name too long."});
  EXPECT_EQ(LineGetHits(line), nullptr);
  EXPECT_EQ(Exec("COLORMAP none"), Strings{});
  // A type without a file along the path gives no colours and no message.
  EXPECT_EQ(Exec("COLORMAP abcdefg"), Strings{});
  EXPECT_EQ(TaskGetColorization(t), nullptr);
}

TEST_F(EditCmdTest, NumberTakesItsOperandExactly) {
  Task* t = Edit("a.t", "one\ntwo\n");
  ASSERT_TRUE(t);
  // The blank before the ';' belongs to the operand.
  EXPECT_EQ(Exec("NUMBER COBOL ;CAPS ON"),
            Strings{"NUMBER parameter must be one of COBOL | STANDARD | COB+STD | OFF"});
  EXPECT_EQ(TaskGetNumberType(t), kNumberNone);
  EXPECT_EQ(TaskGetFileProfile(t)->CapsMode, kCapsOn);  // the next command still ran
  EXPECT_EQ(Exec("number on cobol"), Strings{});
  EXPECT_EQ(TaskGetNumberType(t), kNumberCobol);
  EXPECT_EQ(Texts(t), (Strings{"000100", "000200"}));
  EXPECT_EQ(t->leftOffset, 6);
  EXPECT_EQ(Exec("NUMBER OFF"), Strings{});
  EXPECT_EQ(TaskGetNumberType(t), kNumberNone);
}

TEST_F(EditCmdTest, NumberAndSaveStacked) {
  Task* t = Edit("a.t", "one\ntwo\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(Exec("NUMBER COBOL;SAVE"), Strings{"File saved"});
  EXPECT_EQ(ReadAll(dir / "a.t"), "000100\n000200\n");
  EXPECT_FALSE(t->modified);
}

TEST_F(EditCmdTest, CancelEndsAModifiedTaskWithoutAsking) {
  VarSetValue(s, "ZPROMPTONEXIT", "TRUE");
  Task* t = Edit("a.t", "one\n");
  ASSERT_TRUE(t);
  t->modified = true;
  // END alone asks; nobody answers here, so the task stays.
  Exec("END");
  ASSERT_EQ(SessionGetCurrentTask(s), t);
  Exec("cancel");
  EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  EXPECT_EQ(Sent(), (Strings{"END", "END"}));
}

TEST_F(EditCmdTest, CharsetReopensTheFileByItsPath) {
  // A ';' in the name must not split the reopening into two commands.
  Task* t = Edit("semi;colon.t", "ABC\n");
  ASSERT_TRUE(t);
  const std::string path(TaskGetPath(t));
  Exec("hex on");
  EXPECT_EQ(Exec("CHARSET ebcdic"), Strings{});
  Task* again = SessionGetCurrentTask(s);
  ASSERT_TRUE(again);
  EXPECT_EQ(TaskGetPath(again), path);
  EXPECT_EQ(TaskGetCharsetFile(again), static_cast<int>(Charset::Ebcdic));
  EXPECT_TRUE(again->hexMode);
  EXPECT_EQ(SessionGetTaskCount(s), 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Exec("CHARSET EBCDIC"), Strings{"'" + path + "' already loaded as EBCDIC, command ignored"});

  again->modified = true;
  EXPECT_EQ(Exec("CHARSET ascii"),
            Strings{"'" + path + "' modified, can not change charset.\n\nInvoke CANCEL, then reload."});
  EXPECT_EQ(SessionGetCurrentTask(s), again);
}

TEST_F(EditCmdTest, SelectionCommandsNeedASelectionOrTheCursorInTheText) {
  Task* t = Edit("a.t", "one\n");
  ASSERT_TRUE(t);
  t->cursorRow = 0;
  EXPECT_EQ(Exec("COPY"), Strings{"No selection"});
  EXPECT_EQ(Exec("delete"), Strings{"No selection"});
  // With operands DELETE works on lines, not on the selection.
  EXPECT_EQ(Exec("DELETE ALL X"), Strings{});
  EXPECT_EQ(TaskGetLineCount(t), 3);
  t->cursorRow = 2;
  EXPECT_EQ(Exec("Cut"), Strings{});
  EXPECT_EQ(Texts(t), Strings{});
  EXPECT_EQ(ClipboardGetText(CodePage::Iso8859), "one\r\n");
}

TEST_F(EditCmdTest, MergeMsgOperandIsExpanded) {
  Task* t = Edit("a.t", "one\n");
  ASSERT_TRUE(t);
  // The file itself, read as a message file, holds no message.
  EXPECT_EQ(Exec("MERGEMSG &ZDSN"),
            Strings{"MERGEMSG: no error message lines qualified for merge.\n\nMake sure file is in Micro Focus or "
                    "Microsoft error message format."});
  EXPECT_EQ(Exec("MERGEMSG &ZDSN.none"), Strings{"Unable to open error message file '" + std::string(TaskGetPath(t)) +
                                                 ".none'"});
}

TEST_F(EditCmdTest, XKeyboardPostsItsDialog) {
  ASSERT_TRUE(Edit("a.t", "one\n"));
  EXPECT_EQ(Exec("XKEYBOARD now"), Strings{});
  EXPECT_TRUE(Sent().empty());  // posted, not run at once
  Msg posted;
  ASSERT_TRUE(WinPeek(posted, s->mainWindow, MsgKind::Command, true));
  EXPECT_EQ(posted.text, "DIALOG XKEYBRD");
}

TEST_F(EditCmdTest, ResetIsRecognisedByItsVerb) {
  AliasNew(s, &s->cmdAliasList, "RES RESET");
  struct Case {
    const char* text;
    bool reset;
  } cases[] = {
      {"RESET", true},         {"reset", true},    {"Reset", true},     {"RES", true},
      {"RESET ALL", true},     {" reset;FIND x", true},
      {"FIND x;RESET", false}, {":RESET", false}, {"RESETX", false},   {"rs", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EditCommandIsReset(s, c.text), c.reset) << c.text;
}

}  // namespace
