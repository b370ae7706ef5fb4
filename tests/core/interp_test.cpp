// The global command interpreter: its table, the lookup with aliases, the
// split of a command text and the commands it runs itself.
#include "core/interp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/history.h"
#include "app/mainwnd.h"
#include "core/mainwnd.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/clrdialogs.h"
#include "editor/comparedlg.h"
#include "editor/convertdlg.h"
#include "editor/fpdialogs.h"
#include "editor/opendialogs.h"
#include "editor/import.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "filelist/multopen.h"
#include "platform/backend/headless.h"
#include "editor/template.h"
#include "editor/xkeybrd.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "tests/support/tempdir.h"

namespace {

// One message box as the observer saw it. The records pile up in g_shown in the order shown and
// are shared by the whole process, so both fixtures empty the vector in SetUp, and a test empties
// it again before a step whose messages it counts.
struct Shown {
  std::string text;
  int popup;
};
std::vector<Shown> g_shown;
// The text is copied into a std::string because the view need not stay valid once the observer has
// returned.
void Record(std::string_view text, int popup) { g_shown.push_back({std::string(text), popup}); }

std::vector<std::string> ShownTexts() {
  std::vector<std::string> out;
  for (const Shown& m : g_shown) out.push_back(m.text);
  return out;
}

// Scans from row 0 to the closing row, whose name is empty, so that expectations need not hold row
// numbers. The -1 for a missing name is also what LookupCommand gives for a miss; pass only names
// that are in the table, or two misses would compare equal.
int RowOf(const char* name) {
  for (int i = 0; GlobalCommandTable[i].name[0] != '\0'; ++i) {
    if (std::strcmp(GlobalCommandTable[i].name, name) == 0) return i;
  }
  return -1;
}

// A session of the process with a variable store and no windows: message
// boxes return at once, and posted messages wait in the queue.
class InterpTest : public ::testing::Test {
 protected:
  // The observer is set first, so a message shown by the rest of the setup is recorded as well.
  // The session gets its variable store before it becomes the session of the process. Cooperation
  // is on because the window commands refuse to run without it.
  void SetUp() override {
    g_shown.clear();
    MessageSetObserver(Record);
    s->varStore = VarStoreCreate();
    s->cooperation = true;
    ProcessSetSession(s);
    dir = MakeTempDir("kov-interp-");
    // One directory and one plain file: OPEN lists the first and refuses the second.
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "file.txt") << "x\n";
  }
  // The observer goes first, so messages of the cleanup are not recorded. The process lets go of
  // the session before it is deleted, which leaves no pointer to freed memory behind.
  void TearDown() override {
    MessageSetObserver(nullptr);
    // The body is empty because the call does the work: it takes one list off and its result ends
    // the loop. The view pushed by ShowFileList belongs to the fixture, so the session has to drop
    // it before the fixture goes.
    while (SessionPopFileList(s)) {
    }
    FrameClearAll(s);
    ProcessSetSession(nullptr);
    delete s;
    LayerTerm();  // drops whatever was posted
    std::filesystem::remove_all(dir);
  }
  // Window 0 is passed because no window exists here. Posted and the tests look for the resulting
  // messages under the same 0.
  void Run(std::string_view text) { ExecPrimaryCommand(0, text); }
  // The text of the next command posted to the main window, "" when none.
  static std::string Posted() {
    // The last argument takes the message off the queue, so a second call reads the next command
    // and not the same one again. A test can therefore check for leftovers by expecting "".
    Msg m;
    return WinPeek(m, 0, MsgKind::Command, true) ? m.text : std::string();
  }
  // A shown file list of a directory.
  void ShowFileList(const std::string& directory) {
    // The session is given pointers to list and view, which is why they are fixture members and
    // not locals. Two stacks are filled: the file list makes it the current list, the frame makes
    // it the one shown. CommandDefaultDirectory tells these two states apart.
    list.baseDirectory = directory;
    view.dirList = &list;
    SessionPushFileList(s, &view);
    FramePush(s, "filelist", "FLIST");
  }

  // Held by pointer so that TearDown can delete it at a fixed point, after the frames are cleared
  // and before the layer ends.
  Session* s = new Session{};
  std::filesystem::path dir;
  DirList list;
  FileListView view;
};

