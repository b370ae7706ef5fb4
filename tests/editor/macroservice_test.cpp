// A macro reads and changes the current task's line through the service call;
// UNDO takes the change back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/varstore.h"
#include "editor/editcmd.h"
#include "editor/task.h"
#include "app/mainwnd.h"
#include "editor/selection.h"
#include "macro/builtins.h"
#include "macro/host.h"
#include "macro/macro.h"
#include "task_fixture.h"

namespace {

// Drives the macro service call against the session's current task, both from macros written into
// the test's own directory and run by MacroRun, and directly through a macro host. Both ways act
// on the line under the cursor, so a test sets cursorRow first; row 1 is the top line and the
// first data line is on row 2. What a macro shows with MSG and what the service itself reports
// land in one message list, whose order then traces the run. Later tests let a macro copy files
// and end its own task.
class MacroServiceTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 10;
    std::filesystem::create_directories(dir / "macros");
    // MacroRun looks here, so a test writes its macro under macros and runs it by name; a name in
    // lower case still finds the file in upper case.
    VarSetValue(s, "ZPATH.MACROS", (dir / "macros").string());
  }
  void TearDown() override {
    // Needs the session, so it comes before the base takes its own set-up down.
    MacroListDestroy(s);
    ScreenTaskFixture::TearDown();
  }
};

TEST_F(MacroServiceTest, AMacroChangesTheCursorLineAndUndoTakesItBack) {
  Task* task = OpenLines({"alpha", "beta"});
  ASSERT_TRUE(task);
  // Must come before the change, or UNDO would find no step to take back.
  ExecuteEditCommand(s, "UNDO ON");
  task->cursorRow = 3;  // on beta
  // Reads the line, shows its number, changes the text and asks for the modified state last, so
  // the messages 2 and TRUE also show that the SET took effect before the next call. The service
  // words are accepted in either case.
  File("macros/UPLINE.C",
       "void main(void) { char *s; s = KOVSERVICE('QUERY', 'LINE_DATA'); MSG(KOVSERVICE('query', 'line_number'));\n"
       "STRUPR(s); KOVSERVICE('SET', 'LINE_DATA', s); MSG(KOVSERVICE('QUERY', 'FILEMODIFIED')); }\n");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "upline"), 0);
  std::vector<std::string> shown;
  for (const auto& m : ShownMessages()) shown.push_back(m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "TRUE"}));
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "BETA"}));
  ShownMessages().clear();
  ExecuteEditCommand(s, "UNDO");
  // UNDO is silent when it works, so whatever it shows is reported as a failure.
  for (const auto& m : ShownMessages()) ADD_FAILURE() << m.text;
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "beta"}));

  // Not in browse, and not on a line that is no record.
  TaskSetBrowse(task, true);
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "upline"), 0);
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "beta"}));
  // The refused SET does not stop the macro: line number, refusal and modified state make three
  // messages, and MacroRun still returns 0.
  ASSERT_EQ(ShownMessages().size(), 3u);
  EXPECT_EQ(ShownMessages()[1].text, "KOVSERVICE, SET, LINE_DATA, can not change a file that is browsed.");
}

}  // namespace

