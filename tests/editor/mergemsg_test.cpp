// MERGEMSG: the records of each form of message file read as a table, then
// whole merges into small files: where the NOTE lines go, what ends a merge,
// and that UNDO and RESET take the notes away again.
#include "editor/mergemsg.h"

#include <string>
#include <vector>

#include "editor/editcmd.h"
#include "editor/locate.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using Entries = std::vector<MergeMsgEntry>;

constexpr const char* kNotQualified =
    "MERGEMSG: no error message lines qualified for merge.\n\nMake sure file is in Micro Focus or Microsoft error "
    "message format.";
constexpr const char* kNotInFormat = "MERGEMSG: message file not in format: file-name(line-number) : ...msg...";

// A fixed-column listing record: the source's name and the text part up to
// column 73, then the line number in columns 74 to 79 (leading zeros), a blank, a message
// number in 81 to 83, ':' in 84, the message, and a NUL at its end.
std::string Listing(const std::string& head, int line, const std::string& message) {
  std::string r = head;
  r.resize(72, ' ');
  r += '\0';
  std::string number = std::to_string(line);
  r += std::string(6 - number.size(), '0') + number;
  r += " 123: " + message;
  r += '\0';
  return r + "\n";
}

TEST(MergeMsgReadTest, RecordsOfEachForm) {
  struct Case {
    const char* what;
    std::string bytes;
    Entries entries;
    std::string error;
  } cases[] = {
      {"header then records; a column is named in the text; other sources passed over",
       "C:\\MAC\\TEST.MAC\nC:\\MAC\\TEST.MAC(12,5) syntax error\nC:\\MAC\\INC.MAC(3) other file\n"
       "TEST.MAC(7) :: no column\n",
       {{12, "(Col 5) syntax error"}, {7, "no column"}},
       ""},
      {"a header that is a Linux path, with CR LF ends", "/home/u/mac/test.mac\r\n/home/u/mac/test.mac(4,1): bad\r\n",
       {{4, "(Col 1) bad"}}, ""},
      {"records before the header are passed over", "compiling...\n\n  C:\\SRC\\TEST.C\nTEST.C(2) x\n", {{2, "x"}}, ""},
      {"a record without ')' stops the reading", "C:\\A\\TEST.X\nTEST.X(3) a\nTEST.X(4 b\nTEST.X(5) c\n", {{3, "a"}},
       kNotInFormat},
      {"a record whose '(' is not followed by a digit", "/a/test.x\ntest.x(abc) a\n", {}, kNotInFormat},
      {"line 0", "/a/test.x\ntest.x(0) a\n", {}, "MERGEMSG: line number must be greater than 0."},
      {"a header with nothing after it", "C:\\A\\TEST.X\n", {}, "MERGEMSG: no error messages."},
      {"GnuCOBOL", "test.cbl:4: error: 'X' cannot be used here\ntest.cbl: in paragraph 'P':\nother.cpy:9: error: y\n",
       {{4, "error: 'X' cannot be used here"}},
       ""},
      {"GCC with a column and context lines",
       "/src/test.c: In function 'main':\n/src/test.c:2:10: error: 'x' undeclared\n    2 |   return x;\n"
       "In file included from /src/test.c:3:\n",
       {{2, "(Col 10) error: 'x' undeclared"}},
       ""},
      {"fixed-column listing records of the source the message file is named after",
       Listing("TEST.CBL some text", 12, "a message") + Listing("OTHER.CBL x", 3, "no") +
           Listing("test.cbl y", 30, "second"),
       {{12, "a message"}, {30, "second"}},
       ""},
      {"a NUL byte in a message of a header file stays text", std::string("/a/test.x\ntest.x(2) a\0b\n", 24),
       {{2, std::string("a\0b", 3)}}, ""},
      {"nothing of any form", "hello\nworld\n", {}, ""},
      {"empty", "", {}, ""},
  };
  for (const Case& c : cases) {
    MergeMsgScan scan = MergeMsgRead(c.bytes, "test.err", "/src/test.x", 80);
    EXPECT_EQ(scan.entries, c.entries) << c.what;
    EXPECT_EQ(scan.error, c.error) << c.what;
  }
}