TEST(GlobalCommandTable, RowsIdsAndFlags) {
  int rows = 0;
  std::set<int> ids;
  for (; GlobalCommandTable[rows].name[0] != '\0'; ++rows) {
    const CommandTableEntry& row = GlobalCommandTable[rows];
    // Strictly less, not less or equal: this checks the sort order and at the same time rules out
    // two rows with the same name. A new row must go in at its strcmp position.
    if (rows > 0) {
      EXPECT_LT(std::strcmp(GlobalCommandTable[rows - 1].name, row.name), 0) << row.name;
    }
    ids.insert(row.id);
  }
  // After the loop, rows is the index of the closing row, so the next line can check that this row
  // has id 0.
  EXPECT_EQ(rows, 54);
  EXPECT_EQ(GlobalCommandTable[rows].id, 0);
  // 54 different whole numbers with 1 as the smallest and 54 as the largest leave no gap, so the
  // three checks together prove that the ids are exactly 1 to 54.
  EXPECT_EQ(ids.size(), 54u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 54);

  struct Row {
    const char* name;
    // Index and id are separate numbers and must not be mixed up: OPEN is row 29 with id 19, and
    // WINSTEPV in row 51 has id 52 while WINTILEH in row 52 has id 51.
    int index, id;
  } expected[] = {
      {"ABOUT", 0, 1},     {"FILEOPENCOD", 18, 20}, {"OPEN", 29, 19},     {"USERCMD", 47, 54},
      {"WINSTEPV", 51, 52}, {"WINTILEH", 52, 51},   {"WINTILEV", 53, 53},
  };
  for (const Row& r : expected) {
    EXPECT_STREQ(GlobalCommandTable[r.index].name, r.name);
    EXPECT_EQ(GlobalCommandTable[r.index].id, r.id) << r.name;
  }
  // The internal commands are left out of the quick-reference lists.
  std::set<std::string> internal;
  for (int i = 0; i < rows; ++i) {
    // The names are collected and compared as a whole set, so a row that gains or loses flag 0
    // fails the test until the list below is changed with it.
    if (GlobalCommandTable[i].flag == 0) internal.insert(GlobalCommandTable[i].name);
    EXPECT_TRUE(GlobalCommandTable[i].flag == 0 || GlobalCommandTable[i].flag == 1);
  }
  EXPECT_EQ(internal, (std::set<std::string>{"DEFAULTS", "DIALOG", "FILELIST", "FILEOPENCOD", "FLISTOPEN",
                                             "FUNCTION", "PCMDEDIT", "PCMDFILELIST"}));
}

TEST_F(InterpTest, LookupResolvesAliasesBeforeTheTable) {
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "SWAP"), RowOf("SWAP"));
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "swap"), -1);  // callers upper-case
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "NOSUCH"), -1);
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, ""), -1);

  // An alias text is the alias, a blank and the word it stands for. The chain ED, E, EDIT has to
  // be followed to its end, while P and Q lead back to each other, so the lookup must give up on
  // them instead of going round for ever.
  AliasNew(s, &s->cmdAliasList, "S SWAP");
  AliasNew(s, &s->cmdAliasList, "E EDIT");
  AliasNew(s, &s->cmdAliasList, "ED E");  // an alias of an alias
  AliasNew(s, &s->cmdAliasList, "P Q");   // two aliases naming each other
  AliasNew(s, &s->cmdAliasList, "Q P");
  AliasNew(s, &s->cmdAliasList, "F FIND");
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "S"), RowOf("SWAP"));
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "ED"), RowOf("EDIT"));
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "P"), -1);
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, "F"), -1);  // FIND is no global command
  // The alias that led nowhere in the global table is found here, in row 6: aliases belong to the
  // session, and the table passed in decides whether the resolved word is a command.
  EXPECT_EQ(LookupCommand(s, FileListCommandTable, "F"), 6);

  // Words longer than a verb can be are never found, not even as an alias.
  std::string verb31(31, 'V');
  // 32 characters, one more than the 31 a verb can hold.
  EXPECT_EQ(LookupCommand(s, GlobalCommandTable, verb31 + "V"), -1);

  // This question covers more than the global table, and it follows aliases too, so ED counts
  // through E to EDIT. Like the lookup it expects upper case.
  EXPECT_EQ(IsPrimaryCommand(s, "EDIT"), 1);
  EXPECT_EQ(IsPrimaryCommand(s, "SORT"), 1);  // a file-list command
  EXPECT_EQ(IsPrimaryCommand(s, "ED"), 1);
  EXPECT_EQ(IsPrimaryCommand(s, "P"), 0);
  EXPECT_EQ(IsPrimaryCommand(s, "edit"), 0);
}

