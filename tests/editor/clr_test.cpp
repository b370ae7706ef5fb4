// Colorization types: reading `.clr` text into its record (every keyword,
// every message, duplicates and limits), writing it back, and finding the
// files along ZPATH.COLORIZATION.
#include "document/clr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "tests/editor/task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Parses under the fixed type name "test" and file name "test.clr", which the expected messages
// quote. The flag behind shown is read and set by ClrParse. A caller that passes none gets a fresh
// one per call, so earlier calls cannot suppress a message.
ClrParseResult Parse(std::string_view text, bool* shown = nullptr) {
  bool local = false;
  return ClrParse("test", "test.clr", text, shown ? shown : &local);
}

// The words of a set in stored order: buckets by byte, each by length.
Strings Words(const ClrWordSet& set) {
  Strings out;
  for (const auto& bucket : set.buckets)
    for (const ClrWord& w : bucket) out.emplace_back(w.View());
  return out;
}

// Keywords are known in capitals or in small letters, as color_case_sense shows. The mixed
// Color_Word is passed over without a message, so IGNORED is in no set. Leading blanks are
// allowed, colors may carry a sign, and the CR before the last line end does not become part of
// the word.
TEST(ClrParse, EveryKeywordFillsItsPart) {
  ClrParseResult r = Parse(
      "// a comment line costs nothing\n"
      "   COLOR_DELIMITERS ( ) , \\d9\n"
      "COLOR_BLANK_IS_DELIMITER NO\n"
      "color_case_sense yes\n"
      "COLOR_LITERALS 14,1\n"
      "COLOR_BEGEND 2,0,/*,*/ \n"
      "COLOR_TO_END 3,0,--\n"
      "COLOR_COL_TO_END 4,0,*,7\n"
      "COLOR_WORD_SET 10,0\n"
      "COLOR_WORD IF THEN ELSE\n"
      "COLOR_WORDS  x\n"  // a prefix: whatever follows the keyword up to a blank is skipped
      "Color_Word IGNORED\n"
      "COLOR_WORD_SET -0,+12\n"
      "COLOR_WORD +\r\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.messages, Strings{});
  const ClrDef& d = *r.def;
  EXPECT_EQ(d.typeName, "TEST");
  // The blanks in the statement separate the delimiters and are not stored, and \d9 stands for the
  // character with decimal code 9, the tab.
  EXPECT_EQ(d.delimiters, "(),\t");
  EXPECT_TRUE(d.isDelimiter['\t']);
  EXPECT_FALSE(d.isDelimiter[' ']);
  EXPECT_FALSE(d.blankIsDelimiter);
  EXPECT_TRUE(d.caseSense);
  EXPECT_EQ(std::vector<int>({d.literalFg, d.literalBg, d.begEndFg, d.begEndBg, d.toEndFg, d.toEndBg,
                              d.colToEndFg, d.colToEndBg, d.colToEndColumn}),
            std::vector<int>({14, 1, 2, 0, 3, 0, 4, 0, 7}));
  EXPECT_EQ(d.beginMarker, "/*");
  EXPECT_EQ(d.endMarker, "*/ ");  // the rest of the line, up to the limit of three
  EXPECT_EQ(d.toEndMarker, "--");
  EXPECT_EQ(d.colToEndMarker, "*");
  // With case sense on, "x" stays small and sorts behind the capitals.
  EXPECT_EQ(Words(d.sets[0]), (Strings{"ELSE", "IF", "THEN", "x"}));
  EXPECT_TRUE(d.singleLetterWord);
  EXPECT_EQ(d.sets[1].fg, 0);
  EXPECT_EQ(d.sets[1].bg, 12);
  EXPECT_EQ(Words(d.sets[1]), Strings{"+"});
  // The set number is counted from 1 here, so 2 means sets[1].
  EXPECT_EQ(d.oneCharWordSet['+'], 2);
  EXPECT_EQ(d.fieldCount, 0);
}

// Without their statements, blank is a delimiter and case does not count. A field is foreground,
// background, first column, last column and name, and the name may contain a blank.
TEST(ClrParse, DefaultsAndFields) {
  ClrParseResult r = Parse("COLOR_FIELD 1,2,1,6,Sequence area\nCOLOR_FIELD 3,4,7,7,Indicator\n");
  ASSERT_TRUE(r.def);
  const ClrDef& d = *r.def;
  EXPECT_TRUE(d.blankIsDelimiter);
  EXPECT_FALSE(d.caseSense);
  ASSERT_EQ(d.fieldCount, 2);
  EXPECT_EQ(d.fields[0].name, "Sequence area");
  EXPECT_EQ(std::vector<int>({d.fields[1].fg, d.fields[1].bg, d.fields[1].from, d.fields[1].to}),
            std::vector<int>({3, 4, 7, 7}));
}

// Faults that reject the whole type, each with its one message.
TEST(ClrParse, FaultsRejectTheType) {
  // Longer than the 63 characters kept of a field name, for the limit checks at the end of this
  // test.
  const std::string name200(200, 'n');
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"COLOR_ALIAS X\n", "COLOR_ALIAS no longer supported."},
      {"COLOR_DELIMITERS    \n", "Colorization file test.clr, COLOR_DELIMITERS, no delimiter specified."},
      {"COLOR_WORD_SET 1,0\nCOLOR_WORD IF\nCOLOR_CASE_SENSE YES\n",
       "Colorization file test.clr, COLOR_CASE_SENSE, must precede words."},
      {"COLOR_WORD_SET 1,0\nCOLOR_WORD IF\nCOLOR_BLANK_IS_DELIMITER NO\n",
       "Colorization file test.clr, COLOR_BLANK_IS_DELIMITER, must precede words."},
      {"COLOR_CASE_SENSE Yes\n", "Colorization file test.clr, COLOR_CASE_SENSE, must be YES or NO."},
      {"COLOR_BLANK_IS_DELIMITER maybe\n", "Colorization file test.clr, COLOR_BLANK_IS_DELIMITER, must be YES or NO."},
      {"COLOR_LITERALS 16,0\n", "Colorization file test.clr, COLOR_LITERALS, colors must be 0 to 15."},
      {"COLOR_WORD_SET 1,-1\n", "Colorization file test.clr, COLOR_WORD_SET, colors must be 0 to 15."},
      {"COLOR_FIELD 99999999999999999999,0,1,2,x\n", "Colorization file test.clr, COLOR_FIELD, colors must be 0 to 15."},
      {"COLOR_BEGEND 1,0,/***,*/\n", "Colorization file test.clr, COLOR_BEGEND, marker longer than 3 characters."},
      {"COLOR_BEGEND 1,0,/*,****\n", "Colorization file test.clr, COLOR_BEGEND, marker longer than 3 characters."},
      {"COLOR_TO_END 1,0,----\n", "Colorization file test.clr, COLOR_TO_END, marker longer than 3 characters."},
      {"COLOR_COL_TO_END 1,0,****,7\n", "Colorization file test.clr, COLOR_COL_TO_END, marker longer than 3 characters."},
  };
  // A rejected type has no record and exactly one message. For colors, 16 is just above the range
  // and -1 just below it. The number of twenty nines fits no int and must be refused as out of
  // range, not wrap round to a valid color. "Yes" in mixed case is refused, although YES and yes
  // are accepted.
  for (const Case& c : cases) {
    ClrParseResult r = Parse(c.text);
    EXPECT_FALSE(r.def) << c.text;
    EXPECT_EQ(r.messages, Strings{c.message}) << c.text;
  }
  std::string nine;
  // Nine valid fields of one column each, so that their number is the single fault.
  for (int i = 1; i <= 9; ++i) nine += "COLOR_FIELD 1,0," + std::to_string(i) + "," + std::to_string(i) + "," + name200 + "\n";
  ClrParseResult r = Parse(nine);
  EXPECT_FALSE(r.def);
  EXPECT_EQ(r.messages, Strings{"Colorization file test.clr, COLOR_FIELD, at most 8 fields."});
  // Cutting the text at the last COLOR_FIELD leaves eight fields, exactly the limit.
  r = Parse(nine.substr(0, nine.rfind("COLOR_FIELD")));
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->fieldCount, 8);
  EXPECT_EQ(r.def->fields[7].name.size(), 63u);  // a longer name is cut
}

