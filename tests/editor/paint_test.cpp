// The edit area as it is painted: the prefix area and its numbers, the text
// with its left offset, the special lines, the HEX rows, excluded blocks, the
// selection and attribute colours, non-display characters, the display code
// page, the margin beyond the record length, partial repaints and the caret.
#include "editor/paint.h"

#include <cstring>
#include <string>
#include <vector>

#include "editor/editwnd.h"
#include "editor/find.h"
#include "editor/lineops.h"
#include "platform/backend/headless.h"
#include "platform/codepage.h"
#include "platform/window.h"
#include "task_fixture.h"
#include "tests/support/driver.h"

namespace {

constexpr int kRows = 8;
constexpr int kCols = 40;

// A distinct pair of colours for each kind, so that a cell tells which kind
// painted it.
constexpr int kPairs[kColorPairCount][2] = {
    {0, 15}, {1, 15}, {2, 15},  {3, 15},  {4, 15},  {5, 15}, {6, 15}, {7, 15}, {8, 15},
    {9, 15}, {10, 15}, {11, 15}, {12, 15}, {13, 15}, {14, 15}, {0, 14}, {1, 14}, {2, 14},
};

struct Colors {
  int fg, bg;
  bool operator==(const Colors&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Colors& c) { return os << "(" << c.fg << "," << c.bg << ")"; }
Colors Kind(int kind) { return {kPairs[kind][0], kPairs[kind][1]}; }

// A session on a headless screen whose edit window is the whole screen.
class PaintTest : public ScreenTaskFixture {
 protected:
  PaintTest() : ScreenTaskFixture(kRows, kCols) {}

  void SetUp() override {
    ScreenTaskFixture::SetUp();
    ProcessSetSession(s);
    WinRegisterClass({"KOVEdit", EditWndProc, ClrWhite, true});
    s->editWindow = WinCreate("KOVEdit", "", WsVisible, {0, 0, kRows, kCols});
    SessionMarkWindow(s->editWindow, s);
    s->visibleRows = kRows;
    s->visibleCols = kCols;
    s->showLineNumbers = true;
    for (int k = 0; k < kColorPairCount; ++k) SessionSetColorPair(s, k, kPairs[k][0], kPairs[k][1]);
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    VarSetValue(s, "ZLCMDCOLS.BROWSE", "6");
    VarSetValue(s, "ZFONT.EDIT", "Courier,10");
    Profile("");
  }
  void TearDown() override {
    WinDestroy(s->editWindow);  // its procedure reads the session, which goes first
    ScreenTaskFixture::TearDown();
    ProcessSetSession(nullptr);
  }