TEST(PrimaryCommandParse, VerbSecondWordAndOperands) {
  const std::string longWord(40, 'w');
  struct Case {
    std::string text;
    // Upper-cased and cut to 31 characters. It ends at a blank or a ';', whichever comes first.
    const char* verb;
    // The first word of the operands, upper-cased, cut to 31 characters and ended by a blank or
    // ';': "/tmp/my file;x" gives "/TMP/MY". It is empty when the operands begin with ';'.
    std::string word2;
    // The rest of the text after the verb and its blanks, with its case, full length and any ';'
    // kept. In "SWAP;RESET" the ';' ends the verb, so nothing is left; in "SWAP ;RESET" the blank
    // ends it first, so ";RESET" becomes the operands.
    std::string operands;
  } cases[] = {
      {"  ;; swap", "SWAP", "", ""},
      {"SWAP;RESET", "SWAP", "", ""},  // a stacked command is not run here
      {"SWAP ;RESET", "SWAP", "", ";RESET"},
      {"PCMDEDIT FIND ABC;RESET", "PCMDEDIT", "FIND", "FIND ABC;RESET"},
      {"dialog about", "DIALOG", "ABOUT", "about"},
      {"edit   /tmp/my file;x", "EDIT", "/TMP/MY", "/tmp/my file;x"},
      {"backup always;never", "BACKUP", "ALWAYS", "always;never"},
      {"help " + longWord + " x", "HELP", std::string(31, 'W'), longWord + " x"},
      {longWord + " op", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "OP", "op"},
      {"EXIT   ", "EXIT", "", ""},
  };
  for (const Case& c : cases) {
    PrimaryCommand p;
    // ASSERT, because the fields of p say nothing about the text when parsing fails.
    ASSERT_TRUE(PrimaryCommandParse(c.text, p)) << c.text;
    EXPECT_EQ(p.verb, c.verb) << c.text;
    EXPECT_EQ(p.word2, c.word2) << c.text;
    EXPECT_EQ(p.operands, c.operands) << c.text;
  }
  PrimaryCommand p;
  ASSERT_TRUE(PrimaryCommandParse(" ;mymac Arg1 arg2", p));
  EXPECT_EQ(p.text, "mymac Arg1 arg2");  // what a macro is given: case and all
  // Leading blanks and semicolons are skipped, so a text made of nothing else counts as empty and
  // holds no command.
  EXPECT_FALSE(PrimaryCommandParse(" ; ;  ", p));
  EXPECT_FALSE(PrimaryCommandParse("", p));
}

TEST_F(InterpTest, TooLongATextIsRefusedWithItsBeginning) {
  // 12 characters of command and 1012 blanks. Trailing blanks count towards the length although
  // they mean nothing to the command.
  Run("BACKUP NEVER" + std::string(1012, ' '));  // 1024 characters
  ASSERT_EQ(g_shown.size(), 1u);
  // The message quotes the first 16 characters: the 12 of the command and four of the blanks after
  // it.
  EXPECT_EQ(g_shown[0].text, "Command starting with 'BACKUP NEVER    ...' exceeds max command string length allowed.");
  EXPECT_EQ(g_shown[0].popup, 1);
  // The variable shows that the text was refused outright and not cut to fit and run.
  EXPECT_NE(VarGetValue(s, "ZBACKUP"), "NEVER");

  g_shown.clear();
  Run("BACKUP NEVER" + std::string(1011, ' '));  // 1023 characters run
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(VarGetValue(s, "ZBACKUP"), "NEVER");
}

TEST_F(InterpTest, UnknownVerbsRunAsMacros) {
  // The macro file name is the verb in upper case with ".C" added. No such file exists here, so
  // the error message reveals which name was tried.
  Run("  MyMac arg1 ARG2");
  // 34 characters. The verb is cut to 31 for the lookup, yet the macro name in the message still
  // has all 34: it comes from the text and not from the cut verb.
  Run(std::string(31, 'E') + "DIT");  // looked up by its first 31 characters: no command
  Run("pan3");
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                              "Unable to read macro MYMAC.C",
                              "Macro source file name too long, " + std::string(31, 'E') + "DIT.C",
                              "Unable to read macro PAN3.C",
                          }));

  // With a frame shown, it is shown afresh afterwards: a dialog is asked for again.
  FramePush(s, "dialog", "KEYS");
  g_shown.clear();
  Run("mymac");
  EXPECT_EQ(g_shown.size(), 1u);
  // The dialog is brought back by a posted command, not by a direct call, so it appears only once
  // the queue is read. The frame itself stays on the stack meanwhile.
  EXPECT_EQ(Posted(), "DIALOG KEYS");
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "KEYS");
}

// Showing the top frame afresh after a macro takes no frame: with none to
// spare the frame shown stays on the stack and is asked for again.
TEST_F(InterpTest, AMacroWithoutAFrameToSpareLeavesTheShownFrame) {
  // Pushed while the real pool is still in place, since the frame for KEYS has to come from it.
  FramePush(s, "dialog", "KEYS");
  FIXEDMEMPOOL* pool = s->framePool;
  FIXEDMEMPOOL exhausted{};  // hands out nothing, as a pool out of memory does
  s->framePool = &exhausted;
  Run("mymac");
  // Put back before the checks: a failing ASSERT leaves the test at once, and TearDown would then
  // clear frames of a session whose pool pointer refers to a local that is gone.
  s->framePool = pool;
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "KEYS");
  // Exactly one frame means that it was neither lost nor pushed a second time.
  EXPECT_EQ(SListCount(&s->frameStack), 1);
  EXPECT_EQ(Posted(), "DIALOG KEYS");
}

