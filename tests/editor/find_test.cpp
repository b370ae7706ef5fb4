// FIND, RFIND, EXCLUDE and FLIP on tasks loaded from small files: where the
// hits are, what is marked, hidden and shown, and what is said.
#include "editor/find.h"

#include <string>
#include <vector>

#include "core/registry.h"
#include "editor/editcmd.h"
#include "editor/findparse.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the editor's search commands as typed text against a task holding a few short lines, then
// reads back the cursor, the marked lines, the hidden lines, the counts and the messages. The
// steps inside a test build on each other: a search starts from the cursor, the marks and the
// saved operands that the step before it left, so reordering them changes the expected values.
// Line numbers are those of data lines counted from 1, and the helpers skip placeholders to keep
// them so. Collected messages pile up until a test clears them, which is why many checks are
// preceded by a clear.
class FindTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
    // Without a registry there is no shared search text, so RFIND depends on the task's own
    // history unless a test installs one.
    s->registry = nullptr;
  }
  void TearDown() override {
    // A test may have pointed the session at a registry on its own stack, which is gone by now, so
    // the pointer is dropped before the base class tears the session down.
    s->registry = nullptr;
    TaskFixture::TearDown();
  }

  static std::vector<int> Hidden(Task* task) {
    return DataLinesWhere(task, [](const Line* l) { return !LineIsVisible(l); });
  }
  // The placeholder texts, in order.
  static Strings Placeholders(Task* task) {
    Strings out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Excluded) out.emplace_back(LineView(l));
    return out;
  }
  // The data line and column the cursor is on (0, 0 in the command field).
  static std::pair<int, int> Cursor(Task* task) {
    Line* line = TaskGetCursorLine(task);
    // With no cursor line the loop below would run to the end and report the last data line
    // instead.
    if (!line) return {0, 0};
    int n = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      // Counting comes before the comparison so that the cursor's own line is included. On a line
      // that is not data, such as a placeholder, the result is the number of the data line before
      // it.
      if (LineGetType(l) == LineType::Data) ++n;
      if (l == line) break;
    }
    return {n, TaskGetCursorColumn(task)};
  }
};

// The hits are (1,4), (2,1) and (2,5), taken one per FIND and without regard to case. The fourth
// FIND has nothing after (2,5): it does not wrap, it resets both counts and it leaves the cursor
// where it was.
TEST_F(FindTest, FindMovesFromHitToHitAndSaysWhenThereIsNoMore) {
  Task* task = OpenLines({"xx abc", "abc abc", "none"});
  ASSERT_NE(task, nullptr);
  FindCommand(task, "abc");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 4}));
  EXPECT_EQ(Marked(task), (std::vector<int>{1}));
  EXPECT_EQ(task->findStringCount, 1);
  FindCommand(task, "abc");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(Marked(task), (std::vector<int>{2}));  // the previous hit is no longer marked
  FindCommand(task, "ABC");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 5}));
  EXPECT_TRUE(ShownMessages().empty());
  FindCommand(task, "abc");
  EXPECT_EQ(Messages(), (Strings{"Target string not found between columns 1 and 80"}));
  EXPECT_EQ(task->findStringCount, 0);
  EXPECT_EQ(task->findLineCount, 0);
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 5}));
}

// The hits are (1,1), (1,4), (3,1) and (3,4). LAST and FIRST ignore the cursor, while PREV and a
// plain FIND move one hit away from it, across the line without a hit. ALL goes back to the first
// hit and counts four strings in two lines.
TEST_F(FindTest, OccurrenceWords) {
  Task* task = OpenLines({"a1 a2", "b", "a3 a4"});
  ASSERT_NE(task, nullptr);
  FindCommand(task, "a LAST");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 4}));
  FindCommand(task, "a PREV");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
  FindCommand(task, "a PREV");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 4}));
  FindCommand(task, "a FIRST");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  FindCommand(task, "a");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 4}));
  FindCommand(task, "a ALL");
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 3}));
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(Messages(), (Strings{"Found 4 occurrences in 2 lines."}));
  EXPECT_EQ(task->findStringCount, 4);
  EXPECT_EQ(task->findLineCount, 2);
  // The message of the counted ALL has to go first, or the check on QUIET would see it.
  ShownMessages().clear();
  FindCommand(task, "a ALL QUIET");
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_EQ(task->findStringCount, 4);
}

