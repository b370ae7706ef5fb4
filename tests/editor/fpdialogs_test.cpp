// The file-profile dialogs on their delivered definitions, through the
// scripted DlgShow: the profile list and its actions, a new profile, the
// sheet of one profile with the properties of each record format, and what
// an applied sheet checks, mends and writes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlgrun.h"
#include "dialogs/propsheet.h"
#include "document/fileprofile.h"
#include "editor/fpdialogs.h"
#include "dialog_task_fixture.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Each test puts small .fp files into a scratch profiles directory, runs a dialog procedure on
// scripted replies, and compares the messages, the posted follow-up commands, the frame stack and
// the bytes on disk. A profile reaches its sheet in two steps: FPEditBegin makes it the session's
// edited profile and posts the dialog of its record format, then the sheet procedure works on that
// profile and releases it when it ends. The tests call that procedure themselves, because a posted
// dialog is only noted and not run. Posted also drains what was posted, so a later check sees only
// new commands.
class FPDialogTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    VarSetValue(s, "ZPROFILE", "");
  }
  // Drops a profile still open for editing, as left behind when a failed ASSERT ends a test early.
  // This comes before the base class takes down its part, since it still goes through the session
  // s.
  void TearDown() override {
    s->profileEditing.reset();
    DialogTaskFixture::TearDown();
  }
  fs::path Profiles() const { return dir / "profiles"; }
  // Replaces the whole file. The temporary stream is destroyed at the end of the statement, so the
  // text is flushed and closed before a dialog reads it. Binary mode keeps each \n as one byte,
  // which the later comparisons with ReadAll rely on. The directory has to exist already, as a
  // failed open is not reported.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // The rows the first list of the dialog shown first showed.
  Strings ShownRows() {
    // The first dialog shown holds the rows as they were before any scripted change. Fields
    // without items, such as plain entry fields, are skipped, and a dialog without a list gives an
    // empty result. At least one dialog must have been shown, since front() needs an element.
    for (const DlgObjValue& v : DlgCacheOf(s)->scriptShown.front())
      if (!v.items.empty()) return v.items;
    return {};
  }
  // The replies that change one property of the sheet in its editor.
  static std::vector<DlgReply> Change(const std::string& row, const std::string& editor, const std::string& value) {
    // One change takes two replies in this order: pick the row and press Edit, then fill the
    // editor that opens and confirm it. The row is picked by its full text, old value included, so
    // callers must pass the value shown before the change. For PSSTRING the field filled is
    // PSSTRING.Value.
    return {{.dialog = "PROPSHEET", .values = {{"PropSheet.List", row}}, .button = "Edit"},
            {.dialog = editor, .values = {{editor + ".Value", value}}, .button = "OK"}};
  }
  // A row of the sheet of the variable form, whose longest name is NewFileRecordTerminator.
  static std::string RowV(std::string name, const std::string& value) {
    // The value starts after 23 name columns and 3 blanks, so Imacro gets 17 blanks of padding
    // before the gap. A name longer than 23 would be cut by resize and match no row.
    name.resize(23, ' ');
    return name + "   " + value;
  }
  // Runs the sheet of the profile on the changes, confirmed with OK.
  Strings Sheet(const std::string& profile, std::vector<std::vector<DlgReply>> changes) {
    // Fits only profiles of variable format, because it expects FPRECFMV to be the one dialog
    // posted. The changes are flattened into a single script with the closing OK last, so four
    // changes make nine replies. The result is the messages shown while the sheet ran.
    EXPECT_TRUE(FPEditBegin(s, profile));
    const Strings posted = Posted();
    EXPECT_EQ(posted, Strings{"DIALOG FPRECFMV"});
    std::vector<DlgReply> replies;
    for (auto& c : changes) replies.insert(replies.end(), c.begin(), c.end());
    replies.push_back({.dialog = "PROPSHEET", .button = "OK"});
    return RunScript(DlgFPRecfmVShow, std::move(replies));
  }
  // The caller owns the returned profile and has to release it with FileProfileFree. It is read
  // from the file anew, so it proves what was written and not what the sheet held in memory.
  FileProfile* Read(const std::string& name) { return ReadFileProfile(s, name); }
};

