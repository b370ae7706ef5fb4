// TEMPLATE: the reading of a template (the marker, long lines, line ends),
// its insertion at the cursor (indentation, record length, padding, where
// the cursor lands), the refusals, and the dialog on its delivered
// definition through scripted replies.
#include "editor/template.h"

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "dialog_task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Each row gives the bytes of a template file and what TemplateParse must make of them. A
// markerLine of -1 means that no marker was found, as for "%CURSOR%" in capitals or an empty file.
TEST(TemplateParseTest, LinesAndTheMarker) {
  // The letters change at 250 and not at 255, so a cut at the wrong place shows up in the text:
  // the first piece is 250 a's and 5 b's, the second the remaining 45 b's.
  const std::string long300 = std::string(250, 'a') + std::string(50, 'b');
  struct Case {
    const char* what;
    std::string bytes;
    Strings lines;
    int markerLine, markerColumn;
  } cases[] = {
      {"the first marker goes, a later one stays", "IF X\n    %cursor%A %cursor%\nEND\n",
       {"IF X", "    A %cursor%", "END"}, 1, 4},
      {"CR LF ends, an empty line, no end on the last line", "a\r\n\r\nb", {"a", "", "b"}, -1, 0},
      {"a line of 300 characters is two lines", long300 + "\n", {long300.substr(0, 255), long300.substr(255)}, -1, 0},
      {"a line of exactly 255 characters stays one", std::string(255, 'x') + "\nz\n", {std::string(255, 'x'), "z"}, -1, 0},
      {"a marker in the second piece", std::string(260, 'x') + "%cursor%y\n",
       {std::string(255, 'x'), "xxxxxy"}, 1, 5},
      {"the marker is case-sensitive", "%CURSOR%\n", {"%CURSOR%"}, -1, 0},
      {"empty", "", {}, -1, 0},
  };
  for (const Case& c : cases) {
    TemplateText t = TemplateParse(c.bytes);
    EXPECT_EQ(t.lines, c.lines) << c.what;
    EXPECT_EQ(t.markerLine, c.markerLine) << c.what;
    // Rows without a marker carry a column of 0 just to fill the table; it is not compared, so the
    // parser is free to leave any column there.
    if (c.markerLine >= 0) {
      EXPECT_EQ(t.markerColumn, c.markerColumn) << c.what;
    }
  }
}

class TemplateTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    // Six columns of line-command area in front of the text. The refusal test relies on it when it
    // puts the cursor in column 3 to be outside the text.
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    // Two directories, parted by a semicolon. Neither exists until Template() writes a file into
    // it, which the tests of missing templates make use of.
    VarSetValue(s, "ZPATH.TEMPLATES", (dir / "t1").string() + ";" + (dir / "t2").string());
    s->visibleRows = 20;
    s->visibleCols = 80;
  }
  // The file goes into a directory "cobt" while the profile binds "COBT", so on a case-sensitive
  // file system a template is found only if the lookup ignores case. Binary mode keeps the line
  // ends as given.
  void Template(const std::string& where, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dir / where / "cobt");
    std::ofstream(dir / where / "cobt" / name, std::ios::binary) << bytes;
  }
  // The file a.txt of the lines with the profile T (binding COBT, plus the
  // given lines), the cursor on data line n in data column `column`.
  Task* Edit(const Strings& lines, int n, int column, const std::string& profile = "") {
    // The binding has to be in the profile when the file is opened. The extra profile lines follow
    // it, so a case can add record format, length or numbering.
    Task* task = OpenLines(lines, "Template=COBT\n" + profile);
    Line* line = TaskGetDataLine(task, n);
    TaskSetTopLine(task, TaskGetFirstLine(task));
    // The frame is rebuilt after the top line is set and before TaskRowOfLine is asked, because
    // the row of a line depends on what the frame shows at that moment.
    TaskFrameRebuild(task);
    task->cursorRow = TaskRowOfLine(task, line);
    task->cursorCol = task->prefixWidth + column;
    return task;
  }
  static int CursorDataColumn(Task* task) { return TaskGetCursorColumn(task); }
};