TEST(MergeMsgReadTest, ListingRecordWithoutALineNumberIsRefused) {
  std::string r(90, ' ');
  r.replace(0, 8, "TEST.CBL");
  r[73] = '1';
  r[80] = '2';
  r[83] = ':';  // the columns make it a listing record, but no NUL leads to a number
  MergeMsgScan scan = MergeMsgRead(r + "\n", "test.err", "", 80);
  EXPECT_TRUE(scan.entries.empty());
  EXPECT_EQ(scan.error, "MERGEMSG: message file not in correct format");
}

TEST(MergeMsgReadTest, TextsAreCutAtTheRecordLength) {
  MergeMsgScan scan = MergeMsgRead("/a/t.c\nt.c(1,2) " + std::string(100, 'm') + "\n", "", "", 20);
  ASSERT_EQ(scan.entries.size(), 1u);
  EXPECT_EQ(scan.entries[0].text, "(Col 2) " + std::string(12, 'm'));
}

TEST(MergeMsgReadTest, NamesCompareByTheirFileNameUpToTheDot) {
  for (const char* name : {"PROG.CBL", "C:\\SRC\\PROG.CBL", "prog.err", "/home/u/prog", "x:prog.a.b"})
    EXPECT_EQ(MergeMsgName(name), "PROG") << name;
}

class MergeMsgTest : public EditWindowFixture {
 protected:
  Task* Source(int lines, const std::string& name) {
    Profile("");
    std::string bytes;
    for (int i = 1; i <= lines; ++i) bytes += "line " + std::to_string(i) + "\n";
    Task* task = Open(File(name, bytes));
    ShownMessages().clear();
    return task;
  }
  // Each line of the task as "type:text", notes as "NOTE:text".
  static Strings Rows(Task* task) {
    Strings out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineGetType(l) == LineType::Note) out.push_back("NOTE:" + std::string(LineView(l)));
      if (LineGetType(l) == LineType::Data) out.emplace_back(LineView(l));
    }
    return out;
  }
};

TEST_F(MergeMsgTest, EachFormPutsItsNotesAboveTheLinesTheyName) {
  struct Case {
    const char* source;
    std::string messages;
  } cases[] = {
      {"prog.cbl", "prog.cbl:2: error: 'X' cannot be used here\nprog.cbl:4: warning: w\n"},
      {"prog.mac", "/macros/prog.mac\n/macros/prog.mac(2,5) error: 'X' cannot be used here\nprog.mac(4) warning: w\n"},
      {"prog.cbl", Listing("PROG.CBL x", 2, "error: 'X' cannot be used here") + Listing("PROG.CBL x", 4, "warning: w")},
  };
  for (const Case& c : cases) {
    Task* task = Source(5, c.source);
    UndoPoolCreate(task);
    task->modified = false;
    const std::string errors = File("prog.err", c.messages);
    MergeMsgCommand(task, errors);
    ExpectSound(task);
    const std::string first = std::string(c.source) == "prog.mac" ? "NOTE:(Col 5) error: 'X' cannot be used here"
                                                                    : "NOTE:error: 'X' cannot be used here";
    EXPECT_EQ(Rows(task), (Strings{"line 1", first, "line 2", "line 3", "NOTE:warning: w", "line 4", "line 5"}))
        << c.source;
    EXPECT_EQ(Messages(), Strings{}) << c.source;
    EXPECT_FALSE(task->modified) << c.source;
    // The notes do not count as lines: the numbers stay those of the file.
    EXPECT_EQ(Ordinals(task), (std::vector<int>{1, 2, 3, 4, 5}));
    // LOCATE SPECIAL went to the first note.
    EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::Note) << c.source;

    // One UNDO takes every note back.
    UndoCommand(task, "");
    ExpectSound(task);
    EXPECT_EQ(CountOfType(task, LineType::Note), 0) << c.source;
    EXPECT_EQ(Texts(task).size(), 5u);
    // Merged again, RESET clears them.
    MergeMsgCommand(task, errors);
    EXPECT_EQ(CountOfType(task, LineType::Note), 2);
    ResetCommand(task, "");
    EXPECT_EQ(CountOfType(task, LineType::Note), 0) << c.source;
    ExpectSound(task);
    DestroyTask(task);
  }
}