constexpr const char* kVariable = "Recfm=Variable\nMaxRecLen=80\n";

TEST_F(FPDialogTest, TheListShowsEachProfileFromTheFirstDirectoryThatHoldsIt) {
  const fs::path second = dir / "install";
  fs::create_directories(second);
  // COBOL lies in both directories, with different case in name and extension, and must be listed
  // once, under the first. The second directory adds a lower-case rexx, which is listed as REXX,
  // and a .txt file that must not appear.
  Write(Profiles() / "COBOL.fp", kVariable);
  Write(second / "cobol.FP", kVariable);
  Write(second / "JCL.fp", kVariable);
  Write(second / "rexx.fp", kVariable);
  Write(second / "notes.txt", "");
  // One path is given without a closing slash and one with it. Both headers are expected to end in
  // exactly one.
  VarSetValue(s, "ZPATH.FILEPROFILES", Profiles().string() + ";" + second.string() + "/");
  Run(DlgFPTypeShow, {{.dialog = "FPTYPE", .outcome = kDlgClosed}});
  EXPECT_EQ(ShownRows(), (Strings{"<In: " + Profiles().string() + "/>", "COBOL", "<In: " + second.string() + "/>",
                                  "JCL", "REXX"}));
  // Element 0 holds the number of popup entries and the entries count from 1, which is also how
  // popupItem picks one in the next test.
  EXPECT_EQ(Get("FPType.Popup.0"), "4");
  EXPECT_EQ(Get("FPType.Popup.4"), "Rename");
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  // One directory: no headers.
  VarSetValue(s, "ZPATH.FILEPROFILES", second.string());
  Run(DlgFPTypeShow, {{.dialog = "FPTYPE", .outcome = kDlgClosed}});
  EXPECT_EQ(ShownRows(), (Strings{"COBOL", "JCL", "REXX"}));
}