namespace {

class MacroServiceQueryTest : public MacroServiceTest {
 protected:
  void SetUp() override {
    MacroServiceTest::SetUp();
    s->visibleCols = 80;
    // Created last, once the session is set up. Query and Set reach the current task through it,
    // so a task opened later is seen as well.
    host = SessionMacroHostCreate(s);
  }
  std::string Query(std::string_view selector, std::optional<std::string> operand = std::nullopt) {
    return MacroService(*host, "QUERY", std::string(selector), operand);
  }
  void Set(std::string_view selector, std::string value) { MacroService(*host, "SET", std::string(selector), value); }
  std::unique_ptr<MacroHost> host;
};

struct QueryCase {
  const char* selector;
  const char* operand;
  const char* answer;
};

TEST_F(MacroServiceQueryTest, AnswersEachSelectorOfATaskAndOfNone) {
  static const QueryCase kNoTask[] = {
      {"BOUNDS_LEFT", nullptr, "0"}, {"caps", nullptr, "FALSE"}, {"CHARSET_DISPLAY", nullptr, "ASCII-ISO8859"},
      {"COLS", nullptr, "0,0"}, {"COL_NUMBER", nullptr, "0"}, {"FILEMODIFIED", nullptr, "FALSE"},
      {"LINE_COUNT", nullptr, "0"}, {"LINE_LABEL", "1", ""}, {"LINE_NUMBER", nullptr, ""},
      {"SELECT_MODE", nullptr, "NONE"}, {"SELECT_END_LINE", nullptr, "0"}, {"TASK_COUNT", nullptr, "0"},
      {"XSTATUS", "1", "FALSE"}};
  for (const QueryCase& c : kNoTask) {
    EXPECT_EQ(Query(c.selector, c.operand ? std::optional<std::string>(c.operand) : std::nullopt), c.answer)
        << c.selector;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  Task* task = OpenLines({"alpha", "beta gamma", "delta", "epsilon"}, "Bounds=2,60\nCapsMode=ON\n");
  ASSERT_TRUE(task);
  LineSetLabel(TaskGetDataLine(task, 2), ".LAB");
  // Within the bounds 2 to 60 this finds a once in alpha (column 5), three times in beta gamma (4,
  // 7 and 10) and once in delta (5): 5 hits on 3 lines, as the counts below expect.
  ExecuteEditCommand(s, "FIND a ALL");  // not in column 1, left of the bounds
  LineSetVisible(TaskGetDataLine(task, 3), 0);
  task->cursorRow = 3;  // on beta gamma
  task->cursorCol = task->prefixWidth + 4;
  task->leftOffset = 0;
  // The table asks for each of these two values twice: reading one gives the value and sets it
  // back to 0.
  task->lastCursorLineNumber = 3;
  task->lastCursorColumn = 7;
  const std::string prefix = std::to_string(task->prefixWidth);
  ShownMessages().clear();
  static const QueryCase kTask[] = {
      {"BOUNDS_LEFT", nullptr, "2"}, {"BOUNDS_RIGHT", nullptr, "60"}, {"CAPS", nullptr, "TRUE"},
      {"CHARSET", nullptr, "ASCII-ISO8859"}, {"CHARSET_FILE", nullptr, "ASCII-ISO8859"},
      {"COL_NUMBER", nullptr, "4"}, {"CURSOR_ROW", nullptr, "3"},
      {"FIND_STRING_COUNT", nullptr, "5"}, {"FIND_LINE_COUNT", nullptr, "3"},
      {"LAST_LINE_NUMBER", nullptr, "3"}, {"LAST_LINE_NUMBER", nullptr, "0"},
      {"LAST_COL_NUMBER", nullptr, "7"}, {"LAST_COL_NUMBER", nullptr, "0"},
      {"LINE_COUNT", nullptr, "4"}, {"LINE_DATA", nullptr, "beta gamma"}, {"LINE_LENGTH", nullptr, "10"},
      {"LINE_NUMBER", nullptr, "2"}, {"LINE_LABEL", "2", ".LAB"}, {"LINE_LABEL", "1", ""}, {"LINE_LABEL", "9", ""},
      {"XSTATUS", "3", "TRUE"}, {"XSTATUS", "2", "FALSE"}, {"XSTATUS", "0", "FALSE"},
      {"SELECT_MODE", nullptr, "NONE"}, {"SELECT_START_COL", nullptr, "0"}, {"TASK_COUNT", nullptr, "1"}};
  for (const QueryCase& c : kTask) {
    EXPECT_EQ(Query(c.selector, c.operand ? std::optional<std::string>(c.operand) : std::nullopt), c.answer)
        << c.selector << " " << (c.operand ? c.operand : "");
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // The visible columns less the prefix, capped at the record length.
  EXPECT_EQ(Query("COLS"), "1," + std::to_string(80 - task->prefixWidth));
  // The view now starts at column 71; its right edge would lie past the record length of 80, so
  // the end is held there.
  task->leftOffset = 70;
  EXPECT_EQ(Query("COLS"), "71,80");
  // Column 1 is inside the prefix, where there is no data column.
  task->cursorCol = 1;
  EXPECT_EQ(Query("COL_NUMBER"), "0");

  // A stream selection from column 2 of alpha to column 3 of delta.
  SelSetStart(task, TaskGetDataLine(task, 1), 2, kSelStream);
  SelSetEnd(task, TaskGetDataLine(task, 3), 3, kSelStream);
  EXPECT_EQ(Query("SELECT_MODE"), "STREAM");
  EXPECT_EQ(Query("SELECT_START_COL"), "2");
  // The end was set at column 3, which is the first column outside the selection, so 2 is
  // answered.
  EXPECT_EQ(Query("SELECT_END_COL"), "2");
  EXPECT_EQ(Query("SELECT_START_LINE"), "1");
  EXPECT_EQ(Query("SELECT_END_LINE"), "2");  // the line before the end line

  // Operands missing, selectors unknown.
  ShownMessages().clear();
  EXPECT_EQ(Query("LINE_LABEL"), "");
  // An empty operand counts as missing, and XSTATUS still answers FALSE where LINE_LABEL answers
  // nothing.
  EXPECT_EQ(Query("XSTATUS", ""), "FALSE");
  EXPECT_EQ(Query("SELECT_NOTHING"), "");
  EXPECT_EQ(Query("LINES"), "");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"KOVservice, QUERY, LINE_LABEL, requires line number.",
                                                  "KOVservice, QUERY, XSTATUS, requires line number.",
                                                  "KOVService, QUERY, 'SELECT_NOTHING', is not supported.",
                                                  "KOVService, QUERY, 'LINES', is not supported."}));
}

