// Projects: the project file read and written, the ProjNew checks, the
// ProjOpen list along a path of two directories, and every verb of the project
// dialog through the scripted DlgShow.
#include "filelist/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/filechooser.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/driver.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Parsing and formatting work on plain strings, so these cases need neither a session nor files on
// disk.
TEST(ProjectFile, ReadAndWritten) {
  struct Case {
    std::string text;
    const char* fileProfile;
    Strings paths;
    int longLine;
  } cases[] = {
      {"", "", {}, 0},
      {"FileProf=COB\r\nFile=/a/x.cbl\r\nFile=/a/y.cpy\r\n", "COB", {"/a/x.cbl", "/a/y.cpy"}, 0},
      // Lines without a prefix are paths; the last line needs no line end.
      {"/a/x.cbl\n/b/GRID=7.cbl", "", {"/a/x.cbl", "/b/GRID=7.cbl"}, 0},
      {"File=\n", "", {""}, 0},
      // A line over the limit stops the reading: it is not split into entries.
      {"File=/a\n" + std::string(256, 'x') + "\nFile=/b\n", "", {"/a"}, 2},
      {"File=/" + std::string(249, 'x') + "\n", "", {"/" + std::string(249, 'x')}, 0},
  };
  for (const Case& c : cases) {
    const ProjectText t = ProjectParse(c.text);
    EXPECT_EQ(t.fileProfile, c.fileProfile) << c.text;
    EXPECT_EQ(t.paths, c.paths) << c.text;
    EXPECT_EQ(t.longLine, c.longLine) << c.text;
  }
  // Writing always puts File= before a path, so a project read from lines without the prefix does
  // not come out byte for byte the same.
  EXPECT_EQ(ProjectFormat("COB", {"/a/x.cbl", "/b"}), "FileProf=COB\nFile=/a/x.cbl\nFile=/b\n");
  // An empty profile writes no FileProf line, so a new project without an override is an empty
  // file.
  EXPECT_EQ(ProjectFormat("", {}), "");
}

TEST(ProjectFile, Rows) {
  const std::string gap(50, ' ');
  // The number after ID= is the one passed in; it tells rows apart when their names are equal.
  EXPECT_EQ(ProjectRowText("/src/PROG.CBL", 3, true), "PROG.CBL" + gap + "ID=3");
  EXPECT_EQ(ProjectRowText("/src/PROG.CBL", 3, false), "PROG" + gap + "ID=3");
  // With the type hidden nothing is left of ".profile", and a path ending in a slash has no name
  // at all. An empty text means that there is no row to show.
  EXPECT_EQ(ProjectRowText("/src/.profile", 0, false), "");
  EXPECT_EQ(ProjectRowText("/src/", 0, true), "");
  EXPECT_EQ(ProjectRowText("", 0, true), "");
}

