// The variable editor, the screen colours, the backup paths and the product
// dialog on their delivered definitions, through the scripted DlgShow: what
// each shows, what a reply changes, every refusal with its message, and what
// comes back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/frames.h"
#include "core/profile.h"
#include "dialogs/dlgdef.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempinstall.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class UtilityDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    fs::create_directory(home / "a");
    fs::create_directory(home / "b");
    DialogFixture::SetUp();
  }
  // The top two frames' dialogs, top first.
  Strings Frames() {
    Strings out;
    for (const DLGSTACKFRAME* f : {SessionGetTopFrame(&s), SessionGetPrevFrame(&s)})
      if (f) out.emplace_back(f->argument);
    return out;
  }
  // The row of a variable as the list shows it now (the padding follows the
  // longest name in the store, the dialog's own variables included).
  std::string RowOf(const std::string& name) {
    for (int i = 0; i < 2; ++i) Run(DlgVarsShow, {{.dialog = "VARS", .outcome = kDlgClosed}});
    for (const std::string& row : ListRows())
      if (row.starts_with(name + " ")) return row;
    return "";
  }
  Strings ListRows() {
    Strings rows;
    const int n = std::stoi(Get("VARS.LIST.0"));
    for (int i = 1; i <= n; ++i) rows.push_back(Get("VARS.LIST." + std::to_string(i)));
    return rows;
  }

  TempInstallation installation{"kovutil"};
  const fs::path& home = installation.Dir();
};

// ---------------------------------------------------------------------------
// VARS, VARS2 and VARFIND

TEST_F(UtilityDialogTest, VarsListsTheVariablesWithAValue) {
  VarSetValue(&s, "ZFLIST.PATH", "/home/me");
  VarSetPersist(&s, "ZFLIST.PATH", true);
  VarSetValue(&s, "EMPTY", "x");
  VarSetValue(&s, "EMPTY", "");  // known to the store, but not listed
  VarSetValue(&s, "VARS2.NAME", "hidden");
  VarSetValue(&s, "VARFIND.FIND", "shown");
  Run(DlgVarsShow, {{.dialog = "VARS", .outcome = kDlgClosed}});
  // Padded to the longest name in the store when it was shown (ZPATH.DIALOGS, 13 characters).
  EXPECT_EQ(ListRows(), (Strings{"ZPATH.DIALOGS    NO     " KOV_SOURCE_DIR "/share/dialogs",
                                 "ZFLIST.PATH      YES    /home/me", "VARFIND.FIND     NO     shown"}));
  EXPECT_EQ(Get("VARS.HEADER"), "      Name     Persist        Value");
  EXPECT_EQ(Get("VARS.POPUP.1"), "Edit");
  EXPECT_EQ(Get("VARS.POPUP.2"), "Delete");
  EXPECT_TRUE(Frames().empty());
}

TEST_F(UtilityDialogTest, VarsEditDeleteAndNew) {
  const std::string longValue(400, 'v');
  VarSetValue(&s, "MYVAR", "   led by blanks");
  VarSetPersist(&s, "MYVAR", true);
  VarSetValue(&s, "LONGVAR", longValue);

  // Edit: VARS2 is given the value from the store, blanks and length kept.
  Run(DlgVarsShow, {{.values = {{"VARS.LIST", RowOf("MYVAR")}}, .button = "Edit"}});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS2"});
  EXPECT_EQ(Get("VARS2.NAME"), "MYVAR");
  EXPECT_EQ(Get("VARS2.VALUE"), "   led by blanks");
  EXPECT_EQ(Get("VARS2.PERSIST"), "TRUE");
  EXPECT_EQ(Frames(), Strings{"VARS"});
  // Committed unchanged but for the persist box: the value is as it was.
  Run(DlgVars2Show, {{.dialog = "VARS2", .values = {{"VARS2.PERSIST", "FALSE"}}, .button = "OK"}});
  EXPECT_EQ(Get("MYVAR"), "   led by blanks");
  EXPECT_FALSE(VarLookup(&s, "MYVAR")->persist);
  EXPECT_EQ(Frames(), Strings{"VARS"});  // VARS comes back
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS"});
  FrameClearAll(&s);

  Run(DlgVarsShow, {{.values = {{"VARS.LIST", RowOf("LONGVAR")}}, .popupItem = 1}});
  EXPECT_EQ(Get("VARS2.VALUE"), longValue);
  Run(DlgVars2Show, {{.button = "OK"}});
  EXPECT_EQ(Get("LONGVAR"), longValue);
  FrameClearAll(&s);
  Posted();

  // Delete: the variable drops out of the list.
  Run(DlgVarsShow, {{.values = {{"VARS.LIST", RowOf("LONGVAR")}}, .popupItem = 2}});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS"});
  EXPECT_EQ(Get("LONGVAR"), "");
  EXPECT_EQ(RowOf("LONGVAR"), "");
  EXPECT_EQ(ListRows().size(), 2u);

  // New: an empty VARS2; a name is required.
  Run(DlgVarsShow, {{.button = "New"}});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS2"});
  EXPECT_EQ(Get("VARS2.NAME"), "");
  EXPECT_EQ(Get("VARS2.PERSIST"), "FALSE");
  EXPECT_EQ(Run(DlgVars2Show, {{.values = {{"VARS2.VALUE", "v"}}, .button = "OK"}}, 1),
            Strings{"VAR name must be specified."});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS"});
  Run(DlgVars2Show, {{.values = {{"VARS2.NAME", "fresh"}, {"VARS2.VALUE", "new one"}, {"VARS2.PERSIST", "TRUE"}},
                      .button = "OK"}});
  EXPECT_EQ(Get("FRESH"), "new one");
  EXPECT_TRUE(VarLookup(&s, "FRESH")->persist);
}

