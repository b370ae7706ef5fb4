// CHANGE and RCHANGE on tasks loaded from small files: the lines afterwards,
// the counts and the messages.
#include "editor/change.h"

#include <string>
#include <vector>

#include "core/varstore.h"
#include "editor/find.h"
#include "editor/findparse.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Runs commands on tasks built from short lists of lines, then compares the resulting text, line
// flags, counts and messages. The session gets a fixed window of 20 rows by 80 columns. OpenLines
// hides the fixture's method of that name in order to clear the modified flag.
class ChangeTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
  }

  // Unmodified, so that a test sees whether CHANGE modified it.
  Task* OpenLines(const Strings& lines, const std::string& profileLines = "") {
    // Opening can fail with null, which is passed on for the test to assert.
    Task* task = TaskFixture::OpenLines(lines, profileLines);
    if (task) task->modified = false;
    return task;
  }
  // Numbers of the data lines flagged as changed, counted from 1.
  static std::vector<int> Changed(Task* task) { return DataLinesWhere(task, LineIsChanged); }
};

// One command on a fresh task: the text before and after, the hits counted, and in lines_ the
// number of lines that had a hit.
struct ChangeCase {
  const char* operands;
  Strings lines;
  Strings after;
  int occurrences;
  int lines_;
};

TEST_F(ChangeTest, ChangesAllOccurrencesWithinTheBounds) {
  // Some rows pin less obvious rules. With P'=' and columns 2 to 4, the one-character line "a"
  // counts as blank up to column 4, so it yields three hits and becomes "a---". Blanks in columns
  // 1 to 3 of "a" and "" give 2 + 3 = 5 hits in the same way. Changing "ab" to "abab" gives one
  // hit, because the new text is not searched again.
  const ChangeCase cases[] = {
      {"a b ALL", {"a a a"}, {"b b b"}, 3, 1},
      {"ab z ALL", {"abab", "cab"}, {"zz", "cz"}, 3, 2},
      {"abc abcde ALL", {"abc abc"}, {"abcde abcde"}, 2, 1},
      {"k '' ALL", {"kakbk", "none"}, {"ab", "none"}, 3, 1},
      {"'k' y ALL", {"kak", "K"}, {"yay", "y"}, 3, 2},
      {"C'k' y ALL", {"kK"}, {"yK"}, 1, 1},
      {"P'#' '' ALL", {"a1b22"}, {"ab"}, 3, 1},
      {"P'#' P'=' ALL", {"a1"}, {"a1"}, 1, 1},
      {"P'@' P'>' ALL", {"a1b"}, {"A1B"}, 2, 1},
      {"P'=' '-' ALL 2 4", {"abcdef", "a"}, {"a---ef", "a---"}, 6, 2},
      {"P'=' '' ALL 2 3", {"abcd"}, {"ad"}, 2, 1},
      {"P'@@' P'<>' ALL", {"AB cd", "x1"}, {"aB cD", "x1"}, 2, 1},
      {"ab cd ALL 3", {"abab", "ab"}, {"abcd", "ab"}, 1, 1},
      {"ab WORD cd ALL", {"ab abc ab"}, {"cd abc cd"}, 2, 1},
      {"ab cd ALL EOL", {"ab ab  ", "abx"}, {"ab cd  ", "abx"}, 1, 1},
      {"ab cd ALL PREFIX", {"ab abc", "xabc"}, {"ab cdc", "xabc"}, 1, 1},
      {"ab 'abab' ALL", {"ab"}, {"abab"}, 1, 1},
      {"' ' '_' ALL 1 3", {"a", ""}, {"a__", "___"}, 5, 2},
  };
  for (const ChangeCase& c : cases) {
    ShownMessages().clear();
    Task* task = OpenLines(c.lines);
    ASSERT_NE(task, nullptr);
    ChangeCommand(task, c.operands);
    EXPECT_EQ(Texts(task), c.after) << c.operands;
    EXPECT_EQ(task->findStringCount, c.occurrences) << c.operands;
    EXPECT_EQ(task->findLineCount, c.lines_) << c.operands;
    EXPECT_EQ(Messages(), (Strings{"Changed " + std::to_string(c.occurrences) + " occurrences in " +
                                   std::to_string(c.lines_) + " lines"}))
        << c.operands;
    // Holds even for the row that changes P'#' to P'=': its text stays "a1", yet the hit counts as
    // a change.
    EXPECT_TRUE(task->modified) << c.operands;
    DestroyTask(task);
  }
}

