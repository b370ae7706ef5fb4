// The file chooser on its delivered definitions, through scripted replies:
// browsing into and out of directories, patterns and filters, names typed,
// several files marked, cancel; and the common open dialog on top of it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frames.h"
#include "dialogs/dialogs.h"
#include "editor/createreplace.h"
#include "editor/exportcmd.h"
#include "editor/fileopen.h"
#include "editor/filesave.h"
#include "editor/task.h"
#include "dialog_task_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The object indexes of the list, the name field and the Type in both definitions.
constexpr std::size_t kListObject = 2, kNameObject = 4, kTypeObject = 6;

class FileChooserTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    for (int n = 1; n <= 16; ++n) VarSetValue(s, "ZFILTERS." + std::to_string(n), "");
    VarSetValue(s, "ZFILTERS.1", "C Source *.c;*.h");
    VarSetValue(s, "ZFILTERS.2", "COBOL Program Source *.cbl");
    VarSetValue(s, "ZFILTERS.3", "All Files *.*");
    for (const char* f : {"b.c", "a.h", "z.txt", "sub/inner.txt", "sub/deep/x.c"}) Write(f);
    top = dir.string() + "/";
    ShownMessages().clear();
  }
  void Write(const std::string& relative) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << "line\n";
  }
  // The rows of the list each time the chooser was shown.
  std::vector<Strings> ListsShown() {
    std::vector<Strings> lists;
    for (const auto& shown : DlgCacheOf(s)->scriptShown) lists.push_back(shown.at(kListObject).items);
    return lists;
  }
  // One file chosen on these replies, from the top directory, filter 3.
  int Choose(std::vector<DlgReply> replies, std::string& name) {
    for (DlgReply& r : replies) r.dialog = "OPENFILE";
    DlgScriptInstall(s, std::move(replies));
    int filter = 3;
    const int rc = OpenFileDialog(s, "Pick", top, "", name, &filter, nullptr, false);
    EXPECT_EQ(DlgScriptPending(s), 0);
    return rc;
  }
  static DlgReply Row(const std::string& row) { return {.values = {{"OPENFILE.LIST", row}}, .button = "Open"}; }
  static DlgReply Name(const std::string& name) { return {.values = {{"OPENFILE.NAME", name}}, .button = "Open"}; }
  std::string top;
};

TEST_F(FileChooserTest, BrowsesIntoAndOutOfDirectoriesAndChoosesARow) {
  std::string name;
  EXPECT_EQ(Choose({Row("sub/"), Row("deep/"), {.button = "Up"}, Row("../"), Row("z.txt")}, name), kOpenFileChosen);
  EXPECT_EQ(name, top + "z.txt");
  const std::vector<Strings> lists = ListsShown();
  ASSERT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists[0], (Strings{"../", "profiles/", "sub/", "a.h", "b.c", "z.txt"}));
  EXPECT_EQ(lists[1], (Strings{"../", "deep/", "inner.txt"}));
  EXPECT_EQ(lists[2], (Strings{"../", "x.c"}));
  EXPECT_EQ(lists[3], lists[1]);
  EXPECT_EQ(lists[4], lists[0]);
  EXPECT_EQ(Messages(), Strings{});
  // The chooser's frame is gone again.
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
}

TEST_F(FileChooserTest, PatternsAndFiltersChooseWhatIsListed) {
  std::string name;
  EXPECT_EQ(Choose({Name("*.c"), {.values = {{"OPENFILE.FILTER", "C Source *.c;*.h"}}, .button = "Open"},
                    Name("sub/*.txt"), Row("inner.txt")},
                   name),
            kOpenFileChosen);
  EXPECT_EQ(name, top + "sub/inner.txt");
  const std::vector<Strings> lists = ListsShown();
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_EQ(lists[1], (Strings{"../", "profiles/", "sub/", "b.c"}));
  EXPECT_EQ(lists[2], (Strings{"../", "profiles/", "sub/", "a.h", "b.c"}));
  EXPECT_EQ(lists[3], (Strings{"../", "deep/", "inner.txt"}));
  EXPECT_EQ(VarGetValue(s, "OpenFile.Filter.SELECT"), "1");
}

