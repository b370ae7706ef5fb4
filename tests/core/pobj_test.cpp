/*
 * Tests small control files of "keyword=value" lines, first as text and then on disk. Parsing puts
 * line i into slot i whatever its keyword is, formatting is the reverse, and a separate search
 * finds a value by keyword. The file tests read and write through a variable that lists
 * directories: reading searches them in order, writing uses the first, so a saved object hides the
 * installed one from then on. Failures come back as -1 with a message box, which an observer
 * collects in g_boxes.
 */
#include "core/pobj.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "tests/support/text.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Lines "K<i>=V<i>" for i = 1 to count.
std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "K" + std::to_string(i) + "=V" + std::to_string(i) + "\n";
  return text;
}

// count slots, the first ones given, the rest "".
Strings Slots(int count, Strings first) {
  // The vector is taken by value and lengthened, and the slots added are empty strings.
  first.resize(static_cast<size_t>(count));
  return first;
}

TEST(PObjParse, LinesFillTheirSlotsByPosition) {
  // These lengths lie on both sides of the limits: 15 characters are the most for a keyword and
  // 199 for a value, while 16 and 200 are refused.
  const std::string k16(16, 'k'), k15(15, 'k'), v199(199, 'v'), v200(200, 'v'), k300(300, 'k');
  struct Case {
    const char* what;
    std::string text;
    // Both lists come back with exactly n slots, whether the text has fewer lines, more lines or
    // none.
    int n;
    Strings keywords, values;
    // A fault ends the read at its line. Slots filled before it keep their content, while its own
    // slot and the later ones stay empty: with a bad third line of five, only slots 1 and 2 are
    // filled.
    PObjFault fault;
    std::string faultKeyword;
  } cases[] = {
      {"a short file leaves the later slots empty", Numbered(20), 25,
       Slots(25, {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11", "K12", "K13", "K14", "K15",
                  "K16", "K17", "K18", "K19", "K20"}),
       Slots(25, {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "V10", "V11", "V12", "V13", "V14", "V15",
                  "V16", "V17", "V18", "V19", "V20"}),
       PObjFault::None, ""},
      {"lines past n are not read", Numbered(5), 2, {"K1", "K2"}, {"V1", "V2"}, PObjFault::None, ""},
      {"a value keeps its further '='", "Font=Courier=New\n", 1, {"Font"}, {"Courier=New"}, PObjFault::None, ""},
      {"a line without '=' is all keyword", "Describe\nX=1\n", 2, {"Describe", "X"}, {"", "1"}, PObjFault::None, ""},
      {"a line that begins with '=' has no keyword", "=value\n", 1, {""}, {"value"}, PObjFault::None, ""},
      {"the keyword decides nothing: line 2 is slot 2", "B=2\nA=1\n", 2, {"B", "A"}, {"2", "1"}, PObjFault::None, ""},
      {"an empty line is an empty slot", "A=1\n\nC=3\n", 3, {"A", "", "C"}, {"1", "", "3"}, PObjFault::None, ""},
      {"CR LF lines", "A=1\r\nB=x y\r\n", 2, {"A", "B"}, {"1", "x y"}, PObjFault::None, ""},
      {"the last line needs no line feed", "A=1\nB=2", 2, {"A", "B"}, {"1", "2"}, PObjFault::None, ""},
      {"an empty file", "", 2, {"", ""}, {"", ""}, PObjFault::None, ""},
      {"the longest keyword and value", k15 + "=" + v199 + "\n", 1, {k15}, {v199}, PObjFault::None, ""},
      {"a keyword of 16 on the third line stops the read", "A=1\nB=2\n" + k16 + "=x\nD=4\n", 5,
       Slots(5, {"A", "B"}), Slots(5, {"1", "2"}), PObjFault::KeywordTooLong, k16},
      {"a value of 200", "A=1\nLong=" + v200 + "\nC=3\n", 3, Slots(3, {"A"}), Slots(3, {"1"}),
       PObjFault::ValueTooLong, "Long"},
      {"a line without '=' over the limit names what was read of it", k300 + "\n", 1, {""}, {""},
       PObjFault::KeywordTooLong, std::string(kPObjLineMax, 'k')},
  };
  for (const Case& c : cases) {
    PObjText got = PObjParse(c.text, c.n);
    EXPECT_EQ(got.keywords, c.keywords) << c.what;
    EXPECT_EQ(got.values, c.values) << c.what;
    EXPECT_EQ(got.fault, c.fault) << c.what;
    EXPECT_EQ(got.faultKeyword, c.faultKeyword) << c.what;
  }
}

