// Typing into a task's lines: insert and overtype within the record rules of
// fixed-length and numbered files, the line-command areas, the hex rows,
// Delete and DELEOL, DATA and HEXIN, the keystroke prompt, CAPS, and the
// Ctrl keys' command text.
#include "editor/typing.h"

#include <memory>
#include <string>
#include <vector>

#include "editor/ctrlkeys.h"
#include "editor/cursor.h"
#include "platform/backend/headless.h"
#include "platform/controls.h"
#include "platform/editfield.h"
#include "platform/window.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Ten digits and 62 blanks. The tests append eight characters to it, which fall into columns 73 to
// 80, the STANDARD number field.
const std::string kNumbers = "0123456789" + std::string(62, ' ');  // columns 1 to 72

// The helpers put the cursor by data line and column and type through EditTypeChar. OpenBytes and
// OpenLines here stand in front of the fixture's own OpenLines, so that focus and message list are
// set up for typing.
class TypingTest : public EditWindowFixture {
 protected:
  void SetUp() override {
    EditWindowFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.BROWSE", "6");
  }

  Task* OpenBytes(const std::string& bytes, const std::string& profile = "", int browse = 0) {
    // The profile is written before the file is opened, since the record format, numbering and
    // character set are taken from it at that time.
    Profile(profile);
    Task* task = Open(File("f.txt", bytes), browse);
    // The task may be null, in which case it is handed back as it is; the tests assert on the
    // result before they use it. The focus must be on the edit pane.
    if (task) task->focusPane = kFocusPaneEdit;
    // Messages from opening the file are dropped, so a test compares just those that its own
    // keystrokes cause.
    ShownMessages().clear();
    return task;
  }
  Task* OpenLines(const Strings& lines, const std::string& profile = "", int browse = 0) {
    std::string bytes;
    // A line end is added to every line, so this cannot make a last line without one; use
    // OpenBytes for that or for fixed records without line ends.
    for (const std::string& l : lines) bytes += l + "\n";
    return OpenBytes(bytes, profile, browse);
  }

  // The cursor on data column d of the n-th data line (0: the top-of-file line).
  static void CursorAt(Task* task, int n, int d) {
    Line* line = n == 0 ? TaskGetFirstLine(task) : TaskGetDataLine(task, n);
    task->cursorRow = TaskRowOfLine(task, line);
    // Screen columns are counted from the left edge and data columns from the start of the line,
    // hence the prefix is added and the horizontal scroll taken off. With a prefix of 6 and no
    // scroll, data column 2 is screen column 8.
    task->cursorCol = task->prefixWidth + d - task->leftOffset;
  }
  static void CursorInPrefix(Task* task, int n, int col) {
    task->cursorRow = TaskRowOfLine(task, TaskGetDataLine(task, n));
    task->cursorCol = col;
  }

  // Types the characters until one is refused; how many went in.
  static int Type(Task* task, const std::string& text) {
    int n = 0;
    for (char c : text) {
      // A result other than 0 is a refusal. The cast keeps codes above 127 from turning negative
      // where char is signed.
      if (EditTypeChar(task, static_cast<unsigned char>(c)) != 0) break;
      ++n;
    }
    return n;
  }
};

// The column may lie past the end of the line or of the record; several cases are about just that.
// An empty message list means that the typing must go through silently.
struct TypeCase {
  const char* title;
  std::string profile;
  std::string bytes;  // the file
  int column;         // data column of the cursor on line 1
  bool insert;
  std::string typed;
  std::string line;  // line 1 afterwards
  Strings messages;
};