// Fixture with two project directories, a file profile directory and a source directory. The tests
// share the open project in s.project, and most go through OpenWith to open it, RowOf to find a
// row and Verb to act on it.
class ProjectTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    root = MakeTempDir("kovproj");
    for (const char* d : {"user", "install", "profiles", "src"}) fs::create_directories(root / d);
    VarSetValue(&s, "ZPATH.PROJECTS", (root / "user").string() + ";" + (root / "install").string());
    VarSetValue(&s, "ZPATH.FILEPROFILES", (root / "profiles").string());
    // The profile may be empty: the override check of ProjNew asks whether it exists.
    Write(root / "profiles" / "COB.fp", "");
  }
  void TearDown() override {
    // The project is dropped here without ProjectClose, so a test that leaves one open does not
    // have it written back by that call while the tree is being removed.
    s.project.reset();
    fs::remove_all(root);
    DialogFixture::TearDown();
  }
  // Binary mode here and in Read keeps line ends as they are, so that files can be compared byte
  // for byte.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Src(const std::string& name) { return (root / "src" / name).string(); }
  // Keys for the message boxes to come: <Enter> answers OK or Yes, <Tab><Enter> No, <Esc> Cancel.
  void Answer(const std::string& keys) {
    // The keys wait in the backend until a box reads them, so Answer has to come before the call
    // that shows the box.
    for (const InputEvent& e : KeyNotationParse(keys)) backend->Push(e);
  }
  Strings Rows(std::string_view stem) {
    Strings rows;
    // Element .0 of the stem holds the count and the rows are numbered from 1.
    const int n = std::stoi(Get(std::string(stem) + ".0"));
    for (int i = 1; i <= n; ++i) rows.push_back(Get(std::string(stem) + "." + std::to_string(i)));
    return rows;
  }
  // Opens a project file written with these lines, as ProjOpen's Select does.
  void OpenWith(const std::string& text) {
    Write(root / "user" / "WORK.prj", text);
    // ASSERT_EQ in a helper leaves just the helper, so the test itself goes on after a failed
    // open.
    ASSERT_EQ(ProjectOpen(&s, "WORK"), 0);
    EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
    // The posted DIALOG PROJECT command is compared, not run, so the list has to be filled by hand
    // before RowOf can look for rows.
    ProjectFillList(&s);
  }
  // The row of the project dialog that shows this name.
  std::string RowOf(const std::string& name) {
    for (const std::string& row : Rows("PROJECT.LIST")) {
      // The blank after the name belongs to the match: "a.cbl" must not find a row such as
      // "a.cbl2".
      if (row.starts_with(name + " ")) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return "";
  }
  // Shows the project dialog and chooses the popup item on these rows; then
  // the boxes to come are answered with these keys.
  void Verb(const Strings& rows, int item, const std::string& answers = "") {
    DlgReply reply{.dialog = "PROJECT", .popupItem = item};
    // Several rows are selected by repeating the same list name, one value for each row, in the
    // order in which the verb is to take them.
    for (const std::string& row : rows) reply.values.push_back({"PROJECT.LIST", row});
    DlgScriptInstall(&s, {reply});
    Answer(answers);
    Shown().clear();
    DlgProjectShow(&s);
    // Keys left over mean that fewer boxes came than the test expected; they would otherwise
    // answer a later box.
    EXPECT_FALSE(AnswerUnread()) << "a message box did not come";
  }
  Strings Paths() {
    Strings out;
    for (const ProjectFile& f : s.project->files) out.push_back(f.path);
    return out;
  }

  fs::path root;
};

TEST_F(ProjectTest, ProjNewChecksTheNameAndTheOverride) {
  // The cases cover the name and the override apart. A name of 26 letters is cut to 23, A to W,
  // without a message, and "cob" finds COB.fp but is written as typed.
  struct Case {
    const char* name;
    const char* override;
    const char* message;   // "" none
    const char* file;      // the project file made, "" none
    const char* contents;
  } cases[] = {
      {"abc", "", "", "ABC.prj", ""},
      {"a-b", "", "Project name must be all alphanumeric (A..Z, 0..9).", "", ""},
      {"", "", "Project name required.", "", ""},
      {"abcdefghijklmnopqrstuvwxyz", "", "", "ABCDEFGHIJKLMNOPQRSTUVW.prj", ""},
      {"cob1", "cob", "", "COB1.prj", "FileProf=cob\n"},
      {"cob2", "NOPE", "File profile override 'NOPE' does not exist.", "", ""},
  };
  for (const Case& c : cases) {
    DlgScriptInstall(&s,
                     {{.dialog = "PROJNEW", .values = {{"PROJNEW.NAME", c.name}, {"PROJNEW.FILEPROF", c.override}}}});
    // Only a refusal shows a box. A key queued for a good name would stay unread and fail the
    // check below.
    if (*c.message) Answer("<Esc>");
    Shown().clear();
    // ProjNew is opened from the project list, so that frame is put below it; a success must
    // return there, a refusal shows ProjNew again.
    FramePush(&s, "dialog", "PROJOPEN");
    DlgProjNewShow(&s);
    EXPECT_FALSE(AnswerUnread()) << c.name;
    EXPECT_EQ(Shown(), *c.message ? Strings{c.message} : Strings{}) << c.name;
    Strings files;
    // The whole directory is compared, so a file made under a wrong name or in spite of a refusal
    // is noticed too.
    for (const auto& e : fs::directory_iterator(root / "user")) files.push_back(e.path().filename().string());
    if (*c.file) {
      EXPECT_EQ(files, Strings{c.file}) << c.name;
      EXPECT_EQ(Read(root / "user" / c.file), c.contents) << c.name;
      // The list below comes back.
      EXPECT_EQ(Posted(), Strings{"DIALOG PROJOPEN"}) << c.name;
      // The next case expects to start with an empty directory.
      fs::remove(root / "user" / c.file);
    } else {
      EXPECT_EQ(files, Strings{}) << c.name;
      EXPECT_EQ(Posted(), Strings{"DIALOG PROJNEW"}) << c.name;
    }
    FrameClearAll(&s);
  }
}

