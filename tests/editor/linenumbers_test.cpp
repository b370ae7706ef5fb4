// NUMBER, RENUMBER and UNNUMBER: the settings NUMBER gives the profile, the
// numbers written into the lines, and what UNNUMBER clears.
#include "editor/linenumbers.h"

#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class LineNumbers : public TaskFixture {
 protected:
  // A task of the lines under the profile T, with the given profile lines.
  Task* Lines(const std::string& profile, const std::string& bytes) {
    // The profile has to be in place before the file is opened, since the task takes its settings
    // from it. Messages from both steps are dropped, so a test sees just those of its own command.
    Profile(profile);
    ShownMessages().clear();
    Task* task = Open(File("t.txt", bytes));
    // If the open fails, its messages are kept and null is returned; the callers assert on that
    // before going on.
    if (task) ShownMessages().clear();
    return task;
  }
};

// Runs NUMBER on a 14-character line and an empty one. COBOL numbers overwrite columns 1 to 6, so
// "abcdef" is lost and "ghijtext" stays. Standard numbers go to columns 73 to 80, so the first
// line is padded with 72 - 14 = 58 blanks and the empty one with 72.
TEST_F(LineNumbers, NumberSetsTheProfileAndNumbersTheLines) {
  struct Case {
    const char* operand;
    int type, autoMode, colStart, colEnd, left, right, offset;
    Strings lines;
  };
  const std::string blanks(72, ' ');
  const Case cases[] = {
      {"COBOL", kNumberCobol, kNumberAutoIncr, 1, 6, 7, 80, 6, {"000100ghijtext", "000200"}},
      {"cob", kNumberCobol, kNumberAutoIncr, 1, 6, 7, 80, 6, {"000100ghijtext", "000200"}},
      {"ON COBOL", kNumberCobol, kNumberAutoIncr, 1, 6, 7, 80, 6, {"000100ghijtext", "000200"}},
      {"  on   std", kNumberStandard, kNumberAutoIncr, 73, 80, 1, 72, 0,
       {"abcdefghijtext" + std::string(58, ' ') + "00000100", blanks + "00000200"}},
      {"COB+STD", kNumberCobStd, kNumberAutoIncr, 1, 6, 7, 72, 6, {"000100ghijtext", "000200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    Task* task = Lines("", "abcdefghijtext\n\n");
    ASSERT_NE(task, nullptr);
    NumberCommand(task, c.operand);
    EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
    const FileProfile* p = TaskGetFileProfile(task);
    EXPECT_EQ(p->NumberType, c.type);
    EXPECT_EQ(p->NumberAuto, c.autoMode);
    EXPECT_EQ(p->NumberStart, 100);
    EXPECT_EQ(p->NumberIncrement, 100);
    EXPECT_EQ(p->NumberColStart, c.colStart);
    EXPECT_EQ(p->NumberColEnd, c.colEnd);
    // The bounds leave out the number columns: 7 to 80 for COBOL, 1 to 72 for standard, and 7 to
    // 72 for COB+STD, which keeps both fields out even though numbers are written only in front.
    EXPECT_EQ(TaskGetBoundsLeft(task), c.left);
    EXPECT_EQ(TaskGetBoundsRight(task), c.right);
    EXPECT_EQ(TaskGetOffset(task), c.offset);
    // The view is shifted by the same amount as the task's offset, 6 for numbers in front and 0
    // for numbers at the end.
    EXPECT_EQ(task->leftOffset, c.offset);
    EXPECT_EQ(Texts(task), c.lines);
    EXPECT_EQ(task->modified, 1);
    // The type must also reach the stored profile, under its full name even when the short form
    // "cob" or "std" was typed.
    EXPECT_NE(ProfileFile().find("NumberType=" + std::string(c.type == kNumberCobol     ? "COBOL"
                                                             : c.type == kNumberStandard ? "STANDARD"
                                                                                          : "COB+STD")),
              std::string::npos)
        << ProfileFile();
    DestroyTask(task);
  }

  // OFF: everything back to none, the lines as they are.
  Task* task = Lines("NumberType=COBOL\n", "000100text\n");
  ASSERT_NE(task, nullptr);
  // OFF changes settings and leaves the text alone: the old number stays in the line as ordinary
  // data, and the file does not count as modified.
  NumberCommand(task, "off");
  const FileProfile* p = TaskGetFileProfile(task);
  EXPECT_EQ(p->NumberType, kNumberNone);
  EXPECT_EQ(p->NumberAuto, kNumberAutoNone);
  EXPECT_EQ(p->NumberColStart, 0);
  EXPECT_EQ(TaskGetBoundsLeft(task), 1);
  EXPECT_EQ(TaskGetBoundsRight(task), 80);
  EXPECT_EQ(task->leftOffset, 0);
  EXPECT_EQ(Texts(task), Strings{"000100text"});
  EXPECT_EQ(task->modified, 0);
  EXPECT_EQ(task->renumberPending, 1);
}

// NUMBER as the first command on a file not yet read to its end: the lines
// read now are numbered with the rest, and numbering stays automatic.
TEST_F(LineNumbers, NumberReadsTheRestOfTheFileFirst) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  std::string bytes;
  // Seven blanks lead each line, so the six digits replace blanks only and one is left before the
  // text.
  for (int i = 0; i < 1000; ++i) bytes += "       text\n";
  Task* task = Lines("", bytes);
  ASSERT_NE(task, nullptr);
  // Guards the test itself: if the whole file had been read by now, the checks below would pass
  // without proving anything.
  ASSERT_LT(Texts(task).size(), 1000u);  // read in part
  NumberCommand(task, "COBOL");
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
  EXPECT_EQ(TaskGetFileProfile(task)->NumberAuto, kNumberAutoIncr);
  const Strings texts = Texts(task);
  ASSERT_EQ(texts.size(), 1000u);
  EXPECT_EQ(texts.front(), "000100 text");
  // The thousandth line gets 1000 * 100 = 100000, which still fits the six columns.
  EXPECT_EQ(texts.back(), "100000 text");
}

// A refused NUMBER leaves type, text and modified flag as they were. A trailing blank is enough
// for a refusal, although leading blanks are accepted, as "  on   std" shows above. Both types
// that involve the standard columns insist on a record length of 80, so 72 is refused as well as
// 255.
TEST_F(LineNumbers, NumberRefusals) {
  struct Case {
    const char* operand;
    std::string profile;
    std::string message;
  };
  const Case cases[] = {
      {"", "", "NUMBER requires one parameter: P1 = COBOL | STANDARD | COB+STD | OFF"},
      {"OTHER", "", "Use menu OPTIONS, item FILE PROFILES to set line number type OTHER."},
      {"COBOL ", "", "NUMBER parameter must be one of COBOL | STANDARD | COB+STD | OFF"},  // blanks count
      {"FULL", "", "NUMBER parameter must be one of COBOL | STANDARD | COB+STD | OFF"},
      {"STD", "MaxRecLen=255\n", "File profile record length must be 80 before setting number type to STANDARD."},
      {"COB+STD", "MaxRecLen=72\n", "File profile record length must be 80 before setting number type to COB+STD."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    Task* task = Lines(c.profile, "text\n");
    ASSERT_NE(task, nullptr);
    NumberCommand(task, c.operand);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}}));
    EXPECT_EQ(TaskGetFileProfile(task)->NumberType, kNumberNone);
    EXPECT_EQ(Texts(task), Strings{"text"});
    EXPECT_EQ(task->modified, 0);
    DestroyTask(task);
  }
}