// Word faults drop the word and let reading go on.
TEST(ClrParse, WordRules) {
  const std::string forty(40, 'W');
  // Case does not count by default, so words are stored in capitals. "123" is refused for being
  // all digits, while "12a" passes. The 40 letters are cut to 31 without a message. A duplicate is
  // looked for across the whole type: "IF" is refused in its own set and "If" again in the second.
  // \d32 puts a blank inside a word, while \x, \d0 and \d256 are no valid escapes and stay as
  // text.
  ClrParseResult r = Parse("COLOR_WORD_SET 1,0\nCOLOR_WORD if 123 12a " + forty +
                           "\nCOLOR_WORD IF\nCOLOR_WORD_SET 2,0\nCOLOR_WORD If a\\d32b \\x \\d0 \\d256\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.messages, (Strings{"Colorization word consisting of all digits is not allowed.",
                                 "Word 'IF' is a duplicate, please delete from colorization file TEST.CLR.",
                                 "Word 'IF' is a duplicate, please delete from colorization file TEST.CLR."}));
  EXPECT_EQ(Words(r.def->sets[0]), (Strings{"12A", "IF", std::string(31, 'W')}));
  // The three words starting with a backslash share a bucket and stand there by length: 2, 3 and
  // 5.
  EXPECT_EQ(Words(r.def->sets[1]), (Strings{"A B", "\\X", "\\D0", "\\D256"}));
}