TEST_F(InterpTest, AliasesWorkForEveryCaseOfTyping) {
  AliasNew(s, &s->cmdAliasList, "BK BACKUP");
  // The lookup itself is case-sensitive, so this works only because the verb is upper-cased before
  // aliases are searched.
  Run("bk always");
  EXPECT_EQ(VarGetValue(s, "ZBACKUP"), "ALWAYS");
  Run("BK NEVER");
  EXPECT_EQ(VarGetValue(s, "ZBACKUP"), "NEVER");
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(InterpTest, Backup) {
  // The rows build on one another, since the variable keeps its value between them: "BACKUP
  // sometimes" expects NEVER because the row before it set that. Keep the order when adding rows.
  struct Case {
    const char* text;
    const char* message;  // null: none
    const char* value;
  } cases[] = {
      {"BACKUP", "BACKUP command requires 1 parameter: P1=[ ALWAYS | NEVER | FILEPROF ]", "FILEPROF"},
      {"BACKUP;ALWAYS", "BACKUP command requires 1 parameter: P1=[ ALWAYS | NEVER | FILEPROF ]", "FILEPROF"},
      {"backup always", nullptr, "ALWAYS"},
      {"BACKUP Never extra", nullptr, "NEVER"},
      {"BACKUP sometimes", "BACKUP mode must be one of: ALWAYS, NEVER, FILEPROF", "NEVER"},
      {"BACKUP fileprof", nullptr, "FILEPROF"},
  };
  // A known starting value, so that the first two rows can show that a command without its
  // parameter changes nothing. "BACKUP;ALWAYS" is such a command, as the ';' ends it before the
  // word.
  VarSetValue(s, "ZBACKUP", "FILEPROF");
  for (const Case& c : cases) {
    g_shown.clear();
    Run(c.text);
    if (c.message) {
      ASSERT_EQ(g_shown.size(), 1u) << c.text;
      EXPECT_EQ(g_shown[0].text, c.message);
      EXPECT_EQ(g_shown[0].popup, 1);
    } else {
      EXPECT_TRUE(g_shown.empty()) << c.text;
    }
    EXPECT_EQ(VarGetValue(s, "ZBACKUP"), c.value) << c.text;
  }
}

TEST(DialogNames, EachNameRunsItsShowFunction) {
  struct Case {
    const char* name;
    DialogShowFunction show;
  } cases[] = {
      {"ABOUT", DlgAboutShow},         {"ALIASCMD", DlgAliasCmdShow},   {"AEDITCMD", DlgAEditCmdShow},
      {"ALIASPRF", DlgAliasPrfShow},   {"AEDITPRF", DlgAEditPrfShow},   {"BACKUP", DlgBackupShow},
      {"COLORS", DlgColorsShow},       {"COMPARE", DlgCompareShow},     {"COMPDIR", DlgCompDirShow},
      {"CONVERT1", DlgConvert1Show},   {"CONVERT2", DlgConvert2Show},   {"CONVERT3", DlgConvert3Show},
      {"CONVV1", DlgConvv1Show},       {"CONVV2", DlgConvv2Show},       {"CONVF1", DlgConvf1Show},
      {"CONVF2", DlgConvf2Show},       {"CONVF3", DlgConvf3Show},       {"CONVF4", DlgConvf4Show},
      {"CONVC1", DlgConvc1Show},       {"COPY", DlgCopyShow},           {"COPYOBJ", DlgCopyObjShow},
      {"DLGTEST", DlgDlgTestShow},     {"DRIVLIST", DlgDrivListShow},   {"EDOPT", DlgEdOptShow},
      {"EDOPTGEN", DlgEdOptGenShow},   {"EXECMACRO", DlgExecMacroShow}, {"FILEOPEN", DlgFileOpenShow},
      {"FILTERS", DlgFiltersShow},     {"FILTERS2", DlgFilters2Show},   {"FLISTOPT", DlgFlistOptShow},
      {"FLSTOPEN", DlgFlstOpenShow},   {"FONT", DlgFontShow},           {"FONTMENU", DlgFontMenuShow},
      {"FPNEW", DlgFPNewShow},         {"FPTYPE", DlgFPTypeShow},       {"FPRECFMF", DlgFPRecfmFShow},
      {"FPRECFMV", DlgFPRecfmVShow},   {"GENOPT", DlgGenOptShow},       {"HELPIX", DlgHelpIxShow},
      {"HELPTOC", DlgHelpTOCShow},     {"IMPORT", DlgImportShow},       {"FILESCAN", DlgFilescanShow},
      {"KEYS", DlgKeysShow},           {"KEYSALT", DlgKeysAltShow},     {"KEYSATOZ", DlgKeysAtoZShow},
      {"KEYSBASE", DlgKeysBaseShow},   {"KEYSCTRL", DlgKeysCtrlShow},   {"KEYSENTER", DlgKeysEnterShow},
      {"KEYSSHFT", DlgKeysShftShow},   {"MULTOPEN", DlgMultOpenShow},   {"PATHS", DlgPathsShow},
      {"PRNSETUP", DlgPrnSetupShow},   {"PRNSTYLE", DlgPrnStyleShow},   {"PROJECT", DlgProjectShow},
      {"PROJNEW", DlgProjNewShow},     {"PROJOPEN", DlgProjOpenShow},   {"QRFELCMD", DlgQrfELcmdShow},
      {"QRFEPCMD", DlgQrfEPcmdShow},   {"QRFFLCMD", DlgQrfFLcmdShow},   {"QRFFPCMD", DlgQrfFPcmdShow},
      {"QRFGPCMD", DlgQrfGPcmdShow},   {"RECENT", DlgRecentShow},       {"RENAMEOBJ", DlgRenameObjShow},
      {"USERCMD", DlgUserCmdShow},     {"USERCMD2", DlgUserCmd2Show},   {"VARS", DlgVarsShow},
      {"VARS2", DlgVars2Show},         {"XCMD", DlgXcmdShow},           {"XKEYBRD", DlgXKeybrdShow},
      {"CLRFIELD", DlgClrFieldShow},   {"CLRMODE", DlgClrModeShow},     {"CLRNEW", DlgClrNewShow},
      {"CLRPALETTE", ClrPaletteChoose}, {"CLRTYPE", DlgClrTypeShow},    {"CLRWORD", DlgClrWordShow},
      {"WORDNEW", DlgWordNewShow},     {"WORDS", DlgWordsShow},
      // The editor's own dialogs.
      {"LOCATE", DlgLocateShow}, {"TEMPLATE", DlgTemplateShow},
  };
  // Guards the list above against losing a row unnoticed; adding a dialog there means raising this
  // number.
  EXPECT_EQ(std::size(cases), 79u);
  for (const Case& c : cases) {
    const DialogName* d = DialogNameFind(c.name);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(d->show, c.show) << c.name;
  }
  // The search dialogs open as their commands do without operands.
  for (const char* name : {"FIND", "CHANGE"}) {
    const DialogName* d = DialogNameFind(name);
    ASSERT_NE(d, nullptr) << name;
    // Only the presence of a function is checked for these two, not which one it is.
    EXPECT_NE(d->show, nullptr) << name;
  }
  // Names are matched exactly, so lower case is not found. DIALOG is a command but not the name of
  // a dialog.
  for (const char* name : {"about", "EDOPTPOP", "", "DIALOG"}) EXPECT_EQ(DialogNameFind(name), nullptr) << name;
}

// No dialog definitions can be found here, so an attempt to show a dialog ends in a message with
// its name. That tells which dialog a row picks: PROFILES asks for FPTYPE, REDIT for RECENT and
// NEW for OPENFILE. An unknown or absent name passes in silence.
TEST_F(InterpTest, DialogAndTheRowsThatShowDialogs) {
  struct Case {
    const char* text;
    const char* message;  // null: nothing happens
  } cases[] = {
      {"DIALOG NOSUCH", nullptr},
      {"DIALOG", nullptr},
      {"dialog projnew", "Dialog definition 'PROJNEW.dlg' not found."},
      {"DIALOG FIND", nullptr},  // no file is edited
      {"DIALOG AEDITCMD", "Dialog definition 'AEDITCMD.dlg' not found."},
      {"ABOUT", "Dialog definition 'ABOUT.dlg' not found."},
      {"PROFILES", "Dialog definition 'FPTYPE.dlg' not found."},
      {"CONVERT", "Dialog definition 'CONVERT1.dlg' not found."},
      {"COMPAREDIR", "Dialog definition 'COMPDIR.dlg' not found."},
      {"REDIT", "Dialog definition 'RECENT.dlg' not found."},
      {"ALIASPRF", "Dialog definition 'ALIASPRF.dlg' not found."},
      {"NEW", "Dialog definition 'OPENFILE.dlg' not found."},
  };
  for (const Case& c : cases) {
    g_shown.clear();
    Run(c.text);
    if (c.message) {
      EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message}) << c.text;
    } else {
      EXPECT_TRUE(g_shown.empty()) << c.text;
    }
  }
}

