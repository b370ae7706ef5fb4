// The compare and directory-compare dialogs on their delivered definitions,
// through scripted replies: every refusal, the runs, and the reports opened
// in a browse task above the dialog.
#include "editor/comparedlg.h"

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialog_task_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Each test starts from the same two small files and the same settings, queues the scripted
// replies a dialog will take, then shows it once. Results are read back from the session: the
// settings, the messages shown, the command posted to the main window and the frame stack.
class CompareDialogTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    // Of these four, only the two column settings stay empty. The mode and the record length get
    // their values right after the loop.
    for (const char* name : {"ZCOMP.MODE", "ZCOMP.MAXRECLEN", "ZCOMP.COL.START", "ZCOMP.COL.END"}) {
      VarSetValue(s, name, "");
    }
    VarSetValue(s, "ZCOMP.MODE", "Quick");
    // This is the limit the column checks run against: a To column of 80 passes, while the 300 in
    // the refusal test is beyond it.
    VarSetValue(s, "ZCOMP.MAXRECLEN", "255");
    VarSetValue(s, "ZCOMP.TERMINATORS", "TRUE");
    oldFile = WriteFile("old.txt", "a\nb\nc\n");
    newFile = WriteFile("new.txt", "a\nx\nc\n");
  }
  // The parent directories are made first because a stream does not create them. Binary mode keeps
  // the newline bytes as given, and the unnamed stream is closed at the end of its statement, so
  // the file is complete when its path is returned.
  std::string WriteFile(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative, std::ios::binary) << bytes;
    return (dir / relative).string();
  }
  // The command the reply posted to the main window, "" when none.
  std::string Posted() {
    // The peek takes the message off the queue, so a second call finds the next command or "".
    // Call it once for each command expected; one left unread would turn up in a later check.
    Msg m;
    return WinPeek(m, s->mainWindow, MsgKind::Command, true) ? m.text : "";
  }
  // Kind and argument are joined with a colon. An empty result means that the stack holds no
  // frame, which is how the tests see that the dialog has really closed.
  std::string TopKind() {
    const DLGSTACKFRAME* top = SessionGetTopFrame(s);
    return top ? std::string(top->kind) + ":" + top->argument : "";
  }
  // Messages of an earlier run are dropped first, so a caller can compare the whole list. The
  // check for no pending reply proves that the dialog was shown and took its script; without it a
  // dialog that never opened could pass unnoticed.
  void Compare(std::vector<std::pair<std::string, std::string>> values, const std::string& button = "Compare") {
    ShownMessages().clear();
    DlgScriptInstall(s, {{.dialog = "COMPARE", .values = std::move(values), .button = button}});
    DlgCompareShow(s);
    EXPECT_EQ(DlgScriptPending(s), 0);
  }
  void CompDir(std::vector<std::pair<std::string, std::string>> values) {
    ShownMessages().clear();
    DlgScriptInstall(s, {{.dialog = "COMPDIR", .values = std::move(values), .button = "Compare"}});
    DlgCompDirShow(s);
    EXPECT_EQ(DlgScriptPending(s), 0);
  }
  std::string oldFile, newFile;
};

// A refusal does not loop inside the call. The dialog closes, shows one message and posts the
// command that opens it again, so the stack is empty while that command waits.
TEST_F(CompareDialogTest, EveryRefusalShowsTheDialogAgain) {
  const std::string empty = WriteFile("empty.txt", "");
  struct Case {
    std::string oldSpec, newSpec, from, to, message;
  };
  // Each row is refused for one reason, and a single message is expected even where more is wrong.
  // In the first row the new file is empty too, yet only the old file is named, so the old side is
  // checked first. A missing file and an empty one share a message. The last row asks for columns
  // 1 to 300 against a record length of 255.
  const Case cases[] = {
      {"old.txt", "", "1", "80", "COMPARE: old file must be fully qualified name."},
      {(dir / "missing").string(), "", "1", "80", "COMPARE: old file does not exist or has size 0."},
      {empty, "", "1", "80", "COMPARE: old file does not exist or has size 0."},
      {oldFile, "new.txt", "1", "80", "COMPARE: new file must be fully qualified name."},
      {oldFile, empty, "1", "80", "COMPARE: new file does not exist or has size 0."},
      {oldFile, newFile, "0", "80", "COMPARE: 'From' column must be equal or grater than 1."},
      {oldFile, newFile, "5", "4", "COMPARE: 'To' column must be equal or grater than 'From' column."},
      {oldFile, newFile, "1", "300", "Max record length must be equal or greater than end column."},
  };
  for (const Case& c : cases) {
    Compare({{"COMPARE.SPECOLD", c.oldSpec},
             {"COMPARE.SPECNEW", c.newSpec},
             {"COMPARE.COLSTART", c.from},
             {"COMPARE.COLEND", c.to}});
    EXPECT_EQ(Messages(), Strings{c.message}) << c.message;
    EXPECT_EQ(Posted(), "DIALOG COMPARE") << c.message;
    EXPECT_EQ(TopKind(), "") << c.message;
    // What was typed is kept for the dialog to show again.
    EXPECT_EQ(VarGetValue(s, "ZCOMP.SPEC.OLD"), c.oldSpec);
    // The refused value itself is stored, even a From column of 0, so the user can correct it
    // instead of typing it again.
    EXPECT_EQ(VarGetValue(s, "ZCOMP.COL.START"), c.from);
  }
}