// A, B and C are dropped because no set is open yet, but there is one message for the three, and
// reading goes on to D. The second call gets the flag already set and stays silent about the same
// text.
TEST(ClrParse, AWordBeforeItsSetIsToldOncePerRun) {
  bool shown = false;
  const std::string text = "COLOR_WORD A B\nCOLOR_WORD C\nCOLOR_WORD_SET 1,0\nCOLOR_WORD D\n";
  ClrParseResult r = Parse(text, &shown);
  EXPECT_EQ(r.messages, Strings{"COLOR_WORD_SET must be specified before COLOR_WORD."});
  ASSERT_TRUE(r.def);
  EXPECT_EQ(Words(r.def->sets[0]), Strings{"D"});
  EXPECT_TRUE(shown);
  EXPECT_EQ(Parse(text, &shown).messages, Strings{});
}

// The ninth COLOR_WORD_SET opens nothing: the eighth set keeps its color 8, not 9, and W9 joins W8
// there.
TEST(ClrParse, TheNinthSetGoesOnInTheEighth) {
  std::string text;
  for (int i = 1; i <= 9; ++i) text += "COLOR_WORD_SET " + std::to_string(i) + ",0\nCOLOR_WORD W" + std::to_string(i) + "\n";
  ClrParseResult r = Parse(text);
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->sets[7].fg, 8);
  EXPECT_EQ(Words(r.def->sets[7]), (Strings{"W8", "W9"}));
}

