// External commands and user commands: SYSTEM's switch words, the splitting of
// a command into words, the quoting of substituted file names against a real
// /bin/sh, the commands run each way, the ".ucmd" files and both dialogs.
#include "filelist/xcmd.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/pobj.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "platform/ipc.h"
#include "platform/process.h"
#include "platform/shelltext.h"
#include "tests/core/session_fixture.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file names a listed file may have that mean something to a shell.
const std::vector<std::string> kNastyNames = {
    "a;touch PWNED", "$(touch PWNED)", "`touch PWNED`", "a|touch PWNED", "it's", "say \"hi\"",
    "a&touch PWNED&", "x > PWNED", "*", "back\\slash", "new\nline", "$HOME", "-rf",
};

TEST(XcmdParseTest, SwitchWordsAreWholeWordsInOneCase) {
  struct Case {
    const char* operand;
    bool interpret, stop, batch;
    const char* command;
  } cases[] = {
      {"dir", true, true, false, "dir"},
      {"nointerp nobatch prog arg", false, true, false, "prog arg"},
      {"NOINTERP NOSTOP BATCH build.sh", false, false, true, "build.sh"},
      {"  nostop   interp  ls -l  ", true, false, false, "ls -l  "},
      {"Batch x.sh", true, true, false, "Batch x.sh"},   // mixed case is no switch word
      {"batch build.sh", true, true, true, "build.sh"},
      {"stop", true, true, false, "stop"},               // no blank after it: the command
      {"nostop stop ls", true, true, false, "ls"},       // the last one holds
      {"stopper", true, true, false, "stopper"},
      {"nostop", true, true, false, "nostop"},
  };
  for (const Case& c : cases) {
    const XcmdRequest r = XcmdParse(c.operand);
    EXPECT_EQ(r.switches.interpret, c.interpret) << c.operand;
    EXPECT_EQ(r.switches.stop, c.stop) << c.operand;
    EXPECT_EQ(r.switches.batch, c.batch) << c.operand;
    EXPECT_EQ(r.command, c.command) << c.operand;
  }
}

TEST(XcmdSplitWordsTest, SplitsAsTheShellDoesWithoutExpanding) {
  using W = std::vector<std::string>;
  struct Case {
    const char* line;
    W words;
  } cases[] = {
      {"prog  a\tb", W{"prog", "a", "b"}},
      {"", W{}},
      {"cp 'a b' \"c d\"", W{"cp", "a b", "c d"}},
      {"echo 'it'\\''s'", W{"echo", "it's"}},
      {"echo \"\\$x \\\" \\a\"", W{"echo", "$x \" \\a"}},
      {"echo a\\ b", W{"echo", "a b"}},
      {"echo '' x", W{"echo", "", "x"}},
      {"echo $(rm x);ls|wc `id` *", W{"echo", "$(rm", "x);ls|wc", "`id`", "*"}},
      {"ab'cd'\"ef\"", W{"abcdef"}},
  };
  for (const Case& c : cases) {
    const auto words = XcmdSplitWords(c.line);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  for (const char* open : {"echo 'a", "echo \"a", "echo \"a\\\""}) EXPECT_FALSE(XcmdSplitWords(open)) << open;
}

// The word a shell makes of each quoted substitution is the name itself.
TEST(XcmdSplitWordsTest, QuotedNamesComeBackWhole) {
  for (const std::string& name : kNastyNames) {
    const auto words = XcmdSplitWords("prog " + ShellQuote(name));
    ASSERT_TRUE(words) << name;
    EXPECT_EQ(*words, (std::vector<std::string>{"prog", name})) << name;
  }
}

// The script shows the command once, as written, runs it once, and waits.
TEST(XcmdScriptTest, EchoesWithoutRunningTwice) {
  const fs::path dir = MakeTempDir("kovxcmd");
  const std::string log = (dir / "log").string();
  const std::string command = "echo ran >> " + ShellQuote(log) + " && echo done | cat";
  const std::string script = XcmdScript(command, false);
  const ProcessOutcome out = ProcessRun({"/bin/sh", "-c", script}, 10000);
  ASSERT_TRUE(out.started);
  EXPECT_EQ(out.output, command + "\ndone\nPress Enter to continue");
  EXPECT_EQ(ReadAll(log), "ran\n");
  // Batch runs the command's first word as a script of its own.
  std::ofstream(dir / "build.sh") << "echo built \"$1\"\nexit 3\n";
  const ProcessOutcome batch = ProcessRun({"/bin/sh", "-c", XcmdScript(ShellQuote((dir / "build.sh").string()) + " x", true)}, 10000);
  EXPECT_EQ(batch.output.substr(batch.output.find('\n') + 1), "built x\nPress Enter to continue");
  fs::remove_all(dir);
}

class XcmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    dir = MakeTempDir("kovxcmd");
    ASSERT_FALSE(dir.empty());
    // The commands share standard input: a pause for Enter ends at once.
    savedInput = dup(0);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(null);
  }
  void TearDown() override {
    dup2(savedInput, 0);
    close(savedInput);
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (const Msg& m : TakePosted(MsgKind::Command)) out.push_back(m.text);
    return out;
  }
  std::string Get(std::string_view name) { return std::string(VarGetValue(&s, name)); }
  // A file of that name in the test directory, made the current file.
  std::string NastyFile(const std::string& name) {
    const fs::path p = dir / name;
    std::ofstream(p) << "data of " << name;
    VarSetDsn(&s, p.string());
    return p.string();
  }
  void ExpectNothingElseRan() {
    EXPECT_FALSE(fs::exists(dir / "PWNED"));
    EXPECT_FALSE(fs::exists("PWNED"));
  }
  static bool WaitForFile(const fs::path& p) {
    for (int i = 0; i < 500 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(p);
  }
  fs::path dir;
  int savedInput = -1;
};

