// HELP, context help, the viewer's argument vector, the table of contents and
// the quick-reference lists, with a starter that records the viewer's
// argument vector in place of starting it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/text.h"
#include "dialogs/help.h"
#include "editor/linecmd.h"
#include "platform/os.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempdir.h"

namespace {

// A function-local static, because the starter handed to HelpSetProcessStarter is a plain function
// with no fixture to store into. The tests and RecordStart share this one list; it keeps growing
// across calls until someone clears it, so SetUp and several loops do.
std::vector<std::vector<std::string>>& Started() {
  static std::vector<std::vector<std::string>> started;
  return started;
}
// The switch RecordStart answers by: set through the returned reference, it makes the following
// starts report failure. It outlives a test, so SetUp puts it back to false.
bool& StartFails() {
  static bool fails = false;
  return fails;
}
// The arguments are recorded before the result is decided, so a start that is reported as failed
// still leaves its argument vector for the test to compare with the error text.
bool RecordStart(const std::vector<std::string>& argv) {
  Started().push_back(argv);
  return !StartFails();
}

// The commands that follow the FIND when a whole topic is opened. The leading semicolon separates
// them from the FIND. The table of contents uses the same chain without the final cursor command,
// so its tests spell out their own tail.
constexpr const char* kTopicTail = ";.help;locate .help;up 1;reset;cursor";

// Gives each test its own help directory and replaces the process start by RecordStart, so what
// would have been run can be compared as a list of strings.
class HelpTest : public DialogFixture {
 protected:
  // The base SetUp comes first because the later steps work on its session. The recorder is
  // cleared and set to succeed before it is installed, so nothing from an earlier test can satisfy
  // a comparison.
  void SetUp() override {
    DialogFixture::SetUp();
    dir = MakeTempDir("kovhelp");
    // The delivered names are in small letters; the context help asks for capitals.
    for (const char* name : {"help_gpcmd.txt", "help_epcmd.txt", "help_fpcmd.txt", "help_elcmd.txt",
                             "help_flcmd.txt", "help_general.txt", "help_faq.txt", "rdme_X.txt"}) {
      // The temporary stream is closed at the end of the statement, so the file is complete before
      // a test looks it up. One line is enough, since no viewer reads it here and just the name
      // matters.
      std::ofstream(dir / name) << "TOPIC: Introduction\n";
    }
    VarSetValue(&s, "ZPATH.HELP", dir.string());
    Started().clear();
    StartFails() = false;
    HelpSetProcessStarter(RecordStart);
  }
  // Undoes SetUp while the session still exists: the alias list has to be freed before the base
  // TearDown, and the recorder is taken out so that later tests do not start through it.
  void TearDown() override {
    HelpSetProcessStarter(nullptr);
    AliasListFree(&s, &s.cmdAliasList);
    std::filesystem::remove_all(dir);
    DialogFixture::TearDown();
  }
  // The viewer's arguments after the program, for a help file of the directory.
  std::vector<std::string> Viewer(std::string_view file, std::string_view find, std::string_view tail) {
    // The viewer is this same program started again. The file is glued to -B, while the commands
    // after -S form one argument: for topic KEYS it is FIND "TOPIC: KEYS" FIRST EOL;.help;locate
    // .help;up 1;reset;cursor.
    return {OsProgramPath(), "-B" + (dir / file).string(), "-S",
            "FIND " + std::string(find) + " FIRST EOL" + std::string(tail)};
  }
  // The usual case, with the heading in double quotes. A topic that itself holds a double quote,
  // or one opened with a sub-topic, has to be built with Viewer directly.
  std::vector<std::string> Topic(std::string_view file, std::string_view topic) {
    return Viewer(file, "\"TOPIC: " + std::string(topic) + "\"", kTopicTail);
  }
  // The last viewer started, "" when none.
  std::vector<std::string> Last() { return Started().empty() ? std::vector<std::string>{} : Started().back(); }
  std::filesystem::path dir;
};

TEST_F(HelpTest, TheViewerBrowsesTheFileAtTheTopicLine) {
  HelpOpenTopic(&s, "help_gpcmd.txt", "EDOPTGEN", "");
  EXPECT_EQ(Last(), Topic("help_gpcmd.txt", "EDOPTGEN"));
  // With a sub-topic: the first line after the topic holding a blank and it, in exact case.
  HelpOpenTopic(&s, "help_gpcmd.txt", "PRINTSTYLE", "Font");
  // The sub-topic search takes the place of the .help label and locate steps instead of being
  // added to them; the C before the quote makes this second FIND respect case.
  EXPECT_EQ(Last(), Viewer("help_gpcmd.txt", "\"TOPIC: PRINTSTYLE\"", ";FIND C\" Font\";reset;cursor"));
  // A directory that ends in '/' gets no second one; a name in capitals finds the file in small letters.
  VarSetValue(&s, "ZPATH.HELP", dir.string() + "/");
  HelpOpenTopic(&s, "HELP_GPCMD.TXT", "KEYS", "");
  // ZPATH.HELP still ends in a slash here, so this one comparison covers both the doubled slash
  // and the fall-back to the small-letter name.
  EXPECT_EQ(Last(), Topic("help_gpcmd.txt", "KEYS"));
  // A topic holding a double quote is found in single quotes.
  HelpOpenTopic(&s, "help_general.txt", "A \"B\"", "");
  EXPECT_EQ(Last(), Viewer("help_general.txt", "'TOPIC: A \"B\"'", kTopicTail));
}

TEST_F(HelpTest, TheHelpFrameIsPushedAndPoppedWhetherTheViewerStartsOrNot) {
  FramePush(&s, "dialog", "KEYSALT");
  // Opening help pushes a frame of its own above KEYSALT and pops it again before returning. The
  // pop is what posts the dialog; the checks below prove that KEYSALT is the only frame left.
  HelpOpenTopic(&s, "help_gpcmd.txt", "KEYS", "");
  // Popping the help frame shows the dialog again.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG KEYSALT"}));
  ASSERT_NE(SessionGetTopFrame(&s), nullptr);
  EXPECT_EQ(std::string(SessionGetTopFrame(&s)->argument), "KEYSALT");
  EXPECT_EQ(SessionGetPrevFrame(&s), nullptr);

  StartFails() = true;
  // The failure message is a box shown inside HelpOpenTopic, so its answer has to be prepared
  // before the call.
  AnswerNextBox();
  HelpOpenTopic(&s, "help_gpcmd.txt", "KEYS", "");
  const std::vector<std::string> argv = Last();
  std::string line;
  // Joins the arguments with single blanks, as the message shows them. The test on an empty line
  // keeps a blank from being put before the first one.
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  EXPECT_EQ(Message(), "Unable to create new process for HELP:\n\n" + line);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG KEYSALT"}));
  EXPECT_EQ(std::string(SessionGetTopFrame(&s)->argument), "KEYSALT");
  EXPECT_EQ(SessionGetPrevFrame(&s), nullptr);
}

// SORT shows why the order matters: the file-list help has a topic of that name too, yet the bare
// command opens the edit one. COLORS and SEARCH are reached in the later tables.
TEST_F(HelpTest, HelpOfACommandSearchesTheEditThenTheGlobalThenTheFileListTable) {
  AliasNew(&s, &s.cmdAliasList, "F FIND");
  AliasNew(&s, &s.cmdAliasList, "COLOUR COLORS");
  const struct {
    const char* operand;
    const char* file;
    const char* topic;
  } cases[] = {
      {"find", "help_epcmd.txt", "FIND"},       {"  colors ", "help_gpcmd.txt", "COLORS"},
      {"sort", "help_epcmd.txt", "SORT"},       {"search", "help_fpcmd.txt", "SEARCH"},
      {"HELP", "help_gpcmd.txt", "HELP"},       {"xkeyboard", "help_epcmd.txt", "XKEYBOARD"},
      // An alias opens its command's topic.
      {"f", "help_epcmd.txt", "FIND"},          {"colour", "help_gpcmd.txt", "COLORS"},
  };
  for (const auto& c : cases) {
    // Without this a command that started nothing would be compared with the viewer of the case
    // before; now Last() returns an empty vector and the comparison fails.
    Started().clear();
    HelpCommand(&s, c.operand);
    EXPECT_EQ(Last(), Topic(c.file, c.topic)) << c.operand;
  }
  Started().clear();
  AnswerNextBox();
  HelpCommand(&s, " xyz");
  // The operand is shown without its leading blank but in the letters typed, although the lookup
  // itself ignores case.
  EXPECT_EQ(Message(), "'xyz' is not a primary command, no HELP available.");
  EXPECT_TRUE(Started().empty());
}

// These operands bypass the viewer: a browse command is posted to the running session. The word
// after readme or ctags becomes part of the file name in capitals, with surplus blanks dropped,
// and a plain readme gives rdme_.txt. Most of the files are not created by SetUp, so the name is
// built whether or not the file exists.
TEST_F(HelpTest, FixedDocumentsAreBrowsedInThisSession) {
  const struct {
    const char* operand;
    std::string file;
  } cases[] = {
      {"faq", "help_faq.txt"},       {"FAQS", "help_faq.txt"},  {"license", "help_license.txt"},
      {"readme", "rdme_.txt"},       {"readme   x ", "rdme_X.txt"}, {"ctags cobol", "ctags_COBOL.txt"},
  };
  for (const auto& c : cases) {
    HelpCommand(&s, c.operand);
    // rdme_X.txt exists in that spelling; the others are named as built.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"browse " + (dir / c.file).string()})) << c.operand;
  }
  EXPECT_TRUE(Started().empty());
}

TEST_F(HelpTest, EveryDocumentTheHelpTopicNamesIsDelivered) {
  // The build copies the licence at the top of the sources into the help directory.
  const std::string delivered = KOV_SOURCE_DIR "/share/help";
  VarSetValue(&s, "ZPATH.HELP", delivered);
  for (const char* operand : {"faq", "readme", "ctags", "ctags cobol", "ctags c", "license"}) {
    HelpCommand(&s, operand);
    const std::vector<std::string> posted = Posted();
    // An assertion that ends the test, because the next line indexes the first entry.
    ASSERT_EQ(posted.size(), 1u) << operand;
    std::string file = posted[0].substr(posted[0].rfind('/') + 1);
    const std::string path = file == "help_license.txt" ? KOV_SOURCE_DIR "/LICENSE" : delivered + "/" + file;
    // A missing file is counted as size 0, so it fails with the operand and path in the output;
    // file_size on a missing path would throw instead.
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0, 0u) << operand << ": " << path;
  }
}