TEST(ClrParse, DelimitersStopAtThirtyAndLongLinesAreWhole) {
  // Repeated delimiters are stored as they come, so forty equal characters fill the thirty places.
  ClrParseResult r = Parse("COLOR_DELIMITERS " + std::string(40, '!') + "\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->delimiters.size(), 30u);
  // A line of any length is one statement: no word is split at a piece boundary.
  std::string words;
  // The words come to more than 2000 characters on one line.
  for (int i = 0; i < 300; ++i) words += " WORD" + std::to_string(i);
  r = Parse("COLOR_WORD_SET 1,0\nCOLOR_WORD" + words + "\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(Words(r.def->sets[0]).size(), 300u);
  EXPECT_EQ(r.messages, Strings{});
}

TEST(ClrParse, WordsPerTypeAreBounded) {
  std::string words;
  // Five words more than fit. The letter in front keeps a word from being all digits and the
  // running number makes it unique, so the limit is the only reason to drop one.
  for (int i = 0; i < kClrWordsPerTypeMax + 5; ++i) words += " " + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
  ClrParseResult r = Parse("COLOR_WORD_SET 1,0\nCOLOR_WORD" + words + "\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->wordCount, kClrWordsPerTypeMax);
  // One message covers the five words left over.
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("are not added"), std::string::npos);
}

// The writer puts out defaults too, such as COLOR_BLANK_IS_DELIMITER YES, which the input does not
// have. Words come one to a line in stored order: "a b" before "alpha" because it is shorter. A
// blank inside a word is written as \d032, since a plain one would split the word in two when
// read.
TEST(ClrFormat, WordTypeRoundTrips) {
  ClrParseResult r = Parse(
      "COLOR_DELIMITERS ( ) \\d32 \\d9\nCOLOR_CASE_SENSE YES\nCOLOR_LITERALS 3,3\nCOLOR_BEGEND 2,0,/*,*/\n"
      "COLOR_TO_END 3,0,//\nCOLOR_COL_TO_END 4,0,*,7\nCOLOR_WORD_SET 5,5\nCOLOR_WORD off words\n"
      "COLOR_WORD_SET 10,0\nCOLOR_WORD zeta beta alpha b a\\d32b\n");
  ASSERT_TRUE(r.def);
  const std::string text = ClrFormat(*r.def);
  EXPECT_EQ(text,
            "COLOR_DELIMITERS ()\\d032\\d009\nCOLOR_BLANK_IS_DELIMITER YES\nCOLOR_CASE_SENSE YES\nCOLOR_LITERALS 3,3\n"
            "COLOR_BEGEND 2,0,/*,*/\nCOLOR_TO_END 3,0,//\nCOLOR_COL_TO_END 4,0,*,7\n"
            "\n//**** WORD SET ****\nCOLOR_WORD_SET 5,5\nCOLOR_WORD off\nCOLOR_WORD words\n"
            "\n//**** WORD SET ****\nCOLOR_WORD_SET 10,0\nCOLOR_WORD a\\d032b\nCOLOR_WORD alpha\nCOLOR_WORD b\n"
            "COLOR_WORD beta\nCOLOR_WORD zeta\n");
  ClrParseResult back = Parse(text);
  ASSERT_TRUE(back.def);
  EXPECT_EQ(back.messages, Strings{});
  // Writing what was read back gives the same text again, so repeated saving does not change a
  // file.
  EXPECT_EQ(ClrFormat(*back.def), text);
  EXPECT_EQ(back.def->delimiters, r.def->delimiters);
}

// Records that once did not read back as they were written.
TEST(ClrFormat, WrittenTextReadsBackTheSame) {
  // In the first case the length is given because the literal holds a zero byte: 19 characters for
  // the first line and 18 for the second. In the third, the escape takes three digits, so the 1
  // after \d032 is a character of its own. A backslash followed by "d" among the delimiters must
  // not read back as the start of an escape.
  const std::string cases[] = {
      std::string("COLOR_WORD_SET 1,0\nCOLOR_WORD A\0B OK\n", 37),       // a word with X'00' is dropped
      "COLOR_WORD_SET 1,0\nCOLOR_WORD X\nCOLOR_WORD_SET 2,0\nCOLOR_WORD x\n",  // a set left without words
      "COLOR_DELIMITERS \\d31 1 \\ d\nCOLOR_WORD_SET 1,0\nCOLOR_WORD a\\d0321\n",  // escapes before digits
      "COLOR_WORD_SET 1,0\nCOLOR_WORD " + std::string(31, '1') + "A\n",  // digits only once cut
  };
  for (const std::string& c : cases) {
    // The messages of this first reading are not compared, because some of these texts contain
    // faults on purpose. The text written from the record must read without any.
    ClrParseResult r = Parse(c);
    ASSERT_TRUE(r.def) << c;
    const std::string text = ClrFormat(*r.def);
    ClrParseResult back = Parse(text);
    ASSERT_TRUE(back.def) << text;
    EXPECT_EQ(back.messages, Strings{}) << text;
    EXPECT_EQ(ClrFormat(*back.def), text);
  }
  ClrParseResult r = Parse(cases[2]);
  // The literal is in two parts because a hex escape takes all hex digits that follow, and the 1
  // would become part of it.
  EXPECT_EQ(r.def->delimiters, "\x1f" "1\\d");
  EXPECT_EQ(Words(r.def->sets[0]), Strings{"A 1"});
}

// One field is enough to make it a field type: the literal colors and the word set are read but
// not written, so such a mixed file loses them when saved.
TEST(ClrFormat, AFieldTypeWritesItsFieldsOnly) {
  ClrParseResult r = Parse("COLOR_LITERALS 1,2\nCOLOR_WORD_SET 1,0\nCOLOR_WORD X\nCOLOR_FIELD 1,2,1,6,Seq\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(ClrFormat(*r.def), "COLOR_FIELD 1,2,1,6,Seq\n");
}

// Fixture with two directories on the colorization path, "user" before "inst". The tests put their
// files into the second, so that finding one shows that the search goes past the first.
class ClrFileTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "inst");
    VarSetValue(s, "ZPATH.COLORIZATION", (dir / "user").string() + ";" + (dir / "inst").string());
  }
};

