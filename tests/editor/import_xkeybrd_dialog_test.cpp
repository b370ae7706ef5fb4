// IMPORT and LOCATE without operands and the character keyboard, on a task,
// through scripted replies on the delivered definitions: the operand the
// import dialog builds (quotes in names included), its browse button, the
// line the locate dialog goes to, and the characters XKEYBRD types.
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/import.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "editor/xkeybrd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The main window runs the command texts sent or posted to it, as the program's does.
long MainProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && m.id == 0) return ExecPrimaryCommand(win, m.text);
  return WinDefaultProc(win, m);
}

class EditDialogTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    WinRegisterClass({"EditDlgMain", MainProc, 7, false});
    s->mainWindow = WinCreate("EditDlgMain", "", WsScreen | WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s->mainWindow, s);
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 20;
    s->visibleCols = 80;
  }
  void TearDown() override {
    DlgCacheDestroy(s);
    ScreenTaskFixture::TearDown();
  }
  Task* TaskOn(const Strings& lines, int n) {
    Task* task = OpenLines(lines);
    TaskSetTopLine(task, TaskGetDataLine(task, n));
    task->cursorRow = 1;
    task->cursorCol = 8;
    return task;
  }
  Strings Posted() {
    Strings out;
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) out.push_back(m.text);
    return out;
  }
};