TEST_F(FileChooserTest, TypedNames) {
  struct Case {
    std::vector<DlgReply> replies;
    int rc;
    std::string name;
    Strings messages;
  };
  const Case cases[] = {
      // A new name need not exist; a typed directory is gone into.
      {{Name("new.txt")}, kOpenFileChosen, "new.txt", {}},
      {{Name("sub"), Name("inner.txt")}, kOpenFileChosen, "sub/inner.txt", {}},
      {{Name(" /" + std::string("tmp") + "/ "), {.outcome = kDlgClosed}}, kOpenFileCancelled, "", {}},
      // A name in a directory that is not there is refused, and the chooser comes back.
      {{Name("nope/new.txt"), {.outcome = kDlgClosed}},
       kOpenFileCancelled,
       "",
       {"Directory '@nope/' does not exist."}},
      {{{.outcome = kDlgClosed}}, kOpenFileCancelled, "", {}},
  };
  for (const Case& c : cases) {
    ShownMessages().clear();
    std::string name = "left over";
    EXPECT_EQ(Choose(c.replies, name), c.rc);
    EXPECT_EQ(name, c.name.empty() ? "" : top + c.name);
    Strings messages;
    for (std::string m : c.messages) messages.push_back(m.replace(m.find('@'), 1, top));
    EXPECT_EQ(Messages(), messages);
    EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  }
}

TEST_F(FileChooserTest, CommonOpenDialogOpensSeveralFilesForBrowse) {
  VarSetValue(s, "ZLAST.COD.PATH", top);
  VarSetValue(s, "ZBROWSE", "FALSE");
  VarSetValue(s, "ZLAST.COD.FILTERINDEX", "3");
  // Another filter chosen with files marked keeps the files.
  DlgScriptInstall(s, {{.dialog = "OPENFILES",
                        .values = {{"OPENFILES.LIST", "z.txt"},
                                   {"OPENFILES.LIST", "a.h"},
                                   {"OPENFILES.READONLY", "TRUE"},
                                   {"OPENFILES.FILTER", "COBOL Program Source *.cbl"}},
                        .button = "Open"}});
  FileOpenCod(s);
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(Messages(), Strings{});
  // Opened in the list's order; the last is the current task.
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), top + "z.txt");
  EXPECT_TRUE(task->browse);
  const DLGSTACKFRAME* frame = SessionGetTopFrame(s);
  ASSERT_TRUE(FrameKindIs(frame, "task"));
  const auto* below = static_cast<const DLGSTACKFRAME*>(frame->link.next);
  ASSERT_TRUE(FrameKindIs(below, "task"));
  EXPECT_EQ(std::string(below->argument), "a.h");
  EXPECT_EQ(VarGetValue(s, "ZBROWSE"), "TRUE");
  EXPECT_EQ(VarGetValue(s, "ZLAST.COD.PATH"), top);
  EXPECT_EQ(VarGetValue(s, "ZLAST.COD.FILTERINDEX"), "2");
  EXPECT_TRUE(VarLookup(s, "ZLAST.COD.PATH")->persist);
  EXPECT_TRUE(VarLookup(s, "ZLAST.COD.FILTERINDEX")->persist);
}