TEST_F(HelpTest, ContextHelpOfEveryDialogOpensItsTopic) {
  const std::map<std::string_view, std::string> files{
      {"GPCMD", "help_gpcmd.txt"}, {"EPCMD", "help_epcmd.txt"}, {"GENERAL", "help_general.txt"}};
  // Walks the table itself, so a new row is tested without a change here. A row with a file part
  // missing from the map above makes at() throw, and the map then needs the new entry.
  for (const HelpContextRow& row : HelpContextTable) {
    FramePush(&s, "dialog", row.dialog);
    HelpCommand(&s, "");
    EXPECT_EQ(Last(), Topic(files.at(row.filePart), row.topic)) << row.dialog;
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG " + std::string(row.dialog)}));
    // Removes the dialog's own frame, which the help call leaves in place, so each row starts from
    // an empty stack.
    FrameDrop(&s);
  }
  // A dialog's frame carries the name as the dialog was shown.
  FramePush(&s, "dialog", "KeysAlt");
  HelpContext(&s);
  EXPECT_EQ(Last(), Topic("help_gpcmd.txt", "KEYS"));
  FrameClearAll(&s);
  Posted();
}

TEST_F(HelpTest, ContextHelpWithoutADialogRowOrOutsideADialog) {
  FramePush(&s, "dialog", "helptoc");
  AnswerNextBox();
  HelpContext(&s);
  // The name is looked up and reported in capitals. Unlike the case where a topic is found, the
  // dialog's frame is gone afterwards and the dialog is posted to be shown anew.
  EXPECT_EQ(Message(), "There is no context specific help for dialog 'HELPTOC'.\n");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"dialog HELPTOC"}));
  EXPECT_TRUE(Started().empty());

  // Outside a dialog the kind of the top frame picks the topic, and its argument may be empty.
  // With no frame at all, as at the end of this test, a message is the only result.
  FramePush(&s, "filelist", "");
  HelpContext(&s);
  EXPECT_EQ(Last(), Topic("help_gpcmd.txt", "File List"));
  FrameDrop(&s);
  FramePush(&s, "task", "");
  HelpContext(&s);
  EXPECT_EQ(Last(), Topic("help_general.txt", "Edit Window"));
  FrameDrop(&s);

  Started().clear();
  AnswerNextBox();
  HelpContext(&s);
  EXPECT_EQ(Message(),
            "There is no context specific help available for the current context, click on main menu HELP for "
            "access to online help and other documentation.");
  EXPECT_TRUE(Started().empty());
}

