// The editor options sheet through the scripted DlgShow: the values it shows,
// what a confirmed change stores and what it changes at once, the checks of
// NonDisplayChar, the write lock and virtual loading, the popup commands, and
// that a cancelled sheet keeps every old value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/defaults.h"
#include "dialogs/propsheet.h"
#include "editor/edoptdlg.h"
#include "tests/support/dialog_fixture.h"

namespace {

constexpr const char* kRestart = "Changes to Edit popup commands do not take effect until you exit KOV and re-start.";

class EdOptDialogTest : public DialogFixture {
 protected:
  void LoadSettings() override { DefaultsApply(&s); }
  // Applies one property as the confirmed sheet does; `box` when a message box is expected.
  int Reply(std::string_view text, bool box = false) {
    Shown().clear();
    if (box) AnswerNextBox();
    const int rc = DlgEdOptGenReply(&s, text);
    EXPECT_FALSE(AnswerUnread()) << "no message box came for " << text;
    return rc;
  }
  // The sheet's row of a property: the names are padded to the longest, ScrollSpeedExtendedSelect.
  static std::string Row(const std::string& name, const std::string& value) {
    std::string row = name;
    row.resize(25, ' ');
    return row + "   " + value;
  }
  void RunSheet(std::vector<DlgReply> replies, int boxes = 0) { RunScript(DlgEdOptGenShow, std::move(replies), boxes); }
};

TEST_F(EdOptDialogTest, TheSheetShowsEachOptionAndAppliesWhatWasChanged) {
  VarSetValue(&s, "ZEDIT.POPUP.1", "Cut");
  VarSetValue(&s, "ZEDIT.POPUP.2", "Find X");
  VarSetValue(&s, "ZEDIT.POPUP.3", "");
  RunSheet({{.dialog = "PROPSHEET", .values = {{"PropSheet.List", Row("ScrollModeVertical", "PAGE")}}, .button = "Edit"},
            {.dialog = "PSCHOICE", .values = {{"PsChoice.Value", "HALF"}}, .button = "OK"},
            {.dialog = "PROPSHEET", .values = {{"PropSheet.List", Row("DefaultColShiftAmount", "2")}}, .button = "Edit"},
            {.dialog = "PSNUMBER", .values = {{"PsNumber.Value", "5"}}, .button = "OK"},
            {.dialog = "PROPSHEET", .button = "OK"}});
  EXPECT_EQ(Get("ZSCROLL.VERT"), "HALF");
  EXPECT_EQ(Get("ZSHIFT"), "5");
  EXPECT_TRUE(Shown().empty());
  // The sheet showed the popup commands as one list, and its own frame is gone.
  std::vector<std::string> rows;  // the sheet's list, the object that shows rows
  for (const DlgObjValue& v : DlgCacheOf(&s)->scriptShown.front())
    if (!v.items.empty()) rows = v.items;
  EXPECT_NE(std::find(rows.begin(), rows.end(), Row("PopupCommands", "Cut,\"Find X\"")), rows.end());
  EXPECT_EQ(rows.size(), 33u);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // Cancelled, nothing is applied.
  RunSheet({{.dialog = "PROPSHEET", .values = {{"PropSheet.List", Row("DefaultColShiftAmount", "5")}}, .button = "Edit"},
            {.dialog = "PSNUMBER", .values = {{"PsNumber.Value", "7"}}, .button = "OK"},
            {.dialog = "PROPSHEET", .button = "Cancel"}});
  EXPECT_EQ(Get("ZSHIFT"), "5");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

TEST_F(EdOptDialogTest, AListTooLongForTheSheetIsRefusedWithoutPoppingAFrameNotOurs) {
  for (int n = 1; n <= 12; ++n) VarSetValue(&s, "ZEDIT.POPUP." + std::to_string(n), std::string(10, 'A' + n));
  FramePush(&s, "task", "NOTES");
  Shown().clear();
  AnswerNextBox();
  DlgEdOptGenShow(&s);
  EXPECT_FALSE(AnswerUnread());
  ASSERT_EQ(Shown().size(), 1u);
  ASSERT_NE(SessionGetTopFrame(&s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(&s)->argument, "NOTES");
}

TEST_F(EdOptDialogTest, NonDisplayCharTakesOneCharacterThatIsNoLetterDigitOrPunctuationOfCommands) {
  const std::string notAllowed =
      "The following characters are NOT allowed in field 'NonDisplayChar':\n\n      a-z\n      A-Z\n      0-9\n"
      "      dot,  comma,  semi-colon,\n      dbl-quote,  single-quote";
  VarSetValue(&s, "ZNONDISPLAYCHAR", "#");
  const struct {
    const char* value;
    std::string message;
  } refused[] = {{"ab", "Field value for 'NonDisplayChar' must be a single character."},
                 {".", notAllowed}, {"x", notAllowed}, {"7", notAllowed}, {"'", notAllowed}, {"\"", notAllowed}};
  for (const auto& c : refused) {
    EXPECT_EQ(Reply(std::string("NonDisplayChar=") + c.value, true), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.value;
    EXPECT_EQ(Get("ZNONDISPLAYCHAR"), "#");
  }
  EXPECT_EQ(Reply("NonDisplayChar=~"), 0);
  EXPECT_EQ(Get("ZNONDISPLAYCHAR"), "~");
  EXPECT_TRUE(VarLookup(&s, "ZNONDISPLAYCHAR")->persist);
  EXPECT_EQ(Reply("NonDisplayChar="), 0);
  EXPECT_EQ(Get("ZNONDISPLAYCHAR"), "");
  // Not a property of the sheet.
  EXPECT_EQ(Reply("Bogus=1"), -1);
  EXPECT_EQ(Reply("NoEqualSign"), -1);
}

TEST_F(EdOptDialogTest, TheWriteLockDecidesVirtualLoading) {
  VarSetValue(&s, "ZEDITWRITELOCK", "TRUE");
  VarSetValue(&s, "ZEDITVIRTUALLOAD", "TRUE");
  // Off in the same sheet: the later virtual-load TRUE is judged against the new lock.
  Reply("EditWriteLock=FALSE");
  Reply("EditVirtualLoad=TRUE");
  EXPECT_EQ(Get("ZEDITWRITELOCK"), "FALSE");
  EXPECT_EQ(Get("ZEDITVIRTUALLOAD"), "FALSE");
  Reply("EditWriteLock=TRUE");
  EXPECT_EQ(Get("ZEDITVIRTUALLOAD"), "TRUE");
  Reply("EditVirtualLoad=FALSE");
  EXPECT_EQ(Get("ZEDITWRITELOCK"), "TRUE");
  EXPECT_EQ(Get("ZEDITVIRTUALLOAD"), "FALSE");
}

TEST_F(EdOptDialogTest, PfKeyRowsAreCountedAgainOnlyWhenAShowSettingChanges) {
  VarSetValue(&s, "ZPFSHOW", "TRUE");
  VarSetValue(&s, "ZPFSHOW.BASE", "TRUE");
  VarSetValue(&s, "ZPFSHOW.SHIFT", "FALSE");
  PfShowCountRows(&s);
  const int rows = s.pfRows;
  s.pfRows = 99;  // not counted again for the same value
  Reply("ShowF1toF12=TRUE");
  EXPECT_EQ(s.pfRows, 99);
  Reply("ShowShiftF1toF12=TRUE");
  EXPECT_EQ(s.pfRows, rows + 1);
  EXPECT_EQ(Get("ZPFSHOW.SHIFT"), "TRUE");
}

TEST_F(EdOptDialogTest, PopupCommandsAreSplitQuotedAndStoredWithTheRestartNotice) {
  Reply("PopupCommands=Cut,Copy,\"Find X\"", true);
  EXPECT_EQ(Shown(), std::vector<std::string>{kRestart});
  EXPECT_EQ(Get("ZEDIT.POPUP.1"), "Cut");
  EXPECT_EQ(Get("ZEDIT.POPUP.2"), "Copy");
  EXPECT_EQ(Get("ZEDIT.POPUP.3"), "Find X");
  EXPECT_EQ(Get("ZEDIT.POPUP.4"), "");
  EXPECT_TRUE(VarLookup(&s, "ZEDIT.POPUP.3")->persist);
  EXPECT_EQ(EdOptPopupCmdsText(&s), "Cut,Copy,\"Find X\"");
  // A double quote inside an item is written twice, and read back as one.
  Reply("PopupCommands=\"C 'a\"\"b'\" , :TS", true);
  EXPECT_EQ(Get("ZEDIT.POPUP.1"), "C 'a\"b'");
  EXPECT_EQ(Get("ZEDIT.POPUP.2"), ":TS");
  EXPECT_EQ(EdOptPopupCmdsText(&s), "\"C 'a\"\"b'\",:TS");
  // More than twelve: the first twelve.
  Reply("PopupCommands=a b c d e f g h i j k l m n", true);
  EXPECT_EQ(Get("ZEDIT.POPUP.12"), "l");
  EXPECT_EQ(EdOptPopupCmdsText(&s), "a,b,c,d,e,f,g,h,i,j,k,l");
  // Empty: all twelve cleared, and no longer kept.
  Reply("PopupCommands=", true);
  EXPECT_EQ(Get("ZEDIT.POPUP.1"), "");
  EXPECT_FALSE(VarLookup(&s, "ZEDIT.POPUP.1") && VarLookup(&s, "ZEDIT.POPUP.1")->persist);
}

TEST_F(EdOptDialogTest, ThePageOpensTheSheetOnGeneralOnlyAndStaysBelowIt) {
  DlgScriptInstall(&s, {{.dialog = "EDOPT", .button = "General"}});
  DlgEdOptShow(&s);
  std::vector<std::string> posted;
  for (const Msg& m : TakePosted(MsgKind::Command)) posted.push_back(m.text);
  EXPECT_EQ(posted, std::vector<std::string>{"DIALOG EDOPTGEN"});
  ASSERT_NE(SessionGetTopFrame(&s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(&s)->argument, "EDOPT");
  DlgScriptInstall(&s, {{.dialog = "EDOPT", .button = "Close", .outcome = kDlgClosed}});
  DlgEdOptShow(&s);
  EXPECT_TRUE(TakePosted(MsgKind::Command).empty());
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

}  // namespace
