// The search operands: every kind of operand, every refusal, the picture
// classes, hexadecimal strings and the rewrite of a repetition.
#include "editor/findparse.h"

#include <string>
#include <vector>

#include "editor/find.h"
#include "task_fixture.h"

namespace {

// Passes operand text to the parser and inspects the record it leaves in the task. Accepted
// operands are flattened into one line of text and compared whole, so an unexpected flag shows up
// as well as a missing one; refused ones must give an error, an empty record and exactly one
// message. Parses on one task share state, namely the saved strings that an asterisk brings back
// and the last operands that a repetition uses, so the order of the calls matters. The picture,
// hexadecimal and direction word functions are called directly at the end and need no task.
class FindParseTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
  }
  void TearDown() override {
    TaskFixture::TearDown();
  }

  // A file of five lines; .A on line 2, .B on line 4, .ABCDEFGH on line 5.
  Task* OpenSample(const std::string& profileLines = "") {
    Profile(profileLines);
    Task* task = Open(File("f.txt", "one\ntwo\nthree\nfour\nfive\n"));
    // Left to the tests, which assert on the pointer; setting labels on a task that failed to open
    // would crash here first.
    if (!task) return nullptr;
    LineSetLabel(TaskGetDataLine(task, 2), ".A");
    LineSetLabel(TaskGetDataLine(task, 4), ".B");
    LineSetLabel(TaskGetDataLine(task, 5), ".ABCDEFGH");
    return task;
  }

  // The record in a few words: the strings, the occurrence, the range and the flags.
  static std::string Describe(const FindOperands& f) {
    // Both tables are indexed by the numeric values in the record, so their order has to follow
    // those values. A value added or moved there without a change here yields the wrong word or
    // reads past the end.
    static const char* kOccurrence[] = {"FIRST", "LAST", "PREV", "NEXT", "ALL"};
    static const char* kKind[] = {"", " DUPLINES", " EOL", " PREFIX", " SUFFIX", " WORD"};
    // The strings are built from their stored lengths rather than up to a terminator, so the text
    // shows exactly what the record claims. A blank string 1 and two blanks as string 2 come out
    // as "[ ][  ] NEXT 1-80 quoted2 blank1 blank2".
    std::string d = "[" + std::string(f.String1, static_cast<std::size_t>(f.Len1)) + "][" +
                    std::string(f.String2, static_cast<std::size_t>(f.Len2)) + "] " + kOccurrence[f.Occurrence] +
                    " " + std::to_string(f.ColStart) + "-" + std::to_string(f.ColEnd) + kKind[f.MatchKind];
    if (f.LineFilter == kFindExcludedOnly) d += " X";
    if (f.LineFilter == kFindShownOnly) d += " NX";
    if (f.Exact1) d += " exact";
    if (f.Picture1) d += " pic1";
    if (f.Picture2) d += " pic2";
    if (f.Quoted2) d += " quoted2";
    if (f.Blank1) d += " blank1";
    if (f.Blank2) d += " blank2";
    if (f.Quiet) d += " quiet";
    if (f.Label1[0]) d += std::string(" ") + f.Label1;
    if (f.Label2[0]) d += std::string(" ") + f.Label2;
    return d;
  }
};

struct Accepted {
  const char* operands;
  int mode;  // 1 FIND, 2 CHANGE
  const char* record;
};

