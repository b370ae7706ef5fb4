// Print styles: the list of the dialog along a path of two directories, its
// operations through the scripted DlgShow, the property checks and a saved
// style read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pobj.h"
#include "filelist/filelist.h"
#include "filelist/print.h"
#include "tests/support/dialog_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own pair of style directories under a temporary root. The process id in the
// root's name keeps test runs going on at the same time apart; tests of one process share the
// name, so TearDown must remove the tree.
class PrnStyleTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    root = fs::temp_directory_path() / ("kovpstl" + std::to_string(::getpid()));
    fs::create_directories(root / "user");
    fs::create_directories(root / "install");
    // The order matters: user comes before install, so the WIDE.pstl of user hides the one of
    // install.
    VarSetValue(&s, "ZPATH.PRINTSTYLES", (root / "user").string() + ";" + (root / "install").string());
    VarSetValue(&s, "ZPRNSTYLE", "WIDE");
    Write("install", "DEFAULT.pstl", "Name=DEFAULT\nDescribe=the default\n");
    Write("install", "RAW.pstl", "Name=RAW\nDescribe=\n");
    Write("install", "WIDE.pstl", "Name=WIDE\nDescribe=shadowed\n");
    Write("user", "WIDE.pstl", "Name=WIDE\nDescribe=a style with a long name here\n");
    // The capital extension is on purpose: the file is listed, but under its whole name UP.PSTL,
    // and having no Describe line it gets no description.
    Write("user", "UP.PSTL", "Name=UP\n");
  }
  void TearDown() override {
    fs::remove_all(root);
    DialogFixture::TearDown();
  }
  void Write(const char* dir, const char* name, const char* text) { std::ofstream(root / dir / name) << text; }
  // Shows the list and replies with the popup item on the row.
  void Run(std::string row, int item, int boxes = 0) {
    // The row text goes in as the value of the list, exactly as the dialog would show it, so
    // callers must spell the padding too.
    DialogFixture::Run(DlgPrnStyleShow, {.dialog = "PRNSTYLE", .values = {{"PRNSTYLE.LIST", row}}, .popupItem = item},
                       boxes);
    TakePosted(MsgKind::Command);
  }
  fs::path root;
};

TEST_F(PrnStyleTest, TheListAnnouncesEachDirectoryAndShadowsLaterStyles) {
  // The scripted reply closes the dialog at once, so what is checked is just the variables filled
  // before it is shown.
  DlgScriptInstall(&s, {{.dialog = "PRNSTYLE", .outcome = kDlgClosed}});
  DlgPrnStyleShow(&s);
  EXPECT_EQ(Get("PRNSTYLE.NAME"), "WIDE");
  std::vector<std::string> rows;
  for (int i = 1; i <= std::stoi(Get("PRNSTYLE.LIST.0")); ++i) rows.push_back(Get("PRNSTYLE.LIST." + std::to_string(i)));
  // Descriptions start in one column whatever the length of the name, and RAW with an empty
  // description has no trailing blanks. WIDE is absent below install because user already gave it.
  EXPECT_EQ(rows, (std::vector<std::string>{"<In: " + (root / "user").string() + ">", "UP.PSTL",
                                            "WIDE             a style with a long name here",
                                            "<In: " + (root / "install").string() + ">",
                                            "DEFAULT          the default", "RAW"}));
  EXPECT_EQ(Get("PRNSTYLE.POPUP.4"), "Delete");
}

TEST_F(PrnStyleTest, SelectDeleteAndTheirRefusals) {
  Run("DEFAULT          the default", 1);
  EXPECT_EQ(Get("ZPRNSTYLE"), "DEFAULT");
  Run("RAW", 4, 1);
  EXPECT_EQ(Shown().at(0), "Not allowed to delete print style RAW");
  EXPECT_TRUE(fs::exists(root / "install" / "RAW.pstl"));
  Run("<In: " + (root / "user").string() + ">", 1, 1);
  EXPECT_EQ(Shown().at(0), "Not allowed to apply operation to path entry: <In: " + (root / "user").string() + ">");
  // Deleting the active style falls back to DEFAULT; the first file found goes.
  VarSetValue(&s, "ZPRNSTYLE", "WIDE");
  // The copy in install survives, so the name WIDE is no longer shadowed there after this.
  Run("WIDE             a style with a long name here", 4, 1);
  EXPECT_EQ(Shown().at(0), "Deleting active style, style set to DEFAULT");
  EXPECT_EQ(Get("ZPRNSTYLE"), "DEFAULT");
  EXPECT_FALSE(fs::exists(root / "user" / "WIDE.pstl"));
  EXPECT_TRUE(fs::exists(root / "install" / "WIDE.pstl"));
}