// A row of the table of contents as the list shows it.
std::string TocRow(std::string_view indent, std::string_view keyword, std::string_view title) {
  std::string row = std::string(indent) + std::string(title);
  // The keyword is not shown; the indent stands for it. The width is the indent plus 44 less the
  // keyword: "TOPIC: " under three blanks gives 3 + 44 - 7 = 40 columns. The resize can't cut a
  // title, since no table line is longer than 44, which the table of contents test checks.
  row.resize(indent.size() + 44 - keyword.size(), ' ');
  return row;
}

// Counts from 0, while the list's rows count from 1, so the row of a heading is this plus one;
// HELPTOC.LIST.TOP is compared with the index as it is. An unknown heading fails the test and
// yields the table size.
int TocIndex(std::string_view line) {
  auto at = std::find(HelpTocTable.begin(), HelpTocTable.end(), line);
  EXPECT_NE(at, HelpTocTable.end()) << line;
  return static_cast<int>(at - HelpTocTable.begin());
}

TEST_F(HelpTest, TheTableOfContentsListsChaptersTopicsAndSubtopics) {
  Run(DlgHelpTOCShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(Get("HELPTOC.LIST.0"), "193");
  EXPECT_EQ(Get("HELPTOC.LIST.1"), TocRow("", "CHAPTER: ", "Introduction"));
  EXPECT_EQ(Get("HELPTOC.LIST.2"), TocRow("   ", "TOPIC: ", "Feature Summary"));
  const int simple = TocIndex("SUBTOPIC: Simple Strings") + 1;
  EXPECT_EQ(Get("HELPTOC.LIST." + std::to_string(simple)), TocRow("      ", "SUBTOPIC: ", "Simple Strings"));
  EXPECT_EQ(Get("HELPTOC.LIST.193"), TocRow("", "CHAPTER: ", "Calling External Programs"));
  EXPECT_EQ(Get("HELPTOC.LIST.194"), "");
  EXPECT_EQ(Get("HELPTOC.POPUP.1"), "Browse");
  int chapters = 0, topics = 0, subtopics = 0;
  for (std::string_view line : HelpTocTable) {
    // Each comparison adds 0 or 1. A sub-topic line is not counted as a topic as well, because the
    // match is made at the start of the line. The totals 16 + 169 + 8 give the 193 rows announced
    // in LIST.0.
    chapters += line.starts_with("CHAPTER: ");
    topics += line.starts_with("TOPIC: ");
    subtopics += line.starts_with("SUBTOPIC: ");
    EXPECT_LE(line.size(), 44u) << line;
  }
  EXPECT_EQ(chapters, 16);
  EXPECT_EQ(topics, 169);
  EXPECT_EQ(subtopics, 8);
}

TEST_F(HelpTest, BrowsingAHeadingOpensTheManualThereAndTheListComesBackAtIt) {
  Run(DlgHelpTOCShow, {{.values = {{"HELPTOC.LIST", TocRow("   ", "TOPIC: ", "Keyboard")}}, .button = "Browse"}});
  // The selected row carries just indent and title, so the keyword in the search must have been
  // worked out from the indent: three blanks become TOPIC, none CHAPTER, six SUBTOPIC.
  EXPECT_EQ(Last(), Viewer("help_general.txt", "\"TOPIC: Keyboard\"", ";.help;locate .help;up 1;reset"));
  EXPECT_EQ(Get("HELPTOC.LIST.TOP"), std::to_string(TocIndex("TOPIC: Keyboard")));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG HELPTOC"}));
  FrameClearAll(&s);
  // A chapter and a sub-topic by their keywords; any other letter typed browses too.
  Run(DlgHelpTOCShow, {{.values = {{"HELPTOC.LIST", TocRow("", "CHAPTER: ", "Fonts")}}, .letter = 'x'}});
  EXPECT_EQ(Last(), Viewer("help_general.txt", "\"CHAPTER: Fonts\"", ";.help;locate .help;up 1;reset"));
  FrameClearAll(&s);
  Run(DlgHelpTOCShow,
      {{.values = {{"HELPTOC.LIST", TocRow("      ", "SUBTOPIC: ", "Hex Strings")}}, .popupItem = 1}});
  EXPECT_EQ(Last(), Viewer("help_general.txt", "\"SUBTOPIC: Hex Strings\"", ";.help;locate .help;up 1;reset"));
  EXPECT_EQ(Get("HELPTOC.LIST.TOP"), std::to_string(TocIndex("SUBTOPIC: Hex Strings")));
  FrameClearAll(&s);
  Posted();
  // Nothing selected: refused, and the list comes back.
  Started().clear();
  // The last argument goes with runs that put up a message box. The empty recorder checked below
  // shows that the refusal comes before any start.
  Run(DlgHelpTOCShow, {{.button = "Browse"}}, true);
  EXPECT_EQ(Message(), "Must select one item before applying operation.");
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG HELPTOC"}));
}

TEST_F(HelpTest, FindAndRepeatFindWalkTheHeadingsAndWrapAfterTheEndMessage) {
  // Repeat find before any find.
  Run(DlgHelpTOCShow, {{.letter = 'R'}}, true);
  EXPECT_EQ(Message(), "Table of Contents, RFIND requires previous FIND.");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG HELPTOC"}));
  // An empty find string.
  Run(DlgHelpTOCShow, {{.button = "Find"}, {.dialog = "TOCFIND", .button = "Find"}}, true);
  EXPECT_EQ(Message(), "Table of Contents, FIND command requires string.");
  FrameClearAll(&s);
  Posted();

  // Two scripted dialogs in one run: the letter in the table opens TOCFIND, and the second entry
  // answers it. The search ignores case, as "string" stops at "Specifying Strings".
  Run(DlgHelpTOCShow, {{.letter = 'f'}, {.dialog = "TOCFIND", .values = {{"TOCFIND.FIND", "string"}}}});
  EXPECT_EQ(Get("HELPTOC.LIST.TOP"), std::to_string(TocIndex("TOPIC: Specifying Strings")));
  // The find dialog's frame is popped: the table comes back.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG HELPTOC"}));
  FrameClearAll(&s);
  // Each repeat is a new showing of the dialog, so the search string and position have to survive
  // between showings. The headings are listed in table order, and a skipped or repeated hit fails
  // at the name it should have reached.
  for (const char* next : {"SUBTOPIC: Simple Strings", "SUBTOPIC: Delimited Strings",
                           "SUBTOPIC: Exact Match Character Strings", "SUBTOPIC: Hex Strings",
                           "SUBTOPIC: Picture Strings", "TOPIC: DIRECT STRING COMPARE"}) {
    Run(DlgHelpTOCShow, {{.button = "Repeat find"}});
    EXPECT_EQ(Get("HELPTOC.LIST.TOP"), std::to_string(TocIndex(next)));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG HELPTOC"}));
  }
  Run(DlgHelpTOCShow, {{.letter = 'r'}}, true);
  EXPECT_EQ(Message(), "RFIND at end of Table of Contents, press RFIND again to resume search at top.");
  // The end message has used up one repeat; this second one starts again at the top and reaches
  // the same heading as the first find.
  Run(DlgHelpTOCShow, {{.letter = 'r'}});
  EXPECT_EQ(Get("HELPTOC.LIST.TOP"), std::to_string(TocIndex("TOPIC: Specifying Strings")));

  Run(DlgHelpTOCShow, {{.letter = 'F'}, {.dialog = "TOCFIND", .values = {{"TOCFIND.FIND", "nowhere"}}}}, true);
  EXPECT_EQ(Message(), "Table of Contents, string 'NOWHERE' not found.");
  FrameClearAll(&s);
  EXPECT_TRUE(Started().empty());
}

// Reads a list variable back as the dialog stored it: item 0 holds the count and the rows follow
// from 1, so rows[0] is LIST.1. A count of 0 gives an empty vector.
std::vector<std::string> ListRows(Session* s, std::string_view prefix) {
  std::vector<std::string> rows;
  const int n = TextLeadingNumber(VarGetValue(s, std::string(prefix) + ".LIST.0"));
  for (int i = 1; i <= n; ++i) rows.emplace_back(VarGetValue(s, std::string(prefix) + ".LIST." + std::to_string(i)));
  return rows;
}

TEST_F(HelpTest, QuickReferenceListsAreBuiltFromTheCommandTables) {
  Run(DlgQrfGPcmdShow, {{.outcome = kDlgClosed}});
  std::vector<std::string> rows = ListRows(&s, "QRFGPCMD");
  // The sizes are asserted wherever rows are indexed afterwards, so that a short list ends the
  // test instead of being read past its end. The figures include the Introduction row and change
  // whenever a command is added to a table.
  ASSERT_EQ(rows.size(), 47u);
  EXPECT_EQ(rows[0], "Introduction");
  EXPECT_EQ(rows[1], "ABOUT");
  for (const char* internal : {"DEFAULTS", "DIALOG", "FILELIST", "FILEOPENCOD", "FLISTOPEN", "FUNCTION", "PCMDEDIT",
                               "PCMDFILELIST"}) {
    EXPECT_EQ(std::count(rows.begin(), rows.end(), internal), 0) << internal;
  }
  Run(DlgQrfEPcmdShow, {{.outcome = kDlgClosed}});
  rows = ListRows(&s, "QRFEPCMD");
  ASSERT_EQ(rows.size(), 67u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
            (std::vector<std::string>{"Introduction", ".", ":", "&", "BOTTOM"}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "TABS"), 0);
  Run(DlgQrfFPcmdShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(ListRows(&s, "QRFFPCMD").size(), 26u);
  Run(DlgQrfELcmdShow, {{.outcome = kDlgClosed}});
  rows = ListRows(&s, "QRFELCMD");
  ASSERT_EQ(rows.size(), 44u);
  EXPECT_EQ(rows[1], ".");
  EXPECT_EQ(rows[43], "ZZ");
  Run(DlgQrfFLcmdShow, {{.outcome = kDlgClosed}});
  rows = ListRows(&s, "QRFFLCMD");
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[2], "B or BB (browse");
  EXPECT_EQ(Get("QRFFLCMD.POPUP.1"), "Browse");
  FrameClearAll(&s);
  Posted();
}

TEST_F(HelpTest, AQuickReferenceRowOpensItsTopic) {
  const struct {
    void (*show)(Session*);
    const char* list;
    const char* row;
    const char* file;
    const char* topic;
  } cases[] = {
      {DlgQrfGPcmdShow, "QRFGPCMD.LIST", "COLORS", "help_gpcmd.txt", "COLORS"},
      {DlgQrfEPcmdShow, "QRFEPCMD.LIST", "&", "help_epcmd.txt", "&"},
      {DlgQrfFPcmdShow, "QRFFPCMD.LIST", "SORT", "help_fpcmd.txt", "SORT"},
      {DlgQrfELcmdShow, "QRFELCMD.LIST", "((", "help_elcmd.txt", "(("},
      {DlgQrfFLcmdShow, "QRFFLCMD.LIST", "E or EE (edit)", "help_flcmd.txt", "E"},
      {DlgQrfFLcmdShow, "QRFFLCMD.LIST", "Introduction", "help_flcmd.txt", "Introduction"},
  };
  for (const auto& c : cases) {
    // The topic is not always the whole row: "E or EE (edit)" opens topic E, while Introduction is
    // taken entire.
    Run(c.show, {{.values = {{c.list, c.row}}, .letter = 'q'}});
    EXPECT_EQ(Last(), Topic(c.file, c.topic)) << c.row;
    FrameClearAll(&s);
    Posted();
  }
  const struct {
    void (*show)(Session*);
    const char* dialog;
  } lists[] = {{DlgQrfGPcmdShow, "QRFGPCMD"}, {DlgQrfEPcmdShow, "QRFEPCMD"}, {DlgQrfFPcmdShow, "QRFFPCMD"},
               {DlgQrfELcmdShow, "QRFELCMD"}, {DlgQrfFLcmdShow, "QRFFLCMD"}};
  Started().clear();
  for (const auto& l : lists) {
    Run(l.show, {{.button = "Browse"}}, true);
    EXPECT_EQ(Message(), "Must select one item before applying operation.");
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG " + std::string(l.dialog)}));
    // The refused dialog's frame is already popped, and the posted DIALOG command is what brings
    // it back.
    EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  }
  EXPECT_TRUE(Started().empty());
}

}  // namespace