TEST_F(InterpTest, CommandsThatNeedCooperation) {
  const char* commands[] = {"SPLITF", "SPLITH", "SPLITV", "SWAP", "SWAPBACK", "WINOVERLAY",
                            "WINOVERLAYFULL", "WINSTEPH", "WINSTEPV", "WINTILEH", "WINTILEV"};
  s->cooperation = false;
  for (const char* c : commands) {
    g_shown.clear();
    Run(c);
    ASSERT_EQ(g_shown.size(), 1u) << c;
    EXPECT_EQ(g_shown[0].text, "Command '" + std::string(c) +
                                   "' is not operative when Session Cooperation is OFF.\n\nClick on menu "
                                   "OPTIONS, item GENERAL to set Session Cooperation.");
  }
  // The name is the command's, however it was typed.
  AliasNew(s, &s->cmdAliasList, "FSPLIT SPLITF");
  g_shown.clear();
  Run("fsplit");
  ASSERT_EQ(g_shown.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a test for a prefix. The message
  // names SPLITF, the command found through the alias, not the typed "fsplit".
  EXPECT_EQ(g_shown[0].text.rfind("Command 'SPLITF' is not operative", 0), 0u);

  // Without a registry CLOSEALL has no sessions to close.
  g_shown.clear();
  Run("CLOSEALL");
  EXPECT_TRUE(g_shown.empty());
  // A local that is destroyed at the end of the test, while the session lives on until TearDown;
  // the session's pointer to it is therefore set back to null below.
  SessionRegistry registry;
  s->registry = &registry;
  Run("CLOSEALL");
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text.rfind("Command 'CLOSEALL' is not operative", 0), 0u);
  s->registry = nullptr;

  s->cooperation = true;
  g_shown.clear();
  Run("SWAP");
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"No other sessions."});
  g_shown.clear();
  Run("SWAPBACK");  // no such test: it goes on to swap, and without other sessions nothing moves
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(InterpTest, ExitAndEndAskTheMainWindowToClose) {
  Msg m;
  Run("exit");
  EXPECT_TRUE(WinPeek(m, 0, MsgKind::Close, true));
  // The first peek took the message off the queue; this one shows that only one was posted.
  EXPECT_FALSE(WinPeek(m, 0, MsgKind::Close, true));

  FramePush(s, "dialog", "FIND");
  Run("END");  // a dialog on top: nothing
  EXPECT_FALSE(WinPeek(m, 0, MsgKind::Close, true));
  EXPECT_TRUE(g_shown.empty());
  // With the dialog taken off, the frame stack is empty and the same END now has a different
  // effect.
  FrameDrop(s);
  Run("END");  // nothing shown: the session closes
  EXPECT_TRUE(WinPeek(m, 0, MsgKind::Close, true));
}