// A pattern to start with lists by it, and the Type shows what the list is
// by: the filter that is that pattern, or else the pattern itself as its
// first entry (reported back as filter 0). A name of '?' placeholders starts
// the field empty and lists by the Type. Another Type chosen then lists by it
// and the pattern entry goes.
TEST_F(FileChooserTest, TheTypeShowsWhatTheListIsBy) {
  const Strings filters = {"C Source *.c;*.h", "COBOL Program Source *.cbl", "All Files *.*"};
  const Strings dirs = {"../", "profiles/", "sub/"};
  auto with = [](Strings first, const Strings& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  struct Case {
    std::string start;
    int filter;
    Strings types;
    std::string type, field;
    Strings rows;
    int chosenFilter;
  };
  const Case cases[] = {
      {"*.cbl", 1, filters, "COBOL Program Source *.cbl", "*.cbl", dirs, 2},
      {"*.C;*.H", 2, filters, "C Source *.c;*.h", "*.C;*.H", with(dirs, {"a.h", "b.c"}), 1},  // masks take any case
      {"*.*", 1, filters, "All Files *.*", "*.*", with(dirs, {"a.h", "b.c", "z.txt"}), 3},
      {"*.xyz", 1, with({"*.xyz"}, filters), "*.xyz", "*.xyz", dirs, 0},
      {"*.txt", 2, with({"*.txt"}, filters), "*.txt", "*.txt", with(dirs, {"z.txt"}), 0},
      // A filter that holds it among other masks would list more.
      {"*.h", 3, with({"*.h"}, filters), "*.h", "*.h", with(dirs, {"a.h"}), 0},
      {"?file-name?", 1, filters, "C Source *.c;*.h", "", with(dirs, {"a.h", "b.c"}), 1},
      {"", 2, filters, "COBOL Program Source *.cbl", "", dirs, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    DlgCacheDestroy(s);
    DlgScriptInstall(s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "new.txt"}}, .button = "Open"}});
    int filter = c.filter;
    std::string name;
    EXPECT_EQ(OpenFileDialog(s, "Pick", top, c.start, name, &filter, nullptr, false), kOpenFileChosen);
    const DlgObjValue& shownTypes = DlgCacheOf(s)->scriptShown.at(0).at(kTypeObject);
    const DlgObjValue& shownName = DlgCacheOf(s)->scriptShown.at(0).at(kNameObject);
    EXPECT_EQ(shownTypes.items, c.types);
    ASSERT_GE(shownTypes.sel, 0);
    EXPECT_EQ(shownTypes.items.at(static_cast<std::size_t>(shownTypes.sel)), c.type);
    EXPECT_EQ(shownName.text, c.field);
    EXPECT_EQ(ListsShown().at(0), c.rows);
    EXPECT_EQ(filter, c.chosenFilter);
  }
  DlgCacheDestroy(s);
  std::string name;
  int filter = 1;
  DlgScriptInstall(s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.FILTER", "All Files *.*"}}, .button = "Open"},
                       {.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "new.txt"}}, .button = "Open"}});
  EXPECT_EQ(OpenFileDialog(s, "Pick", top, "*.xyz", name, &filter, nullptr, false), kOpenFileChosen);
  const DlgObjValue& shownTypes = DlgCacheOf(s)->scriptShown.at(1).at(kTypeObject);
  EXPECT_EQ(shownTypes.items, filters);
  EXPECT_EQ(shownTypes.sel, 2);
  EXPECT_EQ(ListsShown().at(1), with(dirs, {"a.h", "b.c", "z.txt"}));
  EXPECT_EQ(filter, 3);
}

TEST_F(FileChooserTest, CommonOpenDialogStartingFilter) {
  struct Case {
    std::string type, lastIndex;
    int thirdSlotEmpty;
    std::string select;
    Strings messages;
  };
  const std::string substituted =
      "Common Open Dialog does not have filter for type '*.PLI', substituting '*.*'\n\nTo set up a filter, click "
      "on menu OPTIONS, item FILTERS.";
  const Case cases[] = {
      {"*.CBL", "1", 0, "2", {}},
      {"", "2", 0, "2", {}},
      {"*.pli", "", 0, "3", {substituted}},
      {"*.pli", "", 1, "1", {substituted}},  // no "*.*" either: no second message, the first filter
  };
  for (const Case& c : cases) {
    ShownMessages().clear();
    VarSetValue(s, "ZFILTERS.3", c.thirdSlotEmpty ? "" : "All Files *.*");
    VarSetValue(s, "ZLAST.COD.PATH", "");
    VarSetValue(s, "ZLAST.COD.NAME", c.type);
    VarSetValue(s, "ZLAST.COD.FILTERINDEX", c.lastIndex);
    VarSetValue(s, "ZBROWSE", "TRUE");
    DlgScriptInstall(s, {{.dialog = "OPENFILES", .outcome = kDlgClosed}});
    FileOpenCod(s);
    EXPECT_EQ(VarGetValue(s, "OpenFiles.Filter.SELECT"), c.select) << c.type;
    EXPECT_EQ(VarGetValue(s, "OpenFiles.ReadOnly"), "TRUE");
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(VarGetValue(s, "ZLAST.COD.NAME"), "");
    EXPECT_EQ(VarGetValue(s, "ZLAST.COD.FILTERINDEX"), c.lastIndex);
    EXPECT_FALSE(VarGetValue(s, "ZLAST.COD.PATH").empty());
    EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  }
}

