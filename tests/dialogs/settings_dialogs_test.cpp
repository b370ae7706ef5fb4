// The general options, search paths and key-assignment dialogs on their
// delivered definitions, through the scripted DlgShow: what each shows, what
// a reply stores, what is refused with which message, and that leaving a
// dialog without a reply keeps every old value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempinstall.h"

namespace {

namespace fs = std::filesystem;

// Runs the dialogs in a temporary installation, so that the profile they write and the directories
// they check belong to the test alone.
class SettingsDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    // These are the path elements that exist; "missing" and "gone", used further down, are never
    // made.
    fs::create_directory(home / "a");
    fs::create_directory(home / "b");
    std::ofstream(home / "a" / "file.txt") << "x\n";
    DialogFixture::SetUp();
  }
  void LoadSettings() override { ProfileLoad(&s); }  // the built-in defaults
  std::string Dir(std::string_view name) { return (home / name).string(); }

  // Must stay above home: members are initialised in the order of their declaration, and home is
  // bound to a directory that this object owns.
  TempInstallation installation{"kovset"};
  const fs::path& home = installation.Dir();
};

TEST_F(SettingsDialogTest, GeneralOptionsShowTheSettingsAndStoreTheReplyInTheProfile) {
  // The starting values differ from those in the reply, so that each stored value can be told from
  // one left alone.
  VarSetValue(&s, "ZMSGSOUND", "Sound3");
  VarSetValue(&s, "ZSESSIONCOOPERATION", "TRUE");
  // The session's flag is set beside its variable so that the dialog can be seen to clear it.
  s.cooperation = true;
  Run(DlgGenOptShow, {.dialog = "GENOPT",
                      .values = {{"GENOPT.MSGSOUND", "None"},
                                 {"GENOPT.ALLMSGPOPUP", "TRUE"},
                                 {"GENOPT.SESSIONCOOPERATION", "FALSE"},
                                 {"GENOPT.COD", "TRUE"}},
                      .button = "OK"});
  // Index 0 holds the number of sounds. None is the fifth and last, which is why the selection
  // further down reads 5.
  EXPECT_EQ(Get("GENOPT.MSGSOUND.0"), "5");
  EXPECT_EQ(Get("GENOPT.MSGSOUND.5"), "None");
  EXPECT_EQ(Get("ZMSGSOUND"), "None");
  EXPECT_EQ(Get("ZALLMSGPOPUP"), "TRUE");
  EXPECT_EQ(Get("ZSESSIONCOOPERATION"), "FALSE");
  EXPECT_EQ(Get("ZCOD"), "TRUE");
  // Cooperation ends at once, and the profile was written before the dialog closed.
  EXPECT_FALSE(s.cooperation);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  std::stringstream profile;
  // The temporary stream lives until the end of the statement, long enough for its buffer to be
  // copied.
  profile << std::ifstream(ProfilePath(&s)).rdbuf();
  EXPECT_NE(profile.str().find("ZMSGSOUND,None\n"), std::string::npos);
  EXPECT_NE(profile.str().find("ZCOD,TRUE\n"), std::string::npos);
  {  // and the next start reads them
    // A second session with its own store can get these values only from the file, which shows
    // that they were not just kept in memory.
    Session next;
    next.varStore = VarStoreCreate();
    ProfileLoad(&next);
    EXPECT_EQ(VarGetValue(&next, "ZMSGSOUND"), "None");
    EXPECT_EQ(VarGetValue(&next, "ZSESSIONCOOPERATION"), "FALSE");
  }
  // The next run shows what is stored.
  Run(DlgGenOptShow, {.dialog = "GENOPT", .outcome = kDlgClosed});
  EXPECT_EQ(Get("GENOPT.MSGSOUND.SELECT"), "5");
  EXPECT_EQ(Get("GENOPT.ALLMSGPOPUP"), "TRUE");
  EXPECT_EQ(Get("GENOPT.SESSIONCOOPERATION"), "FALSE");
}