struct KindCase {
  const char* operands;
  Strings lines;
  std::vector<int> found;
};

TEST_F(FindTest, MatchKindsPicturesAndCase) {
  // PREFIX and SUFFIX want a longer word around the string, so a line holding just "ab" fits
  // neither, but it does fit WORD. EOL looks past trailing blanks. One column fixes where the hit
  // starts; two columns must contain the whole hit, so with 2 6 "xxabc" (3 to 5) is found and
  // "xxxxabc" (5 to 7) is not. Only the C and X forms respect case; plain quotes do not.
  const KindCase cases[] = {
      {"abc EOL ALL", {"xx abc  ", "abc xx", "abc", "abcabc"}, {1, 3, 4}},
      {"ab PREFIX ALL", {"abc", "x,abc", "xab", "cab", "ab"}, {1, 2}},
      {"ab SUFFIX ALL", {"cab", "cab.", "abc", "ab", "cabx"}, {1, 2}},
      {"ab WORD ALL", {"(ab)", "x ab", "_ab", "abc", "cab", "ab"}, {1, 2, 3, 6}},
      {"P'##' ALL", {"a12", "1a2", "x9", "99"}, {1, 4}},
      {"P'@-' ALL", {"a1", "11", "ab"}, {3}},
      {"C'Ab' ALL", {"ab", "AB", "xAb"}, {3}},
      {"'Ab' ALL", {"ab", "AB", "cd"}, {1, 2}},
      {"aB ALL", {"ab", "AB", "cd"}, {1, 2}},
      {"X'41' ALL", {"a", "A"}, {2}},
      {"abc 3 ALL", {"abc", "xxabc", "xabc"}, {2}},
      {"abc 2 6 ALL", {"abc", "xxabc", "xxxxabc"}, {2}},
      {"ab NX ALL", {"ab", "ab"}, {1, 2}},
  };
  for (const KindCase& c : cases) {
    Task* task = OpenLines(c.lines);
    ASSERT_NE(task, nullptr);
    FindCommand(task, c.operands);
    EXPECT_EQ(Marked(task), c.found) << c.operands;
    // Each case gets a task of its own, so no marks or cursor position carry over into the next
    // one.
    DestroyTask(task);
  }
}

TEST_F(FindTest, SearchingBackwardFindsTheSameKinds) {
  Task* task = OpenLines({"ab abc", "cab.", "(ab) x"});
  ASSERT_NE(task, nullptr);
  FindCommand(task, "ab WORD LAST");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 2}));
  FindCommand(task, "ab SUFFIX LAST");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 2}));
  FindCommand(task, "ab PREFIX PREV");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 4}));
}

TEST_F(FindTest, EbcdicFileFindsTheTranslatedHexString) {
  Profile("Charset=EBCDIC\n", "E");
  // C1 C2 in EBCDIC are the letters A and B.
  Task* task = Open(File("e.dat", std::string("\x81\xc1\xc2", 3)));
  ASSERT_NE(task, nullptr);
  // Makes sure the file was translated on loading; the search below would prove nothing on
  // untranslated text.
  ASSERT_EQ(Texts(task), (Strings{"aAB"}));
  FindCommand(task, "X'C1C2' ALL");
  EXPECT_EQ(Marked(task), (std::vector<int>{1}));
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 2}));
}

TEST_F(FindTest, LabelRangesLimitTheSearch) {
  Task* task = OpenLines({"k", "k", "k", "k", "k"});
  ASSERT_NE(task, nullptr);
  LineSetLabel(TaskGetDataLine(task, 2), ".FROM");
  LineSetLabel(TaskGetDataLine(task, 4), ".TOLABEL8");
  // The labels are given bottom first on purpose: the range is the same in either order and
  // includes both labelled lines.
  FindCommand(task, "k ALL .TOLABEL8 .FROM");
  EXPECT_EQ(Marked(task), (std::vector<int>{2, 3, 4}));
  FindCommand(task, "k LAST .FROM .TOLABEL8");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{4, 1}));
  // This test sets neither of these labels; they stand for the first and the last data line.
  FindCommand(task, "k ALL .ZF .ZL");
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 2, 3, 4, 5}));
  // From outside the range, NEXT starts at its first line.
  FindCommand(task, "k FIRST");
  FindCommand(task, "k .FROM .TOLABEL8");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
}