  // Opens the text as a task shown on the whole screen (opening lays the
  // task pane out for the main window, which these tests do not have).
  Task* OpenText(const std::string& bytes, int browse = 0, const std::string& name = "f.txt") {
    Task* t = Open(File(name, bytes), browse);
    WinMove(s->editWindow, {0, 0, kRows, kCols});
    s->visibleRows = kRows;
    s->visibleCols = kCols;
    if (t) TaskFrameRebuild(t);
    return t;
  }
  void Paint() {
    WinInvalidate(s->editWindow);
    WinUpdate(s->editWindow);
  }
  std::string Row(int row) const { return backend->ScreenLines()[static_cast<std::size_t>(row)]; }
  // The row without its trailing blanks.
  std::string Trimmed(int row) const {
    std::string r = Row(row);
    return r.substr(0, r.find_last_not_of(' ') + 1);
  }
  Colors At(int row, int col) const {
    Cell c = backend->CellAt(row, col);
    return {c.fg, c.bg};
  }
  static Line* DataLine(Task* t, int n) { return TaskGetDataLine(t, n); }
};

TEST_F(PaintTest, RowsShowNumbersSpecialLinesAndTheRowsBelowTheFile) {
  Task* t = OpenText("alpha\nbeta\n");
  ASSERT_NE(t, nullptr);
  Paint();
  EXPECT_EQ(Trimmed(0), "      *** Top of File ***");
  EXPECT_EQ(Trimmed(1), "00001 alpha");
  EXPECT_EQ(Trimmed(2), "00002 beta");
  EXPECT_EQ(Trimmed(3), "      *** Bottom of File ***");
  EXPECT_EQ(Trimmed(4), "");
  EXPECT_EQ(At(0, 0), Kind(kColorNumbers));
  EXPECT_EQ(At(0, 6), Kind(kColorTof));
  EXPECT_EQ(At(0, 39), Kind(kColorTof));  // the fill after the text
  EXPECT_EQ(At(1, 3), Kind(kColorNumbers));
  EXPECT_EQ(At(1, 6), Kind(kColorEdit));
  EXPECT_EQ(At(1, 30), Kind(kColorEdit));
  EXPECT_EQ(At(3, 8), Kind(kColorTof));
  // A row without a line: the prefix in the number colours, the rest in the edit colours.
  EXPECT_EQ(At(5, 2), Kind(kColorNumbers));
  EXPECT_EQ(At(5, 20), Kind(kColorEdit));

  // SHOWEOL fills after the text in the number colours; no line numbers leave the prefix blank.
  t->showEol = true;
  s->showLineNumbers = false;
  Paint();
  EXPECT_EQ(Trimmed(1), "      alpha");
  EXPECT_EQ(At(1, 10), Kind(kColorEdit));
  EXPECT_EQ(At(1, 11), Kind(kColorNumbers));
  EXPECT_EQ(At(5, 20), Kind(kColorNumbers));
}

TEST_F(PaintTest, ABrowseTaskPaintsInTheBrowseColours) {
  ASSERT_NE(OpenText("alpha\n", 1), nullptr);
  Paint();
  EXPECT_EQ(At(1, 6), Kind(kColorBrowse));
  EXPECT_EQ(At(4, 20), Kind(kColorBrowse));
}

// The first rule that applies decides the prefix; the text of special lines
// takes its own colours.
TEST_F(PaintTest, ThePrefixShowsCommandsLabelsMarksAndSpecialLines) {
  Task* t = OpenText("a\nb\nc\nd\ne\nf\n");
  ASSERT_NE(t, nullptr);
  LineSetCommand(DataLine(t, 1), "CC");
  LineSetLabel(DataLine(t, 1), ".HERE");  // the command wins over the label
  LineSetLabel(DataLine(t, 2), ".THERE");
  LineSetChanged(DataLine(t, 3), 1);
  LineSetError(DataLine(t, 4), 1);
  LineSetType(DataLine(t, 5), LineType::Note);
  Line* inserted = DataLine(t, 5);  // the sixth line, now the fifth data line
  LineSetInsertPending(inserted, 1);
  Paint();
  struct Case {
    int row;
    std::string text;
    int prefixKind, textKind;
  } cases[] = {
      {1, "CC    a", kColorLcmds, kColorEdit},  {2, ".THEREb", kColorOther, kColorEdit},
      {3, "==CHG>c", kColorOther, kColorEdit}, {4, "==ERR>d", kColorOther, kColorEdit},
      {5, "<NOTE>e", kColorOther, kColorNote}, {6, "      f", kColorNumbers, kColorInsert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Trimmed(c.row), c.text);
    EXPECT_EQ(At(c.row, 0), Kind(c.prefixKind));
    EXPECT_EQ(At(c.row, 6), Kind(c.textKind));
  }
  // The stock font leaves the prefix's last column to its background.
  s->stockEditFont = true;
  Paint();
  EXPECT_EQ(Trimmed(2), ".THER b");
  EXPECT_EQ(At(2, 5), Kind(kColorOther));
}

TEST_F(PaintTest, OrdinalNumbersShowTheirLastDigitsAndABlank) {
  struct Case {
    int number, width;
    std::string text;
  } cases[] = {
      {1234, 5, "1234 "}, {1234, 3, "   "},      {1234, 9, "00001234 "}, {1234, 4, "234 "},
      {7, 0, ""},         {123456789, 6, "56789 "}, {7, 12, "00000007 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefixNumberText(c.number, c.width), c.text) << c.number << " in " << c.width;
  }
}

TEST_F(PaintTest, ACobolNumberFieldIsShownOnceItHoldsOnlyDigits) {
  Profile("NumberType=COBOL\nNumberAuto=Full\n");
  Task* t = OpenText("001230 MOVE A TO B.\n001240 NEXT.\n");
  ASSERT_NE(t, nullptr);
  DataLine(t, 2)->text[2] = 'X';  // typed over after the load
  FileProfile* p = TaskGetFileProfile(t);
  EXPECT_EQ(PrefixSeqNumberText(DataLine(t, 1), p, 7), "001230 ");
  EXPECT_EQ(PrefixSeqNumberText(DataLine(t, 1), p, 6), "01230 ");
  EXPECT_EQ(PrefixSeqNumberText(DataLine(t, 1), p, 3), "   ");

  t->prefixWidth = 7;
  t->leftOffset = 0;
  Paint();
  EXPECT_EQ(Trimmed(1), "001230 001230 MOVE A TO B.");
  EXPECT_TRUE(LineIsNumberChecked(DataLine(t, 1)));
  // Not all digits: the ordinal, and the line is checked again next time.
  EXPECT_EQ(Trimmed(2), "000002 00X240 NEXT.");
  EXPECT_FALSE(LineIsNumberChecked(DataLine(t, 2)));
}

TEST_F(PaintTest, TheLeftOffsetShiftsTextButNotTheFileMarkers) {
  Task* t = OpenText("12345678\nabcdefghijklmnopqrstuvwxyz\n");
  ASSERT_NE(t, nullptr);
  t->leftOffset = 10;
  Paint();
  EXPECT_EQ(Trimmed(0), "      *** Top of File ***");
  EXPECT_EQ(Trimmed(1), "00001");
  EXPECT_EQ(Trimmed(2), "00002 klmnopqrstuvwxyz");
  EXPECT_EQ(Trimmed(3), "      *** Bottom of File ***");
}

TEST_F(PaintTest, ColumnsBeyondTheRecordLengthShowInTheNumberColours) {
  Profile("MaxRecLen=10\n");
  Task* t = OpenText("abc\n");
  ASSERT_NE(t, nullptr);
  Paint();
  // 6 prefix columns and 10 text columns; the rest is the margin.
  EXPECT_EQ(At(1, 15), Kind(kColorEdit));
  EXPECT_EQ(At(1, 16), Kind(kColorNumbers));
  EXPECT_EQ(At(1, 39), Kind(kColorNumbers));
  // Scrolled right by 4, the record ends 4 columns earlier.
  t->leftOffset = 4;
  Paint();
  EXPECT_EQ(At(1, 11), Kind(kColorEdit));
  EXPECT_EQ(At(1, 12), Kind(kColorNumbers));
  // The top-of-file text is cut where the record ends.
  EXPECT_EQ(Trimmed(0), "      *** To");
}

TEST_F(PaintTest, HexRowsShowTheCodesOfTheirLine) {
  Task* t = OpenText("AB\n");
  ASSERT_NE(t, nullptr);
  t->hexMode = true;
  TaskHexRowsOn(t);
  Paint();
  // The top-of-file line, its three rows, then the line with its rows.
  EXPECT_EQ(Trimmed(4), "00001 AB");
  EXPECT_EQ(Trimmed(5), "      44");
  EXPECT_EQ(Trimmed(6), "      12");
  EXPECT_EQ(Row(7), "------" + std::string(34, '-'));
  EXPECT_EQ(At(5, 0), Kind(kColorLcmds));
  EXPECT_EQ(At(5, 6), Kind(kColorHex));
  EXPECT_EQ(At(7, 0), Kind(kColorLcmds));
  EXPECT_EQ(At(7, 6), Kind(kColorHex));
  // The rows follow the line's text.
  std::memcpy(DataLine(t, 1)->text, "a~", 2);
  Paint();
  EXPECT_EQ(Trimmed(5), "      67");
  EXPECT_EQ(Trimmed(6), "      1E");
}

TEST_F(PaintTest, HexRowsOfAnEbcdicFileShowItsOwnCodes) {
  Profile("Charset=EBCDIC\n");
  Task* t = OpenText("\xC1\xF1");  // "A1" in EBCDIC
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(Texts(t), (std::vector<std::string>{"A1"}));
  t->hexMode = true;
  TaskHexRowsOn(t);
  Paint();
  EXPECT_EQ(Trimmed(5), "      CF");
  EXPECT_EQ(Trimmed(6), "      11");
}

TEST_F(PaintTest, AnExcludedBlockShowsOnePlaceholderRow) {
  Task* t = OpenText("one\ntwo\nthree\nfour\n");
  ASSERT_NE(t, nullptr);
  LineExecExcludeRange(t, DataLine(t, 2), DataLine(t, 3));
  RebuildExcludedPlaceholders(t);
  t->leftOffset = 3;  // the placeholder is not shifted
  Paint();
  EXPECT_EQ(Trimmed(1), "00001");
  std::string placeholder = Trimmed(2);
  EXPECT_EQ(placeholder.substr(0, 6), "      ");
  EXPECT_NE(placeholder.find("2 lines excluded"), std::string::npos) << placeholder;
  EXPECT_EQ(At(2, 6), Kind(kColorExclude));
  EXPECT_EQ(Trimmed(3), "00004 r");
}

TEST_F(PaintTest, SelectionAndTheTypesColoursColourTheirColumns) {
  VarSetValue(s, "ZPATH.COLORIZATION", (dir / "profiles").string());
  std::ofstream(dir / "profiles" / "PNT.clr")
      << "COLOR_DELIMITERS .\nCOLOR_WORD_SET 9,12\nCOLOR_WORD ABCD\nCOLOR_WORD_SET 10,3\nCOLOR_WORD EFG\n";
  Profile("Color=PNT\n");
  Task* t = OpenText("abcd.efg\nplain text\n");
  ASSERT_NE(t, nullptr);
  Line* coloured = DataLine(t, 1);
  LineSetSelStart(coloured, 3);
  LineSetSelEnd(coloured, 5);
  Line* plain = DataLine(t, 2);
  LineSetSelStart(plain, 2);
  LineSetSelEnd(plain, 64000);  // a whole-line selection ends far beyond the text
  Paint();
  std::vector<Colors> got;
  for (int c = 6; c < 15; ++c) got.push_back(At(1, c));
  Colors sel = Kind(kColorSelect);
  EXPECT_EQ(got, (std::vector<Colors>{{9, 12}, {9, 12}, sel, sel, sel, {10, 3}, {10, 3}, {10, 3}, Kind(kColorEdit)}));
  EXPECT_EQ(At(2, 6), Kind(kColorEdit));
  EXPECT_EQ(At(2, 7), sel);
  EXPECT_EQ(At(2, 15), sel);
  EXPECT_EQ(At(2, 16), Kind(kColorEdit));  // the fill after the text is not selected
}

// Hits show in the find colour: a hit, or hits that touch, through the line's
// hit range; a hit apart from the others through hit bytes. Recolouring the
// line takes them away.
TEST_F(PaintTest, FindHitsShowInTheFindColour) {
  Task* t = OpenText("abcdefgh\nabcdefgh\n");
  ASSERT_NE(t, nullptr);
  Line* one = DataLine(t, 1);
  Line* two = DataLine(t, 2);
  LineHighlightRange(t, one, 2, 2);
  LineHighlightRange(t, one, 4, 1);  // touches the first hit
  LineHighlightRange(t, two, 2, 1);
  LineHighlightRange(t, two, 6, 2);  // apart from it
  EXPECT_EQ(LineGetHits(one), nullptr);
  EXPECT_NE(LineGetHits(two), nullptr);
  EXPECT_TRUE(LineHasFindMark(one) && LineHasFindMark(two));
  Paint();
  const Colors e = Kind(kColorEdit), f = Kind(kColorFind);
  auto row = [&](int r) {
    std::vector<Colors> got;
    for (int c = 6; c < 14; ++c) got.push_back(At(r, c));
    return got;
  };
  EXPECT_EQ(row(1), (std::vector<Colors>{e, f, f, f, e, e, e, e}));
  EXPECT_EQ(row(2), (std::vector<Colors>{e, f, e, e, e, f, f, e}));
  FindRecolourLine(t, one);
  FindRecolourLine(t, two);
  Paint();
  EXPECT_EQ(row(1), std::vector<Colors>(8, e));
  EXPECT_EQ(row(2), std::vector<Colors>(8, e));
}

TEST_F(PaintTest, ControlBytesShowAsTheNonDisplayCharacterUnlessTheFontDrawsThem) {
  Task* t = OpenText("a\tb\x01" "c\n");
  ASSERT_NE(t, nullptr);
  Paint();
  // Without a character set, the bytes show as the pictures of the IBM-PC set.
  EXPECT_EQ(Trimmed(1), "00001 a○b☺c");
  VarSetValue(s, "ZNONDISPLAYCHAR", "~x");
  Paint();
  EXPECT_EQ(Trimmed(1), "00001 a~b~c");
  EXPECT_EQ(LineView(DataLine(t, 1)), "a\tb\x01" "c");  // the text itself is unchanged
  VarSetValue(s, "ZFONT.EDIT", "Terminal,12");
  Paint();
  EXPECT_EQ(Trimmed(1), "00001 a○b☺c");
}

TEST_F(PaintTest, TheDisplayCodePageDecidesTheGlyphs) {
  Profile("CharsetFile=ASCII-IBMPC\nCharsetDisplay=ASCII-IBMPC\n");
  ASSERT_NE(OpenText("\xB0\xC9\xCD\xBB \x82t\x82\n"), nullptr);
  Paint();
  EXPECT_EQ(Trimmed(1), "00001 ░╔═╗ été");
  Profile("");
  ShownMessages().clear();
  ASSERT_NE(OpenText("caf\xE9\n", 0, "iso.txt"), nullptr);
  Paint();
  EXPECT_EQ(Trimmed(1), "00001 café");
}

// Rows outside the region are neither drawn nor composed: the number field
// of their lines is not even looked at.
TEST_F(PaintTest, OnlyTheRowsOfTheUpdatedRegionArePainted) {
  Profile("NumberType=COBOL\nNumberAuto=Full\n");
  Task* t = OpenText("000100 one\n000200 two\n000300 three\n");
  ASSERT_NE(t, nullptr);
  t->leftOffset = 0;
  Paint();
  EXPECT_EQ(Trimmed(2), "00200 000200 two");
  for (int n = 1; n <= 3; ++n) {
    DataLine(t, n)->text[7] ^= 0x20;  // to upper case
    LineSetNumberChecked(DataLine(t, n), 0);
  }
  EditInvalidateRows(t, 3, 3, 0);
  WinUpdate(s->editWindow);
  EXPECT_EQ(Trimmed(1), "00100 000100 one");
  EXPECT_EQ(Trimmed(2), "00200 000200 Two");
  EXPECT_EQ(Trimmed(3), "00300 000300 three");
  EXPECT_FALSE(LineIsNumberChecked(DataLine(t, 1)));
  EXPECT_TRUE(LineIsNumberChecked(DataLine(t, 2)));
  EXPECT_FALSE(LineIsNumberChecked(DataLine(t, 3)));
}

TEST_F(PaintTest, ThePaintPlacesTheCaretOfTheFocusedEditArea) {
  Task* t = OpenText("one\ntwo\n");
  ASSERT_NE(t, nullptr);
  VarSetValue(s, "ZCURSORWIDTH.INSERT", "Narrow");
  VarSetValue(s, "ZCURSORWIDTH.OVERTYPE", "Wide");
  WinSetFocus(s->editWindow);
  t->cursorRow = 3;
  t->cursorCol = 8;
  s->insertMode = false;
  Paint();
  CaretState c = backend->Caret();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.row, 2);
  EXPECT_EQ(c.col, 7);
  EXPECT_EQ(c.shape, CaretShape::Block);
  s->insertMode = true;
  t->cursorRow = 2;
  Paint();
  c = backend->Caret();
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.shape, CaretShape::Quarter);
  // The cursor in the command field: no caret in the edit area.
  t->cursorRow = 0;
  Paint();
  EXPECT_FALSE(backend->Caret().visible);
}

// The whole program: a file named on the command line is shown in the edit area.
TEST(PaintScenario, AnOpenedFileIsShownWithItsNumbers) {
  KovDriver kov;
  std::filesystem::path file = kov.HomeDir() / "shown.txt";
  std::ofstream(file, std::ios::binary) << "first line\nsecond line\n";
  kov.Start({file.string()}, 25, 80);
  std::string screen = kov.ScreenText();
  auto rowOf = [&](const std::string& text) {
    std::vector<std::string> rows = kov.Screen();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
    return -1;
  };
  int top = rowOf("*** Top of File ***");
  ASSERT_GE(top, 0) << screen;
  EXPECT_NE(kov.Row(top + 1).find("first line"), std::string::npos) << screen;
  EXPECT_NE(kov.Row(top + 2).find("second line"), std::string::npos) << screen;
  EXPECT_NE(kov.Row(top + 3).find("*** Bottom of File ***"), std::string::npos) << screen;
  EXPECT_EQ(kov.Row(top + 1).rfind("000001 first line", 0), 0u) << screen;
  kov.Close();
  EXPECT_EQ(kov.WaitExit(), 0);
}

}  // namespace