TEST_F(MacroServiceQueryTest, SetsTheTitleCursorRowAndDataColumn) {
  ShownMessages().clear();
  Set("CURSOR_ROW", "3");  // no task: nothing
  Set("COL_NUMBER", "3");
  // These two are refused even without a task, as the call itself is at fault: TITLE has no value
  // and WIDTH is not known.
  Set("TITLE", "");
  Set("WIDTH", "3");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"KOVservice, SET, 'TITLE', requires value",
                                                  "KOVservice, SET, 'WIDTH' not supported."}));

  Task* task = OpenLines({std::string(70, 'a'), "b"});
  ASSERT_TRUE(task);
  const int prefix = task->prefixWidth;
  // Focus starts on the command field so that the check below shows the SET moving it to the edit
  // pane.
  task->focusPane = kFocusPaneCommand;
  Set("cursor_row", "99");
  EXPECT_EQ(task->cursorRow, TaskVisibleRows(task));
  EXPECT_EQ(task->focusPane, kFocusPaneEdit);
  Set("CURSOR_ROW", "2");
  EXPECT_EQ(Query("CURSOR_ROW"), "2");
  Set("COL_NUMBER", "5");
  EXPECT_EQ(Query("COL_NUMBER"), "5");
  EXPECT_EQ(task->cursorCol, prefix + 5);
  // Past the right edge the view scrolls; never past the record length.
  Set("COL_NUMBER", "200");
  EXPECT_EQ(Query("COL_NUMBER"), "80");
  // The smallest shift that shows column 80: with a prefix of 6, 74 data columns fit, and an
  // offset of 6 shows 7 to 80. Column 3 is left of that, so the next SET scrolls back to 0.
  EXPECT_EQ(task->leftOffset, 80 - (80 - prefix));
  EXPECT_EQ(task->cursorRow, 2);
  Set("COL_NUMBER", "3");
  EXPECT_EQ(task->leftOffset, 0);
  EXPECT_EQ(Query("COL_NUMBER"), "3");
  ShownMessages().clear();
  // Three refusals follow: 0 is neither a column nor a row, and in the command field there is no
  // data line to set a column on.
  Set("COL_NUMBER", "0");
  Set("CURSOR_ROW", "0");
  task->cursorRow = 0;  // the command field
  Set("COL_NUMBER", "4");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"KOVSERVICE, SET, COL_NUMBER, can not set data column to 0",
                                                  "KOVSERVICE, SET, CURSOR_ROW, can not set cursor row to 0",
                                                  "KOVSERVICE, SET, COL_NUMBER, must be on data line when setting data column."}));

  // The title goes to the main window, so that must exist by now; the test only looks for the text
  // somewhere within it.
  OpenMainWindow();
  Set("TITLE", "my macro");
  EXPECT_NE(WinGetText(s->mainWindow).find("my macro"), std::string::npos);
}

