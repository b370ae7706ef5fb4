// Colouring lines: every kind of token of a word type, comments across lines
// (and undone by deletes), case rules, long lines, field types, X'00' lines,
// and the lines of a task kept in the colours of their text as it stands.
#include "document/colorize.h"
#include "editor/colorizeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/colors.h"
#include "document/clr.h"
#include "editor/editcmd.h"
#include "editor/typing.h"
#include "tests/editor/task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

constexpr std::uint8_t kDefault = 0x03;

// One letter per colour the fixture types give.
char Letter(std::uint8_t a) {
  switch (a) {
    case kDefault: return '.';
    case 0x13: return 'B';  // the browse default
    case 0x20: return 'c';  // begin/end comment
    case 0x30: return 't';  // to-end comment
    case 0x40: return 'k';  // column-to-end comment
    case 0xE0: return 'l';  // literal
    case 0xA0: return 'w';  // word set 1
    case 0xC0: return 'p';  // word set 2
    case 0x12: return '1';
    case 0x34: return '2';
    default: return '?';
  }
}

constexpr std::string_view kWordType =
    "COLOR_DELIMITERS ( ) , ;\n"
    "COLOR_LITERALS 14,0\n"
    "COLOR_BEGEND 2,0,/*,*/\n"
    "COLOR_TO_END 3,0,//\n"
    "COLOR_COL_TO_END 4,0,*,7\n"
    "COLOR_WORD_SET 10,0\n"
    "COLOR_WORD IF THEN ELSE X LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\n"
    "COLOR_WORD_SET 12,0\n"
    "COLOR_WORD + =\n";

ClrParseResult Type(std::string_view text) {
  bool shown = true;
  return ClrParse("TST", "TST.clr", text, &shown);
}

struct Painted {
  std::string letters;
  bool open = false;
  bool nul = false;
};

Painted Paint(const ClrDef& def, std::string_view text, bool open = false, std::size_t capacity = 0) {
  std::vector<std::uint8_t> attrs(std::max(capacity, text.size()), 0xFF);
  ColorizeOutcome out = ColorizeText(def, text, attrs, kDefault, open);
  Painted p{std::string(), out.commentOpen, out.hadNul};
  for (std::uint8_t a : attrs) p.letters += Letter(a);
  return p;
}

TEST(ColorizeText, EachKindOfToken) {
  ClrParseResult type = Type(kWordType);
  ASSERT_TRUE(type.def);
  struct Case {
    std::string text;
    bool openBefore;
    std::string letters;
    bool openAfter;
  } cases[] = {
      {"IF a THEN b", false, "ww...wwww..", false},
      {"if(x)", false, "ww.w.", false},       // not case-sensitive; a lone letter word
      {"IFX xi", false, "......", false},     // a word only as a whole token
      {"a+b=c", false, ".p.p.", false},       // one-character words touch other text
      {"   ", false, "...", false},
      {"/**/ IF", false, "cccc.ww", false},
      {"x /* open", false, "w.ccccccc", true},
      {"still */ IF", true, "cccccccc.ww", false},
      {"no end here", true, "ccccccccccc", true},
      {"a /* b */ c /* d", false, "..ccccccc...cccc", true},
      {"/* again /* x */ y", true, "cccccccccccccccc..", false},  // no nesting
      {"'lit' IF \"open IF", false, "lllll.ww.llllllll", false},
      {"'a\"b' 'c'", false, "lllll.lll", false},
      {"IF // rest", false, "ww.ttttttt", false},
      {"IF //", true, "ccccc", true},  // inside a comment only its end counts
      {"123456* rest", false, "......kkkkkk", false},
      {"  *x IF", false, ".....ww", false},  // the marker only in its column
      {std::string(31, 'L'), false, std::string(31, 'w'), false},
      {std::string(32, 'L'), false, std::string(32, '.'), false},
  };
  for (const Case& c : cases) {
    Painted p = Paint(*type.def, c.text, c.openBefore);
    EXPECT_EQ(p.letters, c.letters) << c.text;
    EXPECT_EQ(p.open, c.openAfter) << c.text;
  }
}