// RENUMBER: every data line from NumberStart by NumberIncrement; numbers that
// would not fit their columns are refused rather than written cut.
TEST_F(LineNumbers, NumberLines) {
  struct Case {
    const char* name;
    std::string profile;
    std::string bytes;
    // 0 when the pass went through, also when there was nothing to number, and -1 when a number
    // would be too wide.
    int result;
    Strings lines;
  };
  // The two wide cases differ by one: 999899 + 100 = 999999 has six digits and fits, 999900 + 100
  // = 1000000 has seven. In the second, line "a" stays unnumbered too although 999900 would fit,
  // so the check must come before the first line is written. With a three-column field the result
  // is still 0 and the short line is padded, but no digits go in.
  const Case cases[] = {
      {"a short line is padded to the last column", "NumberType=STANDARD\n", "0123456789\n", 0,
       {"0123456789" + std::string(62, ' ') + "00000100"}},
      {"start and increment", "NumberType=COBOL\nNumberStart=5\nNumberIncrement=10\n", "aaaaaaa\nbbbbbbb\nc\n", 0,
       {"000005a", "000015b", "000025"}},
      {"the last number just fits", "NumberType=COBOL\nNumberStart=999899\nNumberIncrement=100\n", "a\nb\n", 0,
       {"999899", "999999"}},
      {"a number too wide is refused", "NumberType=COBOL\nNumberStart=999900\nNumberIncrement=100\n", "a\nb\n", -1,
       {"a", "b"}},
      {"a field of other than 4 to 8 columns is not written",
       "NumberType=OTHER\nNumberColStart=1\nNumberColEnd=3\nNumberStart=1\nNumberIncrement=1\n", "a\nbcdef\n", 0,
       {"a  ", "bcdef"}},
      {"no numbering", "", "a\n", 0, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Task* task = Lines(c.profile, c.bytes);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(NumberLines(task), c.result);
    EXPECT_EQ(Texts(task), c.lines);
    // A refusal names the number that did not fit and must leave the file unmodified.
    if (c.result != 0) {
      const std::string refusal = "Line number 1000000 does not fit in columns 1 to 6, lines not numbered.";
      EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{refusal, 1}}));
      EXPECT_EQ(task->modified, 0);
    }
    DestroyTask(task);
  }
}

