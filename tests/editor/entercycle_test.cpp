// ENTER: the BNDS, MASK and TABS lines become settings, the typing becomes
// one UNDO step, inserted lines are confirmed or dropped (continuous insert),
// and the pending line commands run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editcmd.h"
#include "editor/entercycle.h"
#include "editor/linecmd.h"
#include "editor/task.h"
#include "tests/editor/task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Columns count from 1: nine blanks put '<' in column 10, and 49 more blanks put '>' in column 60.
// A mark that is absent takes its bound from the defaults, not from the current bounds, so a line
// without marks resets {10, 60} to {1, 80}.
TEST(BndsLineMarks, TheMarksGiveTheBounds) {
  struct Case {
    std::string text;
    // The current bounds serve to tell two equal marks apart: the mark standing at the current
    // bound is the old one, so the other one counts.
    BndsLineBounds defaults, current, expected;
  } cases[] = {
      {std::string(9, ' ') + "<" + std::string(49, ' ') + ">", {1, 80}, {1, 80}, {10, 60}},
      {"no marks at all", {1, 80}, {10, 60}, {1, 80}},
      {"no marks, STANDARD numbering", {1, 72}, {10, 60}, {1, 72}},
      {"<      <", {1, 72}, {1, 72}, {8, 72}},   // the second '<' is the one typed
      {"<      <", {1, 72}, {5, 72}, {1, 72}},   // neither is the current bound: the first
      {"   >   >", {1, 72}, {1, 4}, {1, 8}},
      {"  >  <", {1, 80}, {1, 80}, {6, 3}},     // left not below right: the caller ignores it
  };
  for (const Case& c : cases) {
    BndsLineBounds b = BndsLineMarks(c.text, c.defaults, c.current);
    EXPECT_EQ(b.left, c.expected.left) << c.text;
    EXPECT_EQ(b.right, c.expected.right) << c.text;
  }
}

class EnterCycleTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
  }

  // Gives null when the open fails, so each test asserts the task before using it. The top line is
  // set to the first line of the chain, which is the top-of-file line and not a record, and the
  // rows used by CursorOn depend on it.
  Task* OpenLines(const std::string& bytes) {
    Task* t = Open(File("a.t", bytes));
    if (t) TaskSetTopLine(t, TaskGetFirstLine(t));
    return t;
  }

  // Types a line command on the data line n, as the prefix area takes it.
  void LineCommand(Task* t, int n, const std::string& command) {
    Line* line = TaskGetDataLine(t, n);
    LineSetCommand(line, command);
    // The command text on the line is not enough: the line also has to be in the task's pending
    // list. Nothing runs before the next ProcessEnter.
    PendingLineCmdAdd(t, line);
  }

  // Walks the whole chain, special lines included, whereas TaskGetDataLine counts data lines only.
  // Null means that no such line exists.
  static Line* FirstOfType(Task* t, LineType type) {
    for (Line* l = TaskGetFirstLine(t); l; l = LineNext(l))
      if (LineGetType(l) == type) return l;
    return nullptr;
  }

  // What the typing routines do to a special line typed on.
  static void TypeOn(Task* t, Line* line, const std::string& text) {
    LineSetText(t, line, text.data(), static_cast<int>(text.size()));
    switch (LineGetType(line)) {
      // The pointer and the flag go together: they tell ENTER which line to read and that it was
      // typed on. A line with new text but no flag would not model typing.
      case LineType::Bnds: t->bndsLine = line; t->bndsEdited = true; break;
      case LineType::Mask: t->maskLine = line; t->maskEdited = true; break;
      case LineType::Tabs: t->tabsLine = line; t->tabsEdited = true; break;
      default: break;
    }
  }

  // A row is relative to the top line, so call this after the line is in the task and again after
  // an ENTER that added or dropped lines above it.
  void CursorOn(Task* t, Line* line) { t->cursorRow = TaskRowOfLine(t, line); }
};