// Through the shell, each substituted value arrives as the one argument it is,
// bare or written inside the user's own quotes.
TEST_F(XcmdTest, InterpretedCommandsGetEachNameAsOneWord) {
  for (const std::string& name : kNastyNames) {
    const std::string path = NastyFile(name);
    const fs::path out = dir / "out";
    XcmdCommand(&s, "nostop printf '%s|' &ZDSN \"&zdsnname\" '&ZDSNPATH' > " + ShellQuote(out.string()));
    EXPECT_EQ(ReadAll(out), path + "|" + name + "|" + dir.string() + "|") << name;
    fs::remove(path);
    ExpectNothingElseRan();
  }
  EXPECT_TRUE(Shown().empty());
}

// A command that runs without a shell is only split into words: $, ` and #
// mean nothing there, and each value stays part of the one word it lands in.
TEST_F(XcmdTest, ExpandDsnForWordsKeepsEachValueInItsWord) {
  for (const std::string name : {"a b", "it's", "say \"$x\"", "\\", "`x` $(y) #z", "two\nlines"}) {
    VarSetValue(&s, "ZDSN", name);
    const auto words = XcmdSplitWords(VarExpandDsnForShell(&s, "prog &ZDSN 'a&ZDSN' \"b&ZDSN\" $(&ZDSN) #&ZDSN", false));
    ASSERT_TRUE(words) << name;
    EXPECT_EQ(*words, (std::vector<std::string>{"prog", name, "a" + name, "b" + name, "$(" + name + ")", "#" + name})) << name;
  }
}

// Without Interpret and Batch: no shell at all, the program from the words.
TEST_F(XcmdTest, UninterpretedCommandsStartFromAnArgumentVector) {
  const std::string path = NastyFile("a;touch PWNED $(touch PWNED) 'q\"");
  const fs::path copy = dir / "copy";
  XcmdCommand(&s, "nointerp nobatch /bin/cp &ZDSN " + ShellQuote(copy.string()));
  ASSERT_TRUE(WaitForFile(copy));
  EXPECT_EQ(ReadAll(copy), ReadAll(path));
  ExpectNothingElseRan();
  // Shell syntax means nothing here: '>' is an argument like any other.
  XcmdRun(&s, "/bin/sh -c 'echo $0 > \"$1\"' '>' " + ShellQuote((dir / "args").string()), "FALSE", "TRUE", "FALSE");
  ASSERT_TRUE(WaitForFile(dir / "args"));
  EXPECT_EQ(ReadAll(dir / "args"), ">\n");
  EXPECT_TRUE(Shown().empty());
  // A program that is not there, or an open quote.
  for (const char* command : {"/no/such/program x", "prog 'open"}) {
    Shown().clear();
    AnswerNextBox();
    XcmdRun(&s, command, "FALSE", "FALSE", "FALSE");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Unable to create process for external command."})) << command;
  }
}