TEST_F(FPDialogTest, TheListsActionsAndTheirRefusals) {
  const fs::path second = dir / "install";
  fs::create_directories(second);
  Write(Profiles() / "COBOL.fp", kVariable);
  Write(second / "COBOL.fp", kVariable);
  Profile("");  // T, used by the open task
  Open(File("a.txt", "x\n"));
  VarSetValue(s, "ZPATH.FILEPROFILES", Profiles().string() + ";" + second.string());
  const std::string header = "<In: " + Profiles().string() + "/>";

  // Edit without a selection and Copy on a directory header are both refused with a message, and
  // the list posts itself again so that the user can choose anew. New needs no selection and goes
  // straight to its own dialog.
  EXPECT_EQ(Run(DlgFPTypeShow, {{.button = "Edit"}}), Strings{"Must select file type before requesting operation."});
  EXPECT_EQ(Posted(), Strings{"DIALOG FPTYPE"});
  EXPECT_EQ(Run(DlgFPTypeShow, {{.values = {{"FPType.Type", header}}, .button = "Copy"}}),
            Strings{"Not allowed to apply operation to path entry: " + header});
  EXPECT_EQ(Posted(), Strings{"DIALOG FPTYPE"});
  EXPECT_EQ(Run(DlgFPTypeShow, {{.button = "New"}}), Strings{});
  EXPECT_EQ(Posted(), Strings{"DIALOG FPNEW"});
  // Empties the frame stack, so that the checks for no top frame below speak only for the delete
  // and rename refusals.
  FrameClearAll(s);

  // The profile in use is neither deleted nor renamed, and the list closes.
  for (const char* button : {"Delete", "Rename"}) {
    // The ending of the message follows from the first letter of the button, D for Delete and
    // otherwise Rename. In contrast to the refusals above, the dialog is not expected to stay on
    // the stack.
    EXPECT_EQ(Run(DlgFPTypeShow, {{.values = {{"FPType.Type", "T"}}, .button = button}}),
              Strings{"File Profile 'T' is in use, can not be " + std::string(button[0] == 'D' ? "deleted." : "renamed.")});
    EXPECT_EQ(SessionGetTopFrame(s), nullptr);
    Posted();
  }
  EXPECT_TRUE(fs::exists(Profiles() / "T.fp"));
  // Another is deleted where it is found first; the list then shows the next of its name.
  EXPECT_EQ(Run(DlgFPTypeShow, {{.values = {{"FPType.Type", "COBOL"}}, .popupItem = 3}}), Strings{});
  EXPECT_FALSE(fs::exists(Profiles() / "COBOL.fp"));
  EXPECT_TRUE(fs::exists(second / "COBOL.fp"));
  EXPECT_EQ(Posted(), Strings{"DIALOG FPTYPE"});
  Run(DlgFPTypeShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(ShownRows(), (Strings{header, "T", "<In: " + second.string() + "/>", "COBOL"}));

  // Copy and rename name the profile for their dialogs.
  Run(DlgFPTypeShow, {{.values = {{"FPType.Type", "COBOL"}}, .button = "Copy"}});
  EXPECT_EQ(Posted(), Strings{"DIALOG COPYOBJ"});
  EXPECT_EQ(Get("ZCOPYOBJ.TITLE"), "Copy File Profile");
  EXPECT_EQ(Get("COPYOBJ.FROM"), "COBOL");
  FrameClearAll(s);
  Run(DlgFPTypeShow, {{.values = {{"FPType.Type", "COBOL"}}, .button = "Rename"}});
  EXPECT_EQ(Posted(), Strings{"DIALOG RENAMEOBJ"});
  EXPECT_EQ(Get("ZRENAMEOBJ.TITLE"), "Rename File Profile");
  EXPECT_EQ(Get("RENAMEOBJ.FROM"), "COBOL");
  FrameClearAll(s);

  // Edit of the profile in use shows it, with the warning.
  EXPECT_EQ(Run(DlgFPTypeShow, {{.values = {{"FPType.Type", "T"}}, .button = "Edit"}}),
            Strings{"File Profile 'T' is in use, you can view it but you can not modify it."});
  EXPECT_EQ(Posted(), Strings{"DIALOG FPRECFMV"});
  ASSERT_NE(FPEditedProfile(s), nullptr);
  // Any change to it is refused and nothing is written.
  const std::string before = ProfileFile();
  // The two replies of a change are spliced in one by one, because the script is a flat list of
  // replies. The file is compared byte for byte with its state before, and the edit must be over
  // even though it was refused.
  const Strings shown = Run(DlgFPRecfmVShow, {Change(RowV("Imacro", "NONE"), "PSSTRING", "GO")[0],
                                              Change(RowV("Imacro", "NONE"), "PSSTRING", "GO")[1],
                                              {.dialog = "PROPSHEET", .button = "OK"}});
  EXPECT_EQ(shown, Strings{"File Profile 'T' can not be modified while in use."});
  EXPECT_EQ(ProfileFile(), before);
  EXPECT_EQ(FPEditedProfile(s), nullptr);
}

TEST_F(FPDialogTest, ANewProfileIsCheckedWrittenAndOpenedInItsSheet) {
  // A new profile takes its settings from DEFAULT: the record length of 120 turns up again in CBL
  // below. The tab settings are there to show that a fixed format drops them.
  Write(Profiles() / "DEFAULT.fp", "Recfm=Variable\nMaxRecLen=120\nTabsIn=4\nTabsOut=4\nTabs=5,9\n");
  const struct {
    const char* type;
    std::string message;
  } refused[] = {
      {"", "Specify file type for new file profile."},
      {"prn", "Not allowed to create profile PRN.\n\nClick on menu OPTIONS, item ALIAS PROFILES, alias to any other name."},
      {"../x", "File type may not hold blanks, '.', '/' or other path characters."},
      {"a b", "File type may not hold blanks, '.', '/' or other path characters."},
      {"LONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMEX",
       "File type may not be longer than 63 characters."},
  };
  for (const auto& c : refused) {
    // Each refusal shows one message and posts the dialog again, and the name typed last is still
    // in its field afterwards. PRN in the message for the typed prn shows that the name is put in
    // upper case.
    EXPECT_EQ(Run(DlgFPNewShow, {{.dialog = "FPNEW", .values = {{"FPNew.Type", c.type}}, .button = "OK"}}),
              Strings{c.message})
        << c.type;
    EXPECT_EQ(Posted(), Strings{"DIALOG FPNEW"});
  }
  EXPECT_EQ(Get("FPNew.Type"), "LONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMELONGNAMEX");
  EXPECT_EQ(fs::directory_iterator(Profiles())->path().filename(), "DEFAULT.fp");

  // FIXED: record format F without any tab setting, then its sheet.
  EXPECT_EQ(Run(DlgFPNewShow, {{.values = {{"FPNew.Type", "cbl"}, {"FPNew.Recfm", "FIXED"}}, .button = "OK"}}),
            Strings{});
  EXPECT_EQ(Posted(), Strings{"DIALOG FPRECFMF"});
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  FileProfile* p = Read("CBL");
  EXPECT_EQ(p->Recfm, 'F');
  EXPECT_EQ(p->MaxRecLen, 120);
  EXPECT_EQ(p->TabsIn, 0);
  EXPECT_EQ(p->TabsOut, 0);
  EXPECT_EQ(p->tabStops[0], 0);
  FileProfileFree(s, p);
  ASSERT_NE(FPEditedProfile(s), nullptr);
  EXPECT_EQ(FPEditedProfile(s)->name, "CBL");
  // The fixed form has 22 properties.
  Run(DlgFPRecfmFShow, {{.dialog = "PROPSHEET", .outcome = kDlgClosed}});
  EXPECT_EQ(ShownRows().size(), 22u);
  EXPECT_EQ(FPEditedProfile(s), nullptr);
}

TEST_F(FPDialogTest, ASecondEditIsRefusedGivesTheFirstUpAndClosesOnlyADialog) {
  Write(Profiles() / "A.fp", kVariable);
  ASSERT_TRUE(FPEditBegin(s, "A"));
  Posted();
  FramePush(s, "task", "F.TXT");
  // Only one profile can be edited at a time. The running edit is the one complaint here although
  // no B.fp was written, and the refusal ends the edit of A as well. The task frame on top must
  // survive this, since only a frame of kind dialog is closed by a refusal.
  EXPECT_FALSE(FPEditBegin(s, "B"));
  EXPECT_EQ(Messages(), Strings{"File profile 'A' is currently being edited, can not continue."});
  EXPECT_EQ(FPEditedProfile(s), nullptr);
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "F.TXT");
  // Given up, the profile can be edited again; a refusal under a dialog closes that dialog.
  EXPECT_TRUE(FPEditBegin(s, "A"));
  FramePush(s, "dialog", "FPTYPE");
  // The same name is refused too while its edit is open. This time the top frame is a dialog, so
  // it is removed and F.TXT is on top again.
  EXPECT_FALSE(FPEditBegin(s, "A"));
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "F.TXT");
}