TEST_F(EnterCycleTest, TheBndsLineRunsBounds) {
  Profile("");
  Task* t = OpenLines("one\ntwo\n");
  ASSERT_TRUE(t);
  LineCommand(t, 1, "BNDS");
  // Two ENTERs are needed: this one runs the line command that brings in the BNDS line, and the
  // later one reads the marks typed on it.
  ProcessEnter(t);
  Line* bnds = FirstOfType(t, LineType::Bnds);
  ASSERT_TRUE(bnds);
  TypeOn(t, bnds, std::string(9, ' ') + "<" + std::string(49, ' ') + ">");
  ShownMessages().clear();
  ProcessEnter(t);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(TaskGetBoundsLeft(t), 10);
  EXPECT_EQ(TaskGetBoundsRight(t), 60);
  EXPECT_FALSE(t->bndsEdited);
  // Flag and pointer are both cleared once the line is processed, so a later ENTER does not apply
  // the same marks again.
  EXPECT_EQ(t->bndsLine, nullptr);

  // Marks that give no usable bounds change nothing.
  TypeOn(t, bnds, "  >  <");
  ShownMessages().clear();
  ProcessEnter(t);
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(EnterCycleTest, TheMaskLineIsCutTo127Characters) {
  Profile("");
  Task* t = OpenLines("one\n");
  ASSERT_TRUE(t);
  LineCommand(t, 1, "MASK");
  ProcessEnter(t);
  Line* mask = FirstOfType(t, LineType::Mask);
  ASSERT_TRUE(mask);
  std::string text;
  // A repeating alphabet shows a shifted cut as well as a wrong length: the last character kept is
  // at index 126, which is 'w'.
  for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
  TypeOn(t, mask, text);
  ProcessEnter(t);
  EXPECT_EQ(TaskGetFileProfile(t)->MaskLine, text.substr(0, 127));
  // The closing quote and the line end are part of the search, so a longer mask in the profile
  // file would not match.
  EXPECT_NE(ProfileFile().find("MaskLine='" + text.substr(0, 127) + "'\n"), std::string::npos) << ProfileFile();
}

// With the delivered profiles, a MASK or bounds set in a JCL file are the
// JCL profile's: no COBOL source or copybook gets them.
TEST_F(EnterCycleTest, AMaskOrBoundsOfAJclFileStayOutOfCobolFiles) {
  VarSetValue(s, "ZPATH.FILEPROFILES",
              (dir / "profiles").string() + ";" + (std::filesystem::path(KOV_SOURCE_DIR) / "share" / "profiles").string());
  VarSetValue(s, "ZPROFILE", "");
  Task* jcl = Open(File("run.jcl", "//RUN JOB\n"));
  ASSERT_TRUE(jcl);
  LineCommand(jcl, 1, "MASK");
  ProcessEnter(jcl);
  Line* mask = FirstOfType(jcl, LineType::Mask);
  ASSERT_TRUE(mask);
  TypeOn(jcl, mask, "//* MASK");
  ProcessEnter(jcl);
  FileProfile* p = TaskGetFileProfile(jcl);
  ASSERT_EQ(p->MaskLine, "//* MASK");
  p->BoundsLeft = 3;
  p->BoundsRight = 60;
  // The changed bounds must be in the profile file before the COBOL files are opened, or their
  // opens could not show whether they leak.
  ASSERT_EQ(WriteFileProfile(s, p, 1), 0);
  for (const char* name : {"a.cbl", "a.cob", "a.cobol", "a.cpy"}) {
    Task* cobol = Open(File(name, "       IDENTIFICATION DIVISION.\n"));
    ASSERT_TRUE(cobol) << name;
    const FileProfile* c = TaskGetFileProfile(cobol);
    EXPECT_EQ(c->MaskLine, "") << name;
    // Fixed-format COBOL keeps columns 1 to 6 for sequence numbers and 73 to 80 for
    // identification, which leaves 7 to 72.
    EXPECT_EQ(c->BoundsLeft, 7) << name;
    EXPECT_EQ(c->BoundsRight, 72) << name;
    DestroyTask(cobol);
  }
  // The JCL profile keeps them for the next JCL file.
  Task* again = Open(File("next.jcl", "//NEXT JOB\n"));
  ASSERT_TRUE(again);
  EXPECT_EQ(TaskGetFileProfile(again)->MaskLine, "//* MASK");
  EXPECT_EQ(TaskGetFileProfile(again)->BoundsRight, 60);
}

TEST_F(EnterCycleTest, TheTabsLineKeepsThirtyStops) {
  Profile("");
  Task* t = OpenLines("one\n");
  ASSERT_TRUE(t);
  LineCommand(t, 1, "TABS");
  ProcessEnter(t);
  Line* tabs = FirstOfType(t, LineType::Tabs);
  ASSERT_TRUE(tabs);
  std::string text;
  // The 35 stars stand in columns 2, 4, up to 70. Only 30 are kept, so the last stop is 60.
  for (int i = 0; i < 35; ++i) text += " *";  // stars in the even columns
  TypeOn(t, tabs, text);
  ProcessEnter(t);
  const int* stops = TaskGetTabStops(t);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(stops[i], 2 * (i + 1)) << i;
  // The entry after the thirtieth stop is a zero, so the stop array needs room for at least 31
  // values.
  EXPECT_EQ(stops[30], 0);
  EXPECT_NE(ProfileFile().find("Tabs=2,4,6,"), std::string::npos) << ProfileFile();
}

TEST_F(EnterCycleTest, TheTypingBecomesOneUndoStep) {
  Profile("");
  Task* t = OpenLines("one\ntwo\nthree\n");
  ASSERT_TRUE(t);
  int level = t->undoLevel;
  ProcessEnter(t);
  EXPECT_EQ(t->undoLevel, level);  // nothing was typed
  // Touched marks and the change count are set by hand, as typing would leave them. Two changed
  // lines still add one undo level, not two.
  LineSetTouched(TaskGetDataLine(t, 1), 1);
  LineSetTouched(TaskGetDataLine(t, 3), 1);
  t->changeCount = 2;
  ProcessEnter(t);
  EXPECT_EQ(t->undoLevel, level + 1);
  EXPECT_EQ(t->changeCount, 0);
  EXPECT_FALSE(LineIsTouched(TaskGetDataLine(t, 1)));
  EXPECT_FALSE(LineIsTouched(TaskGetDataLine(t, 3)));
}

TEST_F(EnterCycleTest, ContinuousInsert) {
  Profile("");
  Task* t = OpenLines("one\ntwo\n");
  ASSERT_TRUE(t);
  // I3 and nothing typed: all three go.
  LineCommand(t, 1, "I3");
  // I3 is one command, so the result is 1 although three lines come in. The next ENTER has nothing
  // to run and gives 0.
  EXPECT_EQ(ProcessEnter(t), 1);
  EXPECT_EQ(Texts(t), (Strings{"one", "", "", "", "two"}));
  EXPECT_EQ(ProcessEnter(t), 0);
  EXPECT_EQ(Texts(t), (Strings{"one", "two"}));
  EXPECT_FALSE(TaskIsInsertionOpen(t));

  // Typing on the last of them opens a fourth below it, with the cursor.
  LineCommand(t, 1, "I3");
  ProcessEnter(t);
  Line* last = TaskGetDataLine(t, 4);
  LineSetText(t, last, "new", 3);
  CursorOn(t, last);
  EXPECT_EQ(ProcessEnter(t), 1);
  EXPECT_EQ(Texts(t), (Strings{"one", "new", "", "two"}));
  Line* opened = TaskGetDataLine(t, 3);
  EXPECT_EQ(TaskGetCursorLine(t), opened);
  EXPECT_TRUE(LineIsInsertPending(opened));
  EXPECT_TRUE(TaskIsInsertionOpen(t));
  // ENTER on the untouched new line ends the insertion and drops the line.
  EXPECT_EQ(ProcessEnter(t), 0);
  EXPECT_EQ(Texts(t), (Strings{"one", "new", "two"}));
  EXPECT_FALSE(TaskIsInsertionOpen(t));
  EXPECT_FALSE(LineIsInsertPending(TaskGetDataLine(t, 2)));
}

TEST_F(EnterCycleTest, LinesLeftAsTheMaskMadeThemGo) {
  Profile("MaskLine='--'\n");
  Task* t = OpenLines("one\n");
  ASSERT_TRUE(t);
  LineCommand(t, 1, "I2");
  ProcessEnter(t);
  EXPECT_EQ(Texts(t), (Strings{"one", "--", "--"}));
  Line* last = TaskGetDataLine(t, 3);
  // Untouched means equal to the mask, not blank. "-x" differs from "--", so this line is kept
  // while the other one goes.
  LineSetText(t, last, "-x", 2);
  CursorOn(t, last);
  EXPECT_EQ(ProcessEnter(t), 1);
  EXPECT_EQ(Texts(t), (Strings{"one", "-x", "--"}));
  ProcessEnter(t);
  EXPECT_EQ(Texts(t), (Strings{"one", "-x"}));
}

TEST_F(EnterCycleTest, KeptLinesAreNumberedAlsoWhenTheFirstWasDropped) {
  Profile("NumberType=COBOL\nNumberAuto=Incr\nNumberStart=100\nNumberIncrement=100\nNumberColStart=1\n"
          "NumberColEnd=6\n");
  Task* t = OpenLines("000100 one\n000200 two\n");
  ASSERT_TRUE(t);
  LineCommand(t, 1, "I3");
  ProcessEnter(t);
  LineSetText(t, TaskGetDataLine(t, 3), "       b", 8);
  LineSetText(t, TaskGetDataLine(t, 4), "       c", 8);
  t->cursorRow = 0;  // the cursor is in the command field
  ProcessEnter(t);
  Strings texts = Texts(t);
  ASSERT_EQ(texts.size(), 4u);
  const int b = std::stoi(texts[1].substr(0, 6)), c = std::stoi(texts[2].substr(0, 6));
  // An increment of 100 leaves no room between 100 and 200, so only the rising order is checked,
  // not exact numbers.
  EXPECT_LT(100, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, 200);
  EXPECT_EQ(texts[1].substr(6), " b");
  EXPECT_EQ(texts[2].substr(6), " c");
}

TEST_F(EnterCycleTest, ConfirmedRecordsArePaddedInAFixedLengthFile) {
  Profile("Recfm=Fixed\nMaxRecLen=30\n");
  const std::string a(30, 'a'), b(30, 'b');
  // There is no terminator between the records: the 60 bytes are split by the record length of 30.
  Task* t = OpenLines(a + b);
  ASSERT_TRUE(t);
  ASSERT_EQ(Texts(t), (Strings{a, b}));
  LineCommand(t, 1, "I");
  ProcessEnter(t);
  LineSetText(t, TaskGetDataLine(t, 2), "new", 3);
  t->cursorRow = 0;
  ProcessEnter(t);
  EXPECT_EQ(Texts(t), (Strings{a, "new" + std::string(27, ' '), b}));
  EXPECT_EQ(LineGetLength(TaskGetFirstLine(t)), 19);  // the top-of-file line is no record
}

TEST_F(EnterCycleTest, InHexDisplayTheNewLineComesWithItsRows) {
  Profile("");
  Task* t = OpenLines("one\ntwo\n");
  ASSERT_TRUE(t);
  ExecuteEditCommand(s, "HEX ON");
  LineCommand(t, 1, "I");
  ProcessEnter(t);
  Line* inserted = TaskGetDataLine(t, 2);
  LineSetText(t, inserted, "x", 1);
  CursorOn(t, inserted);
  ASSERT_EQ(ProcessEnter(t), 1);
  Line* opened = TaskGetDataLine(t, 3);
  ASSERT_TRUE(LineIsInsertPending(opened));
  Line* row = LineNext(opened);
  for (LineType type : {LineType::HexHigh, LineType::HexLow, LineType::HexSep}) {
    ASSERT_TRUE(row);
    EXPECT_EQ(LineGetType(row), type);
    row = LineNext(row);
  }
  EXPECT_EQ(TaskGetCursorLine(t), opened);
}

TEST_F(EnterCycleTest, PendingLineCommandsRunAndGiveTheirCount) {
  Profile("");
  Task* t = OpenLines("one\ntwo\nthree\n");
  ASSERT_TRUE(t);
  LineCommand(t, 2, "D");
  EXPECT_EQ(ProcessEnter(t), 1);
  EXPECT_EQ(Texts(t), (Strings{"one", "three"}));
  // The line after the deleted one is renumbered from 3 to 2, leaving no gap.
  EXPECT_EQ(Ordinals(t), (std::vector<int>{1, 2}));
}

}  // namespace