TEST_F(UtilityDialogTest, VarsEditAndDeleteNeedExactlyOneRow) {
  VarSetValue(&s, "AVAR", "1");
  EXPECT_EQ(Run(DlgVarsShow, {{.button = "Edit"}}, 1), Strings{"No selection."});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS"});
  FrameClearAll(&s);
  RowOf("AVAR");
  const Strings rows = ListRows();
  EXPECT_EQ(Run(DlgVarsShow, {{.values = {{"VARS.LIST", rows[0]}, {"VARS.LIST", rows[1]}}, .popupItem = 2}}, 1),
            Strings{"Only one selection allowed."});
  EXPECT_EQ(Posted(), Strings{"DIALOG VARS"});
  EXPECT_EQ(Get("AVAR"), "1");
  EXPECT_EQ(rows.size(), 2u);
}

TEST_F(UtilityDialogTest, VarFindScrollsTheListToTheFirstMatch) {
  for (const char* name : {"AAA", "ZFLIST.PATH", "ZFLIST.TYPE", "ZZZ"}) VarSetValue(&s, name, "x");
  Run(DlgVarsShow, {{.outcome = kDlgClosed}});
  struct Case {
    const char* text;
    int outcome;
    Strings messages;
    std::string top;
  } cases[] = {
      {"zflist", kDlgEnded, {}, "2"},
      {"nothing", kDlgEnded, {"Variable 'NOTHING' not found."}, "2"},
      {"", kDlgEnded, {"FIND requires variable name."}, "2"},
      {"aaa", kDlgHelp, {"No HELP available for this dialog."}, "2"},
      {"aaa", kDlgClosed, {}, "2"},
      {"AAA", kDlgEnded, {}, "1"},
  };
  for (const Case& c : cases) {
    Run(DlgVarsShow,
        {{.button = "Find"}, {.dialog = "VARFIND", .values = {{"VARFIND.FIND", c.text}}, .outcome = c.outcome}},
        static_cast<int>(c.messages.size()));
    EXPECT_EQ(Shown(), c.messages) << c.text;
    EXPECT_EQ(Get("VARS.LIST.TOP"), c.top) << c.text;
    // VARFIND's frame is gone; VARS comes back, its top row kept as the list is built again.
    EXPECT_EQ(Frames(), Strings{"VARS"}) << c.text;
    EXPECT_EQ(Posted(), Strings{"DIALOG VARS"}) << c.text;
    FrameClearAll(&s);
  }
  Run(DlgVarsShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(DlgCacheOf(&s)->scriptShown.back().at(1).top, 1);
}

// ---------------------------------------------------------------------------
// COLORS

TEST_F(UtilityDialogTest, ColorsApplyInOrderUpToTheFirstRefusedPair) {
  ProfileLoad(&s);  // the built-in colours
  for (int k = 0; k < kColorPairCount; ++k) SessionSetColorPair(&s, k, 0, 2);
  Run(DlgColorsShow, {{.dialog = "COLORS", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("COLORS.EDIT.FG"), "0");
  EXPECT_EQ(Get("COLORS.EDIT.BG"), "3");
  EXPECT_EQ(Get("COLORS.TOF.BG"), "2");
  EXPECT_TRUE(Frames().empty());

  // Find refused: Edit, Browse and Select applied, Find and the rest not.
  EXPECT_EQ(Run(DlgColorsShow,
                {{.values = {{"COLORS.EDIT.FG", "15"}, {"COLORS.EDIT.BG", "1"}, {"COLORS.BROWSE.FG", "x"},
                             {"COLORS.SELECT.FG", " 12"}, {"COLORS.FIND.FG", "7"}, {"COLORS.FIND.BG", "7"},
                             {"COLORS.NUMBERS.FG", "9"}},
                  .button = "Apply"}},
                1),
            Strings{"'FIND' foreground color must be different than background color."});
  int fg = -1, bg = -1;
  SessionGetColorPair(&s, kColorEdit, &fg, &bg);
  EXPECT_EQ(fg * 100 + bg, 1501);
  EXPECT_EQ(Get("ZCOLOR.EDIT"), "15,1");
  EXPECT_EQ(Get("ZCOLOR.BROWSE"), "0,3");  // "x" reads as 0
  EXPECT_EQ(Get("ZCOLOR.SELECT"), "12,0");
  EXPECT_EQ(Get("ZCOLOR.FIND"), "0,14");
  EXPECT_EQ(Get("ZCOLOR.NUMBERS"), "3,2");
  SessionGetColorPair(&s, kColorNumbers, &fg, &bg);
  EXPECT_EQ(fg * 100 + bg, 2);
  // The dialog comes back, read again.
  EXPECT_EQ(Posted(), Strings{"DIALOG COLORS"});
  EXPECT_TRUE(Frames().empty());

  // Out of range, and a number too large for any field.
  EXPECT_EQ(Run(DlgColorsShow, {{.values = {{"COLORS.EDIT.FG", "16"}}, .button = "Apply"}}, 1),
            Strings{"'EDIT' foreground color must be between 0 and 15."});
  EXPECT_EQ(Run(DlgColorsShow, {{.values = {{"COLORS.TOF.BG", "99999999999999999999"}}, .button = "Apply"}}, 1),
            Strings{"'TOF' background color must be between 0 and 15."});
  EXPECT_EQ(Get("ZCOLOR.LINE.TOF"), "0,2");
  EXPECT_EQ(Get("ZCOLOR.LINE.TABS"), "0,2");  // applied again, unchanged
  Posted();
}

TEST_F(UtilityDialogTest, ColorsPairWithoutACommaHasAnEmptyBackground) {
  DlgColorsSetPair(&s, "Find", "12");
  EXPECT_EQ(Get("COLORS.FIND.FG"), "12");
  EXPECT_EQ(Get("COLORS.FIND.BG"), "");
  DlgColorsSetPair(&s, "Tof", "1,2,3");
  EXPECT_EQ(Get("COLORS.TOF.FG"), "1");
  EXPECT_EQ(Get("COLORS.TOF.BG"), "2,3");
}

// ---------------------------------------------------------------------------
// BACKUP

TEST_F(UtilityDialogTest, BackupStoresPairsUpToTheFirstMissingDirectory) {
  ProfileLoad(&s);
  const std::string a = (home / "a").string(), b = (home / "b").string(), missing = (home / "none").string();
  VarSetValue(&s, "ZBACKUP.PATH.FROM.5", a);
  Run(DlgBackupShow, {{.dialog = "BACKUP", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("BACKUP.PATH.FROM.5"), a);
  EXPECT_EQ(Get("BACKUP.PATH.TO.5"), "");

  EXPECT_EQ(Run(DlgBackupShow, {{.values = {{"BACKUP.PATH.FROM.1", a}, {"BACKUP.PATH.TO.1", b},
                                            {"BACKUP.PATH.FROM.2", b}, {"BACKUP.PATH.TO.2", a},
                                            {"BACKUP.PATH.FROM.3", a}, {"BACKUP.PATH.TO.3", missing},
                                            {"BACKUP.PATH.FROM.4", b}},
                                 .button = "OK"}},
                1),  // for the message line: without a task it comes in a box
            Strings{"'" + missing + "' is not a directory"});
  EXPECT_EQ(Get("ZBACKUP.PATH.TO.2"), a);
  EXPECT_EQ(Get("ZBACKUP.PATH.FROM.3"), a);  // its From passed
  EXPECT_EQ(Get("ZBACKUP.PATH.TO.3"), "");
  EXPECT_EQ(Get("ZBACKUP.PATH.FROM.4"), "");
  EXPECT_FALSE(fs::exists(ProfilePath(&s)));
  EXPECT_EQ(Posted(), Strings{"DIALOG BACKUP"});
  // The user's values come back with the dialog.
  EXPECT_EQ(Get("BACKUP.PATH.TO.3"), missing);
  FrameClearAll(&s);

  // All valid (empty clears pair 5): stored, kept in the profile, written before it closes.
  Run(DlgBackupShow, {{.values = {{"BACKUP.PATH.TO.3", b}, {"BACKUP.PATH.FROM.5", ""}}, .button = "OK"}});
  EXPECT_EQ(Get("ZBACKUP.PATH.TO.3"), b);
  EXPECT_EQ(Get("ZBACKUP.PATH.FROM.5"), "");
  EXPECT_TRUE(Frames().empty());
  std::stringstream profile;
  profile << std::ifstream(ProfilePath(&s)).rdbuf();
  EXPECT_NE(profile.str().find("ZBACKUP.PATH.TO.3," + b + "\n"), std::string::npos) << profile.str();

  // Help has no topic here: the message line says so and the dialog closes.
  EXPECT_EQ(Run(DlgBackupShow, {{.outcome = kDlgHelp}}, 1),
            Strings{"There is no context specific HELP for this dialog."});
  EXPECT_TRUE(Frames().empty());
  EXPECT_TRUE(Posted().empty());
}

// ---------------------------------------------------------------------------
// ABOUT

TEST_F(UtilityDialogTest, AboutShowsTheProductAndCloses) {
  setenv("TERM", "xterm-test", 1);
  Run(DlgAboutShow, {{.dialog = "ABOUT", .button = "OK"}});
  // No registry here: version, build and directory are empty.
  EXPECT_EQ(Get("ABOUT.PRODUCTINFO"), "KOV Version  Build ");
  EXPECT_EQ(Get("ABOUT.TERMINAL"), "Terminal xterm-test, 80 columns, 25 rows");
  EXPECT_EQ(DlgCacheOf(&s)->scriptShown.back().at(0).text, "KOV Version  Build ");
  EXPECT_TRUE(Frames().empty());
  Run(DlgAboutShow, {{.outcome = kDlgHelp}});
  EXPECT_EQ(Posted(), Strings{"HELP"});
}

// ---------------------------------------------------------------------------
// DLGTEST

TEST_F(UtilityDialogTest, DialogTestShowsTheNamedDialogAndKeepsTheCacheSetting) {
  const std::unique_ptr<DLGDEF> def = DlgDefLoad(&s, "DLGTEST");
  ASSERT_TRUE(def);
  auto bound = [&](DlgObjType type, std::string_view var) {
    return std::any_of(def->objects.begin(), def->objects.end(),
                       [&](const DLGOBJ& o) { return o.type == type && o.var == var; });
  };
  EXPECT_TRUE(bound(DlgObjType::Input, "DLGTEST.NAME"));
  EXPECT_TRUE(bound(DlgObjType::Checkbox, "DLGTEST.CACHE"));
  EXPECT_TRUE(std::any_of(def->objects.begin(), def->objects.end(),
                          [](const DLGOBJ& o) { return o.type == DlgObjType::Button; }));

  // The box starts from the cache setting; what it is left at is the setting.
  VarSetValue(&s, "ZCACHE.DIALOGS", "TRUE");
  EXPECT_EQ(Run(DlgDlgTestShow, {{.dialog = "DLGTEST",
                                  .values = {{"DLGTEST.NAME", "locate"}, {"DLGTEST.CACHE", "FALSE"}},
                                  .button = "Show"},
                                 {.dialog = "LOCATE", .outcome = kDlgClosed}}),
            Strings{});
  const auto& shown = DlgCacheOf(&s)->scriptShown;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(std::any_of(shown[0].begin(), shown[0].end(), [](const DlgObjValue& v) { return v.checked; }));
  EXPECT_EQ(Get("ZCACHE.DIALOGS"), "FALSE");
  // The tried dialog's frame goes, and the test dialog comes back.
  EXPECT_EQ(Frames(), Strings{"DLGTEST"});
  EXPECT_EQ(Posted(), Strings{"DIALOG DLGTEST"});
}

}  // namespace
