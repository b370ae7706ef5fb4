// The convert wizard on its delivered pages, through the scripted DlgShow:
// where each page's answer leads, every check, stepping back by closing a
// page, and a whole conversion from the first page to the completion.
#include "editor/convertdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

// Each test has its own directory with one old file of two CR+LF records. A page is run by itself
// with one reply, and its outcome is read from the posted commands, the settings and the frames
// left on the stack.
class ConvertWizardTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    dir = MakeTempDir("kovwizard");
    old = (dir / "old.txt").string();
    // Binary mode matters here: the CR and LF bytes must reach the file unchanged, as a later test
    // compares them byte for byte.
    std::ofstream(old, std::ios::binary) << "ab\r\ncd\r\n";
  }
  void TearDown() override {
    fs::remove_all(dir);
    DialogFixture::TearDown();
  }
  // The walk goes from the top frame downwards, and each name is put in front of those found
  // before. The list therefore reads from the bottom up, in the order the pages were opened.
  std::vector<std::string> Frames() {
    std::vector<std::string> out;
    for (DLGSTACKFRAME* f = SessionGetTopFrame(&s); f; f = static_cast<DLGSTACKFRAME*>(f->link.next))
      out.insert(out.begin(), f->argument);
    return out;
  }

  fs::path dir;
  std::string old;
};

using Values = std::vector<std::pair<std::string, std::string>>;

TEST_F(ConvertWizardTest, EachAnswerLeadsToItsPage) {
  // A row names the page to run, what is chosen on it, the command expected to open the next page,
  // and one setting that must record the answer. Rows without a choice test the page's default:
  // for example, page 2 then goes on with VARIABLE.
  struct Case {
    void (*show)(Session*);
    Values values;
    const char* posted;
    const char* setting;
    const char* value;
  } cases[] = {
      {DlgConvert1Show, {{"CONVERT1.MODE", "character set"}}, "DIALOG CONVC1", "ZCONVERT.MODE", "character set"},
      {DlgConvert1Show, {{"CONVERT1.MODE", "file format"}}, "DIALOG CONVERT2", "ZCONVERT.MODE", "file format"},
      {DlgConvert2Show, {{"CONVERT2.RECFM", "FIXED"}}, "DIALOG convf1", "ZCONVERT.RECFM", "FIXED"},
      {DlgConvert2Show, {}, "DIALOG convv1", "ZCONVERT.RECFM", "VARIABLE"},
      {DlgConvv1Show, {{"CONVV1.VMODE", "RECFM=V to RECFM=F"}}, "DIALOG convv2", "ZCONVERT.VMODE",
       "RECFM=V to RECFM=F"},
      {DlgConvv1Show, {{"CONVV1.VMODE", "LF record terminators to CR+LF"}}, "DIALOG convert3", "ZCONVERT.VMODE",
       "LF record terminators to CR+LF"},
      {DlgConvv2Show, {{"CONVV2.NEWLRECL", "80"}}, "DIALOG convert3", "ZCONVERT.NEWLRECL", "80"},
      {DlgConvf1Show, {{"CONVF1.LRECL", "132"}}, "DIALOG convf2", "ZCONVERT.LRECL", "132"},
      {DlgConvf2Show, {}, "DIALOG convf3", "ZCONVERT.FMODE", "Change fixed record length"},
      {DlgConvf2Show, {{"CONVF2.FMODE", "Convert from RECFM=F to RECFM=V"}}, "DIALOG convf4", "ZCONVERT.FMODE",
       "Convert from RECFM=F to RECFM=V"},
      {DlgConvf3Show, {{"CONVF3.NEWLRECL", "64000"}}, "DIALOG convert3", "ZCONVERT.NEWLRECL", "64000"},
      {DlgConvf4Show, {{"CONVF4.DELETETRAILING", "FALSE"}}, "DIALOG convert3", "ZCONVERT.DELETETRAILING", "FALSE"},
      {DlgConvf4Show, {}, "DIALOG convert3", "ZCONVERT.DELETETRAILING", "TRUE"},
      {DlgConvc1Show, {{"CONVC1.CMODE", "ASCII-IBMPC to EBCDIC"}}, "DIALOG convert3", "ZCONVERT.CMODE",
       "ASCII-IBMPC to EBCDIC"},
  };
  for (const Case& c : cases) {
    // Pages 1 and 2 refuse to go on without a usable old file, so it is set again for every row.
    VarSetValue(&s, "ZCONVERT.OLDFILE", old);
    Values values = c.values;
    Run(c.show, {.values = values});
    // Commands are compared exactly, upper and lower case included. Some pages are posted as
    // "DIALOG CONVERT2", others as "DIALOG convf1".
    EXPECT_EQ(Posted(), std::vector<std::string>{c.posted}) << c.posted << " " << c.value;
    EXPECT_EQ(Get(c.setting), c.value);
    EXPECT_TRUE(Shown().empty());
    // An answered page leaves its frame on the stack. Without this, the rows would pile up on one
    // another.
    FrameClearAll(&s);
  }
}