TEST_F(InterpTest, FunctionShortcuts) {
  // KEEP is a value that none of the shortcuts writes, so finding it afterwards proves that the
  // variable was left alone.
  VarSetValue(s, "ZBROWSE", "KEEP");
  VarSetValue(s, "ZFLIST.SHOW.DIRS", "KEEP");
  Run("FUNCTION LEGACY_OPT_3C");
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                              "When Option 3.D is presented, fill in only one path and one search string.\n"});
  EXPECT_EQ(Posted(), "DIALOG MULTOPEN");
  EXPECT_EQ(VarGetValue(s, "ZBROWSE"), "KEEP");

  g_shown.clear();
  Run("function legacy_opt_33");
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text.rfind("The MOVE and COPY functions provided in Option 3.3 of legacy\nKOV are", 0), 0u);
  EXPECT_EQ(Posted(), "MENU PAN3");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.SHOW.DIRS"), "KEEP");

  struct Case {
    const char* operand;
    // The values expected after the shortcut. The variables are not reset between rows, so a
    // shortcut has to write its settings over those of the one before: LEGACY_OPT_3A turns files
    // off, and LEGACY_OPT_3B must turn them on again.
    const char *browse, *dirs, *files;
  } cases[] = {
      {"LEGACY_OPT_1", "TRUE", "TRUE", "TRUE"},   {"LEGACY_OPT_2", "FALSE", "TRUE", "TRUE"},
      {"LEGACY_OPT_34", "FALSE", "TRUE", "TRUE"}, {"LEGACY_OPT_3A", "FALSE", "TRUE", "FALSE"},
      {"LEGACY_OPT_3B", "FALSE", "FALSE", "TRUE"},
  };
  g_shown.clear();
  for (const Case& c : cases) {
    Run(std::string("FUNCTION ") + c.operand);
    EXPECT_EQ(Posted(), "OPEN") << c.operand;
    EXPECT_EQ(VarGetValue(s, "ZBROWSE"), c.browse) << c.operand;
    EXPECT_EQ(VarGetValue(s, "ZFLIST.SHOW.DIRS"), c.dirs) << c.operand;
    EXPECT_EQ(VarGetValue(s, "ZFLIST.SHOW.FILES"), c.files) << c.operand;
  }
  Run("FUNCTION LEGACY_OPT_9");
  Run("FUNCTION");
  // The loop has taken out the command of each row, so one look at the queue covers both calls
  // above.
  EXPECT_EQ(Posted(), "");
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(InterpTest, RetrieveNeedsACommandField) {
  const char* refusal = "No primary command field in current context, can not RETRIEVE.";
  // Refused in two situations: with no frame at all, and with a dialog as the top frame.
  Run("RETRIEVE");
  FramePush(s, "dialog", "FIND");
  Run("RETRIEVE BACK");
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{refusal, refusal}));
}

TEST_F(InterpTest, OpenListsADirectoryOrAPattern) {
  const std::string d = dir.string();
  // This variable picks the route: FALSE stores the request in the ZFLIST variables and posts a
  // command for a list, TRUE hands it to the common open dialog.
  VarSetValue(s, "ZCOD", "FALSE");
  // A text with a pattern is split after its last '/', and the path keeps that slash. The
  // directory src was never created, so a pattern is accepted without a look at the disk.
  Run("OPEN " + d + "/src/*.cbl");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), d + "/src/");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.TYPE"), "*.cbl");
  EXPECT_EQ(Posted(), "FILELIST NEW");

  // An existing directory is taken whole, without a slash added, and gets the type "*.*".
  Run("open " + d + "/sub");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), d + "/sub");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.TYPE"), "*.*");
  EXPECT_EQ(Posted(), "FILELIST NEW");
  EXPECT_TRUE(g_shown.empty());

  Run("OPEN " + d + "/file.txt");
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"OPEN parameter must specify directory, use EDIT or BROWSE for files."});
  // The refused file must not leave a request for a list behind.
  EXPECT_EQ(Posted(), "");

  // The common open dialog takes the directory and pattern instead.
  g_shown.clear();
  VarSetValue(s, "ZCOD", "TRUE");
  Run("OPEN " + d + "/a?c");
  EXPECT_EQ(VarGetValue(s, "ZLAST.COD.PATH"), d + "/");
  // The request is taken (no filter has the type) and the chooser comes up.
  EXPECT_EQ(VarGetValue(s, "ZLAST.COD.NAME"), "");
  ASSERT_FALSE(ShownTexts().empty());
  EXPECT_EQ(ShownTexts().front(), "Common Open Dialog does not have filter for type 'A?C', substituting '*.*'\n\n"
                                  "To set up a filter, click on menu OPTIONS, item FILTERS.");
  EXPECT_EQ(Posted(), "");
}

