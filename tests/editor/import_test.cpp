// DATALINE, NOTELINE, IMPORT, COPYL, BOUNDS, CREATE and REPLACE on small
// files: the lines that come in and where, the bytes written, the profile
// rewritten, and what each refusal says.
#include "editor/import.h"

#include <string>
#include <vector>

#include "editor/bounds.h"
#include "editor/createreplace.h"
#include "document/recordwrite.h"
#include "editor/filesave.h"
#include "editor/linecmd.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "platform/heldfile.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Each test opens a few lines as a task, tells a command where to work, runs it, and compares the
// data lines, the messages and any file written. There are two ways to give the place. DATALINE,
// NOTELINE and IMPORT go by the cursor, which CursorOn sets, while COPYL, CREATE and REPLACE use
// line commands that Enter has typed and processed beforehand. Messages pile up over a test, so
// tests that check several commands clear them in between.
class ImportTest : public EditWindowFixture {
 protected:
  // Puts the cursor on the data line n (0: the top-of-file line).
  static void CursorOn(Task* task, int n) {
    // Scrolls the wanted line to the top of the window and puts the cursor on row 1, which shows
    // that line. Row 0 is outside the data area, which the refusal tests use.
    Line* line = n == 0 ? TaskGetFirstLine(task) : TaskGetDataLine(task, n);
    TaskSetTopLine(task, line);
    task->cursorRow = 1;
    task->cursorCol = 8;
  }
  // Each record carries its own number, so Records(2) is r1 and r2, and an expected list shows
  // directly which records were taken.
  static std::string Records(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += "r" + std::to_string(i) + "\n";
    return out;
  }
  // Types line commands and runs the pass, as ENTER does.
  static void Enter(Task* task, const std::vector<std::pair<int, std::string>>& typed) {
    // A command has to be stored on its line and also entered in the pending list. Both are done
    // for all lines before the one pass runs, so that the two ends of a block such as CC are seen
    // together. The numbers count data lines from 1.
    for (const auto& [n, command] : typed) {
      Line* line = TaskGetDataLine(task, n);
      LineSetCommand(line, command);
      PendingLineCmdAdd(task, line);
    }
    ProcessLineCommands(task);
    ExpectSound(task);
  }
};

// ---------------------------------------------------------------------------
// DATALINE and NOTELINE

TEST_F(ImportTest, DataLineAndNoteLineGoAboveTheCursorLine) {
  Task* task = OpenLines({"a", "b"});
  CursorOn(task, 2);
  // Blanks inside the quotes are kept, and what follows the closing quote is dropped.
  DataLineCommand(task, "\"  x y \" ignored");
  EXPECT_EQ(Texts(task), (Strings{"a", "  x y ", "b"}));
  EXPECT_TRUE(task->modified);

  CursorOn(task, 0);  // on the top-of-file line: the new line comes first
  DataLineCommand(task, "first line");
  EXPECT_EQ(Texts(task), (Strings{"first line", "a", "  x y ", "b"}));

  // DATALINE has just set the flag, so it is cleared first to show that a note does not count as a
  // change to the data. The note text opens with a quote that is never closed, and it then runs to
  // the end of the operand.
  task->modified = false;
  CursorOn(task, 1);
  NoteLineCommand(task, "'a note");
  EXPECT_FALSE(task->modified);
  Line* note = LinePrev(TaskGetDataLine(task, 1));
  EXPECT_EQ(LineGetType(note), LineType::Note);
  EXPECT_EQ(LineView(note), "a note");
  ExpectSound(task);
}

TEST_F(ImportTest, DataLineRefusals) {
  Task* task = OpenLines({"a"});
  CursorOn(task, 1);
  // The first two calls have a good cursor and no operand, the next two a good operand and the
  // cursor on row 0, so each refusal has a single cause.
  DataLineCommand(task, "");
  NoteLineCommand(task, "");
  task->cursorRow = 0;
  DataLineCommand(task, "x");
  NoteLineCommand(task, "x");
  EXPECT_EQ(Messages(), (Strings{"DATALINE reqires one parameter:  P1 = line text",
                                 "NOTELINE reqires one parameter:  P1 = line text",
                                 "DATALINE must be in data area, command ignored.",
                                 "NOTELINE must be in data area, command ignored."}));
  EXPECT_EQ(Texts(task), Strings{"a"});
}