// Opening page 1 starts a new wizard: the answers of an earlier one are emptied, and only the old
// file name is carried over.
TEST_F(ConvertWizardTest, PageOneListsAndEmptiesTheWizard) {
  VarSetValue(&s, "ZCONVERT.OLDFILE", old);
  VarSetValue(&s, "ZCONVERT.NEWFILE", "stale");
  VarSetValue(&s, "ZCONVERT.LRECL", "80");
  // No selection at all converts the file format.
  Run(DlgConvert1Show, {.values = {{"CONVERT1.MODE.SELECT", ""}}});
  // Element 0 is the number of choices, followed by the choices themselves. The first of them is
  // also the one taken when nothing is selected.
  EXPECT_EQ(Get("CONVERT1.MODE.0"), "2");
  EXPECT_EQ(Get("CONVERT1.MODE.1"), "file format");
  EXPECT_EQ(Get("CONVERT1.MODE.2"), "character set");
  EXPECT_EQ(Get("ZCONVERT.OLDFILE"), old);
  EXPECT_EQ(Get("ZCONVERT.NEWFILE"), "");
  EXPECT_EQ(Get("ZCONVERT.LRECL"), "");
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG CONVERT2"});
  EXPECT_EQ(Get("ZCONVERT.MODE"), "file format");
}

TEST_F(ConvertWizardTest, OldFileChecks) {
  const std::string empty = (dir / "empty").string();
  // Opening and closing a stream is enough to create a file of 0 bytes.
  std::ofstream(empty).close();
  // The name is checked for being there, then for a path, then for a file with content. A
  // directory gets the same message as a missing or an empty file.
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {"", "Old file name must be specified."},
      {"old.txt", "Old file name must include path."},
      {empty, "Old file does not exist or has size 0."},
      {(dir / "missing").string(), "Old file does not exist or has size 0."},
      {dir.string(), "Old file does not exist or has size 0."},
  };
  for (const Case& c : cases) {
    Run(DlgConvert1Show, {.values = {{"ZCONVERT.OLDFILE", c.path}}}, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.path;
    // After a refusal the page asks for itself again, and the refused path stays in the setting to
    // be corrected.
    EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG CONVERT1"});
    EXPECT_EQ(Get("ZCONVERT.OLDFILE"), c.path);
    // Page 2 checks the file again.
    Run(DlgConvert2Show, DlgReply{}, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
    EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG convert2"});
    FrameClearAll(&s);
  }
}

TEST_F(ConvertWizardTest, RecordLengthChecks) {
  // An empty value, letters and 0 count as no length at all, and each page words that message in
  // its own way. The values 7 and 64001 lie just outside the allowed 8 to 64,000. The value
  // 99999999999 does not fit in 32 bits and must be refused as too large, not wrapped into some
  // smaller number.
  struct Case {
    void (*show)(Session*);
    const char* var;
    const char* value;
    const char* message;
    const char* posted;
  } cases[] = {
      {DlgConvv2Show, "CONVV2.NEWLRECL", "", "Fixed record length must be specified", "DIALOG convv2"},
      {DlgConvv2Show, "CONVV2.NEWLRECL", "abc", "Fixed record length must be specified", "DIALOG convv2"},
      {DlgConvf1Show, "CONVF1.LRECL", "0", "Fixed record length for old file must be specified", "DIALOG convf1"},
      {DlgConvf3Show, "CONVF3.NEWLRECL", "", "New fixed record length must be specified.", "DIALOG convf3"},
      {DlgConvf3Show, "CONVF3.NEWLRECL", "64001", "Record length must be from 8 to 64,000.", "DIALOG convf3"},
      {DlgConvf1Show, "CONVF1.LRECL", "7", "Record length must be from 8 to 64,000.", "DIALOG convf1"},
      {DlgConvv2Show, "CONVV2.NEWLRECL", "99999999999", "Record length must be from 8 to 64,000.",
       "DIALOG convv2"},
  };
  for (const Case& c : cases) {
    Run(c.show, {.values = {{c.var, c.value}}}, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.var << "=" << c.value;
    EXPECT_EQ(Posted(), std::vector<std::string>{c.posted});
    // Whichever page was run, a refused length reaches neither setting.
    EXPECT_EQ(Get("ZCONVERT.NEWLRECL"), "");
    EXPECT_EQ(Get("ZCONVERT.LRECL"), "");
    FrameClearAll(&s);
  }
}

// Going back relies on the frame stack: closing a page removes its frame and asks for the page
// whose frame is then on top.
TEST_F(ConvertWizardTest, ClosingAPageStepsBack) {
  Run(DlgConvf1Show, {.values = {{"CONVF1.LRECL", "80"}}});
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG convf2"});
  Run(DlgConvf2Show, {.outcome = kDlgClosed});
  EXPECT_EQ(Frames(), std::vector<std::string>{"CONVF1"});
  // The page below is named from its frame, hence the upper case here, while the way forward
  // posted "convf2" in lower case.
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG CONVF1"});
  // Closing the first page leaves nothing of the wizard.
  FrameClearAll(&s);
  Run(DlgConvert1Show, {.outcome = kDlgClosed});
  EXPECT_TRUE(Frames().empty());
}

TEST_F(ConvertWizardTest, BrowseCancelledKeepsTheOldPath) {
  VarSetValue(&s, "ZCONVERT.OLDFILE", old);
  // The chooser opens on "..." and is closed without a choice.
  Shown().clear();
  // Two replies are needed, one for the page and one for the chooser it opens, so the script is
  // installed by hand instead of through Run.
  DlgScriptInstall(&s, {{.values = {{"ZCONVERT.OLDFILE", old}}, .button = "..."},
                        {.dialog = "OPENFILE", .outcome = kDlgClosed}});
  DlgConvert1Show(&s);
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Get("ZCONVERT.OLDFILE"), old);
  // The page is not shown again within the call; it asks to be opened anew, with the old path
  // still in place.
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG CONVERT1"});
}

TEST_F(ConvertWizardTest, NewFileChecks) {
  // Page 3 is run without the pages before it, so the settings they would have left are made here.
  VarSetValue(&s, "ZCONVERT.OLDFILE", old);
  VarSetValue(&s, "ZCONVERT.RECFM", "VARIABLE");
  VarSetValue(&s, "ZCONVERT.VMODE", "CR+LF record terminators to LF");
  Run(DlgConvert3Show, {.values = {{"ZCONVERT.NEWFILE", ""}}}, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"New file name must be specified"});
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG convert3"});
  Run(DlgConvert3Show, {.values = {{"ZCONVERT.NEWFILE", "old.txt"}}}, 1);
  // A name without a path is looked for beside the old file. There "old.txt" is the old file
  // itself, which must not be overwritten.
  EXPECT_EQ(Shown(), std::vector<std::string>{"New file already exists."});
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG convert3"});
  // A failed conversion shows the page again, with its own message only.
  Run(DlgConvert3Show, {.values = {{"ZCONVERT.NEWFILE", (dir / "no/such").string()}}}, 1);
  // The directory "no" does not exist, so the file cannot be created in it. This comes to light
  // when the conversion opens its output, not in the checks on the name.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to open " + (dir / "no/such").string() + " for WRITE"});
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG convert3"});
  // None of the three attempts may have touched the source.
  EXPECT_EQ(ReadAll(old), "ab\r\ncd\r\n");
}