TEST_F(ProjectTest, ProjNewAsksBeforeOverwriting) {
  // The existing project is in the second directory, and yet the question comes: the name is
  // looked for along the whole path, not just where the new file goes.
  Write(root / "install" / "OLD.prj", "File=/x\n");
  // Cancel has to be tried first. After OK the file exists in user, and the check that Cancel made
  // none would fail.
  for (const std::string answer : {"<Esc>", "<Enter>"}) {
    DlgScriptInstall(&s, {{.dialog = "PROJNEW", .values = {{"PROJNEW.NAME", "old"}}}});
    Answer(answer);
    Shown().clear();
    FramePush(&s, "dialog", "PROJOPEN");
    DlgProjNewShow(&s);
    EXPECT_FALSE(AnswerUnread());
    EXPECT_EQ(Shown(), Strings{"OK for new project to overwrite existing project?"});
    // Cancel shows ProjNew again; OK makes the new project in the first directory.
    EXPECT_EQ(Posted(), Strings{answer == "<Enter>" ? "DIALOG PROJOPEN" : "DIALOG PROJNEW"});
    EXPECT_EQ(fs::exists(root / "user" / "OLD.prj"), answer == "<Enter>");
    FrameClearAll(&s);
  }
  // The new file is empty: nothing of the project it hides in install is carried over.
  EXPECT_EQ(Read(root / "user" / "OLD.prj"), "");
}

TEST_F(ProjectTest, ProjOpenListsEachDirectoryAndOpensWhateverTheCase) {
  // The user file is in lower case and its namesake in install in capitals. They count as one
  // name, so the list has WORK once and the user file is the one opened.
  Write(root / "user" / "work.prj", "File=" + Src("a.cbl") + "\n");
  Write(root / "user" / "Zed.PRJ", "");
  Write(root / "install" / "WORK.prj", "shadowed\n");
  Write(root / "install" / "BASE.prj", "");
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .values = {{"PROJOPEN.LIST", "WORK"}}, .popupItem = 1}});
  DlgProjOpenShow(&s);
  // Names are shown in capitals without the extension, and Zed.PRJ shows that the extension may be
  // in either case.
  EXPECT_EQ(Rows("PROJOPEN.LIST"), (Strings{"<In: " + (root / "user").string() + ">", "WORK", "ZED",
                                            "<In: " + (root / "install").string() + ">", "BASE"}));
  EXPECT_EQ(Get("PROJOPEN.POPUP.0"), "4");
  // The name shown in capitals opens the file spelled in lower case.
  ASSERT_NE(s.project, nullptr);
  EXPECT_EQ(s.project->name, "WORK");
  EXPECT_EQ(Paths(), Strings{Src("a.cbl")});
  EXPECT_EQ(Get("ZPROJ.TITLE"), "File List for WORK");
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(&s), "dialog")) << "the list stays below the project";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ProjectTest, ProjOpenDeleteAndItsRefusals) {
  Write(root / "user" / "one.prj", "");
  Write(root / "user" / "TWO.prj", "");
  // Delete goes at once, without a question; the list comes back.
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .values = {{"PROJOPEN.LIST", "ONE"}}, .popupItem = 3}});
  DlgProjOpenShow(&s);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(fs::exists(root / "user" / "one.prj"));
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJOPEN"});
  // Without a selection.
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .button = "Delete"}});
  Answer("<Esc>");
  DlgProjOpenShow(&s);
  EXPECT_EQ(Shown(), Strings{"You must select a project before applying an operation."});
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJOPEN"});
  // Copy and rename hand the name to COPYOBJ and RENAMEOBJ.
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .values = {{"PROJOPEN.LIST", "TWO"}}, .popupItem = 2}});
  // Copy does not copy here: it fills the variables of the COPYOBJ dialog and posts the command
  // that shows it.
  DlgProjOpenShow(&s);
  EXPECT_EQ(Get("ZCOPYOBJ.TITLE"), "Copy Project");
  EXPECT_EQ(Get("COPYOBJ.FROM"), "TWO");
  EXPECT_EQ(Posted(), Strings{"DIALOG COPYOBJ"});
  // The last project deleted from a one-row list: the list goes.
  FrameClearAll(&s);
  // With install off the path and one.prj already deleted, TWO is the last project that can be
  // listed.
  VarSetValue(&s, "ZPATH.PROJECTS", (root / "user").string());
  // A frame below gives the dialog somewhere to return to. With no project left, the posted
  // command names BELOW and not PROJOPEN.
  FramePush(&s, "dialog", "BELOW");
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .values = {{"PROJOPEN.LIST", "TWO"}}, .popupItem = 3}});
  DlgProjOpenShow(&s);
  EXPECT_FALSE(fs::exists(root / "user" / "TWO.prj"));
  EXPECT_EQ(Posted(), Strings{"DIALOG BELOW"});
  // None left.
  Shown().clear();
  DlgScriptInstall(&s, {{.dialog = "PROJOPEN", .outcome = kDlgClosed}});
  Answer("<Esc>");
  DlgProjOpenShow(&s);
  EXPECT_EQ(Shown(), Strings{"No projects found, click on NEW to create a project."});
}