// ---------------------------------------------------------------------------
// The delivered help texts

namespace {

// A file that can't be opened fails the test but returns no lines, so the checks of the caller go
// on and may fail as well. getline drops the line end, so the width checks count text alone.
std::vector<std::string> HelpLines(std::string_view file) {
  std::ifstream in(std::string(KOV_SOURCE_DIR "/share/help/") + std::string(file));
  EXPECT_TRUE(in) << file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// For a line that is empty or all blanks the search gives npos, and npos + 1 wraps to 0, which
// yields an empty view.
std::string_view TrimRight(std::string_view t) { return t.substr(0, t.find_last_not_of(' ') + 1); }

// Whether the viewer's search for the heading (FIND "heading" EOL: without
// regard to case, ending a line) stops on exactly one line, the heading's own.
void ExpectFoundOnce(const std::vector<std::string>& lines, std::string_view file, std::string_view heading) {
  const std::string want = TextUpper(heading);
  int hits = 0, own = 0;
  for (const std::string& line : lines) {
    const std::string upper = TextUpper(TrimRight(line));
    // A hit needs just the end of the line to match, so "SUBTOPIC: Strings" would also be a hit
    // for "TOPIC: Strings". The second count wants the whole line; with both at 1 the search can
    // stop nowhere but at the heading.
    hits += upper.ends_with(want);
    own += upper == want;
  }
  EXPECT_EQ(own, 1) << file << ": " << heading;
  EXPECT_EQ(hits, 1) << file << ": " << heading << " ends other lines too";
}

}  // namespace

TEST(HelpTexts, EveryCommandAndLineCommandHasItsTopicOnce) {
  const struct {
    const CommandTableEntry* table;
    const char* file;
    std::vector<std::string> more;
  } files[] = {
      {GlobalCommandTable, "help_gpcmd.txt", {"Introduction", "File List"}},
      {CommandTableOf(CommandTableKind::Edit), "help_epcmd.txt", {"Introduction", ".", ":", "&"}},
      {CommandTableOf(CommandTableKind::FileList), "help_fpcmd.txt", {"Introduction"}},
      {nullptr, "help_elcmd.txt", {HelpEditLineCommands.begin(), HelpEditLineCommands.end()}},
      {nullptr, "help_flcmd.txt", {"Introduction"}},
  };
  std::map<std::string, std::vector<std::string>> topics;
  for (const auto& f : files) {
    const std::vector<std::string> lines = HelpLines(f.file);
    std::vector<std::string> names = f.more;
    // A command table ends at the entry with an empty name. The files without a table have a null
    // pointer here, tested first, and are checked by their extra names alone.
    for (int i = 0; f.table && f.table[i].name[0] != '\0'; ++i) names.emplace_back(f.table[i].name);
    for (const std::string& name : names) ExpectFoundOnce(lines, f.file, "TOPIC: " + name);
    // Every topic line of the file is there once.
    for (const std::string& line : lines) {
      // The line is its own heading here, which catches doubled topics not named in a table.
      // Trailing blanks fail too, because they are trimmed from the lines but not from the
      // heading.
      if (line.starts_with("TOPIC: ")) ExpectFoundOnce(lines, f.file, line);
      EXPECT_LE(line.size(), 80u) << f.file << ": " << line;
    }
  }
  const std::vector<std::string> flcmd = HelpLines("help_flcmd.txt");
  for (std::string_view row : HelpFileListLineCommands) {
    ExpectFoundOnce(flcmd, "help_flcmd.txt", "TOPIC: " + std::string(row.substr(0, 1)));
  }
  // Every line command the editor knows is listed (an abbreviation, BND for
  // BNDS, by the command it stands for).
  for (const LineCommandTableEntry& row : LineCommandTable) {
    if (row.name.empty()) continue;
    // Commands are compared by code, not by spelling, so BND counts as listed when BNDS is. The
    // list also holds entries that are no line command, for which the lookup may give null.
    const bool listed = std::any_of(HelpEditLineCommands.begin(), HelpEditLineCommands.end(), [&](std::string_view n) {
      const LineCommandTableEntry* listedRow = LineCommandLookup(n);
      return listedRow && listedRow->code == row.code;
    });
    EXPECT_TRUE(listed) << row.name;
  }
}

TEST(HelpTexts, TheManualHasEveryHeadingOfTheTableOfContentsAndEveryContextTopicIsThere) {
  const std::vector<std::string> general = HelpLines("help_general.txt");
  for (std::string_view heading : HelpTocTable) ExpectFoundOnce(general, "help_general.txt", heading);
  for (const std::string& line : general) {
    if (line.starts_with("TOPIC: ") || line.starts_with("CHAPTER: ")) ExpectFoundOnce(general, "help_general.txt", line);
    EXPECT_LE(line.size(), 80u) << line;
  }
  ExpectFoundOnce(general, "help_general.txt", "TOPIC: Edit Window");
  for (const HelpContextRow& row : HelpContextTable) {
    std::string file = "help_" + std::string(row.filePart) + ".txt";
    // The table keeps the file part in capitals, while the delivered names are small: GPCMD
    // becomes help_gpcmd.txt.
    std::transform(file.begin(), file.end(), file.begin(), TextLowerChar);
    ExpectFoundOnce(HelpLines(file), file, "TOPIC: " + std::string(row.topic));
  }
  for (const std::string& line : HelpLines("help_faq.txt")) EXPECT_LE(line.size(), 80u) << line;
}

namespace {

// The texts of the program's string literals, one per line, with the
// literals the compiler joins ("...abc " "def...") made one and a line end in
// a message read as a blank, as the help writes it.
std::string ProgramTexts() {
  std::string texts;
  for (const char* folder : {"app", "core", "document", "dialogs", "editor", "filelist", "macro", "platform"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KOV_SOURCE_DIR "/") + folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      const std::string code(std::istreambuf_iterator<char>(in), {});
      // Starts anew with each file, so the last literal of one file is never joined to the first
      // of the next.
      bool joining = false;  // the last thing read was a literal
      for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
          // Moves to the line end and leaves the joining flag alone, so two literals with a
          // comment between them still become one text. Quotes inside comments are skipped this
          // way too.
          i = code.find('\n', i);
          if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
          i = code.find("*/", i);
          if (i == std::string::npos) break;
          ++i;
        } else if (c == '\'') {
          // Steps to the closing quote: two on for 'x', three for an escaped one such as '\n'.
          // Without this a double quote written as a character would be taken for the start of a
          // text.
          i += code[i + 1] == '\\' ? 3 : 2;
        } else if (c == '"') {
          // The line end keeps separate literals apart, so a search can't match across two of
          // them; messages to be found hold no line end themselves.
          if (!joining) texts += '\n';
          for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] != '\\') {
              texts += code[i];
              continue;
            }
            const char e = code[++i];
            if (e == 'n') {
              // Several line ends in a row, or one after a blank, give a single blank, so
              // "HELP:\n\n" is stored as "HELP: ".
              if (!texts.ends_with(' ')) texts += ' ';
            } else {
              texts += e;
            }
          }
          joining = true;
        } else if (c != ' ' && c != '\n' && c != '\t') {
          // Anything else between two literals, such as a comma or a name, ends the joining;
          // blanks, tabs and line ends do not.
          joining = false;
        }
      }
    }
  }
  return texts;
}

