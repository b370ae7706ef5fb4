// COPY, CUT and PASTE with the clipboard's forms byte for byte, the column
// commands and their ranges, and EXPORT with its refusals and failures.
#include "editor/clipboard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editcmd.h"
#include "editor/exportcmd.h"
#include "document/recordwrite.h"
#include "editor/filesave.h"
#include "editor/find.h"
#include "editor/linecmd.h"
#include "editor/lineops.h"
#include "editor/selection.h"
#include "platform/clipboard.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Fixture for the tests of this file. A test opens a task, puts text on the clipboard or makes a
// selection, runs a command through Exec or calls the function directly, and then compares
// messages, lines, clipboard and files. The clipboard and the save hook are reached through free
// functions, not through the task, so a test sets what it depends on.
class ClipboardTest : public ScreenTaskFixture {
 protected:
  // The base runs first because the lines after it write through s.
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 10;
    s->visibleCols = 40;
    // The paste test issues UNDO and expects its four lines back, which needs undo switched on.
    s->undoEnabled = true;
  }
  // Clears the write hook even when a test stops early at an ASSERT. A hook left set would go on
  // deciding about the writes of later tests.
  void TearDown() override {
    SaveSetWriteHook(nullptr);
    ScreenTaskFixture::TearDown();
  }

  // Hides the base function of the same name and adds the focus on the edit pane. A null task is
  // handed on unchanged, so the caller's ASSERT_TRUE reports the failed open.
  Task* OpenLines(const Strings& lines, const std::string& profile = "") {
    Task* task = ScreenTaskFixture::OpenLines(lines, profile);
    if (task) task->focusPane = kFocusPaneEdit;
    return task;
  }
  // The lines under a profile of exactly this text.
  Task* OpenWithProfile(const Strings& lines, const std::string& name, const std::string& profile,
                        const std::string& end = "\n") {
    // The stream is a temporary and is closed at the end of this statement, so the profile is
    // complete on disk before Open reads it. Binary mode keeps its bytes as given.
    std::ofstream(dir / "profiles" / (name + ".fp"), std::ios::binary) << profile;
    VarSetValue(s, "ZPROFILE", name);
    std::string bytes;
    for (const std::string& l : lines) bytes += l + end;
    Task* task = Open(File(name + ".txt", bytes));
    // Drops what opening the file may have shown, so a test compares the messages of its own
    // commands.
    ShownMessages().clear();
    return task;
  }
  static std::string Clip() { return ClipboardGetText(CodePage::Iso8859).value_or("<none>"); }
  // ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper: the
  // test is marked failed but runs on.
  static void SetClip(const std::string& text) { ASSERT_TRUE(ClipboardSetText(text, CodePage::Iso8859)); }
};