// The record length holds: text past it is refused (blanks past it are
// dropped), and a fixed-length record keeps its length.
TEST_F(MacroServiceQueryTest, SetLineDataKeepsTheRecordLength) {
  // A null message means the value is taken. 123456789 with three blanks is 12 long: the two
  // blanks past column 10 are dropped and one stays. In the fixed file abc gets seven blanks to
  // fill its 10 columns.
  struct Case {
    const char* profile;
    std::string value;
    const char* line;
    const char* message;
  } const kCases[] = {
      {"MaxRecLen=10\n", "1234567890", "1234567890", nullptr},
      {"MaxRecLen=10\n", "12345678901", "old",
       "KOVSERVICE, SET, LINE_DATA, value exceeds maximum record length of 10."},
      {"MaxRecLen=10\n", "123456789   ", "123456789 ", nullptr},
      {"Recfm=Fixed\nMaxRecLen=10\n", "abc", "abc       ", nullptr},
  };
  for (const Case& c : kCases) {
    Task* task = OpenLines({"old"}, c.profile);
    ASSERT_TRUE(task);
    task->cursorRow = 2;
    ShownMessages().clear();
    Set("LINE_DATA", c.value);
    EXPECT_EQ(LineView(TaskGetDataLine(task, 1)), c.line) << c.profile << c.value;
    EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(task->modified, c.message ? 0 : 1);
    DestroyTask(task);
  }
}

}  // namespace

namespace {

// The macros delivered with the program run against a real task.
TEST_F(MacroServiceTest, DeliveredMacrosRun) {
  const std::filesystem::path delivered = std::filesystem::path(KOV_SOURCE_DIR) / "share" / "macros";
  VarSetValue(s, "ZPATH.MACROS", delivered.string());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(delivered)) names.push_back(entry.path().filename());
  // The order a directory_iterator gives is unspecified, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  // Each one has its case below.
  EXPECT_EQ(names, (std::vector<std::string>{"CASEUP.C", "FILEINFO.C", "STAMP.C"}));

  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "fileinfo"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"FILEINFO: no file is open."});

  Task* task = OpenLines({"first line", "", "third"});
  ASSERT_TRUE(task);
  ExecuteEditCommand(s, "UNDO ON");
  task->cursorRow = 2;
  EXPECT_EQ(MacroRun(s, "caseup"), 0);
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"FIRST LINE", "", "third"}));
  ExecuteEditCommand(s, "UNDO");
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"first line", "", "third"}));

  task->cursorRow = 3;  // the empty line
  EXPECT_EQ(MacroRun(s, "stamp"), 0);
  const std::string stamp = Texts(task)[1];
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << stamp;
  // Text that is already there is kept: the stamp goes behind it after a blank. Only the first
  // digits of the year are checked here.
  task->cursorRow = 4;
  EXPECT_EQ(MacroRun(s, "stamp"), 0);
  EXPECT_TRUE(Texts(task)[2].starts_with("third 20")) << Texts(task)[2];

  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "FILEINFO"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{task->path + ": 3 lines, ASCII-ISO8859, changed."});
  for (const auto& m : ShownMessages()) EXPECT_EQ(m.text.find("RUNTIME"), std::string::npos);
}

}  // namespace

