// COPYOBJ and RENAMEOBJ on configuration files along their search paths, and
// the palette dialog, on the delivered definitions through the scripted DlgShow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/canvas.h"
#include "tests/core/session_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class ObjDialogTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    dir = MakeTempDir("kov-objcopy-");
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "install");
    // Colorizations are found along their own path, not the file profiles'.
    VarSetValue(&s, "ZPATH.COLORIZATION", (dir / "user").string() + ";" + (dir / "install").string());
    VarSetValue(&s, "ZPATH.FILEPROFILES", (dir / "install").string());
  }
  void TearDown() override {
    DlgCacheDestroy(&s);
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  Strings Posted() {
    Strings out;
    for (Msg m; WinPeek(m, s.mainWindow, MsgKind::Command, true);) out.push_back(m.text);
    return out;
  }
  // Runs the dialog on one reply with a frame below it, as the list leaves
  // one; the message it showed, "" when none.
  std::string Run(void (*show)(Session*), DlgReply reply, bool box) {
    FramePush(&s, "dialog", "CLRTYPE");
    Shown().clear();
    DlgScriptInstall(&s, {std::move(reply)});
    if (box) AnswerNextBox();
    show(&s);
    EXPECT_FALSE(AnswerUnread()) << "no message box came";
    FrameClearAll(&s);
    return Shown().empty() ? "" : Shown().back();
  }
  fs::path dir;
};

TEST_F(ObjDialogTest, CopyAndRenameBesideTheFileFound) {
  Put(dir / "install" / "COBOL.clr", "installed");
  Put(dir / "user" / "COBOL.clr", "mine");
  Put(dir / "install" / "COBOL2.clr", "other");
  Put(dir / "user" / "JCL.clr", "jcl");
  VarSetValue(&s, "ZCOPYOBJ.TITLE", "Copy Program Source Colorization");
  VarSetValue(&s, "ZRENAMEOBJ.TITLE", "Rename Program Source Colorization");
  struct Case {
    bool rename;
    const char* from;
    const char* to;
    std::string message;  // "" when done
  };
  const Case cases[] = {
      {false, "COBOL", "cobol-2", ""},  // into the directory of the COBOL found first
      {false, "COBOL", "A B", "Copy name characters must be from set A..Z, 0..9, and - (hyphen)"},
      {false, "COBOL", "a_b", "Copy name characters must be from set A..Z, 0..9, and - (hyphen)"},
      {false, "NOSUCH", "X", "'NOSUCH' not found."},
      {false, "COBOL", "JCL", "'JCL' already exists, request ignored."},
      {true, "JCL", "x.y", "New name characters must be from set A..Z, 0..9, and - (hyphen)"},
      {true, "JCL", "COBOL", "'COBOL' already exists, request ignored."},
      {true, "JCL", "JOBS", ""},
  };
  for (const Case& c : cases) {
    const std::string p = c.rename ? "RENAMEOBJ" : "COPYOBJ";
    VarSetValue(&s, p + ".FROM", c.from);
    const std::string message =
        Run(c.rename ? DlgRenameObjShow : DlgCopyObjShow, {.values = {{p + ".TO", c.to}}, .button = "OK"},
            !c.message.empty());
    EXPECT_EQ(message, c.message) << c.to;
    // A bad name asks again; every other outcome returns to the list.
    const bool again = c.message.find("characters") != std::string::npos;
    EXPECT_EQ(Posted(), Strings{again ? "DIALOG " + p : "DIALOG CLRTYPE"}) << c.to;
  }
  EXPECT_EQ(ReadAll(dir / "user" / "cobol-2.clr"), "mine");
  EXPECT_EQ(ReadAll(dir / "install" / "COBOL2.clr"), "other");
  EXPECT_EQ(ReadAll(dir / "user" / "JOBS.clr"), "jcl");
  EXPECT_FALSE(fs::exists(dir / "user" / "JCL.clr"));
  EXPECT_EQ(ReadAll(dir / "user" / "COBOL.clr"), "mine");
  // The dialog shows the title the list gave.
  VarSetValue(&s, "COPYOBJ.FROM", "COBOL");
  Run(DlgCopyObjShow, {.outcome = kDlgClosed}, false);
  ASSERT_EQ(DlgCacheOf(&s)->scriptShown.size(), 1u);
  EXPECT_EQ(DlgCacheOf(&s)->scriptShown[0][0].text, "Copy Program Source Colorization");
}