TEST_F(ClipboardTest, CopyPutsTheSelectionInItsFormByteForByte) {
  struct Case {
    const char* name;
    Strings lines;
    const char* profile;
    const char* select;  // "" copies the cursor line (line 2)
    std::string clip;
  } cases[] = {
      {"cursor line", {"one", "two"}, "", "", "two\r\n"},
      {"part of one line", {"0123456789AB"}, "", "SELECT STREAM 1 5 1 9", "45678"},
      {"past the end of the line", {"0123"}, "", "SELECT STREAM 1 3 1 20", "23"},
      {"stream", {"abcdef", "ghi", "jklm"}, "", "SELECT STREAM 1 3 3 2", "cdef\r\nghi\r\njk\r\n"},
      {"whole lines", {"abcdef", "ghi", "jklm"}, "", "SELECT WHOLELINE 1 1 2 1", "abcdef\r\nghi\r\n"},
      {"block", {"abcdef", "gh", "jklm"}, "", "SELECT BLOCK 1 2 3 4", "bcd\r\nh  \r\nklm\r\n"},
      {"COBOL numbers", {"000100 abcdefghijk", "000200 lmnopq"}, "NumberType=COBOL\n", "SELECT STREAM 1 10 2 8",
       "000000   cdefghijk\r\n000200 l\r\n"},
      {"COBOL numbers, start in the field", {"000100 abc", "000200 lmn"}, "NumberType=COBOL\n",
       "SELECT STREAM 1 4 2 3", "100 abc\r\n000\r\n"},
      {"standard numbers", {"abcdef", "ghi"}, "NumberType=STANDARD\n", "SELECT STREAM 1 3 2 2", "  cdef\r\ngh\r\n"},
  };
  // In the number cases the first line is filled on the left so that its text keeps its column.
  // With COBOL numbers and a start at column 10, columns 1 to 6 become zeros and 7 to 9 blanks,
  // and "c" stays in column 10. A start at column 4, inside the number field, adds no filler. With
  // standard numbers a start at column 3 puts two blanks in front.
  for (const Case& c : cases) {
    Task* task = OpenLines(c.lines, c.profile);
    ASSERT_TRUE(task) << c.name;
    // If COPY put nothing on the clipboard, "old" would still be there and the comparison would
    // fail.
    SetClip("old");
    CursorAt(task, 2, 1);
    if (*c.select) {
      EXPECT_EQ(Exec(c.select), Strings{}) << c.name;
    }
    EXPECT_EQ(Exec("COPY"), Strings{}) << c.name;
    EXPECT_EQ(Clip(), c.clip) << c.name;
    EXPECT_FALSE(TaskHasSelection(task)) << c.name;  // COPY clears it
    DestroyTask(task);
  }
}

TEST_F(ClipboardTest, CopyTakesTheHiddenLinesAndWarnsOfNulBytes) {
  // The length 3 is needed because a string built from the bare literal would end at the zero
  // byte.
  Task* task = OpenLines({"a", "b", "c", std::string("d\0e", 3)});
  ASSERT_TRUE(task);
  LineExecExcludeRange(task, TaskGetDataLine(task, 2), TaskGetDataLine(task, 3));
  RebuildExcludedPlaceholders(task);
  Exec("SELECT ALL");
  EXPECT_EQ(Exec("COPY"),
            Strings{"CUT/COPY of data with x'00' will result in premature end at paste time, use MM or CC."});
  // The length is 14: three lines of one character and CR LF make 9, and the last line of three
  // characters and CR LF makes 5.
  EXPECT_EQ(Clip(), std::string("a\r\nb\r\nc\r\nd\0e\r\n", 14));
}

TEST_F(ClipboardTest, CutDeletesOnlyWhatReachedTheClipboard) {
  Task* task = OpenLines({"keep", "cut me", "keep too"});
  ASSERT_TRUE(task);
  CursorAt(task, 2, 1);
  backend->SetClipboardRefuses(true);
  EXPECT_EQ(Exec("CUT"), Strings{"Unable to put the text on the clipboard, nothing copied."});
  EXPECT_EQ(Texts(task), (Strings{"keep", "cut me", "keep too"}));
  backend->SetClipboardRefuses(false);
  // The cursor is set again so that the second CUT does not depend on where the refused one left
  // it.
  CursorAt(task, 2, 1);
  EXPECT_EQ(Exec("CUT"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"keep", "keep too"}));
  EXPECT_EQ(Clip(), "cut me\r\n");
  TaskSetBrowse(task, true);
  EXPECT_EQ(Exec("CUT"), Strings{"In BROWSE, no modify allowed"});
}