// Whether the message is made of the program's texts: "..." stands for what
// the program puts in, and the text between is at most three pieces (a text,
// a word the program puts in, a text), each taken as long as it is found in
// one literal.
bool IsProgramMessage(const std::string& texts, std::string_view message) {
  std::size_t pos = 0;
  int pieces = 0;
  while (pos < message.size()) {
    if (message.substr(pos).starts_with("...")) {
      pos += 3;
      // The count of pieces starts again after each "...", so the limit of three holds for each
      // stretch between them and not for the whole message.
      pieces = 0;
      continue;
    }
    // Without a limit almost any sentence would pass, cut into scraps of a few letters that occur
    // somewhere in the program.
    if (++pieces > 3) return false;
    std::size_t end = message.find("...", pos);
    if (end == std::string_view::npos) end = message.size();
    // A text found in the literals is found with every shorter start too:
    // the longest found start is looked for by halving.
    std::size_t lo = 0, hi = end - pos;
    while (lo < hi) {
      // Rounded up so that lo always advances; rounded down, lo 0 and hi 1 would repeat forever.
      // With 3 of 5 characters found: mid 3 is found, mid 4 is not, and both ends meet at 3.
      const std::size_t mid = (lo + hi + 1) / 2;
      if (texts.find(message.substr(pos, mid)) != std::string::npos)
        lo = mid;
      else
        hi = mid - 1;
    }
    // Not even the first character is in a literal, and going on would never move pos.
    if (lo == 0) return false;
    pos += lo;
  }
  return true;
}