TEST_F(ChangeTest, TextBeyondTheRightBoundKeepsItsColumns) {
  // Seven blanks follow "abc" up to the bound at 10, so the longer text uses up two of them and ZZ
  // stays in columns 11 and 12. Shrinking puts blanks back in front of the bound.
  Task* task = OpenLines({"abc       ZZ", "abcdef    ZZ"}, "Bounds=1,10\n");
  ASSERT_NE(task, nullptr);
  ChangeCommand(task, "abc abcde ALL");
  EXPECT_EQ(Texts(task), (Strings{"abcde     ZZ", "abcdedef  ZZ"}));
  ChangeCommand(task, "abcde q ALL");
  EXPECT_EQ(Texts(task), (Strings{"q         ZZ", "qdef      ZZ"}));
  // Hits beyond the bound are changed where they are: a change within the
  // bounds before them did not move them.
  Task* beyond = OpenLines({"q         q"}, "Bounds=1,10\n");
  ASSERT_NE(beyond, nullptr);
  ShownMessages().clear();
  // The operands 1 11 reach past the bound at 10. The first q grows into the blanks after it, so
  // the second is still found in column 11.
  ChangeCommand(beyond, "q qq ALL 1 11");
  EXPECT_EQ(Texts(beyond), (Strings{"qq        qq"}));
  EXPECT_EQ(Messages(), (Strings{"Changed 2 occurrences in 1 lines"}));
}

TEST_F(ChangeTest, RefusalsStopTheCommandAndKeepTheLine) {
  Task* task = OpenLines({"abcde", "abcde"}, "Bounds=1,5\n");
  ASSERT_NE(task, nullptr);
  // "abcde" fills the bounds 1 to 5, so one more character would push the e out. ALL stops at this
  // line, which is flagged as an error; the second line is not reached.
  ChangeCommand(task, "a xx ALL");
  EXPECT_EQ(Texts(task), (Strings{"abcde", "abcde"}));
  EXPECT_EQ(Messages(), (Strings{"BOUNDS error, change would cause non-blank to move past right bound."}));
  EXPECT_TRUE(LineIsError(TaskGetDataLine(task, 1)));
  EXPECT_FALSE(LineIsChanged(TaskGetDataLine(task, 1)));
  EXPECT_FALSE(LineIsError(TaskGetDataLine(task, 2)));
  EXPECT_FALSE(task->modified);

  // After changes that were made, the refusal is still the last word.
  struct Stopped {
    const char* profile;
    Strings lines;
    const char* operands;
    Strings after;
    const char* message;
  };
  // "a a" becomes "xx xx", exactly five columns, and stays changed although the next line is
  // refused. In the second row only column 10 may match, and the replacement would make an
  // 11-character record where 10 is the limit.
  const Stopped stopped[] = {
      {"Bounds=1,5\n", {"a a", "abcde"}, "a xx ALL", {"xx xx", "abcde"},
       "BOUNDS error, change would cause non-blank to move past right bound."},
      {"MaxRecLen=10\n", {"a", "aaaaaaaaaa"}, "a bb ALL 10", {"a", "aaaaaaaaaa"},
       "Change would cause overflow of maximum record length (see 'File Profile' field 'MaxRecLen')."},
  };
  for (const Stopped& c : stopped) {
    Task* t = OpenLines(c.lines, c.profile);
    ASSERT_NE(t, nullptr);
    ChangeCommand(t, c.operands);
    EXPECT_EQ(Texts(t), c.after) << c.operands;
    EXPECT_EQ(Messages(), Strings{c.message}) << c.operands;
    DestroyTask(t);
  }

  Task* full = OpenLines({"ab   kyzzz", "aaaaaaaaaa"}, "MaxRecLen=10\nBounds=1,5\n");
  ASSERT_NE(full, nullptr);
  ShownMessages().clear();
  ChangeCommand(full, "a bb 10");
  EXPECT_EQ(Messages(),
            (Strings{"Change would cause overflow of maximum record length (see 'File Profile' field 'MaxRecLen')."}));
  // A change beyond the bound of a full line would push it past the record
  // length: refused, and the old text is still there.
  ShownMessages().clear();
  // The k stands in column 6, just past the right bound, and the record is already at its 10
  // characters.
  ChangeCommand(full, "k kk 6 FIRST");
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Insert would exceed maximum record length.", 1}}));
  EXPECT_EQ(Texts(full), (Strings{"ab   kyzzz", "aaaaaaaaaa"}));
  EXPECT_FALSE(LineIsChanged(TaskGetDataLine(full, 1)));
}