// ---------------------------------------------------------------------------
// IMPORT

TEST_F(ImportTest, ImportTakesTheRecordsAskedFor) {
  // With 8 records in the file, a start of 7 without an end brings in r7 and r8, and a start of 10
  // lies past the end. The file name may also stand between the two numbers. A plain name is
  // looked up in the test directory, as the full path in the message for none.txt shows.
  struct Case {
    std::string operand;
    Strings lines;
    std::string message;
  } cases[] = {
      {"x.txt 5 7", {"a", "r5", "r6", "r7", "b"}, ""},
      {"x.txt 7", {"a", "r7", "r8", "b"}, ""},
      {"8 'x.txt' 8", {"a", "r8", "b"}, ""},
      {"x.txt 10", {"a", "b"}, "Start line number is not in file."},
      {"x.txt 0", {"a", "b"}, "Start/end line number must be >= 1."},
      {"x.txt 5 4", {"a", "b"}, "End line number must be >= start line number."},
      {"none.txt", {"a", "b"}, "'" + (dir / "none.txt").string() + "' does not exist or is not accessible."},
      {"sub", {"a", "b"}, "Not allowed to specify directory only."},
      {"\"with blank.txt\"", {"a", "w1", "w2", "b"}, ""},
  };
  File("x.txt", Records(8));
  File("with blank.txt", "w1\r\nw2\r\n");  // CR LF ends
  std::filesystem::create_directories(dir / "sub");
  for (const Case& c : cases) {
    // A new task for each case keeps lines brought in by one case out of the next, and a refusal
    // must leave a and b as the only lines.
    Task* task = OpenLines({"a", "b"});
    CursorOn(task, 2);
    ImportCommand(task, c.operand);
    EXPECT_EQ(Texts(task), c.lines) << c.operand;
    EXPECT_EQ(Messages(), c.message.empty() ? Strings{} : Strings{c.message}) << c.operand;
    ExpectSound(task);
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(ImportTest, ImportAsNotesLeavesTheDataAlone) {
  File("x.txt", Records(2));
  Task* task = OpenLines({"a"});
  CursorOn(task, 1);
  ImportCommand(task, "ASNOTES x.txt");
  EXPECT_EQ(Texts(task), Strings{"a"});
  EXPECT_EQ(CountOfType(task, LineType::Note), 2);
}

TEST_F(ImportTest, ImportIntoAnEmptyFileWithoutACursorLine) {
  File("x.txt", Records(2));
  Task* task = OpenLines({});
  // Without any data line there is nothing to put the cursor on, so the import is accepted even
  // from row 0. The second call uses the same cursor but is refused, because the file now has
  // lines.
  task->cursorRow = 0;
  ImportCommand(task, "x.txt");
  EXPECT_EQ(Texts(task), (Strings{"r1", "r2"}));

  ImportCommand(task, "x.txt");
  EXPECT_EQ(Messages(), Strings{"Put cursor on data line where lines are to be inserted."});
}

TEST_F(ImportTest, ImportOfFixedRecords) {
  Profile("Recfm=Fixed\nMaxRecLen=8\n", "F8");
  // Fixed records have no line ends and are cut by length alone: 16 bytes make two records of 8.
  // The import file has 18 bytes, which gives two full records and a rest of 2.
  std::string path = File("f.dat", "aaaaaaaabbbbbbbb");
  Task* task = Open(path);
  File("x.dat", "12345678abcdefgh90");
  CursorOn(task, 2);
  ImportCommand(task, "x.dat");
  // The short last record is filled out, as the load fills it.
  EXPECT_EQ(Texts(task), (Strings{"aaaaaaaa", "12345678", "abcdefgh", "90      ", "bbbbbbbb"}));
}

TEST_F(ImportTest, ImportOfALongRecordFollowsTheProfile) {
  // The middle record has 100 characters against a limit of 80, and the records around it show
  // whether the import goes on. Without a setting it stops there, but short stays in the file.
  // Truncation keeps 80 characters and goes on, and automatic increase raises the limit to 100 and
  // takes the record whole.
  File("long.txt", "short\n" + std::string(100, 'x') + "\nafter\n");
  struct Case {
    std::string profile;
    Strings lines;
    std::string message;
    int maxRecLen;
  } cases[] = {
      {"", {"short", "a"},
       "Import file contains a record which exceeds maxiumum record length, import terminated.", 80},
      {"BOOLtruncate=TRUE\n", {"short", std::string(80, 'x'), "after", "a"}, "", 80},
      {"BOOLautoincreasereclen=TRUE\nBOOLautoincreasenotify=TRUE\n",
       {"short", std::string(100, 'x'), "after", "a"},
       "File '" + (dir / "f.txt").string() +
           "' has record which exceeds 'MaxRecordLength'.\n\nIncreased 'MaxRecordLength' to 100 in file profile T.",
       100},
  };
  for (const Case& c : cases) {
    Task* task = OpenLines({"a"}, c.profile);
    CursorOn(task, 1);
    ImportCommand(task, "long.txt");
    EXPECT_EQ(Texts(task), c.lines) << c.profile;
    EXPECT_EQ(Messages(), c.message.empty() ? Strings{} : Strings{c.message}) << c.profile;
    EXPECT_EQ(TaskGetMaxRecLen(task), c.maxRecLen) << c.profile;
    // The raised limit has to reach the profile file as well as the open task.
    if (c.maxRecLen == 100) {
      EXPECT_NE(ProfileFile().find("MaxRecLen=100"), std::string::npos) << ProfileFile();
    }
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(ImportTest, ImportExpandsTabsAndIsOneUndoStep) {
  File("t.txt", "a\tb\n");
  Task* task = OpenLines({"x"}, "TabsIn=4\n");
  // The undo pool is created before the import, so that the import is recorded in it. A single
  // UndoLevel then takes the lines out again.
  UndoPoolCreate(task);
  CursorOn(task, 1);
  ImportCommand(task, "t.txt");
  // With tab stops every 4 columns, the tab after a fills columns 2 to 4 and b lands in column 5.
  EXPECT_EQ(Texts(task), (Strings{"a   b", "x"}));
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), Strings{"x"});
}

// ---------------------------------------------------------------------------
// COPYL

TEST_F(ImportTest, CopyLInsertsAtTheDestination) {
  File("x.txt", Records(2));
  Task* task = OpenLines({"a", "b"});
  // The line command typed beforehand is the destination, and the copy uses it up: the line has no
  // command afterwards. That is why the last COPYL in this test, with nothing typed before it, is
  // refused.
  Enter(task, {{2, "A"}});  // after the last line: at the end of the file
  CopyLCommand(task, "x.txt");
  EXPECT_EQ(Texts(task), (Strings{"a", "b", "r1", "r2"}));
  EXPECT_FALSE(LineHasCommand(TaskGetDataLine(task, 2)));

  Enter(task, {{1, "B"}});
  CopyLCommand(task, "x.txt 2");
  EXPECT_EQ(Texts(task), (Strings{"r2", "a", "b", "r1", "r2"}));

  CopyLCommand(task, "x.txt");
  EXPECT_EQ(Messages(), Strings{"Use A or B line command to set destination for COPYL."});
}

// ---------------------------------------------------------------------------
// BOUNDS

TEST_F(ImportTest, BoundsOperandsAndRefusals) {
  // An asterisk keeps the bound in force, so * 72 on 5,60 gives 5,72. Without operands the bounds
  // open to the whole record of 80, less the number columns: COBOL starts at 7, STD ends at 72,
  // and COB+STD does both. A refused operand leaves 5,60 in place.
  struct Case {
    std::string profile, operand;
    int left, right;
    std::string message;
  } cases[] = {
      {"Bounds=5,60\n", "* 72", 5, 72, ""},
      {"Bounds=5,60\n", "10 *", 10, 60, ""},
      {"Bounds=5,60\n", "3 500", 3, 80, ""},  // never past the record length
      {"Bounds=5,60\n", "", 1, 80, ""},
      {"NumberType=COBOL\n", "", 7, 80, ""},
      {"NumberType=STD\n", "", 1, 72, ""},
      {"NumberType=COB+STD\n", "", 7, 72, ""},
      {"Bounds=5,60\n", "10", 5, 60, "BOUNDS: parm two must be number or asterisk."},
      {"Bounds=5,60\n", "0 10", 5, 60, "BOUNDS: left bound may not be 0"},
      {"Bounds=5,60\n", "x 10", 5, 60, "BOUNDS: parm one must be number or asterisk."},
      {"Bounds=5,60\n", "3 y", 5, 60, "BOUNDS: parm two must be number or asterisk."},
      {"Bounds=5,60\n", "20 10", 5, 60, "BOUNDS: right bound must greater or equal to left bound"},
  };
  for (const Case& c : cases) {
    Task* task = OpenLines({"a"}, c.profile);
    EXPECT_EQ(BoundsCommand(task, c.operand), c.message.empty() ? 0 : -1) << c.operand;
    EXPECT_EQ(TaskGetBoundsLeft(task), c.left) << c.profile << c.operand;
    EXPECT_EQ(TaskGetBoundsRight(task), c.right) << c.profile << c.operand;
    EXPECT_EQ(Messages(), c.message.empty() ? Strings{} : Strings{c.message}) << c.operand;
    // Bounds that were accepted are also written to the profile file, in the form Bounds=5,72.
    if (c.message.empty()) {
      EXPECT_NE(ProfileFile().find("Bounds=" + std::to_string(c.left) + "," + std::to_string(c.right)),
                std::string::npos)
          << ProfileFile();
    }
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(ImportTest, BoundsRedrawsTheBndsLines) {
  Task* task = OpenLines({"a"});
  Enter(task, {{1, "BNDS"}});
  BoundsCommand(task, "2 6");
  // The marks stand in the columns of the bounds: with 2 and 6 there is one blank, the left mark,
  // three blanks and the right mark.
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (LineGetType(l) == LineType::Bnds) {
      EXPECT_EQ(LineView(l), " <   >");
    }
  }
  // The loop above would also pass if no BNDS line were left, so the count makes sure that there
  // is one.
  EXPECT_EQ(CountOfType(task, LineType::Bnds), 1);
}

// ---------------------------------------------------------------------------
// CREATE and REPLACE

TEST_F(ImportTest, CreateWritesTheCopyBlock) {
  Task* task = OpenLines({"a", "b", "c"});
  Enter(task, {{1, "CC"}, {2, "CC"}});
  EXPECT_EQ(CreateReplaceRun(task, "out.txt", kCreateMode), 0);
  EXPECT_EQ(ReadAll(dir / "out.txt"), "a\nb\n");
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"File created", 0}}));
  EXPECT_EQ(Texts(task), (Strings{"a", "b", "c"}));
  EXPECT_FALSE(LineHasCommand(TaskGetDataLine(task, 1)));

  ShownMessages().clear();
  Enter(task, {{3, "C"}});
  // CREATE never writes over a file, so the second call fails and the old bytes stay. REPLACE with
  // the same name succeeds and leaves only the new block in the file.
  EXPECT_EQ(CreateReplaceRun(task, "out.txt", kCreateMode), -1);
  EXPECT_EQ(Messages(), Strings{"File exists, can not CREATE."});
  EXPECT_EQ(ReadAll(dir / "out.txt"), "a\nb\n");

  ShownMessages().clear();
  Enter(task, {{3, "C"}});
  EXPECT_EQ(CreateReplaceRun(task, "out.txt", kReplaceMode), 0);
  EXPECT_EQ(ReadAll(dir / "out.txt"), "c\n");
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"File replaced", 0}}));
}