// The messages a topic lists: the lines of its "Messages:" block, a line
// indented two more than the others going on with the message before it.
// "..." stands for what the program puts in.
std::vector<std::string> ListedMessages(const std::vector<std::string>& lines, std::string_view file) {
  // The heading and its two blanks are 11 characters, which sets the layout read below: a new
  // message starts after exactly 11 blanks, a continuation after at least 13. Any other line ends
  // the block, and a later heading opens the next.
  constexpr std::string_view kHead = "Messages:  ";
  const std::string indent(kHead.size(), ' ');
  std::vector<std::string> messages;
  bool in = false;
  for (const std::string& line : lines) {
    if (line.starts_with(kHead)) {
      in = true;
      messages.push_back(line.substr(kHead.size()));
    } else if (in && line.starts_with(indent + "  ")) {
      messages.back() += " " + line.substr(indent.size() + 2);
    } else if (in && line.starts_with(indent) && line[indent.size()] != ' ') {
      messages.push_back(line.substr(indent.size()));
    } else {
      in = false;
    }
  }
  // Done after the lines are joined, so the continuation lines of a dropped entry go with it.
  std::erase_if(messages, [](const std::string& m) { return m.starts_with("as for "); });
  for (std::string& m : messages) m = std::string(TrimRight(m));
  EXPECT_FALSE(messages.empty()) << file;
  return messages;
}

}  // namespace

TEST(HelpTexts, EveryMessageATopicListsIsATextOfTheProgram) {
  // Built once for all files, since it reads the whole source tree.
  const std::string texts = ProgramTexts();
  for (const char* file : {"help_gpcmd.txt", "help_epcmd.txt", "help_fpcmd.txt", "help_elcmd.txt",
                           "help_flcmd.txt", "help_general.txt"}) {
    const std::vector<std::string> lines = HelpLines(file);
    // A file without any message block is passed over, because ListedMessages fails on an empty
    // result. The two blanks are not asked for here, so a file with its headings spaced wrongly is
    // still handed on and fails there.
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Messages:"); }))
      continue;
    for (const std::string& message : ListedMessages(lines, file))
      EXPECT_TRUE(IsProgramMessage(texts, message)) << file << ": \"" << message << "\" is no text of the program";
  }
  // The check itself: a text made up here is not found.
  EXPECT_FALSE(IsProgramMessage(texts, "SAVEAS needs the new file name: SAVEAS name."));
}