// ALL counts the hits of its range, also when the search before it stopped
// on the first of them.
TEST_F(FindTest, AllCountsEveryHitWhateverWasFoundBefore) {
  Task* task = OpenLines({"k", "k k", "k", "k"});
  ASSERT_NE(task, nullptr);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 3), ".B");
  FindCommand(task, "k .A .B");
  ASSERT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
  FindCommand(task, "k ALL .A .B");
  EXPECT_EQ(task->findStringCount, 3);
  EXPECT_EQ(task->findLineCount, 2);
  EXPECT_EQ(Marked(task), (std::vector<int>{2, 3}));
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
}

TEST_F(FindTest, FirstAndLastSearchTheirWholeStartLine) {
  Task* task = OpenLines({"k", "k", "k", "k"});
  ASSERT_NE(task, nullptr);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 3), ".B");
  FindCommand(task, "k 1 FIRST .A .B");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
  FindCommand(task, "k LAST .A .B");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
  FindCommand(task, "k LAST .A .B");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
}

TEST_F(FindTest, AHitIsBroughtIntoViewWithALineAboveIt) {
  // Nine columns of the screen go to the line commands, which leaves 30 - 9 = 21 for data.
  VarSetValue(s, "ZLCMDCOLS.EDIT", "9");
  Strings lines(30, "");
  lines[19] = std::string(60, '.') + "far";
  lines[21] = "mid";
  lines[24] = "near";
  s->visibleRows = 5;
  s->visibleCols = 30;  // 21 data columns
  Task* task = OpenLines(lines);
  ASSERT_NE(task, nullptr);
  FindCommand(task, "far");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 19));
  EXPECT_EQ(task->cursorRow, 2);
  // The last column of the hit is 63, and 63 - 21 = 42 columns are scrolled off, so 43 to 63 are
  // on the screen.
  EXPECT_EQ(task->leftOffset, 42);  // the hit's last column is the last one shown
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{20, 61}));
  VarSetValue(s, "ZLINEPOSAFTERFIND", "1");
  FindCommand(task, "near");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 25));
  EXPECT_EQ(task->cursorRow, 1);
  EXPECT_EQ(task->leftOffset, 0);  // a hit left of the shown columns
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{25, 1}));
  FindCommand(task, "far PREV");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 20));
  // A hit on the screen moves only the cursor.
  FindCommand(task, "mid FIRST");
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 20));
  EXPECT_EQ(task->cursorRow, 3);
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{22, 1}));
}

// A blank can be found behind the end of a short line, because the line is padded up to the
// searched columns for the duration of the search. FindCommand takes the padding off again;
// FindQuiet leaves that to its caller.
TEST_F(FindTest, BlankSearchesPadShortLinesOnlyWhileTheyRun) {
  Task* task = OpenLines({"0123456789"});
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  FindCommand(task, "' ' 80");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 80}));
  EXPECT_EQ(LineGetLength(line), 10);  // record format V: the padding is gone again
  EXPECT_FALSE(LineIsPadded(line));
  // However large the columns, no line grows beyond the record length.
  FindQuiet(task, "' ' 1 99999999 FIRST");
  // Still padded, since FindQuiet has returned without removing it. The range is cut to the record
  // length of 80, and the first blank comes right after the ten digits, in column 11.
  EXPECT_EQ(LineGetLength(line), 80);
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 11}));
  TaskUnpadLines(task);
  EXPECT_EQ(LineGetLength(line), 10);
}