// Quick answers with a message alone: no report task is opened, nothing is posted, and the
// dialog's frame is gone afterwards.
TEST_F(CompareDialogTest, QuickShowsItsResultAndCloses) {
  Compare({{"COMPARE.SPECOLD", oldFile},
           {"COMPARE.SPECNEW", newFile},
           {"COMPARE.COLSTART", "1"},
           {"COMPARE.COLEND", "80"},
           {"COMPARE.IGNORECASE", "TRUE"}});
  EXPECT_EQ(Messages(), Strings{"Quick file compare result: mismatch on old file line 2."});
  EXPECT_EQ(Posted(), "");
  EXPECT_EQ(TopKind(), "");
  EXPECT_EQ(VarGetValue(s, "ZCOMP.MODE"), "Quick");
  // Quick never ignores anything.
  EXPECT_EQ(VarGetValue(s, "ZCOMP.IGNORE.CASE"), "FALSE");
  // Element 0 of the mode list holds the number of entries, and Select holds the position of the
  // chosen one, counted from 1. Quick is entry 1, and Full turns out to be entry 3 in the next
  // test.
  EXPECT_EQ(VarGetValue(s, "Compare.Mode.0"), "3");
  EXPECT_EQ(VarGetValue(s, "Compare.Mode.Select"), "1");
}

// A full compare writes its report to a file and opens that file for browsing while the dialog
// stays on the stack underneath. This is unlike Quick, which leaves no frame.
TEST_F(CompareDialogTest, FullReportOpensInABrowseTaskAboveTheDialog) {
  Compare({{"COMPARE.SPECOLD", oldFile},
           {"COMPARE.SPECNEW", newFile},
           {"COMPARE.COLSTART", "1"},
           {"COMPARE.COLEND", "80"},
           {"COMPARE.MODE", "Full"},
           {"COMPARE.IGNORECASE", "TRUE"}});
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(VarGetValue(s, "ZCOMP.MODE"), "Full");
  EXPECT_EQ(VarGetValue(s, "ZCOMP.IGNORE.CASE"), "TRUE");
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), (dir / "profiles" / "compare.txt").string());
  EXPECT_TRUE(task->browse);
  const Strings lines = Texts(task);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "D 000002 'b"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "I 000002 'x"), lines.end());
  // The link leads from a frame to the one below it. The top frame is asserted first because the
  // next line reads through its pointer.
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  ASSERT_TRUE(FrameKindIs(top, "task"));
  const auto* below = static_cast<const DLGSTACKFRAME*>(top->link.next);
  ASSERT_TRUE(FrameKindIs(below, "dialog"));
  EXPECT_EQ(std::string(below->argument), "COMPARE");
  // The mode the dialog shows next time.
  ShownMessages().clear();
  // This reply closes the dialog without pressing a button, so the selection checked next can come
  // only from filling the dialog out of the stored mode.
  DlgScriptInstall(s, {{.dialog = "COMPARE", .outcome = kDlgClosed}});
  DlgCompareShow(s);
  EXPECT_EQ(VarGetValue(s, "Compare.Mode.Select"), "3");
}