TEST_F(InterpTest, EditAndBrowseOpenFilesOrListDirectories) {
  const std::string d = dir.string();
  VarSetValue(s, "ZCOD", "FALSE");
  // A directory is listed as OPEN lists it.
  Run("BROWSE " + d + "/sub");
  EXPECT_EQ(VarGetValue(s, "ZBROWSE"), "TRUE");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), d + "/sub");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.TYPE"), "*.*");
  EXPECT_EQ(Posted(), "FILELIST NEW");
  EXPECT_TRUE(g_shown.empty());

  // From here on a list is shown, which changes how relative operands are completed and what comes
  // back when a file is closed.
  ShowFileList(d);
  Run("edit *.txt");  // relative to the shown list
  EXPECT_EQ(VarGetValue(s, "ZBROWSE"), "FALSE");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), d + "/");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.TYPE"), "*.txt");
  EXPECT_EQ(Posted(), "FILELIST NEW");
  EXPECT_TRUE(g_shown.empty());

  // A file name with ';' or quotes names that file, and nothing after a ';' runs.
  VarSetValue(s, "ZBACKUP", "FILEPROF");
  // The operands keep everything after the verb, so the ';' and the blank are part of the file
  // name. ZBACKUP would become NEVER if the second half were run as a command.
  Run("edit " + d + "/a;backup never");
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), d + "/a;backup never");
  EXPECT_EQ(VarGetValue(s, "ZBACKUP"), "FILEPROF");
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "a;backup never"));  // the new file was never filled
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));     // the list is shown again
  g_shown.clear();
  Run("BROWSE " + d + "/missing.txt");
  const std::vector<std::string> shown = ShownTexts();
  // Searched for among the messages instead of compared with the whole list, so the test does not
  // depend on what else is shown.
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Unable to BROWSE, '" + d + "/missing.txt' does not exist or has length 0."),
            shown.end());
  // A failed BROWSE leaves no task behind, and the list is the top frame again.
  EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));
  EXPECT_EQ(Posted(), "");
}

TEST_F(InterpTest, OperandPathsAndTheDefaultDirectory) {
  const std::string cwd = OsCurrentDirectory();
  EXPECT_EQ(CommandOperandPath(s, "x.c"), cwd + "/x.c");
  EXPECT_EQ(CommandOperandPath(s, "/tmp/a;b c"), "/tmp/a;b c");
  // One pair of double quotes around the operand is removed; a single quote inside stays, even
  // right before the closing one.
  EXPECT_EQ(CommandOperandPath(s, "\"/tmp/it's\""), "/tmp/it's");
  EXPECT_EQ(CommandOperandPath(s, "\"/tmp/ends with'\""), "/tmp/ends with'");  // a quoted recent file

  // The lines below change one condition at a time to show the order of choice: the shown list,
  // then the last path of the common open dialog while ZCOD is TRUE, then the current list hidden
  // behind another frame, and the current directory when none of these applies.
  EXPECT_EQ(CommandDefaultDirectory(s), cwd);
  VarSetValue(s, "ZCOD", "TRUE");
  VarSetValue(s, "ZLAST.COD.PATH", "/cod/");
  EXPECT_EQ(CommandDefaultDirectory(s), "/cod/");
  ShowFileList("/list/");
  EXPECT_EQ(CommandDefaultDirectory(s), "/list/");  // the shown list comes first
  EXPECT_EQ(CommandOperandPath(s, "x.c"), "/list/x.c");
  FramePush(s, "dialog", "FIND");
  EXPECT_EQ(CommandDefaultDirectory(s), "/cod/");
  VarSetValue(s, "ZCOD", "FALSE");
  EXPECT_EQ(CommandDefaultDirectory(s), "/list/");  // the current list, though not shown
  // The two functions part here: the default directory still uses the hidden list, but an operand
  // is completed from a list only while that list is shown.
  EXPECT_EQ(CommandOperandPath(s, "x.c"), cwd + "/x.c");
}