TEST_F(FPDialogTest, TheVariableSheetShowsEveryPropertyAndWritesWhatChanged) {
  // The file and the sheet use different names for the same setting: Tabs is shown as
  // TabKeyStopsAt and BOOLbackup as Backup.
  Write(Profiles() / "COB.fp", "Recfm=Variable\nMaxRecLen=100\nTabs=0\nCharsetFile=EBCDIC\nBOOLbackup=TRUE\n");
  Sheet("COB", {Change(RowV("NumberType", "NONE"), "PSCHOICE", "COBOL"),
                Change(RowV("LanguageTemplate", "NONE"), "PSSTRING", "cbl"),
                Change(RowV("Imacro", "NONE"), "PSSTRING", "MyMac"),
                Change(RowV("TabKeyStopsAt", "0"), "PSSTRING", "8, 16, 24")});
  const Strings rows = ShownRows();
  // These rows come from the first showing, before any change, so TabKeyStopsAt still reads 0 here
  // while the profile read back below has the new stops.
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[0], RowV("FileType", "COB"));
  EXPECT_EQ(rows[1], RowV("RecordFormat", "Variable"));
  EXPECT_EQ(rows[5], RowV("CharsetFile", "EBCDIC"));
  EXPECT_EQ(rows[21], RowV("TabKeyStopsAt", "0"));
  EXPECT_EQ(rows[22], RowV("Backup", "TRUE"));
  EXPECT_EQ(Messages(), Strings{});
  FileProfile* p = Read("COB");
  // Choosing COBOL alone sets the whole group: number columns 1 to 6, an offset of 6, and bounds
  // from 7 to the record length of 100. The template name is stored in upper case, but the macro
  // name keeps its case.
  EXPECT_EQ(p->NumberType, kNumberCobol);
  EXPECT_EQ(p->NumberColStart, 1);
  EXPECT_EQ(p->NumberColEnd, 6);
  EXPECT_EQ(p->Offset, 6);
  EXPECT_EQ(p->BoundsLeft, 7);
  EXPECT_EQ(p->BoundsRight, 100);
  EXPECT_EQ(p->NumberIncrement, 100);
  EXPECT_EQ(p->Template, "CBL");
  EXPECT_EQ(p->Imacro, "MyMac");
  EXPECT_EQ(p->tabStops[0], 8);
  EXPECT_EQ(p->tabStops[2], 24);
  EXPECT_EQ(p->CharsetFile, 2);
  FileProfileFree(s, p);
  EXPECT_EQ(FPEditedProfile(s), nullptr);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
}