TEST(PObjParse, FormatReadsBackAsWritten) {
  const Strings keywords = {"Font", "Margins", "", "Header"};
  // The empty third pair has to keep its slot, or "Header" would move up one. The last value has
  // the greatest length allowed and must read back without a fault.
  const Strings values = {"Courier=New", "1 1 1 1", "", std::string(kPObjValueMax, 'h')};
  std::string text = PObjFormat(4, keywords, values);
  // The first line has 16 characters, then come a line feed and the six letters of "Margin", 23 in
  // all.
  EXPECT_EQ(text.substr(0, 23), "Font=Courier=New\nMargin");
  PObjText back = PObjParse(text, 4);
  EXPECT_EQ(back.fault, PObjFault::None);
  EXPECT_EQ(back.keywords, keywords);
  EXPECT_EQ(back.values, values);
  // With a count of 0 nothing is written, even though the lists hold four pairs.
  EXPECT_EQ(PObjFormat(0, keywords, values), "");
}

TEST(PObjFindValue, KeywordAndEqualsSignExactly) {
  // The first three lines are near misses for "Describe": another case, a blank before the '=',
  // and a longer word. Of the two exact matches the first wins, and its value runs on past the
  // second '='.
  const std::string text = "describe=lower\nDescribe =blank\nDescriber=longer\nDescribe=the one=really\nDescribe=second\n";
  struct Case {
    const char* keyword;
    std::string text, value;
  } cases[] = {
      {"Describe", text, "the one=really"},
      {"describe", text, "lower"},
      {"Desc", text, ""},
      {"Missing", text, ""},
      {"Describe", "Describe=crlf\r\n", "crlf"},
      {"Describe", "Describe=\n", ""},
      {"Describe", "Describe", ""},
      {"Describe", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PObjFindValue(c.text, c.keyword), c.value) << c.keyword << " in " << c.text;
}

std::vector<std::string> g_boxes;
// Only boxes are kept; a message meant for the line would pass unnoticed by these tests.
void Record(std::string_view text, int popup) {
  if (popup == 1) g_boxes.emplace_back(text);
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// ZPATH.PRINTSTYLES names the user directory, then the installation's.
class PObjFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kovpobjXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root = templ;
    fs::create_directories(root / "user");
    WriteFile(root / "install/DEFAULT.pstl", "Font=Courier\nSize=10\n");
    s->varStore = VarStoreCreate();
    // The order matters: the user directory comes first, so it receives the saved files and its
    // copy is found before the installed one.
    VarSetValue(s, "ZPATH.PRINTSTYLES", (root / "user").string() + ";" + (root / "install").string());
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    fs::remove_all(root);
  }

  // Read fills the members keywords and values, and Write saves the same two, so a test can load
  // an object, change a slot and save it.
  int Read(std::string_view base, int n) { return PObjRead(s, "ZPATH.PRINTSTYLES", base, ".pstl", n, keywords, values); }
  int Write(std::string_view base, int n) {
    return PObjWrite(s, "ZPATH.PRINTSTYLES", base, ".pstl", n, keywords, values);
  }

  fs::path root;
  Session* s = new Session{};
  Strings keywords, values;
};

TEST_F(PObjFileTest, ASavedObjectGoesToTheUserDirectoryAndIsFoundThereNext) {
  ASSERT_EQ(Read("DEFAULT", 3), 0);
  EXPECT_EQ(keywords, Slots(3, {"Font", "Size"}));
  EXPECT_EQ(values, Slots(3, {"Courier", "10"}));
  values[1] = "12";
  // Three slots were read from a file of two lines, so the third is empty; a count of 2 keeps it
  // out of the saved file.
  ASSERT_EQ(Write("DEFAULT", 2), 0);
  EXPECT_EQ(ReadAll(root / "user/DEFAULT.pstl"), "Font=Courier\nSize=12\n");
  EXPECT_EQ(ReadAll(root / "install/DEFAULT.pstl"), "Font=Courier\nSize=10\n");
  // The user's copy is now found first, so Size is 12 and not the installed 10.
  ASSERT_EQ(Read("DEFAULT", 2), 0);
  EXPECT_EQ(values, Strings({"Courier", "12"}));
  EXPECT_EQ(PObjGetValue(s, "ZPATH.PRINTSTYLES", "DEFAULT", ".pstl", "Size"), "12");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PObjFileTest, NamesAreFoundWithoutRegardToCase) {
  // The file is named DEFAULT.pstl, so the lookup has to ignore case itself where the file system
  // does not.
  ASSERT_EQ(Read("default", 2), 0);
  EXPECT_EQ(values, Strings({"Courier", "10"}));
}