TEST_F(ProjectTest, APathOnlyProjectIsWrittenBackOnlyWhenChanged) {
  // The paths have no File= prefix on purpose. Any rewriting would add it, so equal bytes after
  // closing prove that the file was left alone.
  const std::string text = "FileProf=COB\n" + Src("a.cbl") + "\n" + Src("b.cbl") + "\n";
  OpenWith(text);
  EXPECT_EQ(Get("ZPROFILE"), "COB");
  EXPECT_EQ(Paths(), (Strings{Src("a.cbl"), Src("b.cbl")}));
  ProjectClose(&s);
  EXPECT_EQ(s.project, nullptr);
  // Closing also takes back the variables that opening set, such as the profile given by the
  // FileProf line.
  EXPECT_EQ(Get("ZPROFILE"), "");
  EXPECT_EQ(Get("ZPROJ.NAME"), "");
  EXPECT_EQ(Read(root / "user" / "WORK.prj"), text) << "opened and closed unchanged, it is not rewritten";

  OpenWith(text);
  // The removal marks the project as changed, which makes the close write it. The second call
  // finds no such path and returns -1.
  EXPECT_EQ(ProjectRemoveFile(&s, Src("a.cbl")), 0);
  EXPECT_EQ(ProjectRemoveFile(&s, Src("a.cbl")), -1);
  ProjectClose(&s);
  // The path that stays comes out with its File= prefix although it was read without one.
  EXPECT_EQ(Read(root / "user" / "WORK.prj"), "FileProf=COB\nFile=" + Src("b.cbl") + "\n");
}

TEST_F(ProjectTest, AProjectWithALongLineIsRefusedAndLeftAlone) {
  const std::string text = "File=/a\n/" + std::string(300, 'x') + "\n";
  Write(root / "user" / "LONG.prj", text);
  Answer("<Esc>");
  EXPECT_EQ(ProjectOpen(&s, "LONG"), -1);
  EXPECT_EQ(Shown(), Strings{"Line 2 of project file " + (root / "user" / "LONG.prj").string() +
                             " is longer than 255 characters."});
  EXPECT_EQ(s.project, nullptr);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(Read(root / "user" / "LONG.prj"), text);
  EXPECT_EQ(ProjectOpen(&s, "NOSUCH"), -1);
}