// Objects are found without regard to case: for every kind, a new name that
// differs from another object's only in case is refused, and both files stay.
TEST_F(ObjDialogTest, ANameThatDiffersOnlyInCaseIsTaken) {
  const struct {
    const char* kind;  // as the titles name it
    const char* path;
    const char* ext;
  } kinds[] = {{"File Profile", "ZPATH.FILEPROFILES", "fp"},
               {"Print Style", "ZPATH.PRINTSTYLES", "pstl"},
               {"User Command", "ZPATH.USERCOMMANDS", "ucmd"},
               {"Project", "ZPATH.PROJECTS", "prj"},
               {"Program Source Colorization", "ZPATH.COLORIZATION", "clr"}};
  for (const auto& k : kinds) {
    const std::string ext = std::string(".") + k.ext;
    VarSetValue(&s, k.path, (dir / "user").string());
    Put(dir / "user" / ("MYTYPE" + ext), "mine");
    Put(dir / "user" / ("WTEST" + std::string(".") + TextUpper(k.ext)), "other");
    for (const bool rename : {false, true}) {
      const std::string p = rename ? "RENAMEOBJ" : "COPYOBJ";
      VarSetValue(&s, "Z" + p + ".TITLE", std::string(rename ? "Rename " : "Copy ") + k.kind);
      VarSetValue(&s, p + ".FROM", "MYTYPE");
      EXPECT_EQ(Run(rename ? DlgRenameObjShow : DlgCopyObjShow, {.values = {{p + ".TO", "wtest"}}, .button = "OK"},
                    true),
                "'wtest' already exists, request ignored.")
          << k.kind << " " << p;
      Posted();
    }
    EXPECT_EQ(ReadAll(dir / "user" / ("MYTYPE" + ext)), "mine") << k.kind;
    EXPECT_EQ(ReadAll(dir / "user" / ("WTEST" + std::string(".") + TextUpper(k.ext))), "other") << k.kind;
    EXPECT_FALSE(fs::exists(dir / "user" / ("wtest" + ext))) << k.kind;
  }
}

TEST_F(ObjDialogTest, AnUnknownTitleOrAnEmptyNameCopiesNothing) {
  Put(dir / "user" / "COBOL.clr", "mine");
  VarSetValue(&s, "COPYOBJ.FROM", "COBOL");
  VarSetValue(&s, "RENAMEOBJ.FROM", "COBOL");
  VarSetValue(&s, "ZCOPYOBJ.TITLE", "Copy Something Else");
  Run(DlgCopyObjShow, {.values = {{"COPYOBJ.TO", "NEW"}}, .button = "OK"}, false);
  EXPECT_TRUE(Posted().empty());
  // An empty name would leave a file named by its extension alone, on no list: asked again.
  VarSetValue(&s, "ZCOPYOBJ.TITLE", "Copy Program Source Colorization");
  VarSetValue(&s, "ZRENAMEOBJ.TITLE", "Rename Program Source Colorization");
  EXPECT_EQ(Run(DlgCopyObjShow, {.values = {{"COPYOBJ.TO", ""}}, .button = "OK"}, true),
            "Copy name characters must be from set A..Z, 0..9, and - (hyphen)");
  EXPECT_EQ(Posted(), Strings{"DIALOG COPYOBJ"});
  EXPECT_EQ(Run(DlgRenameObjShow, {.values = {{"RENAMEOBJ.TO", ""}}, .button = "OK"}, true),
            "New name characters must be from set A..Z, 0..9, and - (hyphen)");
  EXPECT_EQ(Posted(), Strings{"DIALOG RENAMEOBJ"});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "user"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(dir / "user" / "COBOL.clr"));
}

TEST_F(ObjDialogTest, ThePaletteChangesOnlyAsAWhole) {
  for (int n = 0; n < 16; ++n) s.palette[static_cast<std::size_t>(n)] = Rgb{static_cast<std::uint8_t>(n), 0, 0};
  const auto before = s.palette;
  Run(ClrPaletteChoose, {.outcome = kDlgClosed}, false);
  EXPECT_EQ(VarGetValue(&s, "CLRPALETTE.COLOR0"), "000000");
  EXPECT_EQ(VarGetValue(&s, "CLRPALETTE.COLOR15"), "0F0000");
  // Two equal colours, or one that is not a colour: nothing changes.
  EXPECT_EQ(Run(ClrPaletteChoose, {.values = {{"CLRPALETTE.COLOR3", "020000"}}, .button = "OK"}, true),
            "Duplicate color in palette.");
  EXPECT_EQ(Run(ClrPaletteChoose, {.values = {{"CLRPALETTE.COLOR3", "12345"}}, .button = "OK"}, true),
            "Color 3 must be six hexadecimal digits: red, green and blue.");
  EXPECT_EQ(s.palette, before);
  EXPECT_EQ(VarGetValue(&s, "ZCOLOR.3"), "");
  Posted();
  // A new colour: in the palette, on the screen and in its variable (red in the low byte).
  EXPECT_EQ(Run(ClrPaletteChoose, {.values = {{"CLRPALETTE.COLOR5", " #80ff20 "}}, .button = "OK"}, false), "");
  EXPECT_EQ(s.palette[5], (Rgb{0x80, 0xFF, 0x20}));
  EXPECT_EQ(PaletteGet(5), (Rgb{0x80, 0xFF, 0x20}));
  EXPECT_EQ(VarGetValue(&s, "ZCOLOR.5"), std::to_string(0x80 | 0xFF << 8 | 0x20 << 16));
  EXPECT_EQ(VarGetValue(&s, "ZCOLOR.3"), "3");
  // What was shown before comes back.
  EXPECT_EQ(Posted(), Strings{"DIALOG CLRTYPE"});
}

}  // namespace