// NEW starts in the task's directory listing its type, refuses a name that
// exists and opens a new one for edit.
TEST_F(FileChooserTest, NewAsksForANameThatDoesNotExist) {
  VarSetValue(s, "ZDSNPATH", top);
  VarSetValue(s, "ZDSNEXT", "c");
  DlgScriptInstall(s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "b.c"}}, .button = "Open"}});
  FileNew(s);
  EXPECT_EQ(ListsShown().at(0), (Strings{"../", "profiles/", "sub/", "b.c"}));
  EXPECT_EQ(Messages(), Strings{top + "b.c already exists, use OPEN."});
  EXPECT_EQ(SessionGetCurrentTask(s), nullptr);

  ShownMessages().clear();
  DlgScriptInstall(s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "fresh.c"}}, .button = "Open"}});
  FileNew(s);
  EXPECT_EQ(Messages(), Strings{});
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetPath(task), top + "fresh.c");
  EXPECT_FALSE(task->browse);
}

// SAVEAS without a name asks the chooser, starting in the file's directory
// listing its type; cancelling leaves the task as it was.
TEST_F(FileChooserTest, SaveAsWithoutANameSavesToTheNameChosen) {
  ASSERT_EQ(FileOpenEdit(s, top + "z.txt"), 0);
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  DlgScriptInstall(s, {{.dialog = "OPENFILE", .outcome = kDlgClosed}});
  EXPECT_EQ(SaveAsCommand(task, ""), -1);
  EXPECT_EQ(TaskGetPath(task), top + "z.txt");
  EXPECT_EQ(VarGetValue(s, "ZOPENFILE.TITLE"), "Navigate to directory, specify new file name (ESC to cancel)");
  EXPECT_EQ(ListsShown().at(0), (Strings{"../", "profiles/", "sub/", "z.txt"}));

  DlgScriptInstall(s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.LIST", "sub/"}}, .button = "Open"},
                       {.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", "saved.txt"}}, .button = "Open"}});
  EXPECT_EQ(SaveAsCommand(task, ""), 0);
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(TaskGetPath(task), top + "sub/saved.txt");
  std::ifstream in(top + "sub/saved.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "line\n");
  EXPECT_EQ(Messages(), Strings{"File saved"});
}

// Commands of a task that ask the chooser for a file name: Esc there brings
// the task back as it was, and no dialog is asked for.
TEST_F(FileChooserTest, EscBringsBackTheTaskThatAskedForAName) {
  ASSERT_EQ(FileOpenEdit(s, top + "z.txt"), 0);
  Task* task = SessionGetCurrentTask(s);
  ASSERT_NE(task, nullptr);
  const DLGSTACKFRAME* frame = SessionGetTopFrame(s);
  ASSERT_TRUE(FrameKindIs(frame, "task"));
  struct Case {
    const char* command;
    int (*run)(Task*);
  } cases[] = {
      {"CREATE", [](Task* t) { return CreateReplaceRun(t, "", kCreateMode); }},
      {"REPLACE", [](Task* t) { return CreateReplaceRun(t, "", kReplaceMode); }},
      {"EXPORT", [](Task* t) { return ExportCommand(t, "", ExportKind::Export); }},
  };
  for (const Case& c : cases) {
    task->blockEnds[static_cast<std::size_t>(BlockKind::Copy)] = {TaskGetDataLine(task, 1), TaskGetDataLine(task, 1)};
    WinSetFocus(s->mainWindow);
    DlgScriptInstall(s, {{.dialog = "OPENFILE", .outcome = kDlgClosed}});
    EXPECT_EQ(c.run(task), -1) << c.command;
    EXPECT_EQ(DlgScriptPending(s), 0) << c.command;
    EXPECT_EQ(SessionGetTopFrame(s), frame) << c.command;
    EXPECT_EQ(SessionGetPrevFrame(s), nullptr) << c.command;
    // Shown again, the task has the focus back.
    EXPECT_TRUE(WinGetFocus() == s->commandField || WinGetFocus() == s->editWindow) << c.command;
    Msg m;
    EXPECT_FALSE(WinPeek(m, s->mainWindow, MsgKind::Command, true)) << c.command << " posted " << m.text;
  }
  EXPECT_EQ(Messages(), Strings{});
}

}  // namespace