TEST_F(PrnStyleTest, PropertiesAreCheckedAndTheSavedStyleReadsBack) {
  PrintStyleFields style = PrnStyleNew();
  EXPECT_EQ(PrnStyleRefusal(style), "Print style, name required.");
  // Seventeen letters, a to q, go in and the first fifteen, a to o, stay. Too long a name is cut
  // with success, unlike a number, which is refused below.
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "Name=abcdefghijklmnopq"), 0);
  EXPECT_EQ(style.values[0], "abcdefghijklmno");  // cut to 15
  EXPECT_EQ(PrnStyleRefusal(style), "Print style, description required.");
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "Description=Wide pages"), 0);
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "Nothing=1"), -1);
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "MarginTop"), -1);
  // A number with leading zeros longer than its field is refused, not cut.
  AnswerNextBox();
  // The length counts, not the value: 8 would fit, but eight characters do not go into three. The
  // old value 1 must stay.
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "MarginTop=00000008"), -1);
  EXPECT_EQ(Shown().back(), "Print style field 'TopMarg' longer than 3 characters, not taken.");
  EXPECT_EQ(style.values[2], "1");
  for (const char* bad : {"a b", "a.b"}) {
    // A copy takes the bad name, so that style still holds its good one for the checks after the
    // loop.
    PrintStyleFields named = style;
    named.values[0] = bad;
    EXPECT_EQ(PrnStyleRefusal(named), "Print style, no blanks or punctuation allowed in name.") << bad;
  }
  EXPECT_EQ(PrnStyleRefusal(style), "");
  // The name was still in lower case after Name= was applied; once the checks have passed it is in
  // capitals, and the file is saved under that spelling.
  EXPECT_EQ(style.values[0], "ABCDEFGHIJKLMNO");
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "LineNumbersLeft=TRUE"), 0);
  EXPECT_EQ(PrnStyleApplyProperty(&s, style, "MarginLeft=5"), 0);
  ASSERT_EQ(PrnStyleSave(&s, style), 0);
  EXPECT_EQ(Get("ZPRNSTYLE"), "ABCDEFGHIJKLMNO");
  std::vector<std::string> keywords, values;
  // The style is read back along the path by its name, which shows that the file written is found
  // in the same way as any other style.
  ASSERT_EQ(PObjRead(&s, "ZPATH.PRINTSTYLES", "ABCDEFGHIJKLMNO", ".pstl", kPrintStyleFields, keywords, values), 0);
  EXPECT_EQ(keywords.front(), "Name");
  EXPECT_EQ(keywords.back(), "LineNumbers");
  const PrintStyle read = PrintStyleFromKeywords(keywords, values);
  EXPECT_TRUE(read.lineNumbers);
  EXPECT_EQ(read.leftMarg, 5);
  EXPECT_TRUE(read.hdrShow);
  EXPECT_TRUE(fs::exists(root / "user" / "ABCDEFGHIJKLMNO.pstl"));
  // Every value read from a file must fit its field.
  PrintStyleFields edited = PrnStyleNew();
  // PrnStyleStore takes the keywords of the file and returns its message, where
  // PrnStyleApplyProperty takes property names such as MarginTop and shows a box. An unknown
  // keyword gives no message, however long its value.
  EXPECT_EQ(PrnStyleStore(edited, "HdrSpace", "1234"), "Print style field 'HdrSpace' longer than 3 characters, not taken.");
  EXPECT_EQ(PrnStyleStore(edited, "Unknown", std::string(300, 'x')), "");
}

}  // namespace