TEST_F(ClipboardTest, PastedLinesGoBeforeTheCursorLineAndAStreamIntoIt) {
  Task* task = OpenLines({"l1", "l2", "l3", "l4"});
  ASSERT_TRUE(task);
  // CR LF and a bare LF both end a line here, so this text is three lines. "XY" further down has
  // no line end and is pasted as a stream.
  SetClip("p1\r\np2\np3\r\n");
  CursorAt(task, 3, 1);
  EXPECT_EQ(Exec("PASTE"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"l1", "l2", "p1", "p2", "p3", "l3", "l4"}));
  // The cursor is back on the line the lines went before.
  EXPECT_EQ(LineView(TaskGetCursorLine(task)), "l3");
  // One UNDO takes back the three pasted lines together.
  Exec("UNDO");
  EXPECT_EQ(Texts(task), (Strings{"l1", "l2", "l3", "l4"}));

  SetClip("XY");
  // Column 2 lies between "l" and "2", so the line becomes "lXY2". The cursor moves behind the two
  // inserted characters, from column 2 to 4.
  CursorAt(task, 2, 2);
  EXPECT_EQ(Exec("PASTE"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"l1", "lXY2", "l3", "l4"}));
  EXPECT_EQ(TaskGetCursorColumn(task), 4);

  // A stream replaces the selection it is pasted over.
  Exec("SELECT STREAM 1 1 1 2");
  // Columns 1 to 2 are the whole of "l1", so "XY" alone is left. The cursor stands right behind
  // the selection, where a plain insert would have given "l1XY".
  CursorAt(task, 1, 3);
  EXPECT_EQ(Exec("PASTE"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"XY", "lXY2", "l3", "l4"}));
}

TEST_F(ClipboardTest, PasteRefusalsChangeNothing) {
  Task* task = OpenLines({"l1", "l2"});
  ASSERT_TRUE(task);
  SetClip("");
  CursorAt(task, 1, 1);
  EXPECT_EQ(Exec("PASTE"), Strings{"Clipboard is empty."});

  // A pending A or B takes lines but no stream, and the selection stays.
  SetClip("stream");
  Exec("SELECT WHOLELINE 2 1 2 1");
  // A line command is put in place in three steps: the text is set on the line, the line is added
  // to the pending ones, and ProcessLineCommands works through them. The next test uses the same
  // order.
  LineSetCommand(TaskGetDataLine(task, 1), "A");
  PendingLineCmdAdd(task, TaskGetDataLine(task, 1));
  ProcessLineCommands(task);
  // The refusal leaves the A pending. The later PASTE of a whole line relies on it, since it has
  // no cursor line to go by.
  EXPECT_EQ(Exec("PASTE"), Strings{"Not allowed to paste stream after 'A' line."});
  EXPECT_EQ(Texts(task), (Strings{"l1", "l2"}));
  EXPECT_TRUE(TaskHasSelection(task));
  SelClear(task);
  SetClip("new\r\n");
  task->cursorRow = 0;  // the A decides, not the cursor
  EXPECT_EQ(Exec("PASTE"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"l1", "new", "l2"}));
  // The A is used up by the paste: the command area holds nothing but blanks, so a further PASTE
  // finds no destination in it.
  EXPECT_EQ(std::string(LineGetCommand(TaskGetDataLine(task, 1))).find_first_not_of(' '), std::string::npos);

  // Without A, B or a cursor line there is no destination.
  task->cursorRow = 0;
  EXPECT_EQ(Exec("PASTE"), Strings{"You must identify the PASTE destination by one of the following actions:\n\n1) "
                                   "Place the cursor on a line, or\n\n2) Specify an A or B line command."});
  SetClip("xy");
  task->cursorRow = 1;  // the top of file
  EXPECT_EQ(Exec("PASTE"), Strings{"Not allowed to paste stream into non-text line."});
  EXPECT_EQ(Texts(task), (Strings{"l1", "new", "l2"}));
}

TEST_F(ClipboardTest, PastedLinesReplaceTheSelectedLinesAfterAnALine) {
  Task* task = OpenLines({"l1", "l2", "l3"});
  ASSERT_TRUE(task);
  // The line the A points at goes with the selection.
  Exec("SELECT WHOLELINE 2 1 2 1");
  Line* a = TaskGetDataLine(task, 1);
  LineSetCommand(a, "A");
  PendingLineCmdAdd(task, a);
  ProcessLineCommands(task);
  // Processing the A must not have dropped the selection, or the paste would insert without
  // replacing.
  ASSERT_TRUE(TaskHasSelection(task));
  SetClip("n1\r\nn2\r\n");
  EXPECT_EQ(Exec("PASTE"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"l1", "n1", "n2", "l3"}));
}