TEST_F(ConvertWizardTest, AWholeConversionReturnsToThePageBeforeTheLast) {
  // CONVERT1 -> CONVERT2 -> CONVF1 -> CONVF2 -> CONVF3 -> CONVERT3, on the frame stack as the pages pile up.
  std::ofstream(old, std::ios::binary | std::ios::trunc) << "abcdefghwxyz";
  // The file now holds 12 bytes without terminators. At a record length of 8 that is "abcdefgh"
  // and a short record "wxyz". The pages run in the order the wizard would open them, and their
  // frames stay on the stack.
  Run(DlgConvert1Show, {.values = {{"ZCONVERT.OLDFILE", old}}});
  Run(DlgConvert2Show, {.values = {{"CONVERT2.RECFM", "FIXED"}}});
  Run(DlgConvf1Show, {.values = {{"CONVF1.LRECL", "8"}}});
  Run(DlgConvf2Show, DlgReply{});
  Run(DlgConvf3Show, {.values = {{"CONVF3.NEWLRECL", "10"}}});
  // The commands were not read between the pages, so all five are found here in order. The last
  // one asks for page 3, which is run next.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG CONVERT2", "DIALOG convf1", "DIALOG convf2",
                                                 "DIALOG convf3", "DIALOG convert3"}));
  // The question (answered OK), then the completion.
  InputEvent ok;
  ok.kind = InputEvent::Kind::Key;
  ok.key = Key::Enter;
  // The key is queued before the page runs because the question is asked inside that call, which
  // returns only after the answer.
  backend->Push(ok);
  Run(DlgConvert3Show, {.values = {{"ZCONVERT.NEWFILE", "new.txt"}}}, 1);
  const std::string made = (dir / "new.txt").string();
  EXPECT_EQ(Shown(), std::vector<std::string>{"File conversion complete, new file in " + made});
  // Each record grows from 8 to 10 bytes: "abcdefgh" gets 2 blanks, "wxyz" gets 6. The result has
  // 20 bytes and still no terminators.
  EXPECT_EQ(ReadAll(made), "abcdefgh  wxyz      ");  // the short last record padded from its own bytes
  // Page 3 has removed its own frame. The one now on top, CONVF3, is the page asked for next.
  EXPECT_EQ(Frames(), (std::vector<std::string>{"CONVERT1", "CONVERT2", "CONVF1", "CONVF2", "CONVF3"}));
  EXPECT_EQ(Posted(), std::vector<std::string>{"DIALOG CONVF3"});
}

}  // namespace