// Data columns count from 1, so a cursor in column 11 means an indentation of 10 blanks. The
// marker stands 4 characters into its template line, which puts the cursor in column 11 + 4 = 15
// afterwards.
TEST_F(TemplateTest, InsertsAboveTheCursorLineIndentedWithTheCursorOnTheMark) {
  Template("t1", "if.tpl", "IF X\n    %cursor%DISPLAY X\nEND-IF\n");
  Task* task = Edit({"a", "b"}, 2, 11);
  // The pool is created before the command, so that the state without the template is there for
  // UNDO to return to.
  UndoPoolCreate(task);
  TemplateCommand(task, "if");
  ExpectSound(task);
  const std::string in(10, ' ');
  EXPECT_EQ(Texts(task), (Strings{"a", in + "IF X", in + "    DISPLAY X", in + "END-IF", "b"}));
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(TaskGetCursorLine(task), TaskGetDataLine(task, 3));
  EXPECT_EQ(CursorDataColumn(task), 15);
  EXPECT_TRUE(task->modified);
  // One UNDO takes the whole template back.
  UndoCommand(task, "");
  EXPECT_EQ(Texts(task), (Strings{"a", "b"}));
}

// The cursor in column 3 gives 2 blanks of indentation. The 300 x's are already split by the
// parser into 255 and 45, so the record length is applied to those pieces and not to the line of
// the file.
TEST_F(TemplateTest, LongAndEmptyLinesRecordLengthAndPadding) {
  Template("t1", "LONG.TPL", std::string(300, 'x') + "\n\nend\n");
  struct Case {
    const char* what;
    std::string profile;
    Strings lines;
    // How many times the truncation message must appear. With a length of 50 the first piece needs
    // 2 + 255 columns and is cut to 48 x's, while the second needs 2 + 45 = 47 and fits, so there
    // is one message.
    int messages;
  } cases[] = {
      {"variable, 300 wide: two lines, the empty one a blank", "MaxRecLen=300\n",
       {"  " + std::string(255, 'x'), "  " + std::string(45, 'x'), "   ", "  end"}, 0},
      {"cut at the record length, with a message for each line cut", "MaxRecLen=50\n",
       {"  " + std::string(48, 'x'), "  " + std::string(45, 'x'), "   ", "  end"}, 1},
      {"fixed records are padded", "Recfm=Fixed\nMaxRecLen=60\n",
       {"  " + std::string(58, 'x'), "  " + std::string(45, 'x') + std::string(13, ' '), std::string(60, ' '),
        "  end" + std::string(55, ' ')},
       1},
      {"numbered 80-column records are padded to 80", "MaxRecLen=80\nNumberType=COBOL\nNumberAuto=None\n",
       {"  " + std::string(78, 'x'), "  " + std::string(45, 'x') + std::string(33, ' '), std::string(80, ' '),
        "  end" + std::string(75, ' ')},
       1},
  };
  for (const Case& c : cases) {
    // Each case opens its own task since the record rules come from the profile. The line "z" is
    // there to be inserted above and must end up last.
    Task* task = Edit({"z"}, 1, 3, c.profile);
    ShownMessages().clear();
    TemplateInsert(task, "long");
    const Strings texts = Texts(task);
    // The size is asserted first: with fewer lines than expected the range below, which leaves out
    // the last line "z", would compare the wrong lines or have no valid end.
    ASSERT_EQ(texts.size(), c.lines.size() + 1) << c.what;
    EXPECT_EQ(Strings(texts.begin(), texts.end() - 1), c.lines) << c.what;
    // Builds the expected list as that many copies of one text; a count of 0 gives an empty list,
    // so an unexpected message fails the case as well.
    EXPECT_EQ(Messages(), Strings(static_cast<std::size_t>(c.messages),
                                  "Template line exceeds max record length, truncated."))
        << c.what;
    ExpectSound(task);
    DestroyTask(task);
  }
}