TEST_F(ClipboardTest, PastedLinesLongerThanTheRecordAreFoldedWithOneMessage) {
  Task* task = OpenLines({"l1"});  // records of 80
  ASSERT_TRUE(task);
  // Folding cuts at 80 and starts each clipboard line afresh: 100 gives 80 and 20, 170 gives 80,
  // 80 and 10. Two lines are too long, but the message comes once.
  SetClip(std::string(100, 'a') + "\r\n" + std::string(170, 'b') + "\r\n");
  CursorAt(task, 1, 1);
  EXPECT_EQ(Exec("PASTE"),
            Strings{"Clipboard contains lines longer than max rec length for receiving file, they will be folded."});
  EXPECT_EQ(Texts(task), (Strings{std::string(80, 'a'), std::string(20, 'a'), std::string(80, 'b'),
                                  std::string(80, 'b'), std::string(10, 'b'), "l1"}));
}

TEST_F(ClipboardTest, PasteTurnsTabsToBlanksWhenTheProfileExpandsThem) {
  Task* task = OpenLines({"l1"}, "TabsIn=4\n");
  ASSERT_TRUE(task);
  // The tab becomes a single blank and is not widened to a tab stop.
  SetClip("a\tb\r\n");
  CursorAt(task, 1, 1);
  Exec("PASTE");
  EXPECT_EQ(Texts(task), (Strings{"a b", "l1"}));
}

TEST_F(ClipboardTest, ColsRangeReadsNumbersLabelsOrTheBlockSelection) {
  Task* task = OpenLines({"l1", "l2", "l3", "l4"});
  ASSERT_TRUE(task);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 3), ".B");
  struct Case {
    const char* operands;
    bool check;
    int first, last, start, end;  // data line numbers, 0 for the top and -1 for the bottom of file
    const char* message;
  } cases[] = {
      {"5", true, 0, -1, 5, 5, ""},
      {"3 7 9", true, 0, -1, 3, 9, ""},
      {".A 4 6", true, 2, -1, 4, 6, ""},
      {".B .A 1 2", true, 2, 3, 1, 2, ""},
      {"x", true, 0, 0, 0, 0, "Parameter must be column number or label."},
      {".NONE 3", true, 0, 0, 0, 0, "Label '.NONE' not found."},
      {".A", true, 0, 0, 0, 0, "Start column must be 1 or greater."},
      {"9 0", true, 0, 0, 0, 0, "End column must be equal or greater than start column."},
      {"9 0", false, 0, -1, 9, 0, ""},
  };
  // Maps the bottom of file to -1 as in the table. The top of file needs no case of its own, since
  // its line number is expected to be 0.
  auto number = [&](Line* l) { return LineGetType(l) == LineType::BottomOfFile ? -1 : LineGetNumber(l); };
  for (const Case& c : cases) {
    ShownMessages().clear();
    ColsRangeSpec r = ColsRange(task, c.operands, c.check);
    // A refusal is an empty range with one message. The zeros in such a row are placeholders and
    // are not compared.
    if (*c.message) {
      EXPECT_TRUE(r.Empty()) << c.operands;
      EXPECT_EQ(Messages(), Strings{c.message}) << c.operands;
      continue;
    }
    ASSERT_FALSE(r.Empty()) << c.operands;
    EXPECT_EQ(number(r.first), c.first) << c.operands;
    EXPECT_EQ(number(r.last), c.last) << c.operands;
    EXPECT_EQ(r.startCol, c.start) << c.operands;
    EXPECT_EQ(r.endCol, c.end) << c.operands;
  }
  ShownMessages().clear();
  EXPECT_TRUE(ColsRange(task, "", true).Empty());
  EXPECT_EQ(Messages(), Strings{"No selection, and no parameters specified."});
  Exec("SELECT STREAM 1 1 2 2");
  EXPECT_TRUE(ColsRange(task, "", true).Empty());
  EXPECT_EQ(Messages(), Strings{"Selection is stream, use CTRL + Mouse to select rectangle."});
  Exec("SELECT BLOCK 2 3 3 5");
  ColsRangeSpec r = ColsRange(task, "", true);
  EXPECT_EQ(Messages(), Strings{});
  ASSERT_FALSE(r.Empty());
  EXPECT_EQ(r.first, TaskGetDataLine(task, 2));
  EXPECT_EQ(r.last, TaskGetDataLine(task, 3));
  EXPECT_EQ(r.startCol, 3);
  EXPECT_EQ(r.endCol, 5);
}