TEST_F(FindParseTest, EveryKindOfOperand) {
  // When words compete the last one wins, as with "first last" or "X NX". One column allows a
  // single starting place, so "abc 5" covers 5 to 5 + 3 - 1 = 7. A number counts as a string while
  // strings are still wanted: "10" alone is searched for, and in "ABC 10 20" for CHANGE the 10 is
  // string 2 and the 20 a column. Labels are put in file order, but columns given as 12 9 stay as
  // they are.
  const Accepted cases[] = {
      {"abc", 1, "[abc][] NEXT 1-80"},
      {"ALL abc", 1, "[abc][] ALL 1-80"},
      {"'ALL'", 1, "[ALL][] NEXT 1-80"},
      {"abc first last", 1, "[abc][] LAST 1-80"},
      {"abc FIRST all", 1, "[abc][] ALL 1-80"},
      {"abc PREV", 1, "[abc][] PREV 1-80"},
      {"abc 5", 1, "[abc][] NEXT 5-7"},
      {"abc 5 10", 1, "[abc][] NEXT 5-10"},
      {"10", 1, "[10][] NEXT 1-80"},
      {"ABC 10 20", 2, "[ABC][10] NEXT 20-22"},
      {"abc 12 9", 1, "[abc][] NEXT 12-9"},
      {"C'a b'", 1, "[a b][] NEXT 1-80 exact"},
      {"c\"it's\"", 1, "[it's][] NEXT 1-80 exact"},
      {"'a b", 1, "[a b][] NEXT 1-80"},
      {"x'4142'", 1, "[AB][] NEXT 1-80 exact"},
      {"P'##'", 1, "[##][] NEXT 1-80 pic1"},
      {"P'@@' P'<>'", 2, "[@@][<>] NEXT 1-80 pic1 pic2"},
      {"P'@' p'='", 2, "[@][=] NEXT 1-80 pic1 pic2"},
      {"a ''", 2, "[a][] NEXT 1-80 quoted2"},
      {"a C''", 2, "[a][] NEXT 1-80 quoted2"},
      {"a X''", 2, "[a][] NEXT 1-80"},
      {"a b", 2, "[a][b] NEXT 1-80"},
      {"' ' '  '", 2, "[ ][  ] NEXT 1-80 quoted2 blank1 blank2"},
      {"abc PREFIX", 1, "[abc][] NEXT 1-80 PREFIX"},
      {"abc SUFFIX", 1, "[abc][] NEXT 1-80 SUFFIX"},
      {"abc word", 1, "[abc][] NEXT 1-80 WORD"},
      {"abc EOL", 1, "[abc][] NEXT 1-80 EOL"},
      {"abc DUPLINES", 1, "[abc][] NEXT 1-80 DUPLINES"},
      {"abc x", 1, "[abc][] NEXT 1-80 X"},
      {"abc X NX", 1, "[abc][] NEXT 1-80 NX"},
      {"abc quiet", 1, "[abc][] NEXT 1-80 quiet"},
      {"abc .a .b", 1, "[abc][] NEXT 1-80 .A .B"},
      {"abc .B .A", 1, "[abc][] NEXT 1-80 .A .B"},
      {"abc .ABCDEFGH", 1, "[abc][] NEXT 1-80 .ABCDEFGH"},
      {"abc .ZF .ZLAST", 1, "[abc][] NEXT 1-80 .ZF .ZLAST"},
      // Columns never reach beyond a record: a search pads lines up to its range.
      {"' ' 1 99999999", 1, "[ ][] NEXT 1-80 blank1"},
      {"abc 99999999999999999999", 1, "[abc][] NEXT 80-80"},
  };
  Task* task = OpenSample();
  ASSERT_NE(task, nullptr);
  for (const Accepted& c : cases) {
    // The mode is passed twice because it equals the number of strings expected: one for FIND, two
    // for CHANGE.
    FindParseTaskOperands(task, c.operands, c.mode, c.mode, 1);
    const FindOperands& f = *TaskGetFindOperands(task);
    EXPECT_EQ(f.Error, 0) << c.operands;
    EXPECT_EQ(Describe(f), c.record) << c.operands;
  }
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(FindParseTest, CaseFormsAndCaps) {
  Task* task = OpenSample("CapsMode=ON\n");
  ASSERT_NE(task, nullptr);
  FindParseTaskOperands(task, "AbC 'x'", 2, 2, 1);
  // The reference is kept across the later parses, which relies on the parser refilling the same
  // record instead of making a new one.
  const FindOperands& f = *TaskGetFindOperands(task);
  EXPECT_STREQ(f.Lower1, "abc");
  EXPECT_STREQ(f.Upper1, "ABC");
  EXPECT_STREQ(f.String1, "AbC");
  EXPECT_STREQ(f.String2, "X");  // CAPS upper-cases string 2, quoted or not
  FindParseTaskOperands(task, "C'AbC' c'y'", 2, 2, 1);
  // An exact string has no case forms, so the ones left by the previous parse must be gone.
  EXPECT_STREQ(f.Lower1, "");
  EXPECT_STREQ(f.String2, "Y");
  FindParseTaskOperands(task, "a x'6162'", 2, 2, 1);
  EXPECT_STREQ(f.String2, "ab");  // not a hexadecimal one
}

TEST_F(FindParseTest, HexStringsOfAnEbcdicFileAreTranslated) {
  Task* task = OpenSample("Charset=EBCDIC\n");
  ASSERT_NE(task, nullptr);
  FindParseTaskOperands(task, "X'C1C2'", 1, 1, 1);
  EXPECT_EQ(Describe(*TaskGetFindOperands(task)), "[AB][] NEXT 1-80 exact");
  ShownMessages().clear();
  // The second file is opened under another profile, to show that the byte of a hexadecimal string
  // stays as it was typed when the file is not EBCDIC.
  Profile("", "U");
  Task* ascii = Open(File("g.txt", "x\n"));
  ASSERT_NE(ascii, nullptr);
  FindParseTaskOperands(ascii, "X'C1'", 1, 1, 1);
  EXPECT_EQ(TaskGetFindOperands(ascii)->Len1, 1);
  // Where char is signed the stored byte would compare as -63 and not as 193, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(TaskGetFindOperands(ascii)->String1[0]), 0xC1);
}

// The number of strings expected, the mode and the number required are separate here, unlike in
// the accepted cases, because EXCLUDE can do without a string. The operands are a std::string so
// that a long one can be generated.
struct Refused {
  std::string operands;
  int expected, mode, required;
  int kind;  // the search command running
  const char* message;
};

TEST_F(FindParseTest, EveryRefusal) {
  const std::string expected1 =
      "Expected 1 string parameters, got 0 string parameters.\n\nIf you specified a string starting with a period, "
      "put it in quotes.";
  const std::string expected2 =
      "Expected 2 string parameters, got 1 string parameters.\n\nIf you specified a string starting with a period, "
      "put it in quotes.";
  // The table holds bare pointers into the two message strings above, which therefore have to
  // outlive it. Some rows also fix the order of the checks: "P'##' P'#'" has both a forbidden
  // character and a wrong length, and the character is what gets reported. ".ZZ1" is taken as a
  // label, which leaves no string at all.
  const Refused cases[] = {
      {std::string(256, 'a'), 1, 1, 1, 0,
       "FIND/CHANGE/EXCLUDE parameter string too long, must be <= 255 characters."},
      {"ALL", 1, 1, 1, 0, expected1.c_str()},
      {".ZZ1", 1, 1, 1, 0, expected1.c_str()},
      {"a", 2, 2, 1, 0, expected2.c_str()},
      {"X'4'", 1, 1, 1, 0, "FIND/CHANGE bad or unpaired hex digit, valid range 0..F."},
      {"X'4G'", 1, 1, 1, 0, "FIND/CHANGE bad or unpaired hex digit, valid range 0..F."},
      {"'abc' 0", 1, 1, 1, 0, "FIND/CHANGE can't specify column 0."},
      {"abc 1 2 3", 1, 1, 1, 0, "FIND/CHANGE too many columns specified."},
      {"a b c", 2, 2, 1, 0, "FIND/CHANGE too many strings."},
      {"P'##' P'#'", 2, 2, 1, 0, "'#' not allowed in picture STRING2"},
      {"P'xx' P'a^'", 2, 2, 1, 0, "'^' not allowed in picture STRING2"},
      {"P'@@' P'<'", 2, 2, 1, 0, "FIND/CHANGE picture STRING2 must be same length as picture STRING1"},
      {"abc .ABCDEFGHI", 1, 1, 1, 0, "Label too long."},
      {"abc .A .B .A", 1, 1, 1, 0, "FIND/CHANGE too many labels."},
      {"abc .NOPE", 1, 1, 1, 0, "Label '.NOPE' not found."},
      {"''", 1, 1, 1, 0, "FIND/CHANGE string length 0, may need to be enclosed in quotes"},
      {"'a' 'b'", 1, 1, 1, kSearchFind, "FIND, too many strings."},
      {"'a' 'b'", 0, 1, 0, kSearchExclude, "FIND, too many strings."},
      {"SELECTION", 1, 1, 1, 0,
       "FIND/CHANGE/EXCLUDE text selection must be single line (or subset), command ignored."},
      {"abc SELECTION", 1, 1, 1, 0,
       "FIND/CHANGE/EXCLUDE string one already set, can not set to current text selection."},
      {"a b *", 2, 2, 1, 0, "FIND/CHANGE/EXCLUDE too many '*' specified."},
  };
  Task* task = OpenSample();
  ASSERT_NE(task, nullptr);
  // Fills the record first, so that the empty one expected after the first refusal is the work of
  // that refusal.
  FindParseTaskOperands(task, "keep", 1, 1, 1);
  for (const Refused& c : cases) {
    ShownMessages().clear();
    // The kind matters to the two rows with 'a' 'b', whose message comes from the check made for a
    // running command. It is set just for the parse and put back to idle before any assertion can
    // end the test.
    task->search.CurrentSearchKind = c.kind;
    FindParseTaskOperands(task, c.operands, c.expected, c.mode, c.required);
    task->search.CurrentSearchKind = kSearchIdle;
    const FindOperands& f = *TaskGetFindOperands(task);
    EXPECT_EQ(f.Error, 1) << c.operands;
    EXPECT_EQ(f.Len1, 0) << c.operands;  // a refused parse leaves an empty record
    // This has to stop the test on a mismatch, because the next line reads the first message.
    ASSERT_EQ(ShownMessages().size(), 1u) << c.operands;
    EXPECT_EQ(ShownMessages()[0], (ShownMessage{c.message, 1})) << c.operands;
  }
  // Refusals before the saving keep the operands a repetition uses.
  EXPECT_EQ(TaskGetLastFindOperands(task), "'a' 'b'");
  // The rows with 'a' 'b' were refused after their text had been saved, the rows behind them
  // before that. Operands without a string do not replace it either.
  FindParseTaskOperands(task, "ALL", 1, 1, 1);
  EXPECT_EQ(TaskGetLastFindOperands(task), "'a' 'b'");
}

TEST_F(FindParseTest, EmptyOperandsParseToNothing) {
  Task* task = OpenSample();
  ASSERT_NE(task, nullptr);
  FindParseTaskOperands(task, "abc", 1, 1, 1);
  // Empty text is no error even though a string is required. It still wipes the record of the
  // parse before it.
  FindParseTaskOperands(task, "", 1, 1, 1);
  EXPECT_EQ(TaskGetFindOperands(task)->Error, 0);
  EXPECT_EQ(TaskGetFindOperands(task)->Len1, 0);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(FindParseTest, StarRepeatsTheSavedStrings) {
  Task* task = OpenSample();
  ASSERT_NE(task, nullptr);
  FindParseTaskOperands(task, "P'#9' ALL", 1, 1, 1);
  // Saved with its type letter and quotes, so that reading it again gives a picture and not the
  // plain text "#9". The word ALL is not part of it, and the asterisk alone therefore searches for
  // NEXT.
  EXPECT_EQ(TaskGetSavedString(task, 1), "p'#9'");
  FindParseTaskOperands(task, "*", 1, 1, 1);
  EXPECT_EQ(Describe(*TaskGetFindOperands(task)), "[#9][] NEXT 1-80 pic1");
  FindParseTaskOperands(task, "c\"it's\" new", 2, 2, 1);
  // The double quotes are kept because the string contains an apostrophe, which would end it early
  // between single ones.
  EXPECT_EQ(TaskGetSavedString(task, 1), "c\"it's\"");
  EXPECT_EQ(TaskGetSavedString(task, 2), "'new'");
  FindParseTaskOperands(task, "* * ALL", 2, 2, 1);
  // String 2 was typed without quotes but saved with them, so the repeated one is flagged as
  // quoted.
  EXPECT_EQ(Describe(*TaskGetFindOperands(task)), "[it's][new] ALL 1-80 exact quoted2");
  // A hexadecimal string is saved as the exact string of its bytes.
  FindParseTaskOperands(task, "X'414243'", 1, 1, 1);
  EXPECT_EQ(TaskGetSavedString(task, 1), "c'ABC'");
}

TEST_F(FindParseTest, SelectionTakesThePlaceOfTheString) {
  Task* task = OpenSample();
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 3);  // three
  task->selMode = kSelStream;
  task->selStartLine = line;
  // The end is exclusive in both directions: the line after the last selected one, and the column
  // after the last selected character. Columns 2 to 4 of "three" give "hre".
  task->selEndLine = LineNext(line);
  task->selStartCol = 2;
  task->selEndCol = 5;
  FindParseTaskOperands(task, "selection ALL", 1, 1, 1);
  EXPECT_EQ(Describe(*TaskGetFindOperands(task)), "[hre][] ALL 1-80");
  // The word is overwritten in place by an asterisk and blanks, nine characters for nine, so a
  // repetition takes the saved string and does not depend on the selection still being there.
  EXPECT_EQ(TaskGetLastFindOperands(task), "*         ALL");
  // Several lines are no single-line selection.
  task->selEndLine = TaskGetDataLine(task, 5);
  FindParseTaskOperands(task, "SELECTION", 1, 1, 1);
  EXPECT_EQ(TaskGetFindOperands(task)->Error, 1);
}

TEST(FindPicture, Classes) {
  struct Row {
    char picture;
    const char* fits;
    const char* fails;
  };
  // The failing characters are mostly the neighbours of a range in ASCII: "/" and ":" around the
  // digits, "[", "`" and "{" around the letters. That catches a bound that is off by one. A
  // character that names no class stands for itself, and a letter does so in either case, as "k"
  // shows.
  const Row rows[] = {
      {'=', "a1 ~\x01\xff", ""},
      {'#', "09", "a /:"},
      {'-', "a /:\xff", "05"},
      {'@', "azAZ", "09 [`{\xe9"},
      {'<', "az", "AZ1 "},
      {'>', "AZ", "az1 "},
      {'$', "~!\x01\x80", "aZ5 "},
      {'.', "\x01\x1f\x7f\x80\xff", " a~"},
      {'^', "a1~\x01", " "},
      {'k', "kK", "jl "},
      {'%', "%", "5 "},
  };
  for (const Row& r : rows) {
    for (const char* c = r.fits; *c; ++c) EXPECT_EQ(PictureCharMatches(*c, r.picture), 1) << r.picture << *c;
    for (const char* c = r.fails; *c; ++c) EXPECT_EQ(PictureCharMatches(*c, r.picture), 0) << r.picture << *c;
  }
}

TEST(FindHex, PairsToBytes) {
  char out[8];
  // Starts at a value the function cannot return as a count, so the 0 for empty input is known to
  // have been written.
  int n = -1;
  EXPECT_EQ(HexPairsToBytes("", out, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(HexPairsToBytes("00fFa0", out, &n), 0);
  ASSERT_EQ(n, 3);
  // The first byte is zero, so the expected string needs its explicit length; built from the
  // literal alone it would be empty.
  EXPECT_EQ(std::string(out, 3), std::string("\x00\xff\xa0", 3));
  EXPECT_EQ(HexPairsToBytes("4", out, &n), -1);
  EXPECT_EQ(HexPairsToBytes("4G", out, &n), -1);
  EXPECT_EQ(HexPairsToBytes("41 42", out, &n), -1);
}

TEST(FindRepeat, DirectionWords) {
  // FIRST and ALL turn into next, LAST into prev, and QUIET is dropped while the blank before it
  // stays. Words count in all capitals or all small letters, so "All" is left alone, as is
  // anything in quotes or a longer word such as "allx". Other spacing is preserved.
  const std::pair<const char*, const char*> rows[] = {
      {"x ALL QUIET", "x next "},
      {"x all quiet", "x next "},
      {"x All", "x All"},
      {"x FIRST", "x next"},
      {"x LAST .A .B", "x prev .A .B"},
      {"'all' C'first' X'41' P'last'", "'all' C'first' X'41' P'last'"},
      {"\"a b\" ALL", "\"a b\" next"},
      {"allx  LAST", "allx  prev"},
  };
  for (const auto& [saved, rewritten] : rows) EXPECT_EQ(FindDirectionWord(saved), rewritten) << saved;
}

}  // namespace