TEST_F(ProjectTest, RowsShowNamesWithOrWithoutTypes) {
  // The third path ends in a slash and so has no name: it is kept in the project but gets no row.
  OpenWith("File=" + Src("PROG.CBL") + "\nFile=" + Src("PROG.CPY") + "\nFile=" + Src("") + "\n");
  EXPECT_EQ(Get("ZPROJ.SHOWTYPES"), "TRUE");
  EXPECT_TRUE(VarLookup(&s, "ZPROJ.SHOWTYPES")->persist);
  const std::string gap(50, ' ');
  EXPECT_EQ(Rows("PROJECT.LIST"), (Strings{"PROG.CBL" + gap + "ID=0", "PROG.CPY" + gap + "ID=1"}));
  VarSetValue(&s, "ZPROJ.SHOWTYPES", "FALSE");
  // Changing the variable does not alter rows already made; the list must be filled again.
  ProjectFillList(&s);
  const Strings rows = Rows("PROJECT.LIST");
  EXPECT_EQ(rows, (Strings{"PROG" + gap + "ID=0", "PROG" + gap + "ID=1"}));
  // Both rows now read PROG, so the ID is what leads to the right file: the second row has ID=1
  // and gives PROG.CPY.
  ASSERT_NE(ProjectFileById(&s, rows[1]), nullptr);
  EXPECT_EQ(*ProjectFileById(&s, rows[1]), Src("PROG.CPY"));
  // Text without an ID is no row of the list and gives null, which callers must check before they
  // use the result.
  EXPECT_EQ(ProjectFileById(&s, "PROG"), nullptr);
}

// A file whose name holds "ID=" is the file on its row, not the file of that id.
TEST_F(ProjectTest, ARowNamedLikeAnIdIsItsOwnFile) {
  std::string text;
  // Nine files make sure that id 7 exists. The row of the third file holds "ID=7" in its name and
  // "ID=2" at its end, so a search for the first "ID=" would hit f7.cbl.
  for (int i = 0; i < 9; ++i) {
    const std::string name = i == 2 ? "GRID=7.cbl" : "f" + std::to_string(i) + ".cbl";
    Write(root / "src" / name, "x\n");
    text += "File=" + Src(name) + "\n";
  }
  OpenWith(text);
  EXPECT_EQ(*ProjectFileById(&s, RowOf("GRID=7.cbl")), Src("GRID=7.cbl"));
  Verb({RowOf("GRID=7.cbl")}, 7);  // Exclude
  const Strings paths = Paths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), Src("GRID=7.cbl")), 0);
  // This is the file that would have gone if the name had been taken for the id.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), Src("f7.cbl")), 1);
  EXPECT_TRUE(fs::exists(root / "src" / "GRID=7.cbl")) << "exclusion leaves the file on disk";
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
}