// The steps build on each other, so changing one changes the expected lines of those after it.
// Without labels the commands work on all three lines.
TEST_F(ClipboardTest, ColumnCommandsCopyDeleteInsertAndCut) {
  Task* task = OpenWithProfile({"0123456789abcdefghijklm", "short", "0123456789abcdefghijklmnopq"}, "W",
                               "Recfm=Variable\nMaxRecLen=200\nTabsIn=0\n");
  ASSERT_TRUE(task);
  // Columns 10 to 20 are eleven wide. "short" does not reach them and yields eleven blanks, so the
  // clipboard holds a rectangle.
  EXPECT_EQ(Exec("COLSCOPY 10 20"), Strings{});
  EXPECT_EQ(Clip(), "9abcdefghij\r\n           \r\n9abcdefghij\r\n");
  EXPECT_EQ(Exec("COLSDELETE 2 4"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"0456789abcdefghijklm", "st", "0456789abcdefghijklmnopq"}));
  // The second operand is a count here, not an end column: three blanks go in at column 2.
  EXPECT_EQ(Exec("COLSINSERT 2 3"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"0   456789abcdefghijklm", "s   t", "0   456789abcdefghijklmnopq"}));
  // Too large a count is cut to 60 and still carried out: "s   t" of 5 characters grows to 65. The
  // COLSDELETE of columns 1 to 60 below takes the blanks out again.
  EXPECT_EQ(Exec("COLSINSERT 1 100"), Strings{"Insert limited to 60 columns, repeat command if more needed."});
  EXPECT_EQ(LineGetLength(TaskGetDataLine(task, 2)), 65);
  Exec("COLSDELETE 1 60");
  EXPECT_EQ(Exec("COLSCUT 1 2"), Strings{});
  EXPECT_EQ(Clip(), "0 \r\ns \r\n0 \r\n");
  EXPECT_EQ(Texts(task), (Strings{"  456789abcdefghijklm", "  t", "  456789abcdefghijklmnopq"}));
  // A refused range copies and deletes nothing.
  EXPECT_EQ(Exec("COLSCUT 5 2"), Strings{"End column must be equal or greater than start column."});
  EXPECT_EQ(Clip(), "0 \r\ns \r\n0 \r\n");
  TaskSetBrowse(task, true);
  EXPECT_EQ(Exec("COLSDELETE 1 2"), Strings{"In BROWSE, no modify allowed"});
}