TEST_F(TemplateTest, Refusals) {
  Template("t1", "IF.tpl", "IF\n");
  {
    // The profile has no Template= entry here, so the command must stop at the missing binding
    // although IF.tpl exists and the cursor is in the text.
    Task* task = OpenLines({"a"}, "", 0);
    task->cursorRow = 1;
    task->cursorCol = task->prefixWidth + 1;
    TemplateCommand(task, "IF");
    EXPECT_EQ(Messages(), Strings{"No template binding specified for file type T"});
    DestroyTask(task);
  }
  Task* task = Edit({"a"}, 1, 1);
  ShownMessages().clear();
  TemplateCommand(task, "NONE");
  // The cursor is moved between the commands, so each one meets a different obstacle: first a name
  // without a file, then the column, then the row. The messages are compared in that order.
  task->cursorCol = 3;  // in the prefix area
  TemplateCommand(task, "IF");
  task->cursorRow = 0;  // in the command field
  TemplateCommand(task, "IF");
  EXPECT_EQ(Messages(), (Strings{"Unable to load template 'COBT/NONE.tpl'", "Cursor must be in text area.",
                                 "Cursor must be in text area."}));
  EXPECT_EQ(Texts(task), Strings{"a"});
  DestroyTask(task);

  // Opened for browsing. The cursor is not placed first, and exactly one message is expected, so
  // the refusal must not be followed by one about the cursor or the template.
  task = OpenLines({"a"}, "Template=COBT\n", 1);
  ShownMessages().clear();
  TemplateCommand(task, "IF");
  EXPECT_EQ(Messages(), Strings{"In BROWSE, no modify allowed"});
}

// The list merges both directories: IF is in each of them and appears once, names are shown in
// capitals without the extension, in alphabetical order, and notes.txt is left out. That makes
// three entries.
TEST_F(TemplateTest, TheDialogListsEachNameOnceAndInsertsTheOneChosen) {
  Template("t1", "if.tpl", "IF\n");
  Template("t1", "Para.TPL", "P.\n");
  Template("t1", "notes.txt", "not a template\n");
  Template("t2", "IF.TPL", "other IF\n");
  Template("t2", "ZZ.tpl", "ZZ\n");
  Task* task = Edit({"a"}, 1, 1);
  // The reply is installed before the dialog is shown, as DlgTemplateShow has its answer from the
  // script. Choosing "PARA" must lead back to the file Para.TPL.
  DlgScriptInstall(s, {{.dialog = "TEMPLATE", .values = {{"TEMPLATE.LIST", "PARA"}}, .button = "Insert"}});
  DlgTemplateShow(s);
  // Nothing pending proves that the dialog really opened and used up the reply; without this a
  // dialog that never came would look like one that was closed.
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(VarGetValue(s, "Template.List.0"), "3");
  EXPECT_EQ(VarGetValue(s, "Template.List.1"), "IF");
  EXPECT_EQ(VarGetValue(s, "Template.List.2"), "PARA");
  EXPECT_EQ(VarGetValue(s, "Template.List.3"), "ZZ");
  EXPECT_EQ(VarGetValue(s, "Template.Popup.1"), "Insert");
  EXPECT_EQ(Texts(task), (Strings{"P.", "a"}));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);

  // Nothing selected: told so, and the dialog comes again.
  ShownMessages().clear();
  DlgScriptInstall(s, {{.dialog = "TEMPLATE", .button = "Insert"}});
  DlgTemplateShow(s);
  EXPECT_EQ(Messages(), Strings{"Must select one template."});
  Msg posted;
  // The dialog comes again through a command posted to the main window, not through a loop inside
  // DlgTemplateShow. One scripted reply is therefore enough, and the test looks for the message in
  // the queue.
  ASSERT_TRUE(WinPeek(posted, s->mainWindow, MsgKind::Command, true));
  EXPECT_EQ(posted.text, "DIALOG TEMPLATE");

  // Closed: nothing inserted.
  DlgScriptInstall(s, {{.outcome = kDlgClosed}});
  DlgTemplateShow(s);
  EXPECT_EQ(Texts(task), (Strings{"P.", "a"}));
}

TEST_F(TemplateTest, TheDialogsRefusals) {
  // Called before any file is opened, so there is no task to insert into.
  DlgTemplateShow(s);
  EXPECT_EQ(Messages(), Strings{"No task active, command ignored."});
  Task* task = Edit({"a"}, 1, 1);
  VarSetValue(s, "ZPATH.TEMPLATES", "");
  DlgTemplateShow(s);
  // The path is set again but no template was written in this test, so t1 holds nothing to list.
  // An empty path and a path without templates give different messages.
  VarSetValue(s, "ZPATH.TEMPLATES", (dir / "t1").string());
  DlgTemplateShow(s);
  EXPECT_EQ(Messages(), (Strings{"No path set for templates, check menu OPTIONS, item PATHS.",
                                 "No '*.TPL' files found in path '" + (dir / "t1").string() + "'"}));
  EXPECT_EQ(Texts(task), Strings{"a"});
}

}  // namespace