namespace {

// A frame whose commands go straight to the edit interpreter, as the task's
// command field sends them.
[[maybe_unused]] const bool kEditFrame = FrameKindRegister(
    {"testedit", nullptr, nullptr, nullptr,
     [](Session* s) {
       if (Task* task = SessionGetCurrentTask(s)) EndTask(task);
     },
     [](Session* s, std::string_view command, bool) { ExecuteEditCommand(s, command); }});

// A macro that ends its task goes on with it; the task ends once the
// outermost macro has returned, never under it.
// FILECOPY of a directory is the file list's tree copy: a link in the tree,
// one that leads back up included, is copied as a link; a pattern picks the
// top level's files; a copy into the source itself is refused; a file that
// is there stays whole unless OVERWRITE is set.
TEST_F(MacroServiceTest, FileCopyOfADirectoryIsTheFileListsCopy) {
  namespace fs = std::filesystem;
  const std::string src = (dir / "src").string(), dst = (dir / "dst").string(), txt = (dir / "txt").string();
  fs::create_directories(dir / "src" / "inner");
  for (const std::string& d : {dst, txt}) fs::create_directories(d);
  File("src/a.txt", "aaa");
  File("src/b.dat", "bbb");
  File("src/inner/c.txt", "ccc");
  // The link leads from src to the directory that holds src, so a copy that followed it would come
  // back into src without end.
  fs::create_directory_symlink("..", dir / "src" / "up");
  // Each FILECOPY shows its result: the tree into dst, the top level's .txt files into txt, and
  // src into its own subdirectory, which shows its reason before the ERROR.
  File("macros/TREE.C", "void main(void) { MSG(FILECOPY('" + src + "', '" + dst + "')); MSG(FILECOPY('" + src +
                            "/*.txt', '" + txt + "')); MSG(FILECOPY('" + src + "', '" + src + "/inner')); }\n");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "tree"), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OK", "OK", "Not allowed to copy DIR into itself: " + src + "/inner",
                                                  "ERROR"}));
  EXPECT_EQ(fs::read_symlink(dir / "dst" / "up"), "..");
  EXPECT_EQ(ReadAll(dst + "/a.txt"), "aaa");
  EXPECT_EQ(ReadAll(dst + "/b.dat"), "bbb");
  EXPECT_EQ(ReadAll(dst + "/inner/c.txt"), "ccc");
  std::vector<std::string> copied;
  for (const auto& e : fs::directory_iterator(txt)) copied.push_back(e.path().filename().string());
  // Neither b.dat nor inner/c.txt is here: the second fits the pattern but lies a level down.
  EXPECT_EQ(copied, std::vector<std::string>{"a.txt"});
  // Still only c.txt, so the refused copy left nothing behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "src" / "inner"), fs::directory_iterator()), 1);

  // New contents in the source tell a kept target from an overwritten one.
  File("src/a.txt", "new");
  File("macros/AGAIN.C", "void main(void) { MSG(FILECOPY('" + src + "/*.txt', '" + txt + "')); }\n");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "again"), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Check OVERWRITE to overwrite existing file: " + txt + "/a.txt",
                                                  src + "/a.txt, COPY error.", "ERROR"}));
  EXPECT_EQ(ReadAll(txt + "/a.txt"), "aaa");
  VarSetValue(s, "ZCOPY.OVERWRITE", "TRUE");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "again"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"OK"});
  EXPECT_EQ(ReadAll(txt + "/a.txt"), "new");
}

TEST_F(MacroServiceTest, ATaskEndedByAMacroEndsWhenTheMacroReturns) {
  // The edit interpreter passes a verb it does not know to the main window.
  WinRegisterClass({"TestMainWnd", MainWndProc, 7, false});
  s->mainWindow = WinCreate("TestMainWnd", "", WsScreen | WsVisible, {0, 0, 25, 80});
  SessionMarkWindow(s->mainWindow, s);
  Task* task = OpenLines({"alpha", "beta"});
  ASSERT_TRUE(task);
  // CANCEL reaches the task through this frame, so one is pushed for each task opened in this
  // test.
  FramePush(s, "testedit", "f.txt");
  task->cursorRow = 2;
  // After the first CANCEL the task is still counted and its line can still be read and set, and
  // its file name is still answered after the second. Only when MacroRun returns is the task gone.
  File("macros/OUTER.C",
       "void main(void) { KOVSERVICE('CMD', 'CANCEL'); MSG(KOVSERVICE('QUERY', 'TASK_COUNT'));\n"
       "MSG(KOVSERVICE('QUERY', 'LINE_DATA')); KOVSERVICE('SET', 'LINE_DATA', 'gone'); KOVSERVICE('CMD', 'CANCEL');\n"
       "MSG(KOVSERVICE('QUERY', 'FILESPEC')); }\n");
  // Copied now, as the task no longer exists after MacroRun.
  const std::string path = task->path;
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "outer"), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "alpha", path}));
  EXPECT_EQ(SessionGetTaskCount(s), 0);
  EXPECT_EQ(ReadAll(path), "alpha\nbeta\n");  // CANCEL: nothing saved

  // RETURN would end every task and list under the macro: refused.
  task = OpenLines({"alpha"});
  ASSERT_TRUE(task);
  FramePush(s, "testedit", "f.txt");
  File("macros/BACK.C", "void main(void) { KOVSERVICE('CMD', 'RETURN'); }\n");
  EXPECT_EQ(MacroRun(s, "back"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"RETURN not allowed while a macro runs."});
  EXPECT_EQ(SessionGetTaskCount(s), 1);
  // The refused RETURN left the task in place, so it and its frame are removed before the next
  // part opens its own.
  DestroyTask(task);
  FrameClearAll(s);

  // An END typed outside a macro ends at once.
  task = OpenLines({"alpha"});
  ASSERT_TRUE(task);
  FramePush(s, "testedit", "f.txt");
  ExecuteEditCommand(s, "END");
  // Checked right after the command: no macro is running to put the end off.
  EXPECT_EQ(SessionGetTaskCount(s), 0);
}

}  // namespace