TEST_F(FindTest, ExcludedLinesAreSearchedWithXAndShownWhenHit) {
  Task* task = OpenLines({"k1", "k2 k", "y", "k4"});
  ASSERT_NE(task, nullptr);
  LineSetVisible(TaskGetDataLine(task, 2), 0);
  LineSetVisible(TaskGetDataLine(task, 3), 0);
  RebuildExcludedPlaceholders(task);
  ASSERT_EQ(Placeholders(task).size(), 1u);
  FindCommand(task, "k ALL X");
  EXPECT_EQ(Marked(task), (std::vector<int>{2}));
  EXPECT_EQ(Hidden(task), (std::vector<int>{3}));
  EXPECT_EQ(task->findStringCount, 2);
  EXPECT_EQ(task->findLineCount, 1);
  EXPECT_EQ(Placeholders(task).size(), 1u);
  EXPECT_EQ(LineGetExcludedCount(LinePrev(TaskGetDataLine(task, 3))), 1);
  FindCommand(task, "k NX ALL");
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 2, 4}));
  // A single hit in a hidden line shows it.
  FindCommand(task, "y");
  EXPECT_EQ(Hidden(task), (std::vector<int>{}));
  EXPECT_TRUE(Placeholders(task).empty());
}

TEST_F(FindTest, RFindRepeatsWrapsAndRestores) {
  Task* task = OpenLines({"k", "y", "k"});
  ASSERT_NE(task, nullptr);
  RFindCommand(task, "");
  EXPECT_EQ(Messages(), (Strings{"No previous FIND."}));
  ShownMessages().clear();
  FindCommand(task, "'k' ALL QUIET");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  RFindCommand(task, "");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 3}));  // RFIND keeps the marks
  EXPECT_TRUE(ShownMessages().empty());
  RFindCommand(task, "");
  EXPECT_EQ(Messages(), (Strings{"RFIND at bottom of data, target string not found."}));
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));  // the screen is put back
  ShownMessages().clear();
  // Wrapping takes two steps: the RFIND that runs out only reports it, and the one after it starts
  // again from the other end.
  RFindCommand(task, "");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  EXPECT_TRUE(ShownMessages().empty());
  // Backwards, the wrap goes to the bottom.
  FindCommand(task, "k LAST");
  RFindCommand(task, "");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  RFindCommand(task, "");
  EXPECT_EQ(Messages(), (Strings{"RFIND at top of data, target string not found."}));
  RFindCommand(task, "");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
}

TEST_F(FindTest, RFindWithOperands) {
  Task* task = OpenLines({"a", "b", "a"});
  ASSERT_NE(task, nullptr);
  RFindCommand(task, "CHANGE a b");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(Texts(task), (Strings{"a", "b", "a"}));  // it finds, it never changes
  // The saved text "a b" holds two strings. The flag makes the next bare RFIND read it as CHANGE
  // operands; read as a FIND it would have one string too many.
  EXPECT_EQ(task->search.RepeatAsChange, true);
  RFindCommand(task, "");  // the saved text read again with two strings
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{3, 1}));
  EXPECT_TRUE(ShownMessages().empty());
  RFindCommand(task, "f b");
  EXPECT_EQ(task->search.RepeatAsChange, false);
  EXPECT_EQ(Messages(), (Strings{"RFIND at bottom of data, target string not found."}));
  RFindCommand(task, "FIND b");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(Marked(task), (std::vector<int>{1, 2, 3}));
  ShownMessages().clear();
  RFindCommand(task, "LOCATE b");
  EXPECT_EQ(Messages(), (Strings{"RFIND, invalid parameters."}));
}

