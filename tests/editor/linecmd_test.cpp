// Line commands typed in the prefix areas: each case puts commands into the
// line-command areas of a small file, runs the pass as ENTER does (once per
// group of commands typed between two ENTERs) and compares the file, what the
// screen shows and the messages with what the user should get.
#include "editor/linecmd.h"

#include <cctype>
#include <string>
#include <vector>

#include "editor/lineops.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// A line of the task: "TOF", "BOF", "PH" (the first excluded-lines
// placeholder), "COLS" (the first COLS line), or n for the n-th data line.
Line* At(Task* task, const std::string& where) {
  // Walks the line list from the top and returns the first line whose kind matches the name. With
  // two placeholders or two COLS lines the upper one wins.
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    LineType t = LineGetType(l);
    if ((where == "TOF" && t == LineType::TopOfFile) || (where == "BOF" && t == LineType::BottomOfFile) ||
        (where == "PH" && t == LineType::Excluded) || (where == "COLS" && t == LineType::Cols))
      return l;
  }
  // Whatever matched no kind is read as a data line number counted from 1. A name such as "PH"
  // with no such line in the task also gets here, and std::stoi throws on it, so a case must name
  // a special line only once it exists.
  return TaskGetDataLine(task, std::stoi(where));
}

// One command and the line it is typed on. The place is looked up when its ENTER is run, so in a
// later ENTER the number means the line as the earlier passes left the file.
struct Typed {
  std::string where;
  std::string command;
};

// Common ground of the tests here: Enter plays one ENTER on a task, and View renders the outcome
// as strings that can be compared in one go.
class LineCmdTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    // The cursor test further down counts on this 6: it adds it as the prefix width to a data
    // column to get the expected cursorCol.
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    // Roomy enough for the ten-line files used in most cases. A test that needs lines to fall off
    // the screen lowers the row count itself before opening its task.
    s->visibleRows = 20;
    s->visibleCols = 80;
  }

  // Types the commands of one ENTER and runs the pass.
  static int Enter(Task* task, const std::vector<Typed>& typed) {
    // Entries are added in typing order, not in line order, and cases such as "A first, then C2"
    // or "CC typed bottom end first" rely on that. Nothing runs inside this loop, so the numbers
    // in one ENTER refer to the file before the pass.
    for (const Typed& t : typed) {
      Line* line = At(task, t.where);
      // A non-fatal check followed by a skip, because the fatal ASSERT macros need a function
      // returning void and this one returns int.
      EXPECT_NE(line, nullptr) << t.where;
      if (!line) continue;
      LineSetCommand(line, t.command);
      PendingLineCmdAdd(task, line);
    }
    // The count returned is that of commands carried out: with D, Q and D typed it is 1, since Q
    // is refused and the last D is not reached.
    const int done = ProcessLineCommands(task);
    // Checked after each pass, refused ones included, so damage to the task shows up at the ENTER
    // that caused it and not at a later comparison.
    ExpectSound(task);
    return done;
  }

  // What the screen shows from the top of the file: data lines, a
  // placeholder as "<n>", special lines by kind; hidden lines not at all.
  static Strings View(Task* task) {
    Strings out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      switch (LineGetType(l)) {
        case LineType::Data:
          if (LineIsVisible(l)) out.emplace_back(LineView(l));
          break;
        case LineType::Excluded: out.push_back("<" + std::to_string(LineGetExcludedCount(l)) + ">"); break;
        case LineType::Cols: out.emplace_back("=COLS"); break;
        case LineType::Bnds: out.push_back("=BNDS " + std::string(LineView(l))); break;
        case LineType::Mask: out.push_back("=MASK " + std::string(LineView(l))); break;
        case LineType::Tabs: out.push_back("=TABS " + std::string(LineView(l))); break;
        // Kinds without a case of their own, among them the top and bottom lines and the hex rows,
        // are left out, so expected views need not list them.
        default: break;
      }
    }
    return out;
  }
};