TEST(ColorizeText, CaseRulesAndFeaturesSwitchedOff) {
  ClrParseResult sensitive = Type(
      "COLOR_CASE_SENSE YES\nCOLOR_LITERALS 5,5\nCOLOR_BEGEND 2,0,rem,mer\nCOLOR_WORD_SET 10,0\nCOLOR_WORD If\n"
      "COLOR_WORD_SET 7,7\nCOLOR_WORD off\n");
  ASSERT_TRUE(sensitive.def);
  EXPECT_EQ(Paint(*sensitive.def, "If IF if off 'x'").letters, "ww..............");
  EXPECT_EQ(Paint(*sensitive.def, "a rem b mer c").letters, "..ccccccccc..");
  // Not case-sensitive: the text is compared upper-cased, so a lower-case marker never matches.
  ClrParseResult folded = Type("COLOR_BEGEND 2,0,rem,mer\nCOLOR_WORD_SET 10,0\nCOLOR_WORD If\n");
  ASSERT_TRUE(folded.def);
  EXPECT_EQ(Paint(*folded.def, "if rem IF").letters, "ww.....ww");
}

TEST(ColorizeText, LongLinesPastTheFoldLimit) {
  ClrParseResult type = Type(kWordType);
  ASSERT_TRUE(type.def);
  std::string text = std::string(1021, ' ') + "IF /*" + std::string(974, ' ');
  ASSERT_EQ(text.size(), 2000u);
  Painted p = Paint(*type.def, text, false, 2100);
  EXPECT_EQ(p.letters, std::string(1021, '.') + "ww" + std::string(1077, '.'));
  EXPECT_FALSE(p.open);  // the marker lies past the examined text
  // A case-sensitive type examines the whole line.
  ClrParseResult sensitive = Type(std::string("COLOR_CASE_SENSE YES\n") + std::string(kWordType));
  ASSERT_TRUE(sensitive.def);
  p = Paint(*sensitive.def, text);
  EXPECT_EQ(p.letters, std::string(1021, '.') + "ww." + std::string(976, 'c'));
  EXPECT_TRUE(p.open);
}

TEST(ColorizeText, FieldsInOrderUntilOneLiesBeyondTheLine) {
  ClrParseResult type = Type(
      "COLOR_FIELD 1,2,1,3,a\nCOLOR_FIELD 3,4,3,4,b\nCOLOR_FIELD 1,2,0,2,bad\nCOLOR_FIELD 1,2,6,5,bad\n"
      "COLOR_FIELD 3,4,5,11,beyond\nCOLOR_FIELD 1,2,6,6,after\n");
  ASSERT_TRUE(type.def);
  EXPECT_EQ(Paint(*type.def, "abc", false, 10).letters, "1122......");
  EXPECT_EQ(Paint(*type.def, "abc", false, 11).letters, "11222122222");
}

// The state alone, as lines are loaded and edited, is the state colouring
// the text would end in: markers in literals and to-end comments, markers
// cut by the fold limit, X'00', and types whose comment is off or absent.
TEST(ColorizeState, AgreesWithColouringTheText) {
  const std::string longLine = std::string(1021, ' ') + "IF /*" + std::string(974, ' ');
  const std::string texts[] = {"",
                               "IF a",
                               "x /* b",
                               "c */ IF",
                               "'/*' x",
                               "// /* x",
                               "a */ b /* c",
                               "/* a */",
                               "      * /*",
                               "rem x",
                               "REM x MER y",
                               std::string("IF\0/*", 5),
                               longLine,
                               std::string(1022, ' ') + "*/"};
  const std::string types[] = {std::string(kWordType), "COLOR_CASE_SENSE YES\n" + std::string(kWordType),
                               "COLOR_BEGEND 2,0,REM,MER\n", "COLOR_BEGEND 2,0,rem,mer\n",
                               "COLOR_BEGEND 2,2,/*,*/\n", "COLOR_FIELD 1,2,1,3,a\n", "COLOR_TO_END 3,0,//\n"};
  for (const std::string& typeText : types) {
    ClrParseResult type = Type(typeText);
    ASSERT_TRUE(type.def) << typeText;
    for (const std::string& text : texts) {
      for (bool open : {false, true}) {
        // A type that carries no state never starts a line inside a comment.
        if (open && !ColorizeCarriesState(*type.def)) continue;
        EXPECT_EQ(ColorizeState(*type.def, text, open), Paint(*type.def, text, open).open)
            << typeText << " | " << text.substr(0, 40) << " | " << open;
      }
    }
  }
}