TEST_F(FPDialogTest, TheChecksAcrossRefuseOrMendAndTellWhy) {
  // A record length of 300 lets several checks be hit closely: 301 is one past it as a tab stop,
  // and 300 is over the 255 allowed for padding. With padding and stripping both on, only the
  // message about the pair is expected, not the one about the length.
  const std::string original = "Recfm=Variable\nMaxRecLen=300\nTabs=0\n";
  const std::string ignored = "Changes to file profile ignored due to error in field value(s).";
  const struct {
    std::vector<std::vector<DlgReply>> changes;
    Strings messages;
  } refused[] = {
      {{Change(RowV("TabKeyStopsAt", "0"), "PSSTRING", "10,5")}, {"'TabKeyStopsAt' not in ascending order.", ignored}},
      {{Change(RowV("TabKeyStopsAt", "0"), "PSSTRING", "10,301")}, {"'TabKeyStopsAt' exceeds max reclen.", ignored}},
      {{Change(RowV("BackupAlternatePath", "NONE"), "PSSTRING", "/no/such/dir")},
       {"'/no/such/dir' is not a valid path.", ignored}},
      {{Change(RowV("PadShortRecsWithBlank", "FALSE"), "PSBOOL", "TRUE")},
       {"'PadShortRecsWithBlank' not valid when record length exceeds 255.", ignored}},
      {{Change(RowV("PadShortRecsWithBlank", "FALSE"), "PSBOOL", "TRUE"),
        Change(RowV("StripTrailingBlanks", "FALSE"), "PSBOOL", "TRUE")},
       {"Set either 'StripTrailingBlanks' or 'PadShortRecsWithBlank' not both.", ignored}},
      // A number field of 3 columns; the other change is not saved either.
      {{Change(RowV("NumberType", "NONE"), "PSCHOICE", "OTHER"), Change(RowV("NumberColumnStart", "0"), "PSNUMBER", "3"),
        Change(RowV("NumberColumnEnd", "0"), "PSNUMBER", "5"), Change(RowV("Imacro", "NONE"), "PSSTRING", "X")},
       {"Line number field width must be between 4 and 8.", ignored}},
      // A setting longer than the profile holds is refused as it is applied.
      {{Change(RowV("ColorType", "NONE"), "PSSTRING", "COBOLXXX")}, {"'ColorType' may not be longer than 7 characters."}},
  };
  for (const auto& c : refused) {
    // The file is written again for each case, so no case depends on the one before. Comparing its
    // bytes afterwards shows that a single bad value keeps the other changes from being saved too.
    Write(Profiles() / "R.fp", original);
    EXPECT_EQ(Sheet("R", c.changes), c.messages);
    EXPECT_EQ(ReadAll(Profiles() / "R.fp"), original);
    EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  }
  // Writing an end-of-file character means reading one too.
  Write(Profiles() / "R.fp", original);
  // This conflict is mended and not refused: the missing setting is switched on, one message tells
  // of it, and the profile is written.
  EXPECT_EQ(Sheet("R", {Change(RowV("EndOfFileCharWrite", "FALSE"), "PSBOOL", "TRUE")}),
            Strings{"EOFCharWrite is TRUE, EOFCharRead automatically set to TRUE."});
  FileProfile* p = Read("R");
  EXPECT_EQ(p->BOOLeofread, 1);
  EXPECT_EQ(p->BOOLeofwrite, 1);
  FileProfileFree(s, p);
}