TEST_F(SettingsDialogTest, GeneralOptionsKeepTheLastSelectionForAnUnknownSoundAndCancelKeepsAll) {
  // This run leaves the selection at 2, which the next one has to find again.
  Run(DlgGenOptShow, {.values = {{"GENOPT.MSGSOUND", "Sound2"}}, .button = "OK"});
  EXPECT_EQ(Get("ZMSGSOUND"), "Sound2");
  // "Chime" is not among the five sounds, so the dialog has no entry to select for it. The
  // selection variable keeps the 2 from the run before, and the unknown name itself is not
  // overwritten.
  VarSetValue(&s, "ZMSGSOUND", "Chime");
  Run(DlgGenOptShow, {.values = {{"GENOPT.ALLMSGPOPUP", "TRUE"}, {"GENOPT.COD", "TRUE"}}, .outcome = kDlgClosed});
  EXPECT_EQ(Get("GENOPT.MSGSOUND.SELECT"), "2");
  EXPECT_EQ(Get("ZMSGSOUND"), "Chime");
  // The reply had TRUE for both of these, but it came with a closed dialog; the defaults loaded at
  // the start remain.
  EXPECT_EQ(Get("ZALLMSGPOPUP"), "FALSE");
  EXPECT_EQ(Get("ZCOD"), "FALSE");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

TEST_F(SettingsDialogTest, PathListCheckAcceptsExistingElementsOnly) {
  const struct {
    // An empty list is valid, yet an empty element before or between others is not: "a;;b" and
    // ";a" are both refused with ''.
    std::string list;
    int valid;
    std::string message;
  } cases[] = {
      {"", 1, ""},
      {Dir("a"), 1, ""},
      {Dir("a") + ";" + Dir("b") + ";", 1, ""},  // a trailing ';' adds nothing
      {Dir("a/file.txt"), 1, ""},                // a file will do
      {Dir("a") + ";;" + Dir("b"), 0, "'' is not a valid path."},
      {";" + Dir("a"), 0, "'' is not a valid path."},
      {Dir("a") + ";" + Dir("missing") + ";" + Dir("gone"), 0, "'" + Dir("missing") + "' is not a valid path."},
  };
  for (const auto& c : cases) {
    Shown().clear();
    // One answer is enough for an invalid list, because checking stops at the first bad element:
    // with "missing" and "gone" in the same list only "missing" is reported.
    if (!c.valid) AnswerNextBox();
    EXPECT_EQ(PathListCheck(&s, c.list), c.valid) << c.list;
    EXPECT_FALSE(AnswerUnread());
    EXPECT_EQ(Shown(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.list;
  }
}

TEST_F(SettingsDialogTest, PathsStoreTheValidListsAndComeBackForTheOthers) {
  // All these lists start with a directory that exists, so the only invalid element is the one
  // typed below. The path of the dialogs is left out because the definitions are found along it.
  for (const char* name : {"COLORIZATION", "FILEPROFILES", "MACROS", "PRINTSTYLES", "PROJECTS",
                           "TEMPLATES", "USERCOMMANDS"})
    VarSetValue(&s, std::string("ZPATH.") + name, Dir("b"));
  Run(DlgPathsShow, {.dialog = "PATHS",
                     .values = {{"PATHS.MACROS", Dir("a") + ";" + Dir("missing")},
                                {"PATHS.DIALOGS", KOV_SOURCE_DIR "/share/dialogs;" + Dir("a")},
                                {"PATHS.COLORIZATION", ""},
                                {"PATHS.TEMPLATES", Dir("a")}},
                     .button = "OK"},
      1);
  EXPECT_EQ(Get("ZPATH.COLORIZATION"), "");  // an empty list is valid
  EXPECT_EQ(Shown(), (std::vector<std::string>{"'" + Dir("missing") + "' is not a valid path."}));
  // Each list is judged by itself: those around the refused one are stored although the dialog
  // comes back. The definitions' directory is kept in this list so that PATHS can still be loaded
  // for the next run.
  EXPECT_EQ(Get("ZPATH.DIALOGS"), KOV_SOURCE_DIR "/share/dialogs;" + Dir("a"));
  // The list is refused as a whole; its valid first element is not taken either.
  EXPECT_EQ(Get("ZPATH.MACROS"), Dir("b"));
  EXPECT_EQ(Get("ZPATH.TEMPLATES"), Dir("a"));
  // Its own frame gives way to the dialog shown again.
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG PATHS"}));
  // Shown again, it holds the stored lists; a valid reply closes it.
  VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  // Only the macros are typed here. The other fields are confirmed with what the dialog was filled
  // with, as the next line checks for the templates.
  Run(DlgPathsShow, {.values = {{"PATHS.MACROS", Dir("a")}}, .button = "OK"});
  EXPECT_EQ(Get("PATHS.TEMPLATES"), Dir("a"));
  EXPECT_EQ(Get("ZPATH.MACROS"), Dir("a"));
  EXPECT_TRUE(Posted().empty());
  // Cancelled, nothing is stored.
  Run(DlgPathsShow, {.values = {{"PATHS.MACROS", Dir("b")}}, .outcome = kDlgClosed});
  EXPECT_EQ(Get("ZPATH.MACROS"), Dir("a"));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

TEST_F(SettingsDialogTest, TheChooserOpensEachPageAndStaysBelowIt) {
  const struct {
    const char* button;
    const char* posted;
  } cases[] = {{"F1..F12", "DIALOG KEYSBASE"},     {"Shift-F1..F12", "DIALOG KEYSSHFT"},
               {"Ctrl-F1..F12", "DIALOG KEYSCTRL"}, {"Alt-F1..F12", "DIALOG KEYSALT"},
               {"Ctrl-A..Z", "DIALOG KEYSATOZ"},    {"Enter", "DIALOG KEYSENTER"}};
  for (const auto& c : cases) {
    // The chooser does not open a page itself. It posts the command for it and leaves its own
    // frame on the stack, so that the page has something to return to.
    Run(DlgKeysShow, {.dialog = "KEYS", .button = c.button});
    EXPECT_EQ(Posted(), (std::vector<std::string>{c.posted})) << c.button;
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(SessionGetTopFrame(&s), nullptr);
    // Made a string so that the characters are compared and not two addresses.
    EXPECT_EQ(std::string(SessionGetTopFrame(&s)->argument), "KEYS");
  }
  Run(DlgKeysShow, {.dialog = "KEYS", .button = "Close", .outcome = kDlgClosed});
  EXPECT_TRUE(Posted().empty());
}

TEST_F(SettingsDialogTest, PfKeyPagesMirrorTheirStateAndStoreEveryKeyOffered) {
  const struct {
    // The three columns belong together: KEYSBASE shows the keys stored under BASE, so its field
    // KEYSBASE.F03 stands for the variable ZF03.BASE and KEYSBASE.F03.LABEL for ZF03.BASE.LABEL.
    void (*show)(Session*);
    const char* dialog;
    const char* state;
  } pages[] = {{DlgKeysBaseShow, "KEYSBASE", "BASE"},
               {DlgKeysShftShow, "KEYSSHFT", "SHIFT"},
               {DlgKeysCtrlShow, "KEYSCTRL", "CTRL"},
               {DlgKeysAltShow, "KEYSALT", "ALT"}};
  for (const auto& p : pages) {
    const std::string z = std::string("ZF03.") + p.state, z6 = std::string("ZF06.") + p.state;
    // Both keys are set anew for every page, each under its own state, so no page can pass on what
    // another one stored.
    VarSetValue(&s, z, "FIND X");
    VarSetValue(&s, z + ".LABEL", "Find");
    VarSetValue(&s, z6, "SAVE");
    VarSetValue(&s, z6 + ".LABEL", "Save");
    const std::string d = p.dialog;
    Run(p.show, {.dialog = d,
                 .values = {{d + ".F03", "RFIND"}, {d + ".F03.LABEL", "Again"}, {d + ".F06", ""}, {d + ".F06.LABEL", ""}},
                 .button = "OK"});
    EXPECT_EQ(Get(z), "RFIND") << d;
    EXPECT_EQ(Get(z + ".LABEL"), "Again") << d;
    // The reply names F06 on this page too, but a key without a field there is not stored and its
    // old command must survive.
    if (d == "KEYSALT") {  // no Alt+F6 on its page
      EXPECT_EQ(Get(z6), "SAVE");
      EXPECT_EQ(Get(z6 + ".LABEL"), "Save");
    } else {  // empty texts are stored too
      EXPECT_EQ(Get(z6), "") << d;
      EXPECT_EQ(Get(z6 + ".LABEL"), "") << d;
    }
    EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
    // Closed, nothing is stored; the page showed the stored texts.
    Run(p.show, {.dialog = d, .values = {{d + ".F03", "END"}}, .outcome = kDlgClosed});
    // The typed END went no further than the page's own variable; the label shows that the page
    // had been filled from the store.
    EXPECT_EQ(Get(d + ".F03.LABEL"), "Again");
    EXPECT_EQ(Get(z), "RFIND") << d;
  }
}

TEST_F(SettingsDialogTest, TheCtrlLetterPageLeavesBackspaceTabLineFeedAndEnterAlone) {
  // K has a field on the page. H, the code of Backspace, has none, so the value sent for it must
  // not reach its variable.
  VarSetValue(&s, "ZCTRL.K", "");
  VarSetValue(&s, "ZCTRL.H", "KEEP");
  Run(DlgKeysAtoZShow, {.dialog = "KEYSATOZ",
                        .values = {{"KEYSATOZ.CTRLK", "SAVE"}, {"KEYSATOZ.CTRLH", "LOST"}},
                        .button = "OK"});
  EXPECT_EQ(Get("ZCTRL.K"), "SAVE");
  EXPECT_EQ(Get("ZCTRL.H"), "KEEP");
  Run(DlgKeysAtoZShow, {.values = {{"KEYSATOZ.CTRLK", "END"}}, .outcome = kDlgClosed});
  // The page was filled with the stored SAVE before it was closed, and the END in the reply went
  // nowhere.
  EXPECT_EQ(Get("KEYSATOZ.CTRLK"), "SAVE");
  EXPECT_EQ(Get("ZCTRL.K"), "SAVE");
}

TEST_F(SettingsDialogTest, TheEnterPageStoresTheModeAndTwoDifferentSignals) {
  // The start is Windows mode with two different signals. The first reply then sets the 3270
  // signal to Enter, which the carriage return already has.
  VarSetValue(&s, "ZWINSTYLEENTER", "TRUE");
  VarSetValue(&s, "Z3270ENTERSIGNAL", "Ctrl+Enter");
  VarSetValue(&s, "ZCARRIAGERETURNSIGNAL", "Enter");
  // The same key for both: refused, but the mode is stored already.
  Run(DlgKeysEnterShow, {.dialog = "KEYSENTER",
                         .values = {{"KEYSENTER.ENTERMODE", "3270"}, {"KEYSENTER.SIGNAL3270ENTER", "Enter"}},
                         .button = "OK"},
      1);
  // Two modes and four keys are offered; index 0 holds the count in each list.
  EXPECT_EQ(Get("KEYSENTER.ENTERMODE.0"), "2");
  EXPECT_EQ(Get("KEYSENTER.SIGNAL3270ENTER.0"), "4");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3270-ENTER signal must be different than CARRIAGE-RETURN signal"}));
  // The mode is stored before the two signals are compared, so it has changed although the reply
  // is refused. Swapping these steps would alter what a refused reply leaves behind.
  EXPECT_EQ(Get("ZWINSTYLEENTER"), "FALSE");
  EXPECT_FALSE(s.winStyleEnter);
  EXPECT_EQ(Get("Z3270ENTERSIGNAL"), "Ctrl+Enter");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG KEYSENTER"}));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // Right Ctrl for the 3270 ENTER: stored, with the notice the first time only.
  Run(DlgKeysEnterShow, {.values = {{"KEYSENTER.SIGNAL3270ENTER", "RightCtrl"}}, .button = "OK"}, 1);
  // Entry 2 is the 3270 mode, kept from the refused reply.
  EXPECT_EQ(Get("KEYSENTER.ENTERMODE.SELECT"), "2");
  ASSERT_EQ(Shown().size(), 1u);
  // Only the beginning is compared, so the list of dialogs in the notice can grow without a change
  // here.
  EXPECT_TRUE(Shown()[0].starts_with("The following dialogs do not respond to Right-CTRL key:\n\n Common Open"));
  EXPECT_EQ(Get("Z3270ENTERSIGNAL"), "RightCtrl");
  EXPECT_EQ(Get("ZCARRIAGERETURNSIGNAL"), "Enter");
  // The reply changes the mode alone. The signal is still RightCtrl, and confirming it again must
  // not bring the notice back.
  Run(DlgKeysEnterShow, {.values = {{"KEYSENTER.ENTERMODE", "Windows"}}, .button = "OK"});
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Get("ZWINSTYLEENTER"), "TRUE");
  EXPECT_TRUE(s.winStyleEnter);
  // Closed, nothing changes.
  Run(DlgKeysEnterShow, {.values = {{"KEYSENTER.SIGNALCARRIAGERETURN", "NumKeypadEnter"}}, .outcome = kDlgClosed});
  EXPECT_EQ(Get("ZCARRIAGERETURNSIGNAL"), "Enter");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

// A terminal that cannot report the 3270-ENTER key chosen for the 3270 mode
// would leave no key to run the command field: the page says so and keeps
// nothing; Enter, or the Windows mode, is taken.
TEST_F(SettingsDialogTest, TheEnterPageRefusesA3270EnterTheTerminalCannotReport) {
  backend->SetPlainKeyboard(true);
  VarSetValue(&s, "ZWINSTYLEENTER", "TRUE");
  // The two signals differ, and neither key tried below equals the carriage return's, so a refusal
  // here can come only from what the keyboard reports.
  VarSetValue(&s, "Z3270ENTERSIGNAL", "Enter");
  VarSetValue(&s, "ZCARRIAGERETURNSIGNAL", "NumKeypadEnter");
  for (const char* key : {"RightCtrl", "Ctrl+Enter"}) {
    Run(DlgKeysEnterShow, {.dialog = "KEYSENTER",
                           .values = {{"KEYSENTER.ENTERMODE", "3270"}, {"KEYSENTER.SIGNAL3270ENTER", key}},
                           .button = "OK"},
        1);
    ASSERT_EQ(Shown().size(), 1u) << key;
    EXPECT_TRUE(Shown()[0].starts_with(std::string("This terminal does not report the ") + key + " key")) << key;
    // Unlike the refusal of two equal signals, this one comes before the mode is stored: mode,
    // session flag and signal all keep their values. Otherwise the user would be left in the 3270
    // mode without a key that works.
    EXPECT_EQ(Get("ZWINSTYLEENTER"), "TRUE") << key;
    EXPECT_TRUE(s.winStyleEnter) << key;
    EXPECT_EQ(Get("Z3270ENTERSIGNAL"), "Enter") << key;
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG KEYSENTER"})) << key;
  }
  // Shown again, it starts on the 3270 ENTER key.
  Run(DlgKeysEnterShow, {.dialog = "KEYSENTER", .outcome = kDlgClosed});
  EXPECT_EQ(DlgCacheOf(&s)->scriptStart, std::vector<std::string>{"KEYSENTER.SIGNAL3270ENTER"});
  // The Windows mode runs the command field with Enter whatever the signal says.
  Run(DlgKeysEnterShow, {.values = {{"KEYSENTER.ENTERMODE", "Windows"}, {"KEYSENTER.SIGNAL3270ENTER", "RightCtrl"}},
                         .button = "OK"},
      1);
  // The same key was refused above together with the 3270 mode; only the mode in the reply makes
  // the difference.
  EXPECT_EQ(Get("Z3270ENTERSIGNAL"), "RightCtrl");
  // With a full keyboard the same choice in the 3270 mode is taken.
  backend->SetPlainKeyboard(false);
  // Ctrl+Enter was refused in the loop above. Now only the keyboard is different, and the reply
  // passes without a box.
  Run(DlgKeysEnterShow, {.values = {{"KEYSENTER.ENTERMODE", "3270"}, {"KEYSENTER.SIGNAL3270ENTER", "Ctrl+Enter"}},
                         .button = "OK"});
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Get("ZWINSTYLEENTER"), "FALSE");
  EXPECT_EQ(Get("Z3270ENTERSIGNAL"), "Ctrl+Enter");
}

}  // namespace