TEST(ColorizeText, ALineWithNulKeepsTheDefault) {
  for (std::string_view text : {kWordType, std::string_view("COLOR_FIELD 1,2,1,3,a\n")}) {
    ClrParseResult type = Type(text);
    ASSERT_TRUE(type.def);
    Painted p = Paint(*type.def, std::string_view("IF\0/*", 5), true);
    EXPECT_EQ(p.letters, ".....");
    EXPECT_TRUE(p.nul);
    EXPECT_TRUE(p.open);  // the state runs through unchanged
  }
}

class ColorizeTaskTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    VarSetValue(s, "ZPATH.COLORIZATION", (dir / "profiles").string());
    std::ofstream(dir / "profiles" / "TST.clr") << kWordType;
    s->colorPairs[kColorEdit] = {0, 3};
    s->colorPairs[kColorBrowse] = {1, 3};
  }

  // The colours the line is shown in; "none" when it shows those of its kind.
  static std::string Letters(Task* t, Line* line) {
    std::vector<std::uint8_t> attrs;
    if (!line || !ColorizeLineAttrs(t, line, attrs)) return "none";
    std::string out;
    for (int i = 0; i < line->length; ++i) out += Letter(attrs[static_cast<std::size_t>(i)]);
    return out;
  }
  static Strings AllLetters(Task* t) {
    Strings out;
    for (Line* l = TaskGetFirstLine(t); l; l = LineNext(l))
      if (LineIsData(l)) out.push_back(Letters(t, l));
    return out;
  }
};

TEST_F(ColorizeTaskTest, LoadColoursEveryLineAndEditsKeepTheLinesAfterInStep) {
  Task* t = OpenLines({"IF a", "x /* b", "in IF", "c */ IF", "IF"}, "Color=TST\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(AllLetters(t), (Strings{"ww..", "w.cccc", "ccccc", "cccc.ww", "ww"}));
  // Deleting the opening marker closes the comment for the lines after it.
  Line* opener = TaskGetDataLine(t, 2);
  ASSERT_EQ(LineDeleteChars(t, opener, 3, 2), 0);
  EXPECT_EQ(AllLetters(t), (Strings{"ww..", "w...", "...ww", ".....ww", "ww"}));
  // Typing it again opens it again.
  ASSERT_EQ(LineInsertChars(t, opener, "/*", 3, 2), 0);
  EXPECT_EQ(AllLetters(t), (Strings{"ww..", "w.cccc", "ccccc", "cccc.ww", "ww"}));
  // Taking the line out takes its comment with it.
  TaskDeleteLine(t, opener, 1, DeletedLines::Free, Repaint::Later);
  EXPECT_EQ(AllLetters(t), (Strings{"ww..", "...ww", ".....ww", "ww"}));
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(ColorizeTaskTest, NulLinesAndBrowseKeepTheBrowseDefault) {
  Task* t = OpenLines({std::string("a\0b", 3), std::string("c\0d", 3), "IF"}, "Color=TST\n", 1);
  ASSERT_TRUE(t);
  EXPECT_EQ(AllLetters(t), (Strings{"BBB", "BBB", "ww"}));
}

TEST_F(ColorizeTaskTest, TheNulMessageNamesTheFile) {
  Profile("Color=TST\n");
  const std::string path = File("n.txt", std::string("a\0b\nc\0d\n", 8));
  Task* t = Open(path);
  ASSERT_TRUE(t);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{
                                 {"File '" + path + "', lines with X'00' character will not be colorized.", 0}}));
}