TEST_F(ChangeTest, DataShiftAbsorbsAndOpensGaps) {
  VarSetValue(s, "ZDATASHIFTINCHANGE", "TRUE");
  Task* task = OpenLines({"ab  x  y", "abcd x  y", "ab x y z"});
  ASSERT_NE(task, nullptr);
  // The two extra characters take one blank from each double gap: "ab  x  y" becomes "abcd x y",
  // still 8 long.
  ChangeCommand(task, "ab abcd 1 2");
  ChangeCommand(task, "abcd ab");  // the cursor is after the first change now: line 2
  EXPECT_EQ(Texts(task), (Strings{"abcd x y", "ab x    y", "ab x y z"}));
  ChangeCommand(task, "ab abcd 1 2 ALL");
  EXPECT_EQ(Texts(task), (Strings{"abcdcd x y", "abcd x  y", "abcd x y z"}));
}

// Calls the shift directly, before any new text is put in. When growing, the blanks gained are
// moved next to the old string and counted into its length: "ab  x  y  " becomes "ab   x y  " with
// length 4, ready to be overwritten by four characters. When shrinking, the old string is cut to
// the new length and the blanks reappear at the next gap.
TEST(ChangeDataShiftText, GrowsIntoDoubleBlanksAndShrinksUpToAGap) {
  struct Row {
    const char* before;
    int len1, len2, c, rb;
    const char* after;
    int newLen1;
  };
  const Row rows[] = {
      {"ab  x  y  ", 2, 4, 1, 10, "ab   x y  ", 4},
      {"ab x y z", 2, 4, 1, 8, "ab x y z", 2},  // no room: left as it was
      {"ab x y z ", 2, 3, 1, 9, "ab  x y z", 3},
      {"abcd x  y", 4, 2, 1, 9, "ab x    y", 2},
      {"abcd xy", 4, 2, 1, 7, "ab   xy", 2},  // the last blank up to the bound
      {"abcdxyz", 4, 2, 1, 7, "abxyz  ", 2},  // no blank: everything up to the bound closes up
  };
  for (const Row& r : rows) {
    std::string text = r.before;
    // The function updates both lengths through pointers, so each row works on copies.
    int len1 = r.len1;
    int len2 = r.len2;
    ChangeDataShift(text, &len1, &len2, r.c, r.rb);
    EXPECT_EQ(text, r.after) << r.before;
    EXPECT_EQ(len1, r.newLen1) << r.before;
  }
}