TEST_F(ProjectTest, RefusalsOfTheProjectDialog) {
  Write(root / "src" / "a.cbl", "x\n");
  // gone.cbl is never made on disk: opening a project does not ask whether its files exist, the
  // verbs do.
  OpenWith("File=" + Src("gone.cbl") + "\nFile=" + Src("a.cbl") + "\n");
  // The row texts stay valid through the whole test because no verb used here changes the paths or
  // their order.
  const std::string a = RowOf("a.cbl"), gone = RowOf("gone.cbl");
  // No row.
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .popupItem = 3}});
  Answer("<Esc>");
  Shown().clear();
  DlgProjectShow(&s);
  EXPECT_EQ(Shown(), Strings{"Select file before requesting operation."});
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  // A missing file stops the rows after it (Print never reaches a.cbl, which
  // would say what the print gave).
  Verb({gone, a}, 8, "<Esc>");
  EXPECT_EQ(Shown(), Strings{"File " + Src("gone.cbl") + " does not currently exist"});
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  // Delete of several rows: No to the one question deletes nothing.
  VarSetValue(&s, "ZFLIST.CONFIRMDELETE", "TRUE");
  // One question stands for the whole selection, and it comes before any file is touched.
  Verb({a, gone}, 6, "<Tab><Enter>");
  EXPECT_EQ(Shown(), Strings{"OK to delete all files in selection?"});
  EXPECT_TRUE(fs::exists(root / "src" / "a.cbl"));
  // One row: its own question; No keeps it.
  Verb({a}, 6, "<Tab><Enter>");
  EXPECT_EQ(Shown(), Strings{"OK to delete " + Src("a.cbl") + "?"});
  EXPECT_TRUE(fs::exists(root / "src" / "a.cbl"));
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  // Yes deletes the file; it stays in the project.
  Verb({a}, 6, "<Enter>");
  EXPECT_EQ(Shown(), Strings{"OK to delete " + Src("a.cbl") + "?"});
  EXPECT_FALSE(fs::exists(root / "src" / "a.cbl"));
  // Deleting acts on the disk and not on the project, while Exclude does the reverse.
  EXPECT_EQ(Paths(), (Strings{Src("gone.cbl"), Src("a.cbl")}));
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  // Without confirmation nothing is asked.
  Write(root / "src" / "a.cbl", "x\n");
  VarSetValue(&s, "ZFLIST.CONFIRMDELETE", "FALSE");
  // No keys are queued, so a question asked in spite of the setting would show up in Shown.
  Verb({a}, 6);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(fs::exists(root / "src" / "a.cbl"));
  // The commands posted so far are taken away before the dialog is shown again.
  Posted();
  // Closing the dialog closes the project.
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .outcome = kDlgClosed}});
  DlgProjectShow(&s);
  EXPECT_EQ(s.project, nullptr);
}

TEST_F(ProjectTest, EditAndBrowseOpenTheFileOverTheProject) {
  Write(root / "src" / "a.cbl", "x\n");
  OpenWith("File=" + Src("a.cbl") + "\n");
  for (const bool browse : {false, true}) {
    // Item 1 edits and item 2 browses; both must give a task on the same path that differs in its
    // browse flag.
    Verb({RowOf("a.cbl")}, browse ? 2 : 1);
    Task* task = SessionGetCurrentTask(&s);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(TaskGetPath(task), Src("a.cbl"));
    EXPECT_EQ(task->browse, browse);
    EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(&s), "task"));
    EXPECT_TRUE(Posted().empty()) << "the task is on top; the project comes back when it ends";
    EXPECT_NE(s.project, nullptr);
    // The second pass needs a session without the first task and its frames. The project is left
    // open, so its rows can be used again.
    DestroyTask(task);
    FrameClearAll(&s);
  }
}

// Copy and rename run the file operations with their own dialogs; the
// project keeps its paths and comes back.
TEST_F(ProjectTest, CopyAndRenameRunTheFileOperations) {
  Write(root / "src" / "a.cbl", "a bytes\n");
  OpenWith("File=" + Src("a.cbl") + "\n");
  const std::string a = RowOf("a.cbl");
  // Three replies are needed: the choice in the project, the filled COPY dialog, and a close for
  // the COPY dialog that comes again after the copy.
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .values = {{"PROJECT.LIST", a}}, .popupItem = 3},
                        {.dialog = "COPY", .values = {{"ZCOPY.TO", Src("copy.cbl")}, {"ZCOPY.OVERWRITE", "FALSE"}}},
                        {.dialog = "COPY", .outcome = kDlgClosed}});
  DlgProjectShow(&s);
  EXPECT_EQ(Read(root / "src" / "copy.cbl"), "a bytes\n");
  // Other commands may have been posted by the copy, so just the last one, which brings the
  // project back, is compared.
  EXPECT_EQ(Posted().back(), "DIALOG PROJECT");
  FrameClearAll(&s);
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .values = {{"PROJECT.LIST", a}}, .popupItem = 5},
                        {.dialog = "RENAME", .values = {{"RENAME.NEW", "b.cbl"}}}});
  DlgProjectShow(&s);
  EXPECT_FALSE(fs::exists(root / "src" / "a.cbl"));
  EXPECT_EQ(Read(root / "src" / "b.cbl"), "a bytes\n");
  // The project still names a.cbl, which is no longer on disk: a rename does not follow into the
  // paths.
  EXPECT_EQ(Paths(), Strings{Src("a.cbl")});
  EXPECT_EQ(Posted().back(), "DIALOG PROJECT");
  // A reply left over would mean that one of the scripted dialogs was not shown.
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_TRUE(Shown().empty());
}