// An empty or unknown name gives null without a message. "jcl" finds JCL.clr in the second
// directory, and ClrWrite puts its copy into the first. The caller owns the record from ClrRead
// and releases it with ClrFree.
TEST_F(ClrFileTest, ReadFindsTheNameWithoutRegardToCaseAndWritesIntoTheFirstDirectory) {
  std::ofstream(dir / "inst" / "JCL.clr") << "COLOR_WORD_SET 1,0\nCOLOR_WORD DD EXEC\n";
  EXPECT_EQ(ClrRead(s, ""), nullptr);
  EXPECT_EQ(ClrRead(s, "nosuch"), nullptr);
  EXPECT_EQ(Messages(), Strings{});
  ClrDef* def = ClrRead(s, "jcl");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->typeName, "JCL");
  ClrWrite(s, def);
  EXPECT_EQ(ReadAll(dir / "user" / "JCL.clr"), ClrFormat(*def));
  ClrFree(def);
  // Both functions accept null and do nothing that shows a message.
  ClrFree(nullptr);
  ClrWrite(s, nullptr);
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(ClrFileTest, AFaultIsShownInABoxAndAFailedWriteLeavesNothing) {
  std::ofstream(dir / "inst" / "BAD.clr") << "COLOR_CASE_SENSE Yes\n";
  EXPECT_EQ(ClrRead(s, "BAD"), nullptr);
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{{"Colorization file BAD.clr, COLOR_CASE_SENSE, must be YES or NO.", 1}}));
  ShownMessages().clear();
  // The path now names a directory that does not exist. ClrWrite reports this and does not create
  // it.
  VarSetValue(s, "ZPATH.COLORIZATION", (dir / "missing").string());
  // The name is put in capitals, as "NEW.clr" in the message shows.
  ClrDef* def = ClrAlloc("new");
  ClrWrite(s, def);
  ClrFree(def);
  EXPECT_EQ(Messages(), Strings{"Unable to open 'NEW.clr' for write."});
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Reading a profile with a Color entry also loads that type. The test frees the profile and does
// not call ClrFree on the type it got from it.
TEST_F(ClrFileTest, AProfileLoadsItsType) {
  std::ofstream(dir / "inst" / "TST.clr") << "COLOR_WORD_SET 1,0\nCOLOR_WORD IF\n";
  Profile("Color=TST\n");
  FileProfile* p = ReadFileProfile(s, "T");
  ASSERT_NE(FileProfileGetColorization(p), nullptr);
  EXPECT_EQ(FileProfileGetColorization(p)->typeName, "TST");
  FileProfileFree(s, p);
}

// The files the installation delivers read without a message.
TEST(ClrDelivered, EveryDeliveredTypeReadsCleanly) {
  const std::filesystem::path dir = std::filesystem::path(KOV_SOURCE_DIR) / "share" / "profiles";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".clr") continue;
    ++count;
    const std::string name = entry.path().stem().string();
    // A fresh flag for each file, so that a message told for one file is not held back for the
    // next.
    bool shown = false;
    ClrParseResult r = ClrParse(name, entry.path().filename().string(), ReadAll(entry.path()), &shown);
    EXPECT_TRUE(r.def) << name;
    EXPECT_EQ(r.messages, Strings{}) << name;
    EXPECT_LE(name.size(), static_cast<std::size_t>(kClrTypeNameMax)) << name;
    EXPECT_EQ(name, TextUpper(name)) << name;
  }
  // Without a lower bound the test would pass on a directory with no .clr files, having checked
  // nothing.
  EXPECT_GE(count, 8);
}

}  // namespace