TEST_F(MergeMsgTest, TheMacroErrorListAndLinesBeyondTheEnd) {
  Task* task = Source(100, "test.mac");
  MergeMsgCommand(task, File("errmsg.txt", "/mac/TEST.MAC\n/mac/TEST.MAC(12,5) syntax error\n/mac/TEST.MAC(9999) late\n"));
  ExpectSound(task);
  Line* note = LinePrev(TaskGetDataLine(task, 12));
  EXPECT_EQ(LineGetType(note), LineType::Note);
  EXPECT_EQ(LineView(note), "(Col 5) syntax error");
  // A line past the end: above the bottom line, below the last data line.
  Line* late = LineNext(TaskGetDataLine(task, 100));
  EXPECT_EQ(LineGetType(late), LineType::Note);
  EXPECT_EQ(LineView(late), "late");
  EXPECT_EQ(LineGetType(LineNext(late)), LineType::BottomOfFile);
}

// Typed commands walk the notes: each LOCATE SPECIAL goes to the next one
// below the top of the screen, and from the top of the file to the first.
TEST_F(MergeMsgTest, LocateSpecialWalksTheNotesOneByOne) {
  Task* task = Source(40, "prog.cbl");
  MergeMsgCommand(task, File("prog.err", "prog.cbl:5: error: a\nprog.cbl:20: error: b\nprog.cbl:30: warning: c\n"));
  Session* s = TaskGetSession(task);
  auto top = [task] { return std::string(LineView(TaskGetTopLine(task))); };
  ASSERT_EQ(top(), "error: a");
  ExecuteEditCommand(s, "locate special next");
  EXPECT_EQ(top(), "error: b");
  ExecuteEditCommand(s, "locate special");
  EXPECT_EQ(top(), "warning: c");
  ExecuteEditCommand(s, "locate special");
  EXPECT_EQ(LineGetType(TaskGetTopLine(task)), LineType::BottomOfFile);
  ExecuteEditCommand(s, "top;locate special");
  EXPECT_EQ(top(), "error: a");
}

TEST_F(MergeMsgTest, RefusalsAndMessages) {
  Task* task = Source(3, "prog.c");
  File("empty.err", "");
  File("bad.err", "/s/prog.c\nprog.c(2 no\n");
  File("nul.err", std::string("\0\0\0", 3));
  File("with blank.err", "prog.c:1: ok\n");
  struct Case {
    std::string operand;
    Strings messages;
    int notes;
  } cases[] = {
      {"", {"MERGEMSG: command requires file name."}, 0},
      {"none.err", {"Unable to open error message file '" + (dir / "none.err").string() + "'"}, 0},
      {"empty.err", {kNotQualified}, 0},
      {"nul.err", {kNotQualified}, 0},
      {"bad.err", {kNotInFormat, kNotQualified}, 0},
      // As the -R start-up option passes it: quoted.
      {"\"with blank.err\"", {}, 1},
  };
  for (const Case& c : cases) {
    ShownMessages().clear();
    MergeMsgCommand(task, c.operand);
    EXPECT_EQ(Messages(), c.messages) << c.operand;
    EXPECT_EQ(CountOfType(task, LineType::Note), c.notes) << c.operand;
    ExpectSound(task);
  }
}

}  // namespace