TEST_F(TypingTest, InsertAndOvertypeKeepTheRecordRules) {
  const std::string full(80, 'x');
  // Two records of 80 columns with their numbers in place, so the file is numbered from the start
  // and the cases see the effect of the keystroke alone.
  const std::string numbered = kNumbers + "00000100\n" + kNumbers + "00000200\n";
  // A shift stays within its field and uses up blanks at the field's end. STANDARD: XY at column
  // 10 moves the 9 to column 12 and the number stays in 73. COBOL: columns 1 to 6 are "12345 ", X
  // at 3 gives "12X345" and "abc" stays at 7. MaxRecLen=10: "abcdefgh" and two blanks have room
  // for X and Y, and Z is refused.
  const TypeCase cases[] = {
      {"fixed-length record without trailing blanks: no room to insert", "Recfm=Fixed\n", full + full, 1, true, "A",
       full, {"Insert would exceed maximum record length or overrun line number field."}},
      {"the same keystroke in overtype mode replaces the character", "Recfm=Fixed\n", full + full, 1, false, "A",
       "A" + full.substr(1), {}},
      {"fixed-length short record is filled to its length first", "Recfm=Fixed\nMaxRecLen=10\n", "abc", 2, true, "X",
       "aXbc      ", {}},
      {"STANDARD numbers stay in place while columns 10 to 72 shift", "NumberType=STANDARD\nNumberAuto=None\n",
       numbered, 10, true, "XY", "012345678XY9" + std::string(60, ' ') + "00000100", {}},
      {"STANDARD number field refuses insertion while NUMAUTO is on", "NumberType=STANDARD\nNumberAuto=Full\n",
       numbered, 75, true, "1", kNumbers + "00000100",
       {"Not allowed to insert chars in line number field, use overtype."}},
      {"STANDARD number field refuses overtyping while NUMAUTO is on", "NumberType=STANDARD\nNumberAuto=Full\n",
       numbered, 75, false, "1", kNumbers + "00000100",
       {"Not allowed to overtype line number field when NUMAUTO is on."}},
      {"STANDARD number field takes insertion within itself without NUMAUTO", "NumberType=STANDARD\nNumberAuto=None\n",
       kNumbers + "1234567 \n", 73, true, "9", kNumbers + "91234567", {}},
      {"COBOL without NUMAUTO shifts columns 3 to 6 only", "NumberType=COBOL\nNumberAuto=None\n", "12345 abc\n", 3,
       true, "X", "12X345abc", {}},
      {"COB+STD shifts the text between both number fields", "NumberType=COB+STD\nNumberAuto=None\n",
       "000100ab" + std::string(64, ' ') + "00000100\n", 8, true, "X", "000100aXb" + std::string(63, ' ') + "00000100",
       {}},
      {"variable-length record drops trailing blanks to make room", "MaxRecLen=10\n", "abcdefgh  \n", 1, true, "XYZ",
       "XYabcdefgh", {"Insert would exceed maximum record length."}},
      {"insertion after the end pads like overtyping", "", "ab\n", 5, true, "X", "ab  X", {}},
      {"overtyping past the record length is refused", "MaxRecLen=10\n", "abc\n", 11, false, "X", "abc",
       {"Overtype string would exceed maximum record length."}},
      {"overtyping after the end pads the gap with blanks", "", "abcde\n", 9, false, "X", "abcde   X", {}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The mode belongs to the session and not to the task, so it is set for each case and would
    // otherwise carry over.
    s->insertMode = c.insert;
    Task* task = OpenBytes(c.bytes, c.profile);
    ASSERT_NE(task, nullptr);
    CursorAt(task, 1, c.column);
    // The count is not checked here; a keystroke refused halfway shows in the line and in the
    // messages.
    Type(task, c.typed);
    EXPECT_EQ(Texts(task).at(0), c.line);
    EXPECT_EQ(Messages(), c.messages);
    DestroyTask(task);
  }
}

// Success returns 0 and moves the cursor on by one, from column 2 to 3. Column 81 is past the
// default record length of 80, so the second keystroke returns -1 and changes neither cursor nor
// text.
TEST_F(TypingTest, ASuccessfulKeystrokeMovesTheCursorAndMarksTheTaskModified) {
  s->insertMode = false;
  Task* task = OpenLines({"abc"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 2);
  EXPECT_EQ(EditTypeChar(task, 'X'), 0);
  EXPECT_EQ(TaskGetCursorColumn(task), 3);
  EXPECT_EQ(task->modified, 1);
  // A refused one leaves the cursor where it was.
  CursorAt(task, 1, 81);
  EXPECT_EQ(EditTypeChar(task, 'X'), -1);
  EXPECT_EQ(TaskGetCursorColumn(task), 81);
  EXPECT_EQ(Texts(task), (Strings{"aXc"}));
}

// The text field ends in column 72. Deleting the 2 in column 3 pulls the rest left and a blank
// fills column 72; DELEOL from column 5 leaves "0134" and 68 blanks. The number in 73 to 80 does
// not move in either case.
TEST_F(TypingTest, DeleteAndDeleolMoveTextOnlyWithinTheField) {
  Task* task = OpenBytes(kNumbers + "00000100\nabcdef\n", "NumberType=STANDARD\nNumberAuto=None\nMaxRecLen=80\n");
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 3);
  DeleteAtCursor(task);
  EXPECT_EQ(Texts(task).at(0), "013456789" + std::string(63, ' ') + "00000100");
  CursorAt(task, 1, 5);
  DelEolCommand(task);
  EXPECT_EQ(Texts(task).at(0), "0134" + std::string(68, ' ') + "00000100");
  EXPECT_EQ(TaskGetCursorColumn(task), 5) << "DELEOL leaves the cursor";
  EXPECT_TRUE(Messages().empty());
}

// Without a field the line gets shorter instead of being filled with blanks. Past the end both
// commands leave the line alone and say nothing, while DELEOL outside a data line is refused with
// a message.
TEST_F(TypingTest, DeleteAndDeleolInAVariableLengthLine) {
  Task* task = OpenLines({"abcdef"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 2);
  DeleteAtCursor(task);
  EXPECT_EQ(Texts(task), (Strings{"acdef"}));
  CursorAt(task, 1, 9);  // after the end: nothing to delete
  DeleteAtCursor(task);
  DelEolCommand(task);
  EXPECT_EQ(Texts(task), (Strings{"acdef"}));
  CursorAt(task, 1, 3);
  DelEolCommand(task);
  EXPECT_EQ(Texts(task), (Strings{"ac"}));
  // Row 0 is the command field, so there is no line under the cursor.
  task->cursorRow = 0;
  DelEolCommand(task);
  EXPECT_EQ(Messages(), (Strings{"The cursor must be on a data line to do DELEOL."}));
}

// Browsing protects the text but not the line-command area, so commands can be typed, closed up
// and erased there.
TEST_F(TypingTest, TheLineCommandAreaTakesCommandsAlsoInBrowse) {
  Task* task = OpenLines({"one", "two"}, "", 1);
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  CursorInPrefix(task, 1, 1);
  EXPECT_EQ(Type(task, "cc3"), 3);
  // The command is kept at its full width of 9 and filled with blanks, so comparisons must include
  // them.
  EXPECT_STREQ(LineGetCommand(line), "cc3      ");
  EXPECT_EQ(task->cursorCol, 4);
  // Typing also has to enter the line among the pending commands, and erasing has to take it out
  // again; the text of the area alone would not show that.
  ASSERT_NE(TaskGetFirstPendingLineCmd(task), nullptr);
  EXPECT_EQ(TaskGetFirstPendingLineCmd(task)->line, line);
  // Delete pulls the rest of the area left; a blank area is no command.
  CursorInPrefix(task, 1, 2);
  DeleteAtCursor(task);
  EXPECT_STREQ(LineGetCommand(line), "c3       ");
  EXPECT_NE(TaskGetFirstPendingLineCmd(task), nullptr);
  // A typed blank erases the rest of the area.
  CursorInPrefix(task, 1, 1);
  EditTypeChar(task, ' ');
  EXPECT_STREQ(LineGetCommand(line), "         ");
  EXPECT_EQ(TaskGetFirstPendingLineCmd(task), nullptr);
  // A blank typed in the area erases from the cursor on and leaves the cursor there, unlike other
  // characters, which move it.
  EXPECT_EQ(task->cursorCol, 1);
  // The text of a browse task is not for typing.
  CursorAt(task, 2, 1);
  EXPECT_EQ(EditTypeChar(task, 'x'), -1);
  DeleteAtCursor(task);
  // One message for the typed character and one for the deletion; both must be refused.
  EXPECT_EQ(Messages(), (Strings{"In BROWSE, no modify allowed", "In BROWSE, no modify allowed"}));
  EXPECT_EQ(Texts(task), (Strings{"one", "two"}));
}

// A label occupies the same area as a command. Delete and DELEOL each remove it whole, not one
// character of it, and no pending command is left behind.
TEST_F(TypingTest, DeleteInTheLineCommandAreaClearsTheLabel) {
  Task* task = OpenLines({"one"});
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  LineSetLabel(line, ".HERE");
  CursorInPrefix(task, 1, 1);
  DeleteAtCursor(task);
  EXPECT_EQ(LineHasLabel(line), 0);
  EXPECT_EQ(TaskGetFirstPendingLineCmd(task), nullptr);
  LineSetLabel(line, ".HERE");
  DelEolCommand(task);
  EXPECT_EQ(LineHasLabel(line), 0);
  // Delete closes up the area the screen shows; what lies past its width
  // never moves into it.
  const int width = task->prefixWidth;
  // If the shown area were as wide as the stored command, there would be no hidden part and the
  // check below would prove nothing.
  ASSERT_LT(width, kLineCmdWidth);
  LineSetCommand(line, "cc3456789");
  DeleteAtCursor(task);
  // With a width of 6 the area shows "cc3456". Delete makes it "c3456" and a blank; the 7 behind
  // it must not be pulled in.
  EXPECT_EQ(std::string(LineGetCommand(line), width), std::string("c3456789").substr(0, width - 1) + " ");
}

TEST_F(TypingTest, NonDataLinesRefuseTextButEditedBndsLinesAreKept) {
  Task* task = OpenLines({"one"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 0, 1);
  EXPECT_EQ(EditTypeChar(task, 'x'), -1);
  EXPECT_EQ(Messages(), (Strings{"This line is not modifiable."}));
  Line* bnds = LineNew(task, "<   >", 5);
  LineSetType(bnds, LineType::Bnds);
  TaskInsertLineBefore(task, TaskGetDataLine(task, 1), bnds);
  // The new line was put in by hand, so the frame has to be rebuilt before its row can be looked
  // up.
  TaskFrameRebuild(task);
  ShownMessages().clear();
  s->insertMode = false;
  task->cursorRow = TaskRowOfLine(task, bnds);
  // Column 4 of the text behind a prefix of 6, the last blank in "<   >".
  task->cursorCol = 6 + 4;
  EXPECT_EQ(EditTypeChar(task, '|'), 0);
  EXPECT_EQ(LineView(bnds), std::string_view("<  |>"));
  // An edited BNDS line is more than changed text: the task must remember which line it is and
  // that it was edited.
  EXPECT_EQ(task->bndsLine, bnds);
  EXPECT_EQ(task->bndsEdited, 1);
  EXPECT_TRUE(Messages().empty());
}

// The typed digit replaces one half of the code of the character above, the other half is kept. 4
// over the high half of '1' (x'31') gives x'41', an A. In insert mode the same code goes in as a
// new character before the '1'.
TEST_F(TypingTest, HexRowsTypeANibbleOfTheCharacterAbove) {
  for (bool insert : {false, true}) {
    s->insertMode = insert;
    Task* task = OpenLines({"12"});
    ASSERT_NE(task, nullptr);
    task->hexMode = true;
    // Setting hexMode alone does not give the rows; they have to be switched on before the row
    // numbers below mean anything. The rows under a data line are the high halves, the low halves
    // and a separator.
    TaskHexRowsOn(task);
    const int dataRow = TaskRowOfLine(task, TaskGetDataLine(task, 1));
    ASSERT_GT(dataRow, 0);
    task->cursorRow = dataRow + 1;  // the high nibbles
    task->cursorCol = 6 + 1;
    EXPECT_EQ(EditTypeChar(task, '4'), 0);
    EXPECT_EQ(Texts(task), (Strings{insert ? "A12" : "A2"}));
    EXPECT_EQ(task->cursorRow, dataRow + 1) << "back on the hex row";
    EXPECT_EQ(task->cursorCol, 6 + 2);
    task->cursorRow = dataRow + 2;  // the low nibbles
    // The cursor is now on the second character. Its low half becomes A: in overtype mode '2'
    // (x'32') turns into x'3A', a colon; in insert mode the '1' there lends its high half 3 to the
    // same result.
    EXPECT_EQ(EditTypeChar(task, 'a'), 0);
    EXPECT_EQ(Texts(task), (Strings{insert ? "A:12" : "A:"}));
    task->cursorRow = dataRow + 3;
    EXPECT_EQ(EditTypeChar(task, '4'), -1);
    EXPECT_EQ(Messages(), (Strings{"Not allowed to enter data on hex separator line."}));
    ShownMessages().clear();
    task->cursorRow = dataRow + 1;
    // A column inside the prefix: hex rows have no line-command area of their own, so the D is
    // refused.
    task->cursorCol = 2;
    EXPECT_EQ(EditTypeChar(task, 'D'), -1);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Line command or label not allowed on hex line", 0}}));
    DestroyTask(task);
  }
}

// Blanks before and between the pairs are skipped and small letters are accepted: "41 4a" types A
// and J over "bc", and the cursor goes from column 2 to 4.
TEST_F(TypingTest, HexInTypesPairsOfDigits) {
  s->insertMode = false;
  Task* task = OpenLines({"abcdef"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 2);
  EXPECT_EQ(HexInCommand(task, "  41 4a"), 0);
  EXPECT_EQ(Texts(task), (Strings{"aAJdef"}));
  EXPECT_EQ(TaskGetCursorColumn(task), 4);
  const struct {
    std::string operand;
    const char* message;
  } refused[] = {
      {"", "HEXIN requires hex codes in parameter string."},
      {"4", "HEXIN input must be in pairs."},
      {"41 4", "HEXIN input must be in pairs."},
      {"4G", "HEXIN digit must be in range 0..9  A..F"},
      {"41 x1", "HEXIN digit must be in range 0..9  A..F"},
  };
  for (const auto& r : refused) {
    ShownMessages().clear();
    EXPECT_EQ(HexInCommand(task, r.operand), -1) << r.operand;
    EXPECT_EQ(Messages(), (Strings{r.message})) << r.operand;
  }
  EXPECT_EQ(Texts(task), (Strings{"aAJdef"})) << "a refused operand types nothing";
  ShownMessages().clear();
  // From here on the operand is good and just the place is wrong: first the prefix area, then the
  // top-of-file line, each with its own message.
  CursorInPrefix(task, 1, 2);
  EXPECT_EQ(HexInCommand(task, "41"), -1);
  CursorAt(task, 0, 1);
  EXPECT_EQ(HexInCommand(task, "41"), -1);
  EXPECT_EQ(Messages(), (Strings{"HEXIN cursor must in data portion of text line.", "HEXIN cursor must on text line."}));
}

TEST_F(TypingTest, HexInTranslatesTheCodesOfAnEbcdicFile) {
  s->insertMode = false;
  s->substChar = '?';
  Task* task = OpenBytes("\x81\x82\x83\x40\x40\x40\x40\x40", "Recfm=Fixed\nMaxRecLen=8\nCharsetFile=EBCDIC\n");
  ASSERT_NE(task, nullptr);
  // Confirms that the file was translated on reading; without that the codes compared below would
  // say nothing.
  ASSERT_EQ(Texts(task), (Strings{"abc     "}));
  CursorAt(task, 1, 1);
  EXPECT_EQ(HexInCommand(task, "C1 2a"), 0);
  // The code without a character is kept by the display code that stands for it.
  std::string line = Texts(task).at(0);
  std::string codes(line.size(), '\0');
  // Translating the line back shows which codes it stands for. x'C1' is the letter A, and x'2A'
  // has no character of its own, yet must come back as x'2A' and not as the code of the question
  // mark.
  CharsetTranslate(s, Charset::Iso8859, Charset::Ebcdic, line.data(), codes.data(), 8, 'F');
  EXPECT_EQ(codes, "\xC1\x2A\x83\x40\x40\x40\x40\x40");
  EXPECT_EQ(Messages(),
            (Strings{"EBCDIC character code x'2A' can not be translated to ASCII-ISO8859, '?' character substituted."}));
}

// A quoted operand ends at its closing quote, so the c after it is dropped. Without quotes the
// operand is typed as it stands, and a quote that is never closed takes the rest. The cursor moves
// with the text, so each command goes on behind the last one.
TEST_F(TypingTest, DataTypesItsTextQuotedOrNot) {
  s->insertMode = true;
  Task* task = OpenLines({"xy"});
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 2);
  EXPECT_EQ(DataCommand(task, "  'a b' c"), 0);
  EXPECT_EQ(Texts(task), (Strings{"xa by"}));
  EXPECT_EQ(DataCommand(task, "cd"), 0);
  EXPECT_EQ(Texts(task), (Strings{"xa bcdy"}));
  EXPECT_EQ(DataCommand(task, "\"unclosed"), 0);
  EXPECT_EQ(Texts(task), (Strings{"xa bcdunclosedy"}));
  EXPECT_EQ(DataCommand(task, ""), -1);
  CursorInPrefix(task, 1, 3);
  EXPECT_EQ(DataCommand(task, "z"), -1);
  EXPECT_EQ(Messages(), (Strings{"DATA command requires one parameter: P1=data",
                                 "DATA command only valid in data area, command ignored."}));
}

// Eight characters in a record of 10 leave room for two. The 1 and 2 stay in the line although the
// command as a whole returns -1, so a refusal here does not mean that nothing changed.
TEST_F(TypingTest, DataStopsAtTheFirstRefusedCharacter) {
  s->insertMode = true;
  Task* task = OpenLines({"abcdefgh"}, "MaxRecLen=10\n");
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 1);
  EXPECT_EQ(DataCommand(task, "12345"), -1);
  EXPECT_EQ(Texts(task), (Strings{"12abcdefgh"}));
  EXPECT_EQ(Messages(), (Strings{"Insert would exceed maximum record length."}));
}

// The prompt comes with the keystroke that goes over the limit: three pass, the fourth prompts.
// Counting then starts from 0, so the next three pass without a message again.
TEST_F(TypingTest, TheKeystrokeLimitPromptsForASaveAndStartsAgain) {
  s->insertMode = false;
  Task* task = OpenLines({"abcdefgh"}, "PromptKeystrokeLimit=3\n");
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 1);
  Type(task, "123");
  EXPECT_TRUE(Messages().empty());
  Type(task, "4");
  EXPECT_EQ(Messages(), (Strings{"You requested to be prompted for a possible SAVE after 4 keystrokes were entered.\n"
                                 "The keystroke counter is reset to 0 at this time.\n"
                                 "The precise time you enter the SAVE command is left up to you.\n"}));
  ShownMessages().clear();
  Type(task, "567");
  EXPECT_TRUE(Messages().empty());
}

// One keystroke raises the whole line to capitals, not just the character typed: "abc" with an x
// over the c becomes "ABX". The other line is not touched.
TEST_F(TypingTest, CapsUpperCasesTheChangedLine) {
  s->insertMode = false;
  Task* task = OpenLines({"abc", "def"}, "CapsMode=ON\n");
  ASSERT_NE(task, nullptr);
  CursorAt(task, 1, 3);
  Type(task, "x");
  EXPECT_EQ(Texts(task), (Strings{"ABX", "def"}));
}

TEST_F(TypingTest, TheFirstChangeSinceEnterIsJournalledOnce) {
  // Switched on before the file is opened, so the task is under undo from its start.
  s->undoEnabled = true;
  Task* task = OpenLines({"abc"});
  ASSERT_NE(task, nullptr);
  const int before = task->changeCount;
  CursorAt(task, 1, 1);
  Type(task, "xyz");
  // Three keystrokes without Enter count as one change. Counting each of them would make UNDO go
  // back letter by letter.
  EXPECT_EQ(task->changeCount, before + 1);
  EXPECT_EQ(LineIsTouched(TaskGetDataLine(task, 1)), 1);
}

TEST_F(TypingTest, WordWrapNeedsABlankAndKeepsTheWordWhenNoLineOpens) {
  s->insertMode = false;
  Task* task = OpenLines({"hello worl", "nospaceshere"});
  ASSERT_NE(task, nullptr);
  // The bound is 10, so column 11 is the first one where a keystroke asks for the word to be
  // carried to a new line.
  task->textEntryBound = 10;
  CursorAt(task, 2, 11);
  EXPECT_EQ(EditTypeChar(task, 'x'), -1);
  EXPECT_EQ(Messages(), (Strings{"Current line full, has no blanks, can not wrap word."}));
  CursorAt(task, 1, 11);
  EditTypeChar(task, 'd');
  EXPECT_EQ(Texts(task).at(0), "hello worl") << "the carried word is not lost";
}

// Which columns a keystroke may shift depends on the cursor column and the numbering. With
// STANDARD, column 75 belongs to the number field 73 to 80 without NUMAUTO, but gives the text
// field 1 to 72 with it. A variable-length file without numbers has no field.
TEST_F(TypingTest, TheFieldTable) {
  struct FieldCase {
    std::string profile;
    int column;
    bool has;
    int start, end;
  };
  const FieldCase cases[] = {
      {"NumberType=STANDARD\nNumberAuto=None\n", 75, true, 73, 80},
      {"NumberType=STANDARD\nNumberAuto=Full\n", 75, true, 1, 72},
      {"NumberType=COBOL\nNumberAuto=None\n", 3, true, 1, 6},
      {"NumberType=COBOL\nNumberAuto=Incr\n", 3, true, 7, 80},
      {"NumberType=COB+STD\nNumberAuto=Full\n", 3, true, 7, 72},
      {"NumberType=COB+STD\nNumberAuto=Full\n", 75, true, 73, 80},
      // A number field past the record length ends with the record.
      {"NumberType=STANDARD\nNumberAuto=None\nMaxRecLen=76\n", 75, true, 73, 76},
      {"Recfm=Fixed\n", 40, true, 1, 80},
      {"", 40, false, 0, 0},
  };
  for (const FieldCase& c : cases) {
    Task* task = OpenLines({"x"}, c.profile);
    ASSERT_NE(task, nullptr);
    TypingField f;
    EXPECT_EQ(TypingFieldOf(task, c.column, &f), c.has) << c.profile;
    // Start and end are looked at only when a field was reported, as the zeros in the last row
    // merely fill the table.
    if (c.has) {
      EXPECT_EQ(f.start, c.start) << c.profile;
      EXPECT_EQ(f.end, c.end) << c.profile;
    }
    DestroyTask(task);
  }
}

// For an ASCII file the character set of the file decides, even if the profile names IBMPC for the
// display, as in the second row. For an EBCDIC file the display character set decides.
TEST_F(TypingTest, TypedCharactersFollowTheCurrentTasksCodePage) {
  const struct {
    std::string profile;
    bool ibmPc;
  } cases[] = {
      {"CharsetFile=ASCII-IBMPC\n", true},
      {"CharsetFile=ASCII-ISO8859\nCharsetDisplay=ASCII-IBMPC\n", false},
      {"CharsetFile=EBCDIC\nCharsetDisplay=ASCII-IBMPC\n", true},
      {"CharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n", false},
  };
  for (const auto& c : cases) {
    Task* task = OpenLines({"x"}, c.profile);
    ASSERT_NE(task, nullptr);
    // Starts from the opposite of the expected value, so a call that changes nothing fails every
    // row.
    s->ibmPcDisplay = !c.ibmPc;  // as another file's profile may have left it
    TypingFollowTask(s);
    EXPECT_EQ(s->ibmPcDisplay, c.ibmPc) << c.profile;
    DestroyTask(task);
  }
}

// The Ctrl keys' command text with a command field of the window layer.
class CtrlKeyTest : public ::testing::Test {
 protected:
  // The layer takes over the backend, so the plain pointer is fetched before the move and stays
  // good until LayerTerm. The session here is built by hand and needs its variable store before
  // any variable can be set.
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(24, 80);
    backend = b.get();
    LayerInit(std::move(b));
    s.varStore = VarStoreCreate();
    // The field shows 40 columns, but that is not the limit on its text; the test puts 254
    // characters into it.
    field = WinCreate(kEditClass, "", WsVisible, {0, 0, 1, 40});
    MessageSetObserver(Record);
    ShownMessages().clear();
  }
  void TearDown() override {
    // The observer is taken off before the layer ends, so nothing is recorded for a test that is
    // over.
    MessageSetObserver(nullptr);
    LayerTerm();
  }
  static void Record(std::string_view text, int popup) { ShownMessages().push_back({std::string(text), popup}); }
  // Closes the message box the next message opens.
  void Answer() {
    // Call this before the statement that shows the message: the key waits in the backend's queue,
    // and a message box opened without it would find no input to close it.
    InputEvent esc;
    esc.kind = InputEvent::Kind::Key;
    esc.key = Key::Escape;
    backend->Push(esc);
  }
  Session s;
  HeadlessBackend* backend = nullptr;
  WinId field = 0;
};