// Old ... and New ... choose a side's file with the file chooser, which starts
// in that side's directory with its name; a cancel keeps the setting.
TEST_F(CompareDialogTest, ChoosingAFileSetsThatSide) {
  VarSetValue(s, "ZCOMP.SPEC.OLD", oldFile);
  ShownMessages().clear();
  // One show takes both replies: the button on the compare dialog opens the chooser within the
  // same call. The order in the script is therefore the order in which the dialogs appear.
  DlgScriptInstall(s, {{.dialog = "COMPARE", .button = "Old ..."},
                       {.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "new.txt"}}, .button = "Open"}});
  DlgCompareShow(s);
  EXPECT_EQ(DlgScriptPending(s), 0);
  // The chooser's directory is the old file's path without the name, with a slash at the end. The
  // bare name "new.txt" is then joined to it, which gives the full path checked on the next line.
  EXPECT_EQ(VarGetValue(s, "OpenFile.Directory"), dir.string() + "/");
  EXPECT_EQ(VarGetValue(s, "ZCOMP.SPEC.OLD"), newFile);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(Posted(), "DIALOG COMPARE");

  ShownMessages().clear();
  DlgScriptInstall(s, {{.dialog = "COMPARE", .button = "New ..."}, {.dialog = "OPENFILE", .outcome = kDlgClosed}});
  DlgCompareShow(s);
  EXPECT_EQ(DlgScriptPending(s), 0);
  // The old side still holds the file chosen in the first half, so cancelling the chooser for the
  // new side has not disturbed it.
  EXPECT_EQ(VarGetValue(s, "ZCOMP.SPEC.OLD"), newFile);
  EXPECT_EQ(Posted(), "DIALOG COMPARE");
  EXPECT_EQ(Posted(), "");  // asked for once
}

// Here the dialog comes back inside the same call, not through a posted command. That is why each
// script needs a second reply that closes it, and why nothing may be posted afterwards.
TEST_F(CompareDialogTest, DirectoryCompareRefusals) {
  const std::string a = (dir / "a").string();
  // The rows need a real directory and a path that exists but is a plain file, to tell "unable to
  // access" from "not a directory".
  fs::create_directories(a);
  const std::string file = WriteFile("plain", "x");
  struct Case {
    std::string pathA, pathB, type;
    Strings messages;
    const char* refused;  // the field the dialog comes back in: the first refused
  };
  // The two paths are judged together: when both are bad, both messages appear, and the dialog
  // starts in the field of path A. The type "*" fails for want of a dot, and "x.c" for want of a
  // wild card.
  const Case cases[] = {
      {"a", "", "*.*",
       {"COMPDIR: Directory A is required and must be a path", "COMPDIR: Directory B is required and must be a path"},
       "COMPDIR.PATHA"},
      {a, a, "*", {"COMPDIR: File type must contain dot character"}, "COMPDIR.FILETYPE"},
      {a, a, "x.c", {"COMPDIR: File type must contain wild card character"}, "COMPDIR.FILETYPE"},
      {(dir / "none").string(), file, "*.*", {"COMPDIR unable to access PathA", "COMPDIR PathB is not a directory"},
       "COMPDIR.PATHA"},
      {file, a, "*.*", {"COMPDIR PathA is not a directory"}, "COMPDIR.PATHA"},
      {a, (dir / "none").string(), "*.*", {"COMPDIR unable to access PathB"}, "COMPDIR.PATHB"},
  };
  // Each refusal brings the dialog back at once with what was typed.
  for (const Case& c : cases) {
    ShownMessages().clear();
    DlgScriptInstall(s, {{.dialog = "COMPDIR",
                          .values = {{"COMPDIR.PATHA", c.pathA}, {"COMPDIR.PATHB", c.pathB}, {"COMPDIR.FILETYPE", c.type}},
                          .button = "Compare"},
                         {.dialog = "COMPDIR", .outcome = kDlgClosed}});
    DlgCompDirShow(s);
    EXPECT_EQ(DlgScriptPending(s), 0) << c.pathA;
    EXPECT_EQ(Messages(), c.messages) << c.pathA;
    // Entry 1 is the second showing, the one after the refusal. Positions 1, 3 and 8 are path A,
    // path B and the file type in the dialog's list of objects, so they must follow if that list
    // is rearranged.
    const std::vector<DlgObjValue>& again = DlgCacheOf(s)->scriptShown.at(1);
    EXPECT_EQ((Strings{again.at(1).text, again.at(3).text, again.at(8).text}), (Strings{c.pathA, c.pathB, c.type}));
    EXPECT_EQ(DlgCacheOf(s)->scriptStart.at(1), c.refused) << c.pathA;
    EXPECT_EQ(Posted(), "") << c.pathA;
    EXPECT_EQ(SessionGetTopFrame(s), nullptr) << c.pathA;
  }
}