TEST_F(PObjFileTest, FailuresAreReportedWithTheirMessages) {
  struct Case {
    const char* what;
    std::string file;  // the installation's WIDE.pstl; "" for none
    // "MarginsAndMore16" has 16 characters and the Header value 200, each one over its limit. The
    // messages give the file name without its directory.
    std::string box;
  } cases[] = {
      {"missing", "", "PObjRead: unable to open control file 'WIDE.pstl' for read."},
      {"keyword", "Font=A\nMarginsAndMore16=1\n",
       "PObjRead: control file 'WIDE.pstl', keyword 'MarginsAndMore16' exceeds max length allowed."},
      {"value", "Font=A\nHeader=" + std::string(200, 'h') + "\n",
       "PObjRead: control file 'WIDE.pstl', keyword 'Header' has value which exceeds max length allowed."},
  };
  for (const Case& c : cases) {
    fs::remove(root / "install/WIDE.pstl");
    if (!c.file.empty()) WriteFile(root / "install/WIDE.pstl", c.file);
    g_boxes.clear();
    EXPECT_EQ(Read("WIDE", 4), -1) << c.what;
    EXPECT_EQ(g_boxes, Strings({c.box})) << c.what;
    // Even when no file could be opened the lists have the four slots asked for, so a caller can
    // index them after a failure.
    EXPECT_EQ(values.size(), 4u) << c.what;
    // The first line was stored before the second failed, so a failed read can leave part of the
    // object behind.
    EXPECT_EQ(keywords[0], c.file.empty() ? "" : "Font") << c.what;
    EXPECT_EQ(keywords[1], "") << c.what;
  }
  g_boxes.clear();
  EXPECT_EQ(PObjGetValue(s, "ZPATH.PRINTSTYLES", "NONE", ".pstl", "Font"), "");
  EXPECT_TRUE(g_boxes.empty()) << "a missing file gives no value and no message";
}

TEST_F(PObjFileTest, NothingToDoForNoLines) {
  keywords = {"A"};
  values = {"1"};
  EXPECT_EQ(Write("EMPTY", 0), 0);
  EXPECT_FALSE(fs::exists(root / "user/EMPTY.pstl"));
  // No such object exists, yet the result is 0: with a count of 0 the file is not looked for and
  // the caller's lists are left as they were.
  EXPECT_EQ(Read("NONE", 0), 0);
  EXPECT_EQ(keywords, Strings({"A"}));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PObjFileTest, AFailedWriteLeavesTheOldFile) {
  WriteFile(root / "user/KEEP.pstl", "Font=Old\n");
  keywords = {"Font", "Size"};
  values = {"New"};
  // Two lines are asked for but there is only one value. The shortage must be noticed before the
  // old file is replaced, since KEEP.pstl is compared with its old content below.
  EXPECT_EQ(Write("KEEP", 2), -1);
  EXPECT_EQ(g_boxes, Strings({"PObjWrite: internal error, null value pointer."}));
  keywords = {"Font"};
  g_boxes.clear();
  EXPECT_EQ(Write("KEEP", 2), -1);
  EXPECT_EQ(g_boxes, Strings({"PObjWrite: internal error, null keyword pointer."}));
  EXPECT_EQ(ReadAll(root / "user/KEEP.pstl"), "Font=Old\n");

  // The first directory of the path is where the file goes; it is not made.
  fs::remove_all(root / "user");
  keywords = {"Font"};
  values = {"New"};
  g_boxes.clear();
  // The install directory still exists, but a write does not fall back to it when the first
  // directory is gone.
  EXPECT_EQ(Write("KEEP", 1), -1);
  EXPECT_EQ(g_boxes, Strings({"PObjWrite: unable to open control file 'KEEP.pstl' for write."}));
  EXPECT_FALSE(fs::exists(root / "install/KEEP.pstl"));

  VarSetValue(s, "ZPATH.PRINTSTYLES", "");
  g_boxes.clear();
  EXPECT_EQ(Write("KEEP", 1), -1);
  EXPECT_EQ(Read("DEFAULT", 1), -1);
  EXPECT_EQ(g_boxes, Strings({"PObjWrite: unable to open control file 'KEEP.pstl' for write.",
                              "PObjRead: unable to open control file 'DEFAULT.pstl' for read."}));
}

}  // namespace