// The field's text is the operand; a text longer than the field takes is
// refused, never cut, and stays in the field.
TEST_F(CtrlKeyTest, TheFieldTextBecomesTheOperandWithinTheFieldsLimit) {
  // The control codes are the places of the letters in the alphabet: 22 is Ctrl-V, 6 is Ctrl-F and
  // 7 is Ctrl-G. "paste" comes back alone and leaves the field as it was, while FIND takes the
  // text along and empties the field.
  VarSetValue(&s, "ZCTRL.F", "FIND");
  VarSetValue(&s, "ZCTRL.V", "paste");
  EditSetText(field, "ABC");
  EXPECT_EQ(CtrlKeyMap(&s, 22, field), "paste");
  EXPECT_EQ(EditGetText(field), "ABC");
  EXPECT_EQ(CtrlKeyMap(&s, 6, field), "FIND ABC");
  EXPECT_EQ(EditGetText(field), "");
  // 254 characters are the most that are taken and 255 are refused. The limit is on the text of
  // the field; the "FIND " in front of it is not counted.
  EditSetText(field, std::string(254, 'x'));
  EXPECT_EQ(CtrlKeyMap(&s, 6, field), "FIND " + std::string(254, 'x'));
  EditSetText(field, std::string(255, 'x'));
  Answer();
  // An empty result means that there is no command to run. The field keeps its text, so the user
  // can shorten it instead of typing it again.
  EXPECT_EQ(CtrlKeyMap(&s, 6, field), "");
  EXPECT_EQ(EditGetText(field), std::string(255, 'x'));
  Answer();
  // No variable was set for G, so this gives a message and no command.
  EXPECT_EQ(CtrlKeyMap(&s, 7, field), "");
  // Both messages are popups, and each needed its own Answer(). The first one quotes the start of
  // the field's text, not the mapped command.
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{
                {"Command starting with 'xxxxxxxxxxxxxxxx...' exceeds max command string length allowed.", 1},
                {"No mapping value for CTRL-G", 1}}));
}

}  // namespace