TEST_F(FPDialogTest, PropertiesWriteBackIntoTheProfile) {
  FileProfile p;
  p.MaxRecLen = 72;
  p.Imacro = "OLD";
  // A result of -1 covers text without an equals sign, FileType, names the function does not take,
  // and a value that is too long; only the last shows a message. A result of 0 does not mean the
  // value was understood: Caps=maybe gives 0 with Caps at AUTO afterwards, 133abc is read as 133,
  // and a lower-case true leaves Backup off.
  const struct {
    const char* text;
    int rc;
  } texts[] = {{"Imacro", -1}, {"FileType=X", -1}, {"Bounds=1,2", -1}, {"NoSuch=1", -1},
               {"Xmacro=SixteenCharacters", -1}, {"Caps=AUTO", 0}, {"Caps=maybe", 0}, {"CharsetDisplay=EBCDIC", 0},
               {"RecordLength=133abc", 0}, {"Lock=TRUE", 0}, {"Backup=true", 0}, {"NumberAuto=INCR", 0}};
  for (const auto& t : texts) EXPECT_EQ(FPPropSet(s, &p, t.text), t.rc) << t.text;
  EXPECT_EQ(Messages(), Strings{"'Xmacro' may not be longer than 15 characters."});
  EXPECT_EQ(p.Imacro, "OLD");
  EXPECT_EQ(p.Xmacro, "");
  EXPECT_EQ(p.CapsMode, kCapsAuto);
  EXPECT_EQ(p.CharsetDisplay, 0);
  EXPECT_EQ(p.MaxRecLen, 133);
  EXPECT_EQ(p.BOOLlock, 1);
  EXPECT_EQ(p.BOOLbackup, 0);
  EXPECT_EQ(p.NumberAuto, kNumberAutoIncr);

  const struct {
    const char* text;
    std::vector<int> stops;
  } tabs[] = {{"8,16,24", {8, 16, 24}}, {"8, 16, 24", {8, 16, 24}}, {"8 ,16", {8}}, {"0", {}}, {"", {}}, {"x5", {}},
              {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31",
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}}};
  for (const auto& t : tabs) {
    // Filling the array with 7 first makes leftovers visible, because a list that is not ended by
    // 0 would show sevens after its last stop. Reading ends at the first text that does not fit: a
    // blank after a comma is accepted, but 8 ,16 gives only 8. Of 31 stops 30 are kept.
    p.tabStops.fill(7);
    ASSERT_EQ(FPPropSet(s, &p, std::string("TabKeyStopsAt=") + t.text), 0);
    std::vector<int> got;
    for (int stop : p.tabStops) {
      if (stop == 0) break;
      got.push_back(stop);
    }
    EXPECT_EQ(got, t.stops) << t.text;
  }
}