TEST_F(ClipboardTest, ColsPasteInsertsARectangleOfEqualLines) {
  Task* task = OpenLines({"aaaa", "bbbb"});
  ASSERT_TRUE(task);
  struct Refusal {
    const char* clip;
    const char* operands;
    const char* message;
  } refusals[] = {
      {"", "2", "COLSPASTE clipboard is empty."},
      {"stream", "2", "COLSPASTE clipboard contains stream, can not do column paste."},
      {"xy\r\n", "2 3", "COLSPASTE only allowed to specify one column."},
      {"xy\r\n", ".A .B", "Label '.A' not found."},
      {"xy\r\n", "two", "COLSPASTE parameter must be column number or label."},
      {"xy\r\n", "", "COLSPASTE paste column must be in data area."},
  };
  for (const Refusal& r : refusals) {
    SetClip(r.clip);
    // Column 0 is outside the data area. That matters for the row without operands, where the
    // cursor has to supply the column.
    CursorAt(task, 1, 0);
    EXPECT_EQ(Exec(std::string("COLSPASTE ") + r.operands), Strings{r.message}) << r.operands;
    EXPECT_EQ(Texts(task), (Strings{"aaaa", "bbbb"})) << r.operands;
  }
  // One column more than the limit of 1023.
  SetClip(std::string(1024, 'w') + "\r\n");
  EXPECT_EQ(Exec("COLSPASTE 1"), Strings{"COLSPASTE max width allowed for cols paste field is 1023."});

  // Lines of 4, 4 and 5: the first two go in, the third stops the paste.
  SetClip("1234\r\n5678\r\n90123\r\n");
  // The cursor gives both the first line and the column: the rectangle goes in at column 3,
  // between the second and third characters.
  CursorAt(task, 1, 3);
  EXPECT_EQ(Exec("COLSPASTE"),
            Strings{"COLSPASTE clipboard lines do not have uniform length, can not continue."});
  EXPECT_EQ(Texts(task), (Strings{"aa1234aa", "bb5678bb"}));
  // Past the last line new lines are added.
  LineSetLabel(TaskGetDataLine(task, 2), ".L");
  // The label gives the first line and 3 the column. "zw" and "uv" find no line to go into, so new
  // ones are made with two blanks in front to reach column 3.
  SetClip("xy\nzw\nuv\n");
  EXPECT_EQ(Exec("COLSPASTE .L 3"), Strings{});
  EXPECT_EQ(Texts(task), (Strings{"aa1234aa", "bbxy5678bb", "  zw", "  uv"}));
}

// The selection picks lines and its columns are ignored: STREAM 2 2 3 1 writes "two" and "three"
// in full. With padding, "one" gets five blanks to reach the record length of 8. Fixed records are
// written without line ends.
TEST_F(ClipboardTest, ExportWritesTheSelectedLinesWhole) {
  struct Case {
    const char* name;
    const char* profile;
    const char* select;
    std::string bytes;
  } cases[] = {
      {"VAR", "Recfm=Variable\nMaxRecLen=80\n", "SELECT STREAM 2 2 3 1", "two\nthree\n"},
      {"PAD", "Recfm=Variable\nMaxRecLen=8\nBOOLpadblanks=TRUE\n", "SELECT WHOLELINE 1 1 1 1", "one     \n"},
      {"FIX", "Recfm=Fixed\nMaxRecLen=8\n", "SELECT BLOCK 1 2 3 3", "one     two     three   "},
  };
  for (const Case& c : cases) {
    // Fixed-length records stand back to back in their file.
    const bool fixed = std::string(c.name) == "FIX";
    // The fixed case opens one string of 24 bytes with no line end, which the record length of 8
    // splits into three lines.
    Task* task = OpenWithProfile(fixed ? Strings{"one     two     three   "} : Strings{"one", "two", "three"}, c.name,
                                 c.profile, fixed ? "" : "\n");
    ASSERT_TRUE(task) << c.name;
    Exec(c.select);
    const std::string out = (dir / (std::string(c.name) + ".out")).string();
    EXPECT_EQ(ExportCommand(task, out, ExportKind::Export), 0) << c.name;
    EXPECT_EQ(Messages(), Strings{"File created"}) << c.name;
    EXPECT_EQ(ReadAll(out), c.bytes) << c.name;
    EXPECT_FALSE(TaskHasSelection(task)) << c.name;
    DestroyTask(task);
  }
}