TEST(ImportOperand, QuotesTheNameAndTakesTheLastLineOnlyAfterTheFirst) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    bool notes;
    const char* operand;
  } cases[] = {
      {"/data/a.txt", "10", "20", true, "\"/data/a.txt\" 10 20 ASNOTES"},
      {"/data/a.txt", "", "20", false, "\"/data/a.txt\""},
      {"/data/a.txt", "5", "", false, "\"/data/a.txt\" 5"},
      {"'/data/my file.txt'", "", "", true, "'/data/my file.txt' ASNOTES"},
      {"\"/data/b.txt\"", "1", "2", false, "\"/data/b.txt\" 1 2"},
      {"/data/say \"hi\".txt", "", "", false, "\"/data/say \"\"hi\"\".txt\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportOperand(c.file, c.from, c.to, c.notes), c.operand) << c.file;
}

TEST_F(EditDialogTest, ImportWithoutOperandsTakesTheDialogsFile) {
  const std::string name = File("say \"hi\" it's.txt", "r1\nr2\nr3\nr4\n");
  Task* task = TaskOn({"a", "b"}, 2);
  VarSetValue(s, "Import.FromLineNumber", "9");  // emptied at every showing
  DlgScriptInstall(s, {{.dialog = "IMPORT",
                        .values = {{"IMPORT.FILESPEC", name}, {"IMPORT.TOLINENUMBER", "3"}},
                        .button = "Import"}});
  ImportCommand(task, "");
  EXPECT_EQ(DlgScriptPending(s), 0);
  // No first line: the last is not passed either, and every record comes in.
  EXPECT_EQ(Texts(task), (Strings{"a", "r1", "r2", "r3", "r4", "b"}));
  EXPECT_EQ(VarGetValue(s, "ZIMPORTPARMS"), "\"" + (dir / "say \"\"hi\"\" it's.txt").string() + "\"");
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_EQ(Messages(), Strings{});

  // Lines 2 to 3 as notes.
  DlgScriptInstall(s, {{.values = {{"IMPORT.FROMLINENUMBER", "2"}, {"IMPORT.TOLINENUMBER", "3"},
                                   {"IMPORT.ASNOTES", "TRUE"}},
                        .button = "Import"}});
  ImportCommand(task, "");
  EXPECT_EQ(CountOfType(task, LineType::Note), 2);
  // Cancelled: nothing imported, and no operand left from the run before.
  DlgScriptInstall(s, {{.outcome = kDlgClosed}});
  ImportCommand(task, "");
  EXPECT_EQ(VarGetValue(s, "ZIMPORTPARMS"), "");
  EXPECT_EQ(Texts(task).size(), 6u);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
}

TEST_F(EditDialogTest, ImportBrowseAndAnEmptyNameShowTheDialogAgain) {
  const std::string name = File("pick.txt", "p1\n");
  File("other.dat", "o\n");
  Task* task = TaskOn({"a"}, 1);
  // Empty: shown again at once, without a message. Then "...": the chooser
  // starts in the typed file's directory with its type, and the dialog comes
  // back with the file chosen.
  DlgScriptInstall(s, {{.dialog = "IMPORT", .button = "Import"},
                       {.dialog = "IMPORT", .values = {{"IMPORT.FILESPEC", dir.string() + "/x.txt"}}, .button = "..."},
                       {.dialog = "OPENFILE", .values = {{"OPENFILE.LIST", "pick.txt"}}, .button = "Open"},
                       {.dialog = "IMPORT", .button = "Import"}});
  ImportCommand(task, "");
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(VarGetValue(s, "IMPORT.FILESPEC"), name);
  EXPECT_EQ(Texts(task), (Strings{"p1", "a"}));
  const std::vector<DlgObjValue>& chooser = DlgCacheOf(s)->scriptShown.at(2);
  bool listsOtherType = false;
  for (const DlgObjValue& v : chooser)
    for (const std::string& item : v.items) listsOtherType |= item == "other.dat";
  EXPECT_FALSE(listsOtherType);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_EQ(Posted(), Strings{}) << "the dialog came back once, at once";

  // Esc in the chooser: the dialog comes back once; Esc there ends IMPORT.
  DlgScriptInstall(s, {{.dialog = "IMPORT", .button = "..."},
                       {.dialog = "OPENFILE", .outcome = kDlgClosed},
                       {.dialog = "IMPORT", .outcome = kDlgClosed}});
  ImportCommand(task, "");
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(Texts(task), (Strings{"p1", "a"}));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_EQ(Posted(), Strings{});
}

TEST_F(EditDialogTest, LocateWithoutOperandAsksForTheLine) {
  Task* task = TaskOn({"a", "b", "c", "d"}, 1);
  DlgScriptInstall(s, {{.dialog = "LOCATE", .values = {{"LOCATE.LINENUMBER", "3"}}, .button = "Locate"}});
  LocateCommandEntry(task, "");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 3));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  // The last line asked for is offered again; closing goes nowhere.
  DlgScriptInstall(s, {{.outcome = kDlgClosed}});
  LocateCommandEntry(task, "");
  EXPECT_EQ(DlgCacheOf(s)->scriptShown.back().at(1).text, "3");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 3));
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(EditDialogTest, XKeybrdTypesTheCharacterAsOftenAsAsked) {
  Task* task = TaskOn({"abc"}, 1);
  DlgScriptInstall(s, {{.dialog = "XKEYBRD", .values = {{"XKEYBRD.TIMES", "3"}}, .button = "\xC7"}});
  DlgXKeybrdShow(s);
  // Typed over the line from the cursor, in its second column.
  EXPECT_EQ(Texts(task), Strings{"a\xC7\xC7\xC7"});
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_EQ(VarGetValue(s, "XKEYBRD.TIMES"), "3");

  // Out of range: refused, and the keyboard comes back with the count reset.
  for (const char* times : {"0", "100", "x", ""}) {
    ShownMessages().clear();
    DlgScriptInstall(s, {{.values = {{"XKEYBRD.TIMES", times}}, .button = "\xE9"}});
    DlgXKeybrdShow(s);
    EXPECT_EQ(Messages(), Strings{"Repeat count must be in range 1 to 99."}) << times;
    EXPECT_EQ(Posted(), Strings{"DIALOG XKEYBRD"}) << times;
  }
  // Leaving types nothing.
  DlgScriptInstall(s, {{.button = "Close"}});
  DlgXKeybrdShow(s);
  DlgScriptInstall(s, {{.button = "Help"}});
  DlgXKeybrdShow(s);
  EXPECT_EQ(Posted(), Strings{"HELP"});
  EXPECT_EQ(Texts(task), Strings{"a\xC7\xC7\xC7"});

}

TEST_F(EditDialogTest, XKeybrdTypesTheSameCharacterInTheIbmPcCodePage) {
  Profile("CharsetDisplay=ASCII-IBMPC\n");
  Task* task = Open(File("pc.txt", "abc\n"));
  ASSERT_EQ(TaskGetCharsetDisplay(task), static_cast<int>(Charset::IbmPc));
  TaskSetTopLine(task, TaskGetDataLine(task, 1));
  task->cursorRow = 1;
  task->cursorCol = 8;
  DlgScriptInstall(s, {{.button = "\xE9"}});
  DlgXKeybrdShow(s);
  EXPECT_EQ(Texts(task), Strings{"a" + std::string(1, static_cast<char>(kIso8859ToIbmPc[0xE9])) + "c"});
}

TEST_F(EditDialogTest, XKeybrdRefusesTheTerminalFont) {
  VarSetValue(s, "ZFONT.EDIT", "Terminal,9");
  DlgXKeybrdShow(s);
  EXPECT_EQ(Messages(), Strings{"XKEYBOARD is not available for edit font 'Terminal'. Use HEX ON or HEXIN to insert "
                                "character codes that are not on the keyboard."});
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
}

}  // namespace