TEST_F(ChangeTest, NullStringsAndOperandErrors) {
  Task* task = OpenLines({"a"});
  ASSERT_NE(task, nullptr);
  ChangeCommand(task, "a X''");
  ChangeCommand(task, "a");
  EXPECT_EQ(Messages(), (Strings{"String2 null, use QUOTE/QUOTE to indicate null string, CHANGE ignored.",
                                 "Expected 2 string parameters, got 1 string parameters.\n\nIf you specified a "
                                 "string starting with a period, put it in quotes."}));
  EXPECT_EQ(Texts(task), (Strings{"a"}));
  EXPECT_EQ(ChangeExecute(task, ""), -1);
  EXPECT_EQ(ChangeExecute(task, "a"), -1);
  // A null String2 is refused with a message but returns 0, unlike the operand errors above, which
  // return -1. Finding nothing also returns 0.
  EXPECT_EQ(ChangeExecute(task, "a X''"), 0);
  EXPECT_EQ(ChangeExecute(task, "q r ALL QUIET"), 0);
  EXPECT_EQ(task->findStringCount, 0);
}

TEST_F(ChangeTest, BrowseAndNumberFieldAreRefused) {
  Profile("");
  Task* browse = Open(File("b.txt", "a\n"), 1);
  ASSERT_NE(browse, nullptr);
  EXPECT_EQ(ChangeExecute(browse, "a b"), -1);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"In BROWSE, no modify allowed", 1}}));
  ShownMessages().clear();
  Task* numbered = OpenLines({"a"}, "NumberType=STANDARD\nNumberAuto=Full\nNumberColStart=73\nNumberColEnd=80\n");
  ASSERT_NE(numbered, nullptr);
  // The columns searched are exactly the number field, 73 to 80, so the command is refused as a
  // whole.
  EXPECT_EQ(ChangeExecute(numbered, "1 2 ALL 73 80"), -1);
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{{"Not allowed to change line number field, columns 73 to 80.", 1}}));
}

TEST_F(ChangeTest, NumberedLinesChangeWithinTheirField) {
  const std::string number = "00000100";
  // Two characters and 70 blanks put the number in column 73, right after the bound at 72.
  std::string line = "ab" + std::string(70, ' ') + number;
  Task* task = OpenLines({line}, "NumberType=STANDARD\nNumberAuto=Full\nNumberColStart=73\nNumberColEnd=80\n"
                                 "Bounds=1,72\n");
  ASSERT_NE(task, nullptr);
  // Growth and shrinkage are settled in the blanks before column 73: 4 + 68 and then 1 + 71 both
  // make 72, so the number does not move.
  ChangeCommand(task, "ab abcd");
  EXPECT_EQ(Texts(task), (Strings{"abcd" + std::string(68, ' ') + number}));
  ChangeCommand(task, "abcd a FIRST");
  EXPECT_EQ(Texts(task), (Strings{"a" + std::string(71, ' ') + number}));
}

TEST_F(ChangeTest, ANumberFieldPastTheRecordLengthKeepsChangesInTheRecord) {
  // Records of 20 bytes; the STANDARD number field (73 to 80) lies past them.
  Profile("Recfm=Fixed\nMaxRecLen=20\nNumberType=STANDARD\nNumberAuto=None\n");
  Task* task = Open(File("f.dat", "abcd" + std::string(16, ' ')));
  ASSERT_NE(task, nullptr);
  // Removing two characters closes the text up, and two blanks refill the record to 20.
  ChangeCommand(task, "ab ''");
  EXPECT_EQ(Texts(task), (Strings{"cd" + std::string(18, ' ')}));
}

TEST_F(ChangeTest, CapsUpperCasesTheChangedLines) {
  Task* task = OpenLines({"a x", "ab x"}, "CapsMode=ON\n");
  ASSERT_NE(task, nullptr);
  // One character for another is put in place as it is; a change that types
  // the new text makes the whole line upper case, as typing does.
  ChangeCommand(task, "'a' 'b' ALL");
  EXPECT_EQ(Texts(task), (Strings{"B x", "Bb x"}));
  // 'bb' matches "Bb" whatever its case. The first line has no hit and keeps its lower case x.
  ChangeCommand(task, "'bb' 'cc' ALL");
  EXPECT_EQ(Texts(task), (Strings{"B x", "CC X"}));
}