TEST_F(FindTest, RFindFallsBackOnTheSharedSearchText) {
  Task* task = OpenLines({"p", "q"});
  ASSERT_NE(task, nullptr);
  SessionRegistry registry;
  RegistrySetLastListSearch(&registry, "q ALL");
  s->registry = &registry;
  RFindCommand(task, "");
  EXPECT_EQ(Cursor(task), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(Marked(task), (std::vector<int>{2}));
  // The registry is a local of this test, so the session lets go of it before it goes out of
  // scope.
  s->registry = nullptr;
}

TEST_F(FindTest, ExcludeAllHidesEveryLineUnderOnePlaceholder) {
  Task* task = OpenLines({"a", "b", "c"});
  ASSERT_NE(task, nullptr);
  // Cleared here so that the later check shows that hiding lines does not count as changing the
  // data.
  task->modified = false;
  ExcludeCommand(task, "ALL");
  EXPECT_EQ(Hidden(task), (std::vector<int>{1, 2, 3}));
  Strings placeholders = Placeholders(task);
  ASSERT_EQ(placeholders.size(), 1u);
  // The text is 18 characters long and centred in 80 columns: (80 - 18) / 2 = 31 characters stand
  // before it.
  EXPECT_EQ(placeholders[0].find(" 3 lines excluded "), 31u);
  EXPECT_EQ(placeholders[0].size(), 80u);
  EXPECT_EQ(task->findStringCount, 3);
  EXPECT_FALSE(task->modified);
  EXPECT_TRUE(ShownMessages().empty());
  // FLIP twice gives the same hidden lines back.
  // FLIP twice gives the same hidden lines back; the top row keeps showing
  // the first of them, or their placeholder.
  TaskSetTopLine(task, LineNext(TaskGetFirstLine(task)));
  // The flips below are about a top row that holds a placeholder, so the test stops if the line
  // after the task's first one is something else.
  ASSERT_EQ(LineGetType(TaskGetTopLine(task)), LineType::Excluded);
  FlipCommand(task);
  EXPECT_EQ(Hidden(task), (std::vector<int>{}));
  EXPECT_EQ(TaskGetTopLine(task), TaskGetDataLine(task, 1));
  FlipCommand(task);
  EXPECT_EQ(Hidden(task), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::Excluded);
}

TEST_F(FindTest, PlaceholdersRebuiltUnderHexRowsTakeTheirRowsAlong) {
  Task* task = OpenLines({"alpha", "beta", "gamma", "beta 2"});
  ASSERT_NE(task, nullptr);
  ExcludeCommand(task, "beta ALL");
  for (const char* command : {"HEX ON", "FLIP", "FLIP", "EXCLUDE alpha ALL", "FIND beta ALL", "HEX OFF"}) {
    ExecuteEditCommand(s, command);
    ExpectSound(task);
  }
  EXPECT_EQ(Hidden(task), (std::vector<int>{1}));
}

TEST_F(FindTest, ExcludeByString) {
  Task* task = OpenLines({"k", "y", "k k", "y", "k"});
  ASSERT_NE(task, nullptr);
  ExcludeCommand(task, "k ALL");
  EXPECT_EQ(Hidden(task), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(Messages(), (Strings{"Excluded 3 lines"}));
  EXPECT_EQ(task->findStringCount, 4);
  EXPECT_EQ(task->findLineCount, 3);
  EXPECT_EQ(Placeholders(task).size(), 3u);
  ShownMessages().clear();
  ExcludeCommand(task, "z");
  EXPECT_EQ(Messages(), (Strings{"Target string not found in visible lines between columns 1 and 80."}));
  ShownMessages().clear();
  ExcludeCommand(task, "PREV");
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"String1 required (or put string in quotes)", 1}}));
  ShownMessages().clear();
  ExcludeCommand(task, "y");
  EXPECT_EQ(Hidden(task), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(Placeholders(task).size(), 2u);
  // Labels bound EXCLUDE ALL without a string.
  FlipCommand(task);
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  LineSetLabel(TaskGetDataLine(task, 3), ".B");
  ExcludeCommand(task, "ALL .A .B");
  EXPECT_EQ(Hidden(task), (std::vector<int>{2, 3, 4}));
}

TEST_F(FindTest, DuplinesShowsTheExcludedLinesThatOccurTwice) {
  Task* task = OpenLines({"0123456789a", "0123456789b", "short", "abcdefghij", "0123456789c", "xbcdefghij"});
  ASSERT_NE(task, nullptr);
  ExcludeCommand(task, "ALL");
  FindCommand(task, "'x' DUPLINES 1 10");
  EXPECT_EQ(Hidden(task), (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(Messages(), (Strings{"3 duplicate lines found"}));
  EXPECT_EQ(task->findStringCount, 0);
}

}  // namespace
