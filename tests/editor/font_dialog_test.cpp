// The font dialogs through the scripted DlgShow on their delivered
// definitions: the faces, sizes and weights offered per face and context,
// Sync and its undo when the dialog is closed, Default and Select with their
// messages and effects, the chooser of the context, and a chosen font kept
// in the main profile for the next start.
#include "editor/fontdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/profile.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempinstall.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> Sizes(std::string_view face) {
  std::array<bool, 17> flags{};
  flags[0] = true;  // cleared too
  DlgFontFaceSizes(face, flags);
  std::vector<int> out;
  for (int n = 0; n <= 16; ++n)
    if (flags[static_cast<std::size_t>(n)]) out.push_back(n);
  return out;
}

TEST(FontFaceSizes, TheTableAndEveryOtherFace) {
  EXPECT_EQ(Sizes("Courier"), (std::vector<int>{10, 12, 15}));
  EXPECT_EQ(Sizes("Courier New"), (std::vector<int>{8, 9, 10, 11, 12, 14}));
  EXPECT_EQ(Sizes("Fixedsys"), (std::vector<int>{11}));
  EXPECT_EQ(Sizes("MS LineDraw"), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(Sizes("Terminal"), (std::vector<int>{6, 9, 12, 14}));
  EXPECT_EQ(Sizes("DejaVu Sans Mono"), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(Sizes("courier"), Sizes("DejaVu Sans Mono"));  // names compare exactly
}

class FontDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // The faces of this machine, as the enumeration would give them.
    for (const char* face : {"Terminal", "Courier", "Mono Two", "Courier", "Lucida Console"}) FontFaceAdd(&s, face);
  }
  void LoadSettings() override { ProfileLoad(&s); }  // the built-in defaults: Courier,10 for all three
  std::vector<std::string> Rows(const std::string& stem) {
    std::vector<std::string> rows;
    const int n = std::atoi(Get(stem + ".0").c_str());
    for (int i = 1; i <= n; ++i) rows.push_back(Get(stem + "." + std::to_string(i)));
    return rows;
  }
  // Runs FONT for a context on these replies; `boxes` message boxes are answered.
  void Run(std::string_view context, std::initializer_list<DlgReply> replies, int boxes = 0) {
    VarSetValue(&s, "ZFONTCONTEXT", context);
    DialogFixture::Run(DlgFontShow, replies, boxes);
  }

  TempInstallation installation{"kovfont"};
};

TEST_F(FontDialogTest, TheFaceListIsSortedAndUnique) {
  EXPECT_EQ(SListCount(&s.fontList), 4);
  Run("EDIT", {{.dialog = "FONT", .outcome = kDlgClosed}});
  EXPECT_EQ(Rows("FONT.FACE"), (std::vector<std::string>{"Courier", "Lucida Console", "Mono Two", "Terminal"}));
}