// Answer sets the reply to the question that EXPORT asks before it replaces a file. CREATE refuses
// an existing file, and REPLACE refuses a directory.
TEST_F(ClipboardTest, ExportAsksBeforeReplacingAndCreateNeverReplaces) {
  Task* task = OpenLines({"new"});
  ASSERT_TRUE(task);
  const std::string out = File("old.txt", "old\n");
  EXPECT_EQ(Exec("EXPORT old.txt"), Strings{"Use mouse or ZZ line command to make a selection before invoking EXPORT"});
  Exec("SELECT ALL");
  Answer(0);  // Cancel
  ShownMessages().clear();
  EXPECT_EQ(ExportCommand(task, out, ExportKind::Export), -1);
  EXPECT_EQ(ReadAll(out), "old\n");
  EXPECT_FALSE(TaskHasSelection(task));

  // Cancel dropped the selection, so it is made anew.
  Exec("SELECT ALL");
  ShownMessages().clear();
  EXPECT_EQ(ExportCommand(task, out, ExportKind::Create), -1);
  EXPECT_EQ(Messages(), Strings{"File exists, can not CREATE."});
  EXPECT_EQ(ReadAll(out), "old\n");
  EXPECT_EQ(ExportCommand(task, dir.string(), ExportKind::Replace), -1);
  EXPECT_EQ(Messages().back(), "Can not export to directory.");

  // There is no new SELECT here: the selection has outlived the refused CREATE and REPLACE, and
  // this EXPORT writes from it.
  Answer('O');  // OK
  ShownMessages().clear();
  EXPECT_EQ(ExportCommand(task, out, ExportKind::Export), 0);
  EXPECT_EQ(Messages(), Strings{"File replaced"});
  EXPECT_EQ(ReadAll(out), "new\n");
}

// The hook lets a write pass while nothing has been written and fails it afterwards, so the first
// record is already out when the error comes. The target still holds "kept", which shows that it
// is not written in place.
TEST_F(ClipboardTest, ExportFailuresLeaveTheOldFileAndClaimNothing) {
  Task* task = OpenLines({"line one", "line two"});
  ASSERT_TRUE(task);
  const std::string out = File("target.txt", "kept\n");
  // A full disk: the second record fails.
  SaveSetWriteHook([](std::int64_t written, std::size_t) { return written > 0 ? -1 : 0; });
  Exec("SELECT ALL");
  ShownMessages().clear();
  EXPECT_EQ(ExportCommand(task, out, ExportKind::Replace), -1);
  SaveSetWriteHook(nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  // Only the start of the message is compared, which leaves open what may follow it.
  EXPECT_TRUE(Messages()[0].starts_with("EXPORT: unable to write the file, it was not changed.")) << Messages()[0];
  EXPECT_EQ(ReadAll(out), "kept\n");
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3);  // profiles, f.txt, target.txt

  // A directory that cannot take the file.
  File("plain", "x");
  // "plain" is a file, so a path that goes through it as a directory cannot be opened.
  ShownMessages().clear();
  EXPECT_EQ(ExportCommand(task, (dir / "plain" / "out.txt").string(), ExportKind::Export), -1);
  EXPECT_EQ(Messages(), Strings{"EXPORT: unable to open file for write."});
  if (geteuid() != 0) {  // permissions do not hold back the superuser
    std::filesystem::create_directory(dir / "ro");
    // Mode 0500 lets the owner list and enter the directory but not create a file in it.
    chmod((dir / "ro").c_str(), 0500);
    ShownMessages().clear();
    EXPECT_EQ(ExportCommand(task, (dir / "ro" / "out.txt").string(), ExportKind::Export), -1);
    EXPECT_EQ(Messages(), Strings{"EXPORT: unable to open file for write."});
  }
  // Failed exports keep the selection, so the user can try again. Cancel, in the test above, drops
  // it.
  EXPECT_TRUE(TaskHasSelection(task));
}

}  // namespace