// With Stop, a script of its own shows the command, runs it and waits for
// Enter (here standard input ends at once); it is gone afterwards.
TEST_F(XcmdTest, StopRunsAScriptThatIsRemovedAfterwards) {
  const std::string path = NastyFile("b;touch PWNED");
  const fs::path out = dir / "out";
  XcmdCommand(&s, "cat &ZDSN > " + ShellQuote(out.string()));
  EXPECT_EQ(ReadAll(out), "data of b;touch PWNED");
  ExpectNothingElseRan();
  std::string error;
  const std::string runtime = IpcRuntimeDirectory(error);
  for (const auto& e : fs::directory_iterator(runtime)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("kovtemp-") &&
                 ReadAll(e.path()).find(out.string()) != std::string::npos)
        << e.path();
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(XcmdTest, ALongCommandAfterSubstitutionIsRefused) {
  NastyFile(std::string(200, 'n'));
  std::string command = "true";
  for (int i = 0; i < 200; ++i) command += " &ZDSN";
  AnswerNextBox();
  XcmdCommand(&s, command);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "External command longer than 32767 characters after substitution, not run."}));
}

TEST_F(XcmdTest, SystemWithoutACommandShowsTheDialog) {
  XcmdCommand(&s, "");
  XcmdCommand(&s, "   ");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG XCMD", "DIALOG XCMD"}));
}

TEST_F(XcmdTest, TheDialogRunsItsCommandOrAsksForOne) {
  VarSetValue(&s, "Xcmd.Interpret", "FALSE");
  AnswerNextBox();
  DlgScriptInstall(&s, {{.dialog = "XCMD", .button = "Run"}});
  DlgXcmdShow(&s);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"COMMAND must be specified."}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG XCMD"}));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // The switches are preset at every showing; the command is kept.
  const fs::path out = dir / "out";
  DlgScriptInstall(&s, {{.dialog = "XCMD",
                         .values = {{"XCMD.COMMAND", "echo hi > " + ShellQuote(out.string())}, {"XCMD.STOP", "FALSE"}},
                         .button = "Run"}});
  DlgXcmdShow(&s);
  EXPECT_EQ(ReadAll(out), "hi\n");
  EXPECT_EQ(Get("XCMD.INTERPRET"), "TRUE");
  EXPECT_EQ(Get("XCMD.COMMAND"), "echo hi > " + ShellQuote(out.string()));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  EXPECT_EQ(Posted(), std::vector<std::string>{});
}

// The dialog's tmux-window choice is the session's, kept in the main profile;
// outside tmux a command with Stop still runs in the editor's terminal.
TEST_F(XcmdTest, TheTmuxWindowChoiceIsKeptAndNeedsTmux) {
  const char* tmux = std::getenv("TMUX");
  const std::string savedTmux = tmux ? tmux : "";
  unsetenv("TMUX");
  const fs::path out = dir / "out";
  DlgScriptInstall(&s, {{.dialog = "XCMD",
                         .values = {{"XCMD.COMMAND", "echo hi > " + ShellQuote(out.string())},
                                    {"XCMD.TMUXWINDOW", "TRUE"}},
                         .button = "Run"}});
  DlgXcmdShow(&s);
  EXPECT_EQ(ReadAll(out), "hi\n");
  EXPECT_EQ(Get("ZXCMD.TMUXWINDOW"), "TRUE");
  ASSERT_NE(VarLookup(&s, "ZXCMD.TMUXWINDOW"), nullptr);
  EXPECT_TRUE(VarLookup(&s, "ZXCMD.TMUXWINDOW")->persist);
  // Shown again, the box shows the setting.
  DlgScriptInstall(&s, {{.dialog = "XCMD", .outcome = kDlgClosed}});
  VarSetValue(&s, "Xcmd.TmuxWindow", "FALSE");
  DlgXcmdShow(&s);
  EXPECT_EQ(Get("XCMD.TMUXWINDOW"), "TRUE");
  EXPECT_TRUE(Shown().empty());
  if (!savedTmux.empty()) setenv("TMUX", savedTmux.c_str(), 1);
}