TEST_F(ColorizeTaskTest, WithoutAColorizationOrInQuietModeLinesKeepNoColours) {
  Task* t = OpenLines({"IF"}, "");
  ASSERT_TRUE(t);
  EXPECT_EQ(AllLetters(t), Strings{"none"});
  s->quiet = true;
  Task* q = OpenLines({"IF"}, "Color=TST\n");
  ASSERT_TRUE(q);
  EXPECT_EQ(AllLetters(q), Strings{"none"});
}

TEST_F(ColorizeTaskTest, ColormapBindsATypeAndNoneTakesItAway) {
  Task* t = OpenLines({"IF /*", "x */"}, "");
  ASSERT_TRUE(t);
  ExecuteEditCommand(s, "COLORMAP tst");
  EXPECT_EQ(AllLetters(t), (Strings{"ww.cc", "cccc"}));
  EXPECT_NE(ProfileFile().find("Color=TST"), std::string::npos);
  ExecuteEditCommand(s, "COLORMAP NONE");
  EXPECT_EQ(AllLetters(t), (Strings{"none", "none"}));
  EXPECT_EQ(TaskGetColorization(t), nullptr);
}

TEST_F(ColorizeTaskTest, RecolorColoursTheFileAgainWithTheTypeItHas) {
  Task* t = OpenLines({"IF /*", "x */ IF", "IF"}, "Color=TST\n");
  ASSERT_TRUE(t);
  const Strings coloured = AllLetters(t);
  // A state changed behind the painter's back, and the type's file changed on disk.
  Line* second = TaskGetDataLine(t, 2);
  second->clrOpen = 1;
  EXPECT_NE(AllLetters(t), coloured);
  std::ofstream(dir / "profiles" / "TST.clr") << "COLOR_WORD_SET 12,0\nCOLOR_WORD IF\n";
  ExecuteEditCommand(s, "RECOLOR");
  // Coloured from the top with the type loaded: the file is not read again.
  EXPECT_EQ(AllLetters(t), coloured);
  EXPECT_EQ(TaskGetDataLine(t, 2)->clrOpen, 0);
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(ColorizeTaskTest, AFieldColorizationShowsTheFieldBar) {
  std::ofstream(dir / "profiles" / "FLD.clr") << "COLOR_FIELD 1,2,1,2,Seq no\n";
  Task* fields = OpenLines({"abc"}, "Color=FLD\n");
  ASSERT_TRUE(fields);
  EXPECT_EQ(AllLetters(fields), Strings{"11."});
  EXPECT_TRUE(fields->fieldBarShown);
  Task* words = OpenLines({"IF"}, "Color=TST\n");
  ASSERT_TRUE(words);
  EXPECT_FALSE(words->fieldBarShown);
}

}  // namespace

namespace {

// The delivered types colour real lines of their languages.
TEST(ColorizeDelivered, CobolAndJclLines) {
  auto read = [](const char* name) {
    bool shown = true;
    return ClrParse(name, name, ReadAll(std::filesystem::path(KOV_SOURCE_DIR) / "share" / "profiles" / (std::string(name) + ".clr")),
                    &shown);
  };
  ClrParseResult cobol = read("COBOL");
  ASSERT_TRUE(cobol.def);
  auto classes = [](const ClrDef& def, std::string_view text) {
    std::vector<std::uint8_t> attrs(text.size());
    ColorizeText(def, text, attrs, kDefault, false);
    std::string out;
    for (std::uint8_t a : attrs) out += a == kDefault ? '.' : a == 0x43 ? 'c' : a == 0xC3 ? 'l' : a == 0xA3 ? 'k' : '?';
    return out;
  };
  EXPECT_EQ(classes(*cobol.def, "000100* move 'x'"), "......cccccccccc");
  EXPECT_EQ(classes(*cobol.def, "000200     move 'A' to ws-x."), "...........kkkk.lll.??......");
  ClrParseResult jcl = read("JCL");
  ASSERT_TRUE(jcl.def);
  EXPECT_EQ(classes(*jcl.def, "//* EXEC"), "cccccccc");
  EXPECT_EQ(classes(*jcl.def, "//STEP1 EXEC PGM=X"), "........kkkk.???..");
}

}  // namespace