TEST_F(ChangeTest, LabelsColumnsAndExcludedLines) {
  Task* task = OpenLines({"aa", "aa", "aa", "aa"});
  ASSERT_NE(task, nullptr);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 3), ".B");
  ChangeCommand(task, "a b ALL .B .A 2");
  EXPECT_EQ(Texts(task), (Strings{"aa", "ab", "ab", "aa"}));
  EXPECT_EQ(Changed(task), (std::vector<int>{2, 3}));
  LineSetVisible(TaskGetDataLine(task, 4), 0);
  // Hiding a line by hand does not create its placeholder, so this has to run before the command.
  // The last check then shows that changing the line brought it back and removed the placeholder.
  RebuildExcludedPlaceholders(task);
  ChangeCommand(task, "aa cc ALL NX");
  EXPECT_EQ(Texts(task), (Strings{"cc", "ab", "ab", "aa"}));
  ChangeCommand(task, "aa dd ALL X");
  EXPECT_EQ(Texts(task), (Strings{"cc", "ab", "ab", "dd"}));
  EXPECT_TRUE(LineIsVisible(TaskGetDataLine(task, 4)));
  EXPECT_EQ(CountOfType(task, LineType::Excluded), 0);
}

TEST_F(ChangeTest, EbcdicDataTakesHexStringsInItsOwnCode) {
  Profile("Charset=EBCDIC\n", "E");
  Task* task = Open(File("e.dat", std::string("\xc1\x81\xc1", 3)));
  ASSERT_NE(task, nullptr);
  // The hex operands are compared with the bytes as stored, so both C1 bytes change and 81, the
  // lower case a, stays.
  ChangeCommand(task, "X'C1' X'C2' ALL");
  EXPECT_EQ(Texts(task), (Strings{"BaB"}));
}

TEST_F(ChangeTest, RChangeRepeatsAndWraps) {
  Task* task = OpenLines({"a", "a", "x a"});
  ASSERT_NE(task, nullptr);
  RChangeCommand(task);
  EXPECT_EQ(Messages(), (Strings{"No previous CHANGE."}));
  ShownMessages().clear();
  // A CHANGE has to raise the undo level by one, so that it can be undone as a step of its own.
  const int level = task->undoLevel;
  ChangeCommand(task, "a b");
  EXPECT_EQ(Texts(task), (Strings{"b", "a", "x a"}));
  EXPECT_EQ(task->undoLevel, level + 1);
  RChangeCommand(task);
  EXPECT_EQ(Texts(task), (Strings{"b", "b", "x a"}));
  RChangeCommand(task);
  EXPECT_EQ(Texts(task), (Strings{"b", "b", "x b"}));
  EXPECT_TRUE(ShownMessages().empty());
  RChangeCommand(task);
  EXPECT_EQ(Messages(), (Strings{"RCHANGE at bottom of data, target string not found."}));
  // Set directly in the text, not by a command, so the cursor stays at the bottom and the only hit
  // lies above it.
  TaskGetDataLine(task, 1)->text[0] = 'a';
  ShownMessages().clear();
  RChangeCommand(task);  // from the top again
  EXPECT_EQ(Texts(task), (Strings{"b", "b", "x b"}));
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ChangeTest, FindThenChangeAtTheCursor) {
  Task* task = OpenLines({"a1 a2", "a3"});
  ASSERT_NE(task, nullptr);
  // Leaves the cursor on the a of "a3". The CHANGE that follows takes the hit at the cursor itself
  // instead of moving on from it.
  FindCommand(task, "a LAST");
  ChangeCommand(task, "a z");
  EXPECT_EQ(Texts(task), (Strings{"a1 a2", "z3"}));
  FindCommand(task, "a2 FIRST");
  // PREV also accepts the hit at the cursor: a2 is changed, not the a1 before it.
  ChangeCommand(task, "a z PREV");
  EXPECT_EQ(Texts(task), (Strings{"a1 z2", "z3"}));
  ChangeCommand(task, "z y LAST");
  EXPECT_EQ(Texts(task), (Strings{"a1 z2", "y3"}));
  ChangeCommand(task, "a y FIRST");
  EXPECT_EQ(Texts(task), (Strings{"y1 z2", "y3"}));
}

}  // namespace