// ---------------------------------------------------------------------------
// User commands

class UserCmdTest : public XcmdTest {
 protected:
  void SetUp() override {
    XcmdTest::SetUp();
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    VarSetValue(&s, "ZPATH.USERCOMMANDS", (dir / "one").string() + ";" + (dir / "two").string());
  }
  void Write(const std::string& sub, const std::string& file, const std::string& text) {
    std::ofstream(dir / sub / file) << text;
  }
  static std::string Ucmd(const std::string& name, const std::string& description, const std::string& command,
                          const std::string& mode) {
    return "Name=" + name + "\nDescription=" + description + "\nCommand=" + command + "\nMode=" + mode +
           "\nInterpret=TRUE\nStop=FALSE\nBatch=FALSE\n";
  }
  void Run(void (*show)(Session*), DlgReply reply, bool box = false) {
    Shown().clear();
    DlgScriptInstall(&s, {std::move(reply)});
    if (box) AnswerNextBox();
    show(&s);
    EXPECT_FALSE(AnswerUnread()) << "no message box came";
  }
};

TEST(UserCmdSlotsTest, ValuesAreFoundByKeywordInAnyOrder) {
  const PObjText t = PObjParse("Mode=Macro\nCommand=RUNIT &ZDSN\nName=X\nStop=TRUE\nDescription=d\n", 7);
  const UserCommand c = UserCmdFromSlots(t.keywords, t.values);
  EXPECT_EQ(c.name, "X");
  EXPECT_EQ(c.command, "RUNIT &ZDSN");
  EXPECT_EQ(c.mode, "Macro");
  EXPECT_EQ(c.stop, "TRUE");
  EXPECT_EQ(c.interpret, "");  // missing: absent
  EXPECT_EQ(c.batch, "");
  // And back: the seven lines in their order.
  const std::vector<std::string> keys(std::begin(kUserCmdKeywords), std::end(kUserCmdKeywords));
  EXPECT_EQ(PObjFormat(7, keys, UserCmdValues(c)),
            "Name=X\nDescription=d\nCommand=RUNIT &ZDSN\nMode=Macro\nInterpret=\nStop=TRUE\nBatch=\n");
}

TEST(UserCmdSlotsTest, RefusalsAndRows) {
  struct Case {
    UserCommand c;
    const char* refusal;
  } cases[] = {
      {{"MY-CMD", "d", "c"}, ""},
      {{"ABCDEFGHIJ", "d", "c"}, ""},
      {{"MY CMD", "d", "c"}, "No blanks or punctuation allowed in User Command name."},
      {{"MY_CMD", "d", "c"}, "No blanks or punctuation allowed in User Command name."},
      {{"ABCDEFGHIJK", "d", "c"}, "NAME too long."},
      {{"", "d", "c"}, "NAME, DESCRIPTION, and COMMAND must be specified."},
      {{"X", "", "c"}, "NAME, DESCRIPTION, and COMMAND must be specified."},
      {{"X", "d", ""}, "NAME, DESCRIPTION, and COMMAND must be specified."},
  };
  for (const Case& c : cases) EXPECT_EQ(UserCmdRefusal(c.c), c.refusal) << c.c.name;
  EXPECT_EQ(UserCmdRow("compile.ucmd", "Compile it"), "COMPILE     Compile it");
  EXPECT_EQ(UserCmdRow("LONGERNAME1.ucmd", "d"), "LONGERNAME1 d");
  EXPECT_EQ(UserCmdRow("LONGERNAME12.ucmd", "d"), "LONGERNAME12d");
  EXPECT_EQ(UserCmdRow("x.ucmd", ""), "X");
  EXPECT_EQ(UserCmdRow("x.UCMD", ""), "X.UCMD");
}