TEST_F(FontDialogTest, WhatIsOfferedFollowsTheFaceAndTheContext) {
  VarSetValue(&s, "ZFONT.EDIT", "Courier,12,Bold");
  Run("EDIT", {{.dialog = "FONT", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("ZFONTDLGTITLE"), "EDIT Font  ('Sync' automatically pressed when face changes.)");
  EXPECT_EQ(Get("FONT.CURRENTFONT"), "Current EDIT font: Courier,12");
  EXPECT_EQ(Get("FONT.FACE.SELECT"), "1");
  EXPECT_EQ(Rows("FONT.SIZE"), (std::vector<std::string>{"10", "12", "15"}));
  EXPECT_EQ(Get("FONT.SIZE.SELECT"), "2");
  EXPECT_EQ(Rows("FONT.WEIGHT"), (std::vector<std::string>{"Normal", "Bold"}));
  EXPECT_EQ(Get("FONT.WEIGHT.SELECT"), "2");
  // The dialog font: no Terminal, Normal only.
  VarSetValue(&s, "ZFONT.DIALOG", "Courier,10,Bold");
  Run("DIALOG", {{.dialog = "FONT", .outcome = kDlgClosed}});
  EXPECT_EQ(Rows("FONT.FACE"), (std::vector<std::string>{"Courier", "Lucida Console", "Mono Two"}));
  EXPECT_EQ(Rows("FONT.WEIGHT"), (std::vector<std::string>{"Normal"}));
  EXPECT_EQ(Get("FONT.WEIGHT.SELECT"), "1");
  // A face not on the machine, a size the face does not offer: row 1.
  VarSetValue(&s, "ZFONT.PRINT", "Gone Face,7");
  Run("PRINT", {{.dialog = "FONT", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("FONT.FACE.SELECT"), "1");
  EXPECT_EQ(Rows("FONT.SIZE").front(), "6");
  EXPECT_EQ(Get("FONT.SIZE.SELECT"), "2");  // 7 is offered for any other face
  EXPECT_EQ(Rows("FONT.WEIGHT"), (std::vector<std::string>{"Normal"}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

// Sync stores the new face with the sizes and weight still selected and
// offers that face's sizes; closing afterwards brings back the font of the
// opening.
TEST_F(FontDialogTest, SyncTriesAFaceAndClosingUndoesIt) {
  VarSetValue(&s, "ZFONT.EDIT", "Courier,10,Normal");
  Run("EDIT", {{.dialog = "FONT", .values = {{"FONT.FACE", "Terminal"}}, .button = "Sync"},
               {.dialog = "FONT", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("ZFONT.EDIT.ORIGINAL"), "Courier,10,Normal");
  EXPECT_EQ(Get("FONT.CURRENTFONT"), "Current EDIT font: Terminal,10");
  EXPECT_EQ(Rows("FONT.SIZE"), (std::vector<std::string>{"6", "9", "12", "14"}));
  EXPECT_EQ(Get("FONT.SIZE.SELECT"), "1");
  EXPECT_EQ(Get("ZFONT.EDIT"), "Courier,10,Normal");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // Select after Sync keeps the choice, and the next opening starts from it.
  Run("EDIT", {{.dialog = "FONT", .values = {{"FONT.FACE", "Terminal"}}, .button = "Sync"},
               {.dialog = "FONT", .values = {{"FONT.SIZE", "12"}, {"FONT.WEIGHT", "Bold"}}, .button = "Select"}});
  EXPECT_EQ(Get("ZFONT.EDIT"), "Terminal,12,Bold");
  EXPECT_EQ(Get("ZFONT.EDIT.ORIGINAL"), "");
  EXPECT_TRUE(s.editFont.bold);
  EXPECT_TRUE(s.editFont.oem);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

// A chosen font is a setting of the main profile: the next start has it.
TEST_F(FontDialogTest, SelectKeepsTheFontForTheNextStart) {
  s.printFont = FontSpec{"Courier", 10, false, false};
  Run("PRINT", {{.dialog = "FONT", .values = {{"FONT.FACE", "Mono Two"}}, .button = "Sync"},
                {.dialog = "FONT", .values = {{"FONT.SIZE", "8"}}, .button = "Select"}});
  EXPECT_EQ(Get("ZFONT.PRINT"), "Mono Two,8,Normal");
  EXPECT_EQ(s.printFont, FontSpec{});  // the next print makes it afresh
  EXPECT_TRUE(Shown().empty());
  ASSERT_EQ(ProfileWrite(&s), 0);  // as the session's end does
  Session next;
  next.varStore = VarStoreCreate();
  ProfileLoad(&next);
  EXPECT_EQ(VarGetValue(&next, "ZFONT.PRINT"), "Mono Two,8,Normal");
  EXPECT_EQ(VarGetValue(&next, "ZFONT.EDIT"), "Courier,10");
}

TEST_F(FontDialogTest, DefaultTellsWhatItChose) {
  VarSetValue(&s, "ZFONT.EDIT", "Terminal,9,Bold");
  Run("EDIT", {{.dialog = "FONT", .button = "Default"}}, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Default font 'Courier,10,Normal' selected for context EDIT."}));
  EXPECT_EQ(Get("ZFONT.EDIT"), "Courier,10,Normal");
  EXPECT_FALSE(s.editFont.bold);
  // The dialog font: the cached definitions go, and the message says so.
  Run("DIALOG", {{.dialog = "FONT", .button = "Default"}}, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Dialog font 'Courier,10,Normal' selected.\n\nFile List will not adopt this font until KOV "
                         "terminates.\n\nAll other dialogs will adopt this font immediately."}));
  EXPECT_EQ(ListFirst(&DlgCacheOf(&s)->definitions), nullptr);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

// A button that is neither Sync, Default nor Select leaves as Cancel does:
// the stored font and the one in use stay the same.
TEST_F(FontDialogTest, AnyOtherButtonLeavesTheFontAsItWas) {
  VarSetValue(&s, "ZFONTCONTEXT", "EDIT");
  VarSetValue(&s, "ZFONT.EDIT.ORIGINAL", "Courier,10");
  VarSetValue(&s, "ZFONT.EDIT", "Terminal,9,Normal");  // a Sync tried it
  VarSetValue(&s, "FONT.BTNPUSHED", "Apply");
  DlgFontReply(&s);
  EXPECT_EQ(Get("ZFONT.EDIT"), "Courier,10");
}

// The chooser sets the context from its button and opens the font dialog
// over itself; it comes back when that is left.
TEST_F(FontDialogTest, TheChooserOpensTheFontOfItsButton) {
  Shown().clear();
  DlgScriptInstall(&s, {{.dialog = "FONTMENU", .button = "Print"}, {.dialog = "FONT", .outcome = kDlgClosed}});
  DlgFontMenuShow(&s);
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(Get("ZFONTCONTEXT"), "PRINT");
  EXPECT_EQ(Get("FONT.CURRENTFONT"), "Current PRINT font: Courier,10");
  const DLGSTACKFRAME* top = SessionGetTopFrame(&s);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(std::string_view(top->argument), "FONTMENU");
}

}  // namespace