// UNNUMBER blanks the profile's columns, whatever type it names, in the lines
// that reach them, and turns numbering off.
TEST_F(LineNumbers, Unnumber) {
  const std::string standard = "NumberType=STANDARD\n";
  // The first line reaches column 80 and the second ends long before column 73, so the two show
  // what is blanked and what is passed over.
  const std::string numbered = std::string(72, 'x') + "00000100\nshort\n";
  // The columns are blanked, not cut off: the line keeps its 80 characters.
  const Strings cleared = {std::string(72, 'x') + std::string(8, ' '), "short"};
  const std::string done = "Columns 73 to 80 cleared, line numbers now OFF for file type T.";
  struct Case {
    const char* operand;
    std::string profile;
    Strings lines;
    std::vector<ShownMessage> messages;
    int typeAfter;
  };
  // With numbering on, the operand is checked for being a known type but does not choose the
  // columns. With numbering off, an empty operand gets a message, while STD is accepted and
  // changes nothing.
  const Case cases[] = {
      {"", standard, cleared, {{done, 1}}, kNumberNone},
      {"COBOL", standard, cleared, {{done, 1}}, kNumberNone},  // the profile's columns, not 1 to 6
      {"other", standard, cleared, {{done, 1}}, kNumberNone},
      {"COBOL ", standard, {std::string(72, 'x') + "00000100", "short"},
       {{"Unknown line number type, unnumber command ignored.", 1}}, kNumberStandard},
      {"",
       "",
       {std::string(72, 'x') + "00000100", "short"},
       {{"Line numbering is currently off, specify line number type or set line numbering on in File Profile.", 1}},
       kNumberNone},
      {"STD", "", {std::string(72, 'x') + "00000100", "short"}, {}, kNumberNone},  // no columns to clear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operand) + " on " + c.profile);
    Task* task = Lines(c.profile, numbered);
    ASSERT_NE(task, nullptr);
    UnnumberLines(task, c.operand);
    EXPECT_EQ(Texts(task), c.lines);
    EXPECT_EQ(ShownMessages(), c.messages);
    EXPECT_EQ(TaskGetFileProfile(task)->NumberType, c.typeAfter);
    // The expected flag follows from the expected text: 1 where the numbers were cleared, 0 where
    // the lines stay as they were.
    EXPECT_EQ(task->modified, c.lines == cleared ? 1 : 0);
    DestroyTask(task);
  }
}

}  // namespace