FileChooserResult g_chosen;
FileChooserRequest g_asked;
// Stands in for the file chooser. As a free function it cannot reach the fixture, so it returns
// g_chosen and leaves the request in g_asked for the test to look at.
FileChooserResult FakeChooser(Session*, const FileChooserRequest& request) {
  g_asked = request;
  return g_chosen;
}

TEST_F(ProjectTest, AddAndAddBulk) {
  Answer("<Esc>");
  ProjectAddFiles(&s, true);
  EXPECT_EQ(Shown(), Strings{"Must open project before adding files."});
  for (const char* name : {"b.cbl", "a.cbl", "c.txt"}) Write(root / "src" / name, "x\n");

  Shown().clear();
  // Opening an empty project shows a hint in a box, so the key must be waiting before OpenWith.
  Answer("<Esc>");
  OpenWith("");
  EXPECT_EQ(Shown(), Strings{"Click on 'Add' or 'AddBulk' to add files to project."});
  // The registered chooser is kept and put back after the dialog, because the step with Esc needs
  // the real one.
  const FileChooserFunction real = FileChooserRegistered();
  FileChooserRegister(FakeChooser);
  g_chosen = {{Src("c.txt"), Src("a.cbl")}, 2, false};
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .button = "Add"}});
  Shown().clear();
  DlgProjectShow(&s);
  FileChooserRegister(real);
  EXPECT_EQ(g_asked.title, "Navigate to directory, select files to add (ESC to cancel)");
  EXPECT_EQ(g_asked.directory, "/");
  EXPECT_TRUE(g_asked.multiple);
  // The files are added in the order the chooser gave them, not sorted.
  EXPECT_EQ(Paths(), (Strings{Src("c.txt"), Src("a.cbl")}));
  // The directory of the chosen files and the filter number 2 are remembered in variables.
  EXPECT_EQ(Get("ZLAST.PROJ.PATH"), (root / "src").string());
  EXPECT_EQ(Get("ZLAST.PROJ.FILTER"), "2");
  EXPECT_TRUE(VarLookup(&s, "ZLAST.PROJ.PATH")->persist);
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});

  // Esc in the chooser itself: the project list is asked for once, and no
  // frame is left behind.
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .button = "Add"}, {.dialog = "OPENFILES", .outcome = kDlgClosed}});
  DlgProjectShow(&s);
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);

  // In bulk: the files of the directory that match the mask, a duplicate refused.
  DlgScriptInstall(&s, {{.dialog = "PROJECT", .button = "AddBulk"},
                        {.dialog = "PROJADD",
                         .values = {{"PROJADD.PATH", (root / "src").string()}, {"PROJADD.FILEMASK", "*.cbl"}}}});
  Answer("<Esc>");
  DlgProjectShow(&s);
  EXPECT_EQ(Shown(), Strings{"'" + Src("a.cbl") + "' already in project."});
  EXPECT_EQ(Paths(), (Strings{Src("c.txt"), Src("a.cbl"), Src("b.cbl")}));
  EXPECT_EQ(Posted(), Strings{"DIALOG PROJECT"});
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr) << "no frame of ProjAdd or of the project is left behind";

  // A path too long for a project file's line is refused.
  Shown().clear();
  Answer("<Esc>");
  // The path has 251 characters and the File= prefix makes 256, one more than a line may have.
  // Written all the same, it would make the project impossible to open again.
  EXPECT_EQ(ProjectAddFile(&s, "/" + std::string(250, 'x'), true), -1);
  EXPECT_EQ(Shown(), Strings{"'/" + std::string(250, 'x') + "' is too long for a project file."});

  ProjectClose(&s);
  // The refused duplicate and the refused long path have left no trace in the file, and the order
  // is that of adding.
  EXPECT_EQ(Read(root / "user" / "WORK.prj"),
            "File=" + Src("c.txt") + "\nFile=" + Src("a.cbl") + "\nFile=" + Src("b.cbl") + "\n");
}

}  // namespace