// RETRIEVE fills the shown command field from the shared history; it needs windows.
TEST(InterpRetrieve, FillsTheFileListCommandFieldFromTheHistory) {
  // The layer has to be up before a window class is registered or a window created.
  LayerInit(std::make_unique<HeadlessBackend>(25, 80));
  WinRegisterClass({"RetrieveTest", WinDefaultProc, 7, false});
  SessionRegistry registry;  // a history of this process alone
  Session s;
  s.registry = &registry;
  s.varStore = VarStoreCreate();
  s.mainWindow = WinCreate("RetrieveTest", "", 0, {0, 0, 25, 80});
  // No session is set for the process in this test; the mark ties the main window to this session.
  SessionMarkWindow(s.mainWindow, &s);
  FileListView view;
  view.commandField = WinCreate("RetrieveTest", "", WsChild, {0, 0, 1, 40}, s.mainWindow);
  SessionPushFileList(&s, &view);
  FramePush(&s, "filelist", "FLIST");

  HistoryAdd(&s, "FIND OLDER");
  HistoryAdd(&s, "FIND NEWER");
  ExecPrimaryCommand(s.mainWindow, "RETRIEVE");
  EXPECT_EQ(WinGetText(view.commandField), "FIND NEWER");
  // A repeated RETRIEVE steps to the next older entry, and BACK steps towards the newer one again.
  // The position therefore has to be kept between commands.
  ExecPrimaryCommand(s.mainWindow, "retrieve");
  EXPECT_EQ(WinGetText(view.commandField), "FIND OLDER");
  ExecPrimaryCommand(s.mainWindow, "RETRIEVE back");
  EXPECT_EQ(WinGetText(view.commandField), "FIND NEWER");
  EXPECT_EQ(WinGetFocus(), view.commandField);

  // The session holds a pointer to view, a local, so frames and list are taken off before the
  // function ends. The layer is closed last.
  FrameClearAll(&s);
  SessionPopFileList(&s);
  LayerTerm();
}

// A session with a main window, whose File menu holds a recent file as item 290.
class InterpRecentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(25, 80);
    // The plain pointer is taken before ownership moves to the layer and is good only until
    // LayerTerm.
    backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"RecentTest", WinDefaultProc, 7, false});
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZCOD", "FALSE");
    s.mainWindow = WinCreate("RecentTest", "", 0, {0, 0, 25, 80});
    SessionMarkWindow(s.mainWindow, &s);
    g_shown.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    // The session is a member and outlives this call, so the marked window never refers to a
    // session that is gone.
    LayerTerm();
    // Without this check, a directory that was never made would turn into a delete on an empty
    // path.
    if (!top.empty()) std::filesystem::remove_all(top);
  }
  // Picks the recent file of that path from the menu.
  void Pick(const std::string& path) {
    // RecentFilePick receives only the window and the item number, so the path has to travel in
    // the menu text. "&1 " stands before it there and must not end up in the path that is opened.
    Menu* bar = MenuCreate();
    MenuAppend(MenuAppendSubmenu(bar, "&File"), 290, "&1 " + path);
    WinSetMenu(s.mainWindow, bar);
    RecentFilePick(s.mainWindow, 290);
  }

  // The directory a posted "FILELIST NEW" is to list; "" when nothing was posted.
  std::string ListedDirectory() {
    Msg m;
    // The peek removes the message even when its text is a different command, and "" is returned
    // in that case too. The path is read from the variable because the posted text does not carry
    // it.
    if (!WinPeek(m, s.mainWindow, MsgKind::Command, true) || m.text != "FILELIST NEW") return "";
    return std::string(VarGetValue(&s, "ZFLIST.PATH"));
  }

  Session s;
  HeadlessBackend* backend = nullptr;
  std::filesystem::path top = MakeTempDir("kov-recent-");
};

// A recent file runs "edit" with its path: a name holding ';' and quotes
// names that file (here a directory, so a list of it is asked for) and
// nothing after the ';' runs.
TEST_F(InterpRecentFile, APathWithSemicolonsAndQuotesOpensThatPathOnly) {
  const std::filesystem::path tricky = top / "a;backup never 'b'";
  std::filesystem::create_directories(tricky);
  // A value that "backup never" would overwrite, so it gives away a name that was split at the
  // ';'.
  VarSetValue(&s, "ZBACKUP", "FILEPROF");

  Pick(tricky.string());
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_EQ(VarGetValue(&s, "ZBACKUP"), "FILEPROF");
  EXPECT_EQ(ListedDirectory(), tricky.string());
  Msg m;
  // ListedDirectory has taken the one expected command, so anything found now would come from the
  // rest of the name.
  EXPECT_FALSE(WinPeek(m, s.mainWindow, MsgKind::Command, true)) << m.text;
}

// A recent path is opened as it stands: one longer than a command text still
// names its directory.
TEST_F(InterpRecentFile, APathLongerThanACommandOpensThatPath) {
  // Grows by a slash and 200 letters at a time until it is more than 100 characters over the
  // command limit. The length is spread over several parts because file systems commonly limit a
  // single name to 255 bytes.
  std::filesystem::path longPath = top;
  while (longPath.string().size() <= kCommandTextMax + 100) longPath /= std::string(200, 'd');
  std::filesystem::create_directories(longPath);
  Pick(longPath.string());
  // The full path must arrive, neither cut to the command length nor refused as a typed text of
  // that length would be.
  EXPECT_EQ(ListedDirectory(), longPath.string());
}

}  // namespace
