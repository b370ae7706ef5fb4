// SORT on small files: orders by fields and directions, scopes, ranges and
// bounds, the order of equal keys, EBCDIC collation, every refusal, ESC, and
// the file saved after a sort against the system's sort.
#include "editor/sort.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editor/filesave.h"
#include "editor/find.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class SortTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
  }
  void TearDown() override {
    SortSetCancelPoll(nullptr);
    TaskFixture::TearDown();
  }
};

TEST_F(SortTest, SortsByFieldsAndDirections) {
  struct Case {
    Strings lines;
    std::string operand;
    Strings sorted;
  } cases[] = {
      {{"b", "a", "c"}, "", {"a", "b", "c"}},
      {{"a1z", "b2y", "a3x", "b1w"}, "1 1 D 2 3", {"b1w", "b2y", "a1z", "a3x"}},
      {{"a1z", "b2y", "a3x", "b1w"}, "D 1 1 2 2 D", {"b2y", "b1w", "a3x", "a1z"}},
      {{"xb 1", "xa 2", "xb 3", "xa 4"}, "2 2", {"xa 2", "xa 4", "xb 1", "xb 3"}},  // equal keys keep their order
      {{"xb 1", "xa 2", "xb 3", "xa 4"}, "2 2 d", {"xb 3", "xb 1", "xa 4", "xa 2"}},  // and turn round descending
      {{"ab", "a", "", "b"}, "2", {"a", "", "b", "ab"}},  // short lines sort as blanks
      // Keys longer than eight characters that differ only after them.
      {{"aaaaaaaaac", "aaaaaaaaab", "aaaaaaaaba"}, "1 10", {"aaaaaaaaab", "aaaaaaaaac", "aaaaaaaaba"}},
      // And after sixteen.
      {{"aaaaaaaaaaaaaaaac", "aaaaaaaaaaaaaaaab", "aaaaaaaaaaaaaaaba"}, "1 17",
       {"aaaaaaaaaaaaaaaab", "aaaaaaaaaaaaaaaac", "aaaaaaaaaaaaaaaba"}},
      {{"c", "b", "a"}, "1 x", {"c", "b", "a"}},  // no excluded lines: fewer than two in scope
      // Already in order, in one run or in two with equal keys across them.
      {{"a1", "b1", "b2", "c1"}, "1 1", {"a1", "b1", "b2", "c1"}},
      {{"a1", "b1", "b2", "c1"}, "1 1 D", {"c1", "b2", "b1", "a1"}},
      {{"b1", "c1", "a1", "b2", "c2"}, "1 1", {"a1", "b1", "b2", "c1", "c2"}},
      // Trailing blanks go, and a long line pads no other.
      {{"b  ", "c with a much longer text", "a "}, "1 1", {"a", "b", "c with a much longer text"}},
  };
  for (const Case& c : cases) {
    Task* task = OpenLines(c.lines);
    SortCommand(task, c.operand);
    EXPECT_EQ(Texts(task), c.sorted) << c.operand;
    ExpectSound(task);
    DestroyTask(task);
  }
}

TEST_F(SortTest, SaysSortCompleteOnlyWhenItSorted) {
  Task* task = OpenLines({"b", "a"});
  SortCommand(task, "");
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Sort complete.", 0}}));
  EXPECT_TRUE(task->modified);
  EXPECT_EQ(Ordinals(task), (std::vector<int>{1, 2}));
}

TEST_F(SortTest, ScopeAndLabelRange) {
  Task* task = OpenLines({"e", "d", "c", "b", "a"});
  Hide(task, {2, 4});
  SortCommand(task, "X");
  EXPECT_EQ(Texts(task), (Strings{"e", "b", "c", "d", "a"}));
  EXPECT_FALSE(LineIsVisible(TaskGetDataLine(task, 2)));  // the hidden state stays with the place
  SortCommand(task, "nx");
  EXPECT_EQ(Texts(task), (Strings{"a", "b", "c", "d", "e"}));
  DestroyTask(task);

  task = OpenLines({"e", "d", "c", "b", "a"});
  LineSetLabel(TaskGetDataLine(task, 4), ".B");
  LineSetLabel(TaskGetDataLine(task, 2), ".A");
  SortCommand(task, ".B .A");
  EXPECT_EQ(Texts(task), (Strings{"e", "b", "c", "d", "a"}));
  EXPECT_EQ(LineGetLabel(TaskGetDataLine(task, 2)), std::string(".A       "));
}

TEST_F(SortTest, OnlyTheColumnsWithinTheBoundsMove) {
  Task* task = OpenLines({"bbbbbbbbbb1 tail1", "aaaaaaaaaa2 tail2"}, "Bounds=1,10\n");
  SortCommand(task, "1 10");
  EXPECT_EQ(Texts(task), (Strings{"aaaaaaaaaa1 tail1", "bbbbbbbbbb2 tail2"}));
  // A line shorter than the bounds gets blanks for the columns it lacked.
  Task* shorter = OpenLines({"zz", "aaaaaaaaaa2 tail2"}, "Bounds=1,10\n");
  SortCommand(shorter, "1 10");
  EXPECT_EQ(Texts(shorter), (Strings{"aaaaaaaaaa", "zz        2 tail2"}));
  ExpectSound(shorter);
}