TEST_F(UserCmdTest, TheListShowsEachNameFromTheFirstDirectoryThatHoldsIt) {
  Write("one", "compile.ucmd", Ucmd("COMPILE", "First compile", "true", "External"));
  Write("two", "COMPILE.ucmd", Ucmd("COMPILE", "Second compile", "false", "External"));
  Write("two", "build.ucmd", Ucmd("BUILD", "", "true", "External"));
  Write("two", "notes.txt", "x");
  Run(DlgUserCmdShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("USERCMD.LIST.0"), "4");
  EXPECT_EQ(Get("USERCMD.LIST.1"), "<In: " + (dir / "one").string() + ">");
  EXPECT_EQ(Get("USERCMD.LIST.2"), "COMPILE     First compile");
  EXPECT_EQ(Get("USERCMD.LIST.3"), "<In: " + (dir / "two").string() + ">");
  EXPECT_EQ(Get("USERCMD.LIST.4"), "BUILD");
  EXPECT_EQ(Get("USERCMD.POPUP.0"), "5");
  EXPECT_EQ(Get("USERCMD.POPUP.5"), "Rename");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // One directory: no header rows.
  VarSetValue(&s, "ZPATH.USERCOMMANDS", (dir / "two").string());
  Run(DlgUserCmdShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("USERCMD.LIST.0"), "2");
  EXPECT_EQ(Get("USERCMD.LIST.1"), "BUILD");
  EXPECT_EQ(Get("USERCMD.LIST.2"), "COMPILE     Second compile");
}

TEST_F(UserCmdTest, ListRepliesNeedACommandRow) {
  Write("one", "compile.ucmd", Ucmd("COMPILE", "c", "true", "External"));
  Run(DlgUserCmdShow, {.popupItem = 4}, true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Must select a user command before applying operation."}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD"}));
  const std::string header = "<In: " + (dir / "one").string() + ">";
  Run(DlgUserCmdShow, {.values = {{"USERCMD.LIST", header}}, .popupItem = 4}, true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Not allowed to apply operation to path entry: " + header}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD"}));
  // Delete removes the file at once, without a question.
  Run(DlgUserCmdShow, {.values = {{"USERCMD.LIST", "COMPILE     c"}}, .popupItem = 4});
  EXPECT_FALSE(fs::exists(dir / "one" / "compile.ucmd"));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD"}));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

TEST_F(UserCmdTest, CopyAndRenameGoToTheObjectDialogs) {
  Write("two", "build.ucmd", Ucmd("BUILD", "b", "true", "External"));
  VarSetValue(&s, "COPYOBJ.TO", "old");
  Run(DlgUserCmdShow, {.values = {{"USERCMD.LIST", "BUILD       b"}}, .popupItem = 3});
  EXPECT_EQ(Get("ZCOPYOBJ.TITLE"), "Copy User Command");
  EXPECT_EQ(Get("COPYOBJ.FROM"), "BUILD");
  EXPECT_EQ(Get("COPYOBJ.TO"), "");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG COPYOBJ"}));
  Run(DlgUserCmdShow, {.values = {{"USERCMD.LIST", "BUILD       b"}}, .popupItem = 5});
  EXPECT_EQ(Get("ZRENAMEOBJ.TITLE"), "Rename User Command");
  EXPECT_EQ(Get("RENAMEOBJ.FROM"), "BUILD");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG RENAMEOBJ"}));
}