// The text of a line equals its original number, so a result shows at once which lines moved or
// went. Both lists must stay above kCases, which copies them: objects in one file are initialized
// in the order of their definitions.
const Strings kTen{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
// For cases where a change of case has to be visible; upper-casing a digit would leave no trace.
// In "MM over a line with UC" the moved line is still a lower-case "c", which proves that UC did
// not run.
const Strings kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// Builds the expected conflict text. The first pair is the command being reported, the second the
// pending one it meets. Both numbers count data lines at the moment of the conflict, not at the
// time of typing.
std::string Conflict(const std::string& name, int line, const std::string& other, int otherLine) {
  return "Line command '" + name + "' on line " + std::to_string(line) + " conflicts with line command '" + other +
         "' on line " + std::to_string(otherLine) +
         ".\n\nManually alter line command to clear conflict or use RESET to clear pending line commands.";
}

// One scenario, filled in by position, so a new field belongs at the end with a default or the
// rows below shift. The fields after messages have defaults and may be left off.
struct Case {
  // Becomes part of the test's name through CaseName and is what a failure prints through PrintTo.
  const char* title;
  Strings lines;
  // The outer list has one element per ENTER, the inner one the commands typed before it. {{{"2",
  // "CC"}}, {{"4", "CC"}, {"8", "A"}}} is two passes, the first of which leaves a lone CC pending.
  std::vector<std::vector<Typed>> enters;
  // The data lines after the last ENTER. Hidden lines are expected here too, since excluding
  // changes the view and not the file.
  Strings file;
  // The full list of messages from the whole scenario, in order; an empty list means that nothing
  // may be shown.
  Strings messages;
  Strings view = {};  // checked when not empty
  // Profile settings, each ended by a newline, in force when the file is opened.
  std::string profile = "";
  std::string cursorOn = "";  // the line the cursor is on while the commands run
};

const Case kCases[] = {
    // Delete.
    {"D", kTen, {{{"3", "D"}}}, {"1", "2", "4", "5", "6", "7", "8", "9", "10"}, {}},
    {"D3 on the third-last line", kTen, {{{"8", "D3"}}}, {"1", "2", "3", "4", "5", "6", "7"}, {}},
    {"D5 stops before the bottom line", kTen, {{{"8", "d5"}}}, {"1", "2", "3", "4", "5", "6", "7"}, {}},
    {"DD in one ENTER", kTen, {{{"2", "DD"}, {"4", "dd"}}}, {"1", "5", "6", "7", "8", "9", "10"}, {}},
    {"DD over two ENTERs, second end first", kTen, {{{"4", "DD"}}, {{"2", "DD"}}},
     {"1", "5", "6", "7", "8", "9", "10"}, {}},
    {"D over hidden lines merges their placeholders", {"1", "2", "3", "4", "5", "6", "7"},
     {{{"2", "X2"}, {"5", "X2"}}, {{"4", "D"}}}, {"1", "2", "3", "5", "6", "7"}, {}, {"1", "<4>", "7"}},

    // Insert.
    {"I", kTen, {{{"2", "I"}}}, {"1", "2", "", "3", "4", "5", "6", "7", "8", "9", "10"}, {}},
    {"I3", {"1", "2"}, {{{"1", "i3"}}}, {"1", "", "", "", "2"}, {}},
    {"I on the top line", {"1", "2"}, {{{"TOF", "I2"}}}, {"", "", "1", "2"}, {}},
    {"I on the bottom line goes to the line before it", {"1", "2"}, {{{"BOF", "I"}}}, {"1", "2", ""}, {}},
    {"I with a mask", {"1", "2"}, {{{"1", "I2"}}}, {"1", "/* */", "/* */", "2"}, {}, {}, "MaskLine='/* */'\n"},

    // Repeat.
    {"R", kTen, {{{"2", "R"}}}, {"1", "2", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {}},
    {"R3", {"1", "2"}, {{{"1", "R3"}}}, {"1", "1", "1", "1", "2"}, {}},
    {"RR with a count on its first end", {"1", "2", "3", "4"}, {{{"2", "RR2"}, {"3", "RR"}}},
     {"1", "2", "3", "2", "3", "2", "3", "4"}, {}},

    // Copy and move.
    {"C and A", kTen, {{{"2", "C"}, {"5", "A"}}}, {"1", "2", "3", "4", "5", "2", "6", "7", "8", "9", "10"}, {}},
    {"A first, then C2", kTen, {{{"5", "A"}, {"2", "C2"}}},
     {"1", "2", "3", "4", "5", "2", "3", "6", "7", "8", "9", "10"}, {}},
    {"C2 and B", kTen, {{{"2", "C2"}, {"5", "B"}}}, {"1", "2", "3", "4", "2", "3", "5", "6", "7", "8", "9", "10"}, {}},
    {"A2 copies twice", {"1", "2", "3"}, {{{"1", "C"}, {"3", "A2"}}}, {"1", "2", "3", "1", "1"}, {}},
    {"C waits for its destination over an ENTER", kTen, {{{"2", "C"}}, {{"5", "A"}}},
     {"1", "2", "3", "4", "5", "2", "6", "7", "8", "9", "10"}, {}},
    {"CC before itself", kTen, {{{"5", "CC"}, {"9", "CC"}, {"4", "A"}}},
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "5", "6", "7", "8", "9", "10"}, {}},
    {"CC, then the other CC with A", kTen, {{{"2", "CC"}}, {{"4", "CC"}, {"8", "A"}}},
     {"1", "2", "3", "4", "5", "6", "7", "8", "2", "3", "4", "9", "10"}, {}},
    {"CC typed bottom end first", kTen, {{{"4", "CC"}}, {{"2", "CC"}, {"8", "A"}}},
     {"1", "2", "3", "4", "5", "6", "7", "8", "2", "3", "4", "9", "10"}, {}},
    {"M and A", kTen, {{{"2", "M"}, {"5", "A"}}}, {"1", "3", "4", "5", "2", "6", "7", "8", "9", "10"}, {}},
    {"MM into itself is refused", kTen, {{{"5", "MM"}, {"9", "MM"}, {"4", "A"}}}, kTen, {"M/MM invalid destination."}},
    {"MM with A2", kTen, {{{"2", "MM"}, {"4", "MM"}, {"8", "A2"}}},
     {"1", "5", "6", "7", "8", "2", "3", "4", "2", "3", "4", "9", "10"}, {}},
    {"M with B on the bottom line", {"1", "2", "3"}, {{{"1", "M"}, {"BOF", "B"}}}, {"2", "3", "1"}, {}},
    {"A on the bottom line goes to the line before it", {"1", "2", "3"}, {{{"1", "C"}, {"BOF", "A"}}},
     {"1", "2", "3", "1"}, {}},
    {"A on the bottom line when the line before has a command", {"1", "2", "3"},
     {{{"BOF", "A"}, {"3", "C"}}}, {"1", "2", "3"}, {"A not allowed on BOF line."}},

    // Overlay.
    {"O with C: characters meet only blanks", {"A   B", " xy C"}, {{{"1", "O"}, {"2", "C"}}}, {"Axy B", " xy C"}, {}},
    {"OO with C cycles the source", {"a", "b", "c", "  x"}, {{{"1", "OO"}, {"3", "OO"}, {"4", "C"}}},
     {"a x", "b x", "c x", "  x"}, {}},
    {"OO with M deletes the source", {"a", "b", "  x"}, {{{"3", "M"}, {"1", "OO"}, {"2", "OO"}}},
     {"a x", "b x"}, {}},
    {"O incomplete with M keeps the source", {"abc", "xyz"}, {{{"2", "M"}, {"1", "O"}}}, {"abc", "xyz"},
     {"O/OO incomplete, M/MM lines not deleted."}},

    // Shifts.
    {"column shift right with a count", {"abc"}, {{{"1", ")3"}}}, {"   abc"}, {}},
    {"column shift right by default", {"abc"}, {{{"1", ")"}}}, {"  abc"}, {}},
    {"column shift left by default", {"   abc"}, {{{"1", "("}}}, {" abc"}, {}},
    {"column shift block takes the larger count", {"a", "b", "c", "d"}, {{{"1", "))4"}, {"3", "))2"}}},
     {"    a", "    b", "    c", "d"}, {}},
    {"column shift block by default", {"a", "b"}, {{{"1", "))"}, {"2", "))"}}}, {"  a", "  b"}, {}},
    {"data shift right by default", {"ab  cd"}, {{{"1", ">"}}}, {"ab    cd"}, {}},
    {"data shift right with a count", {"ab  cd"}, {{{"1", ">3"}}}, {"ab     cd"}, {}},
    {"data shift left block", {"ab    cd", "x   y"}, {{{"1", "<<"}, {"2", "<<"}}}, {"ab  cd", "x y"}, {}},

    // Case.
    {"UC", {"abc", "def"}, {{{"1", "UC"}}}, {"ABC", "def"}, {}},
    {"UC2", {"abc", "def"}, {{{"1", "uc2"}}}, {"ABC", "DEF"}, {}},
    {"LCC", {"ABC", "DEF", "GHI"}, {{{"1", "LCC"}, {"2", "LCC"}}}, {"abc", "def", "GHI"}, {}},

    // Exclude and show.
    {"X", {"1", "2", "3", "4", "5"}, {{{"3", "X"}}}, {"1", "2", "3", "4", "5"}, {}, {"1", "2", "<1>", "4", "5"}},
    {"XX", {"1", "2", "3", "4", "5"}, {{{"2", "XX"}, {"4", "XX"}}}, {"1", "2", "3", "4", "5"}, {},
     {"1", "<3>", "5"}},
    {"X runs after D typed later", {"1", "2", "3", "4", "5", "6"}, {{{"3", "X3"}, {"5", "D"}}},
     {"1", "2", "3", "4", "6"}, {}, {"1", "2", "<3>"}},
    {"F shows the first hidden lines", {"1", "2", "3", "4", "5", "6"}, {{{"2", "X4"}}, {{"PH", "F2"}}}, {"1", "2", "3", "4", "5", "6"}, {},
     {"1", "2", "3", "<2>", "6"}},
    {"L shows the last hidden lines", {"1", "2", "3", "4", "5", "6"}, {{{"2", "X4"}}, {{"PH", "L"}}},
     {"1", "2", "3", "4", "5", "6"}, {}, {"1", "<3>", "5", "6"}},
    {"S2 shows the least indented lines", {"0", "a", "    b", "        c", "z"}, {{{"2", "X3"}}, {{"PH", "S2"}}},
     {"0", "a", "    b", "        c", "z"}, {}, {"0", "a", "    b", "<1>", "z"}},
    {"F on a data line", {"1"}, {{{"1", "F"}}}, {"1"}, {"FIRST only allowed on excluded line."}},
    {"S on a data line", {"1"}, {{{"1", "S"}}}, {"1"}, {"S line command only allowed on exclude line."}},

    // Special lines.
    {"COLS, BNDS and TABS lines", {"1", "2"}, {{{"1", "COLS"}, {"2", "bnds"}}}, {"1", "2"}, {},
     {"=COLS", "1", "=BNDS <        >", "2"}, "MaxRecLen=10\n"},
    {"TABS line", {"1"}, {{{"1", "TABS"}}}, {"1"}, {}, {"=TABS  *  *   ", "1"}, "MaxRecLen=8\nTabs=2,5\n"},
    {"MD makes a COLS line data", {"1"}, {{{"1", "COL"}}, {{"COLS", "MD"}}}, {"----+----+", "1"}, {}, {},
     "MaxRecLen=10\n"},
    {"MD on a data line", {"1"}, {{{"1", "MD"}}}, {"1"}, {"Only NOTE and COLS lines can be converted to data."}},

    // Join and split.
    {"TJ", {"ab", "cd", "ef"}, {{{"1", "TJ"}}}, {"ab cd", "ef"}, {}},
    {"TJ on the last line", {"ab"}, {{{"1", "TJ"}}}, {"ab"}, {"TJ not allowed on non-text line."}},
    {"TS at a column", {"    hello world"}, {{{"1", "TS11"}}}, {"    hello", "    world"}, {}, {}, "", "1"},
    {"TS on a line the cursor is not on", {"    hello world", "x"}, {{{"1", "TS11"}}}, {"    hello world", "x"},
     {"Cursor must be on SPLIT line, SPLIT ignored."}, {}, "", "2"},

    // The top and bottom lines.
    {"D on the top line", {"1"}, {{{"TOF", "D"}}}, {"1"}, {"'D' not allowed on TOF Line."}},
    {"R on the bottom line", {"1"}, {{{"BOF", "R"}}}, {"1"}, {"'R' not allowed on BOF Line."}},
    {"a label on the top line", {"1"}, {{{"TOF", ".a"}}}, {"1"}, {"'.A' not allowed on TOF Line."}},

    // Conflicts.
    {"a third CC while a block waits", kTen, {{{"2", "CC"}, {"4", "CC"}}, {{"6", "CC"}}}, kTen,
     {"CC line block already pending, do RESET or clear one of the CC line commands."}},
    {"D inside a pending CC block", kTen, {{{"2", "CC"}, {"5", "CC"}}, {{"3", "D"}}}, kTen,
     {Conflict("D", 3, "CC", 2)}},
    {"C while a CC end is pending", kTen, {{{"2", "CC"}}, {{"5", "C"}}}, kTen, {Conflict("C", 5, "CC", 2)}},
    {"a second destination", kTen, {{{"3", "A"}}, {{"5", "B"}}}, kTen, {Conflict("B", 5, "A", 3)}},
    {"a block over a pending end", kTen, {{{"3", "DD"}}, {{"1", "CC"}, {"5", "CC"}}}, kTen,
     {Conflict("CC", 3, "DD", 3)}},
    {"a block over the pending destination", kTen, {{{"4", "A"}}, {{"2", "DD"}, {"6", "DD"}}}, kTen,
     {Conflict("DD", 4, "A", 4)}},
    {"a retyped block end checks the whole block", kTen, {{{"2", "CC"}, {"6", "CC"}}, {{"4", "A"}, {"2", "CC"}}},
     kTen, {Conflict("CC", 4, "A", 4)}},
    {"the conflict names the line after earlier deletes", kTen, {{{"5", "CC"}}, {{"1", "D2"}, {"3", "C"}}},
     {"3", "4", "5", "6", "7", "8", "9", "10"}, {Conflict("C", 1, "CC", 3)}},

    // Entries whose lines another command deletes or moves.
    {"D5 over a line with R", kTen, {{{"2", "D5"}, {"4", "R"}}}, {"1", "7", "8", "9", "10"}, {}},
    {"MM over a line with UC", kLetters, {{{"2", "MM"}, {"4", "MM"}, {"8", "A"}, {"3", "UC"}}},
     {"a", "e", "f", "g", "h", "b", "c", "d", "i", "j"}, {}},
    {"TJ and a command on the joined line", {"ab", "cd"}, {{{"1", "TJ"}, {"2", "UC"}}}, {"ab", "CD"},
     {"Second line has pending line command, can't join."}},

    // Sequence numbers.
    {"copies numbered between their neighbours", {"000100A", "000200B"}, {{{"1", "C"}, {"2", "B"}}},
     {"000100A", "000110A", "000200B"}, {}, {}, "NumberType=COBOL\nNumberAuto=Incr\n"},
    {"full numbering after a delete", {"000100A", "000200B", "000300C"}, {{{"2", "D"}}}, {"000100A", "000200C"}, {},
     {}, "NumberType=COBOL\nNumberAuto=Full\n"},

    // Counts and names.
    {"a count above 99,999", kTen, {{{"2", "D99999999"}}}, {"1"},
     {"Line command repeat count exceeds 99999, set to 99999."}},
    {"digits before the name", kTen, {{{"2", "5D"}}}, kTen, {}},
    {"an unknown command stops the pass", kTen, {{{"2", "Q"}, {"4", "D"}}}, kTen, {"'Q' is not a valid line command."}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class LineCmdCases : public LineCmdTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LineCmdCases, FileViewAndMessages) {
  const Case& c = GetParam();
  Task* task = OpenLines(c.lines, c.profile);
  ASSERT_NE(task, nullptr);
  if (!c.cursorOn.empty()) {
    task->cursorRow = TaskRowOfLine(task, At(task, c.cursorOn));
    task->cursorCol = 1;
  }
  // The counts returned are ignored here; the tests that care about them call Enter directly.
  // File, messages and view are compared once, after the last ENTER.
  for (const auto& typed : c.enters) Enter(task, typed);
  EXPECT_EQ(Texts(task), c.file);
  EXPECT_EQ(Messages(), c.messages);
  // An empty view means "not checked", so a case cannot use it to demand an empty screen.
  if (!c.view.empty()) {
    EXPECT_EQ(View(task), c.view);
  }
}

// Test names may hold only letters, digits and underscores and must be unique. Other characters
// become '_', and the index keeps titles apart that differ only in punctuation: "D3 on the
// third-last line", the second row, gives "D3_on_the_third_last_line_1".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  // The cast matters for characters outside ASCII: std::isalnum is undefined for negative values,
  // which a plain char can hold.
  for (const char* p = info.param.title; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LineCmdCases, ::testing::ValuesIn(kCases), CaseName);

// ---------------------------------------------------------------------------

TEST_F(LineCmdTest, TableHasItsRowsInOrder) {
  // This is the table's own order and not an alphabetical one: "." comes before "(", and "MM"
  // before "MA". A row added to the table has to be added here at the same place.
  constexpr std::string_view kOrder[] = {
      ".",  "(",  "((",  ")",   "))",  "<",  "<<",  ">",  ">>", "A",  "B",   "BN", "BND", "BNDS", "C",  "CC", "CO",
      "COL", "COLS", "D", "DD", "F",  "I",  "L",   "LC", "LCC", "M",  "MM",  "MA", "MAS", "MASK", "MD", "MDD", "O",
      "OO", "R",  "RR",  "S",   "TA",  "TAB", "TABS", "TE", "TF", "TJ", "TS",  "UC", "UCC", "X",   "XX", "Z",  "ZZ"};
  // Fails the build when the two sizes differ, which also keeps the loop below inside kOrder.
  static_assert(std::size(kOrder) == kLineCommandRows);
  for (int i = 0; i < kLineCommandRows; ++i) EXPECT_EQ(LineCommandTable[i].name, kOrder[i]);
  // The table carries one more row after the counted ones, with an empty name, as its end mark.
  EXPECT_TRUE(LineCommandTable[kLineCommandRows].name.empty());
  // Labels share the first row: a name that begins with a dot is found there whatever follows the
  // dot.
  EXPECT_EQ(LineCommandLookup(".ANY"), &LineCommandTable[0]);
  EXPECT_EQ(LineCommandLookup("BND")->code, LineCmdCode::Bnds);
  EXPECT_EQ(LineCommandLookup("Q"), nullptr);
  // An empty name must not be taken for the end mark, whose name is empty as well.
  EXPECT_EQ(LineCommandLookup(""), nullptr);
}

TEST_F(LineCmdTest, AreasAreWrittenBackUpperCasedAndLeftAligned) {
  Task* task = OpenLines(kTen);
  ASSERT_NE(task, nullptr);
  // The two commands go through different paths: "5d" has its digits before the name and is passed
  // over without a message, while Q is refused. Both areas are still rewritten, padded with blanks
  // to the same width.
  Enter(task, {{"2", "  5d"}, {"4", " q1yz"}});
  EXPECT_STREQ(LineGetCommand(At(task, "2")), "5D       ");
  EXPECT_STREQ(LineGetCommand(At(task, "4")), "Q1YZ     ");
  EXPECT_EQ(Messages(), Strings{"'Q' is not a valid line command."}) << "Q1YZ is Q with 1; the YZ is dropped";
}

TEST_F(LineCmdTest, RefusedCommandStaysPendingWithThoseNotReached) {
  Task* task = OpenLines(kTen);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Enter(task, {{"1", "D"}, {"3", "Q"}, {"5", "D"}}), 1);
  EXPECT_EQ(Texts(task), (Strings{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // The entry of the D that ran is gone, so the refused Q is now first in the list, with the
  // unreached D behind it.
  PendingLineCommand* e = TaskGetFirstPendingLineCmd(task);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->name, "Q");
  ASSERT_NE(static_cast<PendingLineCommand*>(e->links.next), nullptr);
  // Put right, the next ENTER runs both.
  LineSetCommand(e->line, "D");
  EXPECT_EQ(ProcessLineCommands(task), 2);
  EXPECT_EQ(Texts(task), (Strings{"2", "4", "6", "7", "8", "9", "10"}));
  EXPECT_FALSE(PendingLineCmdAny(task));
}

TEST_F(LineCmdTest, RefusalAfterInsertsPutsTheCursorOnTheRefusedLine) {
  // Five rows are too few for the ten inserted lines, so the refused line is pushed off the screen
  // and the pass has to bring it back for the cursor.
  s->visibleRows = 5;
  Strings lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  Task* task = OpenLines(lines);
  ASSERT_NE(task, nullptr);
  Line* refused = At(task, "4");
  Enter(task, {{"2", "I10"}, {"4", "Q"}});
  EXPECT_EQ(TaskGetCursorLine(task), refused);
  EXPECT_EQ(task->cursorCol, 1);
  EXPECT_EQ(LineGetNumber(refused), 14);
}

TEST_F(LineCmdTest, CountAboveTheLimitInsertsTheLimit) {
  Task* task = OpenLines({"1"});
  ASSERT_NE(task, nullptr);
  Enter(task, {{"1", "I100000"}});
  EXPECT_EQ(Messages(), Strings{"Line command repeat count exceeds 99999, set to 99999."});
  // One line from the file and 99,999 inserted. The count is cut to the limit and the command
  // still runs, unlike a refused command.
  EXPECT_EQ(Texts(task).size(), 1u + 99999u);
  EXPECT_TRUE(TaskIsInsertionOpen(task));
}

TEST_F(LineCmdTest, ColumnShiftBlockDefaultComesFromZshift) {
  // A bare "))" takes its count from this variable, so "a" moves by 3 blanks.
  VarSetValue(s, "ZSHIFT", "3");
  Task* task = OpenLines({"a", "b"});
  ASSERT_NE(task, nullptr);
  Enter(task, {{"1", "))"}, {"2", "))"}});
  EXPECT_EQ(Texts(task), (Strings{"   a", "   b"}));
  // A value that is not a number falls back to a shift of 2. The lines already have 3 blanks from
  // the first pass, so 3 + 2 = 5 are expected.
  VarSetValue(s, "ZSHIFT", "x");
  Enter(task, {{"1", "))"}, {"2", "))"}});
  EXPECT_EQ(Texts(task), (Strings{"     a", "     b"}));
}

TEST_F(LineCmdTest, LabelsAreSetMovedAndChecked) {
  Task* task = OpenLines(kTen);
  ASSERT_NE(task, nullptr);
  // The label ends at the first character that is not a letter, so ".ab1" becomes ".AB" and ".a-b"
  // further down becomes ".A". Both are accepted without a message.
  Enter(task, {{"2", ".ab1"}});
  EXPECT_EQ(LineLabelIs(At(task, "2"), ".AB"), 1);
  // A label that was set leaves the area empty; it does not stay behind as a pending command.
  EXPECT_FALSE(LineHasCommand(At(task, "2")));
  Enter(task, {{"4", ".AB"}});
  EXPECT_EQ(LineHasLabel(At(task, "2")), 0);
  EXPECT_EQ(LineLabelIs(At(task, "4"), ".AB"), 1);
  Enter(task, {{"5", ".a-b"}});
  EXPECT_EQ(LineLabelIs(At(task, "5"), ".A"), 1);
  EXPECT_TRUE(Messages().empty());

  // Two names begin with Z in either case, one has a digit where a letter is needed, and one has
  // nothing after the dot.
  for (const char* bad : {".zz", ".Z", ".1", "."}) {
    ShownMessages().clear();
    Line* line = At(task, "6");
    Enter(task, {{"6", bad}});
    EXPECT_EQ(Messages(), Strings{"Label name must be a-z/A-Z chars, Z not allowed as first character."}) << bad;
    EXPECT_FALSE(LineHasLabel(line));
    // A refused label stays in the area and in the pending list. Both must be emptied, or the next
    // round would start with this entry still waiting.
    LineSetCommand(line, "");
    while (PendingLineCommand* e = TaskGetFirstPendingLineCmd(task)) PendingLineCmdRemove(task, e);
  }
}

TEST_F(LineCmdTest, ZzSelectsWholeLinesAndStaysPending) {
  Task* task = OpenLines(kTen);
  ASSERT_NE(task, nullptr);
  Enter(task, {{"2", "ZZ"}, {"4", "ZZ"}});
  EXPECT_EQ(task->selMode, kSelLines);
  EXPECT_EQ(task->selStartLine, At(task, "2"));
  EXPECT_EQ(task->selEndLine, At(task, "5"));
  EXPECT_EQ(LineGetSelStart(At(task, "3")), 1);
  EXPECT_EQ(LineGetSelEnd(At(task, "3")), 64000);
  EXPECT_EQ(LineGetSelStart(At(task, "5")), 0);
  // The ZZ pair is still pending after its pass, so a D inside it meets a conflict and the file
  // stays whole.
  Enter(task, {{"3", "D"}});
  EXPECT_EQ(Messages(), Strings{Conflict("D", 3, "ZZ", 2)});
  EXPECT_EQ(Texts(task), kTen);
}

TEST_F(LineCmdTest, SpecialLinesLeaveTheFileUnmodified) {
  Task* task = OpenLines({"1"}, "MaskLine='ab'\n");
  ASSERT_NE(task, nullptr);
  ASSERT_FALSE(task->modified);
  // Special lines go in front of the line they are typed on, and on the bottom line in front of
  // that line. They are no part of the file's data, so the modified flag must stay off.
  Enter(task, {{"1", "MASK"}, {"BOF", "COLS"}});
  EXPECT_EQ(View(task), (Strings{"=MASK ab", "1", "=COLS"}));
  EXPECT_FALSE(task->modified);
  // "1" still finds the data line although a MASK line is now above it, because At counts data
  // lines only. This delete is the counter-check that the flag does get set.
  Enter(task, {{"1", "D"}});
  EXPECT_TRUE(task->modified);
}

TEST_F(LineCmdTest, BrowseRefusesEditingCommandsAndGoesOn) {
  Task* task = OpenLines(kTen, "", 1);
  ASSERT_NE(task, nullptr);
  // A command refused for BROWSE is dropped and the pass goes on, whereas an unknown command stops
  // it. X does not change the file, so it runs, and the count is 1.
  EXPECT_EQ(Enter(task, {{"2", "D"}, {"4", "X"}}), 1);
  EXPECT_EQ(Messages(), Strings{"In BROWSE, 'D' line command not allowed"});
  EXPECT_FALSE(LineHasCommand(At(task, "2")));
  EXPECT_EQ(View(task), (Strings{"1", "2", "3", "<1>", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(LineCmdTest, TextEntryRefusals) {
  Task* fixed = OpenLines({"1"}, "Recfm=Fixed\n");
  ASSERT_NE(fixed, nullptr);
  Enter(fixed, {{"1", "TE"}});
  EXPECT_EQ(Messages(), Strings{"TE only allowed with variable record format files, TE ignored."});
  DestroyTask(fixed);

  Task* task = OpenLines({"1", "2"});
  ASSERT_NE(task, nullptr);
  Enter(task, {{"1", "TE7"}});
  EXPECT_EQ(Messages(), Strings{"TE width insufficient, TE ignored."});
  // The refused TE is still on its line and in the list; both are cleared so that the next part
  // starts with nothing pending.
  LineSetCommand(At(task, "1"), "");
  while (PendingLineCommand* e = TaskGetFirstPendingLineCmd(task)) PendingLineCmdRemove(task, e);

  ShownMessages().clear();
  // The lone CC waits for its other end, and that is enough to refuse TE, even though TE is typed
  // on a line outside any block.
  Enter(task, {{"2", "CC"}});
  Enter(task, {{"1", "TE"}});
  EXPECT_EQ(Messages(), Strings{"Can not process line command 'TE' on line 1 when line command 'CC' is pending on "
                                "line 2.\n\nUse RESET to clear pending line commands."});
}

TEST_F(LineCmdTest, TextEntryOpensOneLineWithItsBound) {
  Task* task = OpenLines({"1", "2"});
  ASSERT_NE(task, nullptr);
  // The count of TE is a right-hand bound and not a number of lines: one blank line is opened, the
  // bound becomes 30 and the cursor goes to the new line.
  Enter(task, {{"1", "TE30"}});
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Texts(task), (Strings{"1", "", "2"}));
  EXPECT_EQ(task->textEntryBound, 30);
  EXPECT_TRUE(TaskIsInsertionOpen(task));
  EXPECT_EQ(TaskGetCursorLine(task), At(task, "2"));
}

TEST_F(LineCmdTest, TextFlowInANumberedFileSaysSoAndThePassGoesOn) {
  Task* task = OpenLines({"a", "b", "c"}, "NumberType=STD\n");
  ASSERT_NE(task, nullptr);
  // TF is refused with a message but does not stop the pass. That two of three lines are left
  // shows that the D after it still ran.
  Enter(task, {{"1", "TF"}, {"3", "D"}});
  EXPECT_EQ(Messages(), Strings{"TF not allowed in line numbered file."});
  EXPECT_EQ(Texts(task).size(), 2u);
}

TEST_F(LineCmdTest, CursorGoesUnderTheIndentationOfTheLineAbove) {
  Task* task = OpenLines({"    x", "y"});
  ASSERT_NE(task, nullptr);
  // Four blanks come before the x, so the cursor belongs in data column 5 of the new line, at 11
  // with the prefix counted in.
  Enter(task, {{"1", "I"}});
  EXPECT_EQ(TaskGetCursorLine(task), At(task, "2"));
  EXPECT_EQ(task->cursorCol, 6 + 5);  // the prefix, then data column 5
}

TEST_F(LineCmdTest, HexRowsComeBackAfterThePass) {
  Task* task = OpenLines({"1", "2", "3"});
  ASSERT_NE(task, nullptr);
  // The flag and the rows are set separately, and both are needed to put the task into the state
  // that hex display leaves it in.
  task->hexMode = true;
  TaskHexRowsOn(task);
  Enter(task, {{"2", "D"}});
  EXPECT_EQ(Texts(task), (Strings{"1", "3"}));
  // The rows of "1", "3" and the bottom line, and nothing else.
  EXPECT_EQ(CountOfType(task, LineType::HexHigh), 3);
  EXPECT_EQ(CountOfType(task, LineType::HexLow), 3);
  // The top line has no rows under it. "1", "3" and the bottom line count four each, the line
  // itself and three rows, which makes 1 + 12 = 13. Rows left over from the deleted line would
  // raise the total.
  EXPECT_EQ(TaskGetLineCount(task), 1 + 3 * 4);
}

TEST_F(LineCmdTest, ColsRuler) {
  std::string ruler;
  // The first digit of a label stands in the column it names: the 1 of "10" is in column 10. Other
  // multiples of five get a plus sign.
  EXPECT_EQ(ColsRulerBuild(s, &ruler, 25), 25);
  EXPECT_EQ(ruler, "----+----10---+----20---+");
  EXPECT_EQ(ColsRulerBuild(s, &ruler, 24), 24);
  EXPECT_EQ(ruler, "----+----10---+----20---");
  // A label is written only if its whole group up to the next plus sign fits: 20 takes columns 20
  // to 24. At 23 columns a plain plus stands in column 20 instead.
  EXPECT_EQ(ColsRulerBuild(s, &ruler, 23), 23);
  EXPECT_EQ(ruler, "----+----10---+----+---") << "no room for 20";
  EXPECT_EQ(ColsRulerBuild(s, nullptr, 25), 0);

  // The length is cut to 9999, the largest column a four-digit label could name. The substring
  // checked below covers columns 9980 to 9999.
  EXPECT_EQ(ColsRulerBuild(s, &ruler, 12000), 9999);
  EXPECT_EQ(ruler.size(), 9999u);
  EXPECT_EQ(ruler.substr(9979, 20), "9980-+----9990-+----");
  // A second call over the limit: the comparison that follows expects a single message for the two
  // calls.
  ColsRulerBuild(s, &ruler, 12000);
  EXPECT_EQ(Messages(), Strings{"COLS line length limited to 9999."});
}

}  // namespace