TEST_F(SortTest, EbcdicOrder) {
  Profile("CharsetFile=EBCDIC\n");
  // 0x81 'a', 0xC1 'A', 0xF1 '1' in EBCDIC.
  Task* task = Open(File("e.txt", "\xF1\n\xC1\n\x81\n"));
  SortCommand(task, "");
  EXPECT_EQ(Texts(task), (Strings{"a", "A", "1"}));
  // Also where the keys differ only after their eighth character.
  const std::string head(8, '\xC1');
  Task* longer = Open(File("l.txt", head + "\xF1\n" + head + "\xC1\n" + head + "\x81\n"));
  SortCommand(longer, "1 9");
  EXPECT_EQ(Texts(longer), (Strings{"AAAAAAAAa", "AAAAAAAAA", "AAAAAAAA1"}));
  const std::string head16(16, '\xC1');
  Task* longest = Open(File("m.txt", head16 + "\xF1\n" + head16 + "\xC1\n" + head16 + "\x81\n"));
  SortCommand(longest, "1 17");
  EXPECT_EQ(Texts(longest), (Strings{"AAAAAAAAAAAAAAAAa", "AAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAA1"}));
}

TEST_F(SortTest, Refusals) {
  struct Case {
    std::string operand, message;
  } cases[] = {
      {"1 5 3 8", "SORT: fields overlap"},
      {"1 5 q", "SORT: 'Q' is not a valid parameter"},
      {"0 5", "SORT: column outside bounds"},
      {"1 81", "SORT: column outside bounds"},
      {"5 3", "SORT: start column greater than end column"},
      {".A .A .A", "Too many labels."},
      {".ZZZ", "Label '.ZZZ' not found"},
      {"20 30", "SORT: no text between 20 and 30"},
  };
  for (const Case& c : cases) {
    Task* task = OpenLines({"bbbbbbbbbb", "aaaaaaaaaa"});
    LineSetLabel(TaskGetDataLine(task, 1), ".A");
    SortCommand(task, c.operand);
    EXPECT_EQ(Texts(task), (Strings{"bbbbbbbbbb", "aaaaaaaaaa"})) << c.operand;
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}})) << c.operand;
    EXPECT_EQ(task->sortRunning, 0) << c.operand;
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(SortTest, EmptiesTheUndoJournalAndKeepsUndoOn) {
  Task* task = OpenLines({"b", "a"});
  UndoPoolCreate(task);
  LineJournalChange(task, TaskGetDataLine(task, 1));
  TaskIncUndoLevel(task);
  SortCommand(task, "");
  EXPECT_TRUE(UndoIsEnabled(task));
  ShownMessages().clear();
  EXPECT_EQ(UndoLevel(task), -1);
  EXPECT_EQ(Messages(), Strings{"UNDO journal empty or UNDO is disabled."});
  EXPECT_EQ(Texts(task), (Strings{"a", "b"}));
}

TEST_F(SortTest, EscOrAnEndLeavesEveryLineOnceAndTheFileAsItWas) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i) lines.push_back(std::to_string((i * 7919) % 5000));
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "ESC" : "the program is being ended");
    Task* task = OpenLines(lines);
    ShownMessages().clear();
    if (escape) {
      SortSetCancelPoll([] { return StopRequest::Escape; });
    } else {
      SortSetCancelPoll([] { return StopRequest::End; });
    }
    SortCommand(task, "");
    EXPECT_EQ(Texts(task), lines);
    EXPECT_EQ(Messages(), escape ? Strings{"Sort cancelled via ESC key, cancel out of edit to restore original file order."}
                                 : Strings{});
    EXPECT_FALSE(task->modified);
    ExpectSound(task);
  }
}

// What the system's sort makes of the file with the same key (character
// positions, byte order, equal keys in their order).
std::string SystemSort(const std::string& path, const std::string& key) {
  std::string out;
  const std::string command = "LC_ALL=C sort --stable -k " + key + " '" + path + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

TEST_F(SortTest, SavedFileIsWhatTheSystemSortMakes) {
  std::mt19937 random(7);
  std::string bytes;
  for (int i = 0; i < 2000; ++i) {
    std::string line;
    for (int c = 0; c < 20; ++c) line.push_back(static_cast<char>('a' + random() % 4));
    bytes += line + "\n";
  }
  Profile("");
  const std::string original = File("data.txt", bytes);
  const std::string expected = SystemSort(original, "1.5,1.7");
  ASSERT_EQ(expected.size(), bytes.size());
  Task* task = Open(File("f.txt", bytes));
  SortCommand(task, "5 7");
  ASSERT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "f.txt"), expected);

  // Descending on a second key of keys without ties.
  std::string distinct;
  for (int i = 0; i < 500; ++i) distinct += "x" + std::to_string(100000 + (i * 7919) % 500) + "\n";
  const std::string expectedDown = SystemSort(File("d.txt", distinct), "1.2,1.7r");
  Task* down = Open(File("g.txt", distinct));
  SortCommand(down, "2 7 D");
  ASSERT_EQ(SaveTask(down, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "g.txt"), expectedDown);
}

}  // namespace