// New, then the edit dialog: checked, written into the first directory, and
// read back by Edit.
TEST_F(UserCmdTest, NewAndEditRoundTripThroughTheFile) {
  Run(DlgUserCmdShow, {.button = "New"});
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD2"}));
  EXPECT_EQ(Get("USERCMD2.MODE.SELECT"), "1");
  EXPECT_EQ(Get("USERCMD2.INTERPRET"), "TRUE");
  // Refused: the edit dialog comes back.
  Run(DlgUserCmd2Show,
      {.values = {{"USERCMD2.NAME", "my_cmd"}, {"USERCMD2.DESCRIPTION", "d"}, {"USERCMD2.COMMAND", "c"}},
       .button = "Save"},
      true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No blanks or punctuation allowed in User Command name."}));
  EXPECT_EQ(Get("USERCMD2.NAME"), "MY_CMD");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD2"}));
  Run(DlgUserCmd2Show,
      {.values = {{"USERCMD2.NAME", "my-cmd"},
                  {"USERCMD2.DESCRIPTION", "Count lines"},
                  {"USERCMD2.COMMAND", "wc -l &ZDSN"},
                  {"USERCMD2.MODE", "Macro"},
                  {"USERCMD2.STOP", "TRUE"}},
       .button = "Save"});
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(ReadAll(dir / "one" / "MY-CMD.ucmd"),
            "Name=MY-CMD\nDescription=Count lines\nCommand=wc -l &ZDSN\nMode=Macro\nInterpret=TRUE\nStop=TRUE\n"
            "Batch=FALSE\n");
  // Its frame popped, the list's below it shows again.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD"}));
  FrameClearAll(&s);
  // Edit fills the edit dialog from the file.
  VarSetValue(&s, "UserCmd2.Command", "");
  Run(DlgUserCmdShow, {.values = {{"USERCMD.LIST", "MY-CMD      Count lines"}}, .popupItem = 2});
  EXPECT_EQ(Get("USERCMD2.NAME"), "MY-CMD");
  EXPECT_EQ(Get("USERCMD2.COMMAND"), "wc -l &ZDSN");
  EXPECT_EQ(Get("USERCMD2.MODE.SELECT"), "2");
  EXPECT_EQ(Get("USERCMD2.STOP"), "TRUE");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG USERCMD2"}));
}

// A user command runs what its file says: external, also without a Mode line,
// or a command of the editor (here SYSTEM, which quotes the names itself).
TEST_F(UserCmdTest, RunningByName) {
  const std::string path = NastyFile("c;touch PWNED'$(touch PWNED)");
  const fs::path out = dir / "out";
  Write("two", "ext.ucmd",
        "Name=EXT\nDescription=d\nCommand=printf '%s' &ZDSNNAME > " + ShellQuote(out.string()) +
            "\nInterpret=TRUE\nStop=FALSE\n");
  RunUserCommand(&s, "EXT");
  EXPECT_EQ(ReadAll(out), "c;touch PWNED'$(touch PWNED)");
  fs::remove(out);
  Write("one", "mac.ucmd",
        Ucmd("MAC", "d", "SYSTEM nostop printf '%s' &ZDSN > " + ShellQuote(out.string()), "Macro"));
  RunUserCommand(&s, "MAC");
  EXPECT_EQ(ReadAll(out), path);
  ExpectNothingElseRan();
  EXPECT_TRUE(Shown().empty());
  // A name without a file: PObjRead's message.
  AnswerNextBox();
  RunUserCommand(&s, "NOSUCH");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("unable to open control file"), std::string::npos) << Shown()[0];
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

// The U line command: the row's file becomes the current file name, the list
// is offered, and the list's entry is marked as having had a user command.
TEST_F(UserCmdTest, TheULineCommandRunsOnTheRowsFile) {
  const fs::path out = dir / "out";
  Write("one", "name.ucmd", Ucmd("NAME", "d", "printf '%s' &ZDSNNAME > " + ShellQuote(out.string()), "External"));
  const std::string name = "r;touch PWNED'q";
  std::ofstream(dir / name) << "x";
  auto* view = new FileListView;
  view->dirList = new DirList;
  view->dirList->baseDirectory = dir.string() + "/";
  DIRLISTENTRY* entry = DirListAdd(view->dirList, false);
  entry->name = name;
  ListInsertHead(&s.fileListViews, view);
  DlgScriptInstall(&s, {{.dialog = "USERCMD", .values = {{"USERCMD.LIST", "NAME        d"}}, .popupItem = 1}});
  EXPECT_EQ(DoFileLineCommand(&s, (dir / name).string(), 'U'), 0);
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(Get("ZDSN"), (dir / name).string());
  EXPECT_EQ(entry->action, kDirActionUserCommand);
  EXPECT_TRUE(view->actionsDirty);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  ExpectNothingElseRan();
  ListRemove(&s.fileListViews, view);
  FileListDestroy(view);
}

}  // namespace