TEST_F(ImportTest, CreateWaitsForTheBlockAndMoveDeletesOnlyWhatWasWritten) {
  Task* task = OpenLines({"a", "b", "c"});
  // Without a marked block the call returns -1, yet the request is kept. The pass that Enter runs
  // later finds the MM block and finishes the CREATE itself, with no second call, and then the
  // waiting mark is back at 0.
  EXPECT_EQ(CreateReplaceRun(task, "moved.txt", kCreateMode), -1);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"CREATE waiting for CC or MM block.", 0}}));
  Enter(task, {{2, "MM"}, {3, "MM"}});
  EXPECT_EQ(ReadAll(dir / "moved.txt"), "b\nc\n");
  EXPECT_EQ(Texts(task), Strings{"a"});
  EXPECT_EQ(task->createReplaceWaiting, 0);

  // A write that fails keeps the lines.
  ShownMessages().clear();
  // The lines of a move are deleted only after the write succeeded. Here moved.txt exists already,
  // so the CREATE is refused and line a must remain.
  Enter(task, {{1, "M"}});
  EXPECT_EQ(CreateReplaceRun(task, "moved.txt", kCreateMode), -1);
  EXPECT_EQ(Texts(task), Strings{"a"});
  EXPECT_EQ(Messages(), Strings{"File exists, can not CREATE."});
}