TEST_F(FPDialogTest, LineNumberSettingsFollowTheirTypeAndAreChecked) {
  // The last six numbers are the expected state after the check. STANDARD puts the number in
  // columns 73 to 80, so the right bound becomes 72 and a record length of 100 is cut to 80. For
  // OTHER the bounds take the side beside the field: columns 65 to 72 leave 1 to 64, and columns 1
  // to 3 give an offset of 3 and a left bound of 4.
  const struct {
    const char* type;
    std::vector<const char*> more;
    int maxRecLen;
    int rc;
    int colStart, colEnd, offset, left, right, recLen;
  } cases[] = {
      {"COBOL", {}, 100, 0, 1, 6, 6, 7, 100, 100},
      {"STANDARD", {}, 100, 0, 73, 80, 0, 1, 72, 80},
      {"COB+STD", {}, 100, 0, 1, 6, 6, 7, 72, 80},
      {"NONE", {}, 100, 0, 0, 0, 0, 1, 100, 100},
      // A field beyond the record is refused; the record length stays as it was.
      {"OTHER", {"NumberColumnStart=73", "NumberColumnEnd=80"}, 72, 1, 73, 80, 0, 1, 72, 72},
      {"OTHER", {"NumberColumnStart=60", "NumberColumnEnd=80"}, 72, 1, 60, 80, 0, 1, 59, 72},
      {"OTHER", {"NumberColumnStart=3", "NumberColumnEnd=5"}, 72, 1, 3, 5, 0, 1, 2, 72},
      {"OTHER", {"NumberColumnStart=1", "NumberColumnEnd=3"}, 72, 1, 1, 3, 3, 4, 72, 72},
      {"OTHER", {"NumberColumnStart=65", "NumberColumnEnd=72"}, 72, 0, 65, 72, 0, 1, 64, 72},
      {"COBOL", {"NumberIncrement=20000"}, 72, 1, 1, 6, 6, 7, 72, 72},
  };
  for (const auto& c : cases) {
    FileProfile p;
    p.MaxRecLen = c.maxRecLen;
    ASSERT_EQ(FPPropSet(s, &p, std::string("NumberType=") + c.type), 0);
    for (const char* m : c.more) ASSERT_EQ(FPPropSet(s, &p, m), 0);
    // Clears the messages so that only those of the check count. Its result of 1 is also the
    // number of messages expected, one for each refused case.
    ShownMessages().clear();
    EXPECT_EQ(FPLineNumCheck(s, &p), c.rc) << c.type;
    EXPECT_EQ(Messages().size(), static_cast<std::size_t>(c.rc)) << c.type;
    EXPECT_EQ(p.NumberColStart, c.colStart) << c.type;
    EXPECT_EQ(p.NumberColEnd, c.colEnd) << c.type;
    EXPECT_EQ(p.Offset, c.offset) << c.type;
    EXPECT_EQ(p.BoundsLeft, c.left) << c.type;
    EXPECT_EQ(p.BoundsRight, c.right) << c.type;
    EXPECT_EQ(p.MaxRecLen, c.recLen) << c.type;
    // A refused setting turns numbering off but leaves the columns and bounds as computed, which
    // is why the table expects them even with a result of 1.
    if (c.rc) {
      EXPECT_EQ(p.NumberType, kNumberNone) << c.type;
    }
  }
  // The loop only counts messages, so this repeats one refused case for its wording: the start
  // column 73 lies past the record length of 72.
  FileProfile p;
  p.MaxRecLen = 72;
  FPPropSet(s, &p, "NumberType=OTHER");
  FPPropSet(s, &p, "NumberColumnStart=73");
  FPPropSet(s, &p, "NumberColumnEnd=80");
  ShownMessages().clear();
  FPLineNumCheck(s, &p);
  EXPECT_EQ(Messages(), Strings{"Line number column start equal or greater than max record length."});
}

}  // namespace