TEST_F(CompareDialogTest, DirectoryCompareReport) {
  // The files cover each outcome. same.c is equal and not listed; diff.c has equal length but
  // another last byte; size.c differs in length. Mixed.c pairs with MIXED.C, so case is ignored,
  // but both.c takes its exact namesake first and leaves BOTH.C over as a file only in B.
  // notes.txt fails the "*.c" pattern.
  WriteFile("a/only_a.c", "1");
  WriteFile("a/same.c", "same");
  WriteFile("a/diff.c", "abcd");
  WriteFile("a/size.c", "abc");
  WriteFile("a/Mixed.c", "m");
  WriteFile("a/both.c", "lower");
  WriteFile("a/notes.txt", "not listed");
  WriteFile("b/only_b_longer_name.c", "2");
  WriteFile("b/same.c", "same");
  WriteFile("b/diff.c", "abce");
  WriteFile("b/size.c", "abcdef");
  WriteFile("b/MIXED.C", "m");
  WriteFile("b/BOTH.C", "other");
  WriteFile("b/both.c", "lower");
  const std::string a = (dir / "a").string(), b = (dir / "b").string();
  // With the report path left empty, the report goes to path A, and that choice is stored in the
  // setting.
  CompDir({{"COMPDIR.PATHA", a}, {"COMPDIR.PATHB", b}, {"COMPDIR.PATHREPORT", ""}, {"COMPDIR.FILETYPE", "*.c"}});
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(VarGetValue(s, "ZCOMPDIR.PATHREPORT"), a);
  EXPECT_EQ(VarGetValue(s, "ZSLIST.SHOW"), "FilesOnly");
  std::ifstream in(dir / "a" / "compdir.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This is the width of "In path A, not in B". It stands in for the status on the second line of
  // a pair, so that both names and both paths line up.
  const std::string w = "                   ";  // 19 blanks
  // The longest name is 20 characters.
  const std::string expected =
      "\n"
      "  ------------------------\n"
      "  Directory Compare Report\n"
      "  ------------------------\n"
      "\n"
      "  Status               FileName              Path\n"
      "  " + std::string(72, '-') + "\n"
      "\n"
      "  In path A, not in B  only_a.c              " + a + "\n"
      "\n"
      "  In path B, not in A  BOTH.C                " + b + "\n"
      "  In path B, not in A  only_b_longer_name.c  " + b + "\n"
      "\n"
      "  In A & B, no match   diff.c                " + a + "\n"
      "  " + w + "  diff.c                " + b + "\n"
      "\n"
      "  In A & B, no match   size.c                " + a + "\n"
      "  " + w + "  size.c                " + b + "\n"
      "\n"
      "  -------------\n"
      "  End of Report\n"
      "  -------------\n";
  // The exact comparison also fixes the widths and the order. The name column is as wide as the
  // longest listed name plus two blanks, so the six letters of diff.c are followed by 16 blanks.
  EXPECT_EQ(report, expected);
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), (dir / "a" / "compdir.txt").string());
  EXPECT_TRUE(task->browse);
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  ASSERT_TRUE(FrameKindIs(top, "task"));
  EXPECT_TRUE(FrameKindIs(static_cast<const DLGSTACKFRAME*>(top->link.next), "dialog"));
}

TEST_F(CompareDialogTest, IdenticalDirectoriesReportOnlyHeaderAndTrailer) {
  WriteFile("a/x.c", "same");
  WriteFile("b/X.C", "same");
  // Writing a file is the way to get directory r made. The report goes there, which leaves both
  // compared directories as they were.
  WriteFile("r/keep", "");
  CompDir({{"COMPDIR.PATHA", (dir / "a").string()},
           {"COMPDIR.PATHB", (dir / "b").string()},
           {"COMPDIR.PATHREPORT", (dir / "r").string()},
           {"COMPDIR.FILETYPE", "*.*"}});
  std::ifstream in(dir / "r" / "compdir.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // x.c and X.C pair up in spite of their case, so no entry is listed. The name column then
  // shrinks to its heading: "FileName" is followed by two blanks and "Path".
  EXPECT_EQ(report,
            "\n  ------------------------\n  Directory Compare Report\n  ------------------------\n\n"
            "  Status               FileName  Path\n  " + std::string(72, '-') + "\n\n"
            "  -------------\n  End of Report\n  -------------\n");
}

}  // namespace