TEST_F(ImportTest, ReplaceThatFailsWritingKeepsTheOldFileAndTheMovedLines) {
  std::string target = File("full.txt", "old\n");
  Task* task = OpenLines({"a", "b", "c"});
  Enter(task, {{1, "MM"}, {2, "MM"}});
  // A full disk: the second record fails.
  SaveSetWriteHook([](std::int64_t written, std::size_t) { return written > 0 ? -1 : 0; });
  EXPECT_EQ(CreateReplaceRun(task, "full.txt", kReplaceMode), -1);
  SaveSetWriteHook(nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].starts_with("EXPORT: unable to write the file, it was not changed.")) << Messages()[0];
  // A failed REPLACE must leave both sides as they were: the target keeps its old bytes although
  // one record had gone through, and the MM lines are still in the task.
  EXPECT_EQ(ReadAll(target), "old\n");
  EXPECT_EQ(Texts(task), (Strings{"a", "b", "c"}));
}

TEST_F(ImportTest, ReplaceRefusesAFileBeingEdited) {
  std::string held = File("held.txt", "theirs\n");
  // This handle keeps the file open for reading and writing until the test ends, as another editor
  // would. The REPLACE has to notice that and give up before it touches the bytes.
  HeldFile other;
  ASSERT_TRUE(other.Open(held, HeldFileMode::ReadWrite, true));
  Task* task = OpenLines({"a"});
  Enter(task, {{1, "C"}});
  EXPECT_EQ(CreateReplaceRun(task, "held.txt", kReplaceMode), -1);
  EXPECT_EQ(Messages(), Strings{"File is being edited, can not REPLACE."});
  EXPECT_EQ(ReadAll(held), "theirs\n");
}

TEST_F(ImportTest, CreatedFileComesBackByImport) {
  File("f.txt", "");
  Task* task = OpenLines({"one", "two", "three"});
  Enter(task, {{1, "CC"}, {3, "CC"}});
  ASSERT_EQ(CreateReplaceRun(task, "block.txt", kCreateMode), 0);
  CursorOn(task, 1);
  ImportCommand(task, "block.txt 2");
  EXPECT_EQ(Texts(task), (Strings{"two", "three", "one", "two", "three"}));
}

}  // namespace
