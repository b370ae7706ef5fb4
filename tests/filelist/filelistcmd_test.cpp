// The file-list command interpreter and its commands, the listing file, the
// line commands and the selection, scrolling and the keys, and renaming every
// file to one case, on a fixture directory shown on the headless screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "platform/backend/headless.h"
#include "platform/combobox.h"
#include "tests/support/filelist_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
// Every message: without a task, those for the message line come in boxes too.
void Record(std::string_view text, int) { g_boxes.emplace_back(text); }

TEST(FileListSplit, StackedCommandsVerbsAndOperands) {
  struct Case {
    const char* line;
    Strings parts;  // verb '|' operands '|' start, for each command
  };
  const Case cases[] = {
      {"s abc", {"SELECT|abc|0"}},
      {"sel", {"SELECT||0"}},
      {"TOP;;;DOWN 5", {"TOP||0", "DOWN|5|6"}},
      {"FIND 'a;b'", {"FIND|'a;b'|0"}},
      {"FIND 'a;b", {"FIND|'a;b|0"}},
      {"find \"x;y\" ;top", {"FIND|\"x;y\" |0", "TOP||12"}},
      {"CONFIRM ON ;TOP", {"CONFIRM|ON |0", "TOP||12"}},
      {"REFRESH;EDIT x", {"REFRESH||0", "EDIT|x|8"}},
      {"  down   3  ", {"DOWN|3  |2"}},
      {"", {}},
      {"   ", {"||3"}},
      {";TOP", {"||0", "TOP||1"}},
  };
  for (const Case& c : cases) {
    Strings got;
    for (const FileListStackedCommand& part : FileListSplitCommands(c.line)) {
      got.push_back(part.verb + "|" + part.operands + "|" + std::to_string(part.start));
    }
    EXPECT_EQ(got, c.parts) << c.line;
  }
}

class FileListCmdTest : public FileListFixture {
 protected:
  void SetUp() override {
    FileListFixture::SetUp();
    g_boxes.clear();
    MessageSetObserver(Record);
    s->enterKeyName = "Enter";
    s->newlineKeyName = "NumKeypadEnter";
    fs::create_directories(top / "sub");
    fs::create_directories(top / "tmp");
    for (int i = 0; i < 30; ++i) {
      std::ofstream(top / ("f" + std::to_string(10 + i) + ".txt")) << std::string(static_cast<size_t>(i), 'x');
    }
  }
};

// 2 directories and 30 files on 21 rows: maxTop 31.
TEST_F(FileListCmdTest, ScrollingCommandsAndTheirOperands) {
  FileListView* v = Open();
  ASSERT_EQ(v->rows, 21);
  ASSERT_EQ(v->maxTop, 31);
  struct Case {
    const char* line;
    int from;
    int top;
    const char* box;
  };
  const Case cases[] = {
      {"TOP;;;DOWN 5", 9, 5, nullptr},
      {"DOWN 0", 3, 4, nullptr},
      {"down", 3, 24, nullptr},
      {"DOWN", 20, 31, nullptr},
      {"DOWN MAX", 0, 11, nullptr},
      {"DOWN M", 0, 11, nullptr},
      {"DOWN 999999999999", 0, 31, nullptr},
      {"DOWN PAGE", 4, 4, "DOWN: 'PAGE' is not a valid parameter."},
      {"UP 2", 4, 2, nullptr},
      {"UP", 25, 4, nullptr},
      {"UP", 21, 0, nullptr},
      {"UP max", 9, 0, nullptr},
      {"UP x", 9, 9, "UP: 'x' is not a valid parameter."},
      {"BOTTOM", 20, 20, nullptr},
      {"BOTTOM", 2, 11, nullptr},
      {"CONFIRM ON ;TOP", 7, 0, "CONFIRM requires one parameter:  P1 = ON | OFF"},
      {"LOCATE f2", 0, 12, nullptr},
      {"LOCATE FILE ", 9, 2, nullptr},
      {"LOCATE dir t", 9, 1, nullptr},
      {"LOCATE DIR f", 9, 9, "Directory name starting with 'F' not found."},
      {"LOCATE FILEx", 9, 9, "Entry name starting with 'FILEX' not found."},
      {"LOCATE", 9, 9, "LOCATE requires one parameter:  P1 = file-name(or prefix)"},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    v->topIndex = c.from;
    if (c.box) Answer("<Enter>");
    Run(c.line);
    EXPECT_EQ(v->topIndex, c.top) << c.line;
    EXPECT_EQ(g_boxes, c.box ? Strings{c.box} : Strings{}) << c.line;
  }
  // The rows follow.
  v->topIndex = 0;
  Run("DOWN 3");
  EXPECT_EQ(v->rowEntries[0]->name, "f11.txt");
  EXPECT_TRUE(backend->ScreenLines()[2].starts_with("    f11.txt")) << backend->ScreenLines()[2];
}

TEST_F(FileListCmdTest, ColumnsScrollSideways) {
  FileListView* v = Open();
  // Columns start at 8 (date), 30 (attributes), 36 (action) and 45 (after them).
  ASSERT_EQ(v->sizeWidth, 5);
  ASSERT_EQ(v->dateWidth, 20);
  struct Case {
    const char* line;
    int from;
    int to;
  };
  const Case cases[] = {
      {"RIGHT", 0, 7},   {"RIGHT", 7, 29},  {"RIGHT", 30, 35}, {"RIGHT", 35, 44}, {"RIGHT", 44, 45},
      {"LEFT", 37, 35},  {"LEFT", 35, 29},  {"LEFT", 5, 0},    {"LEFT", 0, 0},    {"RIGHT 3", 1, 4},
      {"RIGHT 0", 1, 2}, {"LEFT 9", 4, 0},  {"RIGHT 999", 0, v->propertiesWidth - 1},
  };
  for (const Case& c : cases) {
    v->hOffset = c.from;
    Run(c.line);
    EXPECT_EQ(v->hOffset, c.to) << c.line << " from " << c.from;
  }
  Answer("<Enter>");
  Run("RIGHT a");
  EXPECT_EQ(g_boxes, Strings{"RIGHT: 'a' is not a valid parameter."});
}

TEST_F(FileListCmdTest, VariableCommands) {
  Open();
  struct Case {
    const char* line;
    const char* name;
    const char* value;
    const char* box;
  };
  const Case cases[] = {
      {"CONFIRM on", "ZFLIST.CONFIRMDELETE", "TRUE", nullptr},
      {"CONFIRM OFF", "ZFLIST.CONFIRMDELETE", "FALSE", nullptr},
      {"CONFIRM", "ZFLIST.CONFIRMDELETE", "FALSE", "CONFIRM requires one parameter:  P1 = ON | OFF"},
      {"MAXRECLEN 64000", "ZMAXRECLEN", "64000", nullptr},
      {"MAXRECLEN 64001", "ZMAXRECLEN", "64000", "MAXRECLEN may not exceed 64000"},
      {"MAXRECLEN", "ZMAXRECLEN", "64000", "MAXRECLEN requires one parameter:  P1 = max-record-length"},
      // Only a number is a record length: anything else leaves the variable.
      {"MAXRECLEN ABC", "ZMAXRECLEN", "64000", "MAXRECLEN: 'ABC' is not a valid parameter."},
      {"MAXRECLEN 80x", "ZMAXRECLEN", "64000", "MAXRECLEN: '80x' is not a valid parameter."},
      {"MAXRECLEN -5", "ZMAXRECLEN", "64000", "MAXRECLEN: '-5' is not a valid parameter."},
      {"MAXRECLEN 99999999999999999999", "ZMAXRECLEN", "64000", "MAXRECLEN may not exceed 64000"},
      {"MAXRECLEN 0080 ", "ZMAXRECLEN", "80", nullptr},
      {"MAXRECLEN 0", "ZMAXRECLEN", "", nullptr},
      {"IMACRO  init one", "ZIMACRO", "init one", nullptr},
      {"XMACRO leave", "ZXMACRO", "leave", nullptr},
      {"PROFILE cobol", "ZPROFILE", "cobol", nullptr},
      {"PROFILE", "ZPROFILE", "", nullptr},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    if (c.box) Answer("<Enter>");
    Run(c.line);
    EXPECT_EQ(VarGetValue(s, c.name), c.value) << c.line;
    EXPECT_EQ(g_boxes, c.box ? Strings{c.box} : Strings{}) << c.line;
  }
}

// A verb the list does not know hands its own command and the rest of the
// line to the global interpreter; what ran before it stays done.
TEST_F(FileListCmdTest, AnUnknownVerbHandsTheRestOfTheLineOn) {
  FileListView* v = Open();
  FileListTypeLineCommand(s, Row("sub"), "x");
  FileListTypeLineCommand(s, Row("tmp"), "x");
  FileListRunLineCommands(s);
  ASSERT_EQ(v->dirsShown, 0u);
  Run("BOTTOM;FILELIST SHOW");
  EXPECT_EQ(v->topIndex, 0);
  EXPECT_EQ(v->dirsShown, 2u);
  EXPECT_EQ(v->rowEntries[0]->name, "sub");
  // SORT and its variable; a bad order is the sort's message.
  Run("SORT SIZE D");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.SORT"), "SIZE D");
  EXPECT_EQ(v->rowEntries[2]->name, "f39.txt");
  Answer("<Enter>");
  Run("SORT WHAT");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.SORT"), "SIZE D");
  EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(FileListCmdTest, MakeDirAndSelect) {
  FileListView* v = Open();
  struct Case {
    const char* line;
    std::string box;
  };
  const Case cases[] = {
      {"MAKEDIR", "MAKEDIR requires one parameter:  P1=directory-name"},
      {"MAKEDIR new", ""},
      {"MAKEDIR new", "Directory " + top.string() + "/new already exists."},
      {"MAKEDIR f10.txt", "File " + top.string() + "/f10.txt already exists, can not create directory with same name."},
      {"MAKEDIR nowhere/deeper", "Unable to create directory '" + top.string() + "/nowhere/deeper'"},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    if (!c.box.empty()) Answer("<Enter>");
    Run(c.line);
    EXPECT_EQ(g_boxes, c.box.empty() ? Strings{} : Strings{c.box}) << c.line;
  }
  EXPECT_TRUE(fs::is_directory(top / "new"));
  EXPECT_NE(Entry("new"), nullptr);  // the list was refreshed
  // SELECT with a mask lists it over this list.
  Run("sel f2*");
  FileListView* masked = SessionGetFileList(s);
  ASSERT_NE(masked, v);
  EXPECT_EQ(masked->filesShown, 10u);
  EXPECT_EQ(masked->mask, "f2*");
}

// SELECT without a name on a list with no rows has nothing to open.
TEST_F(FileListCmdTest, SelectOnAnEmptyListDoesNothing) {
  VarSetValue(s, "ZFLIST.PATH", (top / "tmp").string());
  FileListView* v = Open();
  ASSERT_EQ(v->rowEntries[0], nullptr);
  Run("SELECT");
  Run("s");
  EXPECT_EQ(SessionGetFileList(s), v);
  EXPECT_EQ(SessionGetTaskCount(s), 0);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileListCmdTest, TheListingFile) {
  fs::remove_all(top / "tmp");
  for (int i = 10; i < 40; ++i) fs::remove(top / ("f" + std::to_string(i) + ".txt"));
  std::ofstream(top / "a-rather-long-name.txt") << "12345";
  std::ofstream(top / "b.c") << std::string(1500, 'b');
  FileListView* v = Open();
  const std::string out = (top / "out" / "list.txt").string();
  fs::create_directories(top / "out");
  Answer("<Enter>");
  Run("LISTTOFILE " + out);
  EXPECT_EQ(g_boxes, Strings{out + " created."});
  std::ifstream in(out, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string heading = "// File List for: " + top.string() + "/*.*";
  const std::string rule = "//" + std::string(heading.size() - 2, '-');
  const std::string summary = "// 1 directories, 2 files, 1,505 bytes";
  const std::string rule2 = "//" + std::string(summary.size() - 2, '-');
  ASSERT_EQ(v->nameWidth, 22);
  const std::string expected = "\n" + rule + "\n" + heading + "\n" + rule + "\n\n" +
                               "sub                     " + Entry("sub")->properties + "\n" +
                               "a-rather-long-name.txt  " + Entry("a-rather-long-name.txt")->properties + "\n" +
                               "b.c                     " + Entry("b.c")->properties + "\n" + "\n" + rule2 + "\n" +
                               summary + "\n" + rule2 + "\n";
  EXPECT_EQ(bytes.str(), expected);

  // Excluded entries are left out and out of the counts; a name longer than
  // its column is cut with "...".
  EXPECT_EQ(FileListWriteEntry(Entry("a-rather-long-name.txt"), 10), "a-rathe...  " + Entry("a-rather-long-name.txt")->properties);
  for (const char* name : {"sub", "a-rather-long-name.txt", "b.c"}) FileListTypeLineCommand(s, Row(name), "X");
  FileListRunLineCommands(s);
  ASSERT_TRUE(FileListToFile(s, out));
  std::ifstream again(out, std::ios::binary);
  std::stringstream bytes2;
  bytes2 << again.rdbuf();
  const std::string zero = "// 0 directories, 0 files, 0 bytes";
  const std::string rule3 = "//" + std::string(zero.size() - 2, '-');
  EXPECT_EQ(bytes2.str(), "\n" + rule + "\n" + heading + "\n" + rule + "\n\n\n" + rule3 + "\n" + zero + "\n" + rule3 + "\n");

  // In the listed directory with a pattern that does not show it.
  g_boxes.clear();
  v->dirList->pattern = "*.c";
  Answer("<Enter>");
  Run("LISTTOFILE mine.lst");
  EXPECT_EQ(g_boxes, Strings{top.string() + "/mine.lst created.\n\nCurrent File List is not displaying this file type."});
  EXPECT_TRUE(fs::exists(top / "mine.lst"));
}

TEST_F(FileListCmdTest, ARecursiveListingHasNoHeaderAndEndsLinesWithTheirDirectory) {
  VarSetValue(s, "ZFLIST.RECURS", "TRUE");
  VarSetValue(s, "ZFLIST.TYPE", "f1*.txt");
  std::ofstream(top / "sub" / "f1z.txt") << "z";
  Open();
  const std::string out = (top / "r.lst").string();
  ASSERT_TRUE(FileListToFile(s, out));
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "");
  std::getline(in, line);
  EXPECT_TRUE(line.starts_with("sub")) << line;
  EXPECT_TRUE(line.ends_with(top.string() + "/")) << line;
  int entries = 0;
  while (std::getline(in, line) && !line.empty()) {
    EXPECT_TRUE(line.ends_with("/")) << line;
    ++entries;
  }
  EXPECT_EQ(entries, 2 + 10);  // tmp, then the ten f1?.txt and sub/f1z.txt less the one line read

  // A relative name is taken in the directory the list was opened on, never
  // in the last one the walk went through; a locked list says it will not show it.
  SessionGetFileList(s)->locked = true;
  SessionGetFileList(s)->dirList->pattern = "*.*";
  Answer("<Enter>");
  Run("LISTTOFILE mine.txt");
  EXPECT_EQ(g_boxes, Strings{top.string() + "/mine.txt created.\n\nCurrent File List locked, will not display this file."});
  EXPECT_TRUE(fs::exists(top / "mine.txt"));
  EXPECT_FALSE(fs::exists(top / "tmp" / "mine.txt"));
  EXPECT_FALSE(fs::exists(top / "sub" / "mine.txt"));
}

TEST_F(FileListCmdTest, RenameToUpperAndLowerCase) {
  for (int i = 10; i < 40; ++i) fs::remove(top / ("f" + std::to_string(i) + ".txt"));
  std::ofstream(top / "Mixed.txt") << "m";
  std::ofstream(top / "a.txt") << "small";
  std::ofstream(top / "A.TXT") << "CAPITAL";
  std::ofstream(top / "DONE.C") << "";
  FileListView* v = Open();
  // Cancel renames nothing.
  Answer("<Esc>");
  Run("ALLUPPER");
  EXPECT_EQ(g_boxes, Strings{"Rename ALL files in current list to ALL uppercase?"});
  EXPECT_TRUE(fs::exists(top / "Mixed.txt"));

  // a.txt would take the name of A.TXT: it stays, and so does A.TXT.
  g_boxes.clear();
  Answer("<Enter><Enter>");
  Run("ALLUPPER");
  EXPECT_EQ(g_boxes, (Strings{"Rename ALL files in current list to ALL uppercase?", "Rename failed."}));
  Strings names;
  for (const auto& e : fs::directory_iterator(top)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"A.TXT", "DONE.C", "MIXED.TXT", "a.txt", "sub", "tmp"}));
  std::ifstream capital(top / "A.TXT");
  std::string text;
  capital >> text;
  EXPECT_EQ(text, "CAPITAL");
  // The list was rebuilt with the new names.
  EXPECT_NE(Entry("MIXED.TXT"), nullptr);

  // Directories keep their names; everything is lower case but for the clash.
  g_boxes.clear();
  fs::remove(top / "a.txt");
  Run("REFRESH");
  Answer("<Enter>");
  Run("ALLLOWER");
  names.clear();
  for (const auto& e : fs::directory_iterator(top)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"a.txt", "done.c", "mixed.txt", "sub", "tmp"}));
  EXPECT_EQ(g_boxes, Strings{"Rename ALL files in current list to ALL lowercase?"});
  // All lower already: nothing is renamed, nothing more is said.
  g_boxes.clear();
  Answer("<Enter>");
  EXPECT_EQ(FileListRenameCase(s, "LOWCASE"), 0);
  EXPECT_EQ(FileListRenameCase(s, "SIDEWAYS"), 0);
  EXPECT_EQ(g_boxes.size(), 1u);
  // A locked list keeps its old names and says so.
  v->locked = true;
  Answer("<Enter><Enter>");
  Run("ALLUPPER");
  EXPECT_EQ(g_boxes.back(), "File List is locked, new names are not displayed.");
  EXPECT_NE(Entry("mixed.txt"), nullptr);
}

TEST_F(FileListCmdTest, TypedLineCommandsAreCheckedAndQueued) {
  FileListView* v = Open();
  Answer("<Enter>");
  EXPECT_FALSE(FileListTypeLineCommand(s, 2, "1"));
  EXPECT_EQ(g_boxes, Strings{"Line command must be alpha character (a..z)."});
  EXPECT_TRUE(v->pendingCommands.empty());
  EXPECT_TRUE(FileListTypeLineCommand(s, 2, " d"));
  EXPECT_EQ(v->rowEntries[2]->pendingCommand, "d");
  EXPECT_EQ(v->pendingCommands.size(), 1u);
  // New text on the row replaces the command; an empty field drops it.
  FileListTypeLineCommand(s, 2, "x");
  EXPECT_EQ(v->pendingCommands.size(), 1u);
  FileListTypeLineCommand(s, 2, "");
  EXPECT_TRUE(v->pendingCommands.empty());
  EXPECT_EQ(v->rowEntries[2]->pendingCommand, "");
  // RESET drops them all and the selection.
  FileListTypeLineCommand(s, 3, "c");
  FileListSelectAdd(s, v->rowEntries[4]);
  Run("RESET");
  EXPECT_TRUE(v->pendingCommands.empty());
  EXPECT_EQ(v->rowEntries[3]->pendingCommand, "");
  EXPECT_FALSE(v->rowEntries[4]->selected);
  EXPECT_FALSE(v->dirList->selectionActive);
}

TEST_F(FileListCmdTest, LineCommandRuns) {
  FileListView* v = Open();
  struct Case {
    Strings typed;  // name=command
    Strings boxes;
    Strings excluded;
  };
  const Case cases[] = {
      // X on a directory and on files, out of their counts.
      {{"sub=x", "f12.txt=X"}, {}, {"sub", "f12.txt"}},
      // A block acts on every entry from its first row to its last, in any case.
      {{"f13.txt=xx", "f15.txt=XX"}, {}, {"f13.txt", "f14.txt", "f15.txt"}},
      // A block runs from the last directory on into the files.
      {{"tmp=XX", "f10.txt=xx"}, {}, {"tmp", "f10.txt"}},
      {{"f13.txt=CC"}, {"End of block for line command 'CC' not found, can not continue."}, {}},
      {{"f13.txt=CC", "f15.txt=MM"}, {"Block line command 'CC' has conflict, can not continue."}, {}},
      {{"f13.txt=q"}, {"'Q' unknown line command."}, {}},
      {{"sub=p"}, {"Print not available for directories."}, {}},
      // A failing command stops those after it.
      {{"f11.txt=q", "f12.txt=x"}, {"'Q' unknown line command."}, {}},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    Run("REFRESH");
    const std::uint64_t bytes = v->bytesShown, dirs = v->dirsShown, files = v->filesShown;
    for (const std::string& t : c.typed) {
      const size_t eq = t.find('=');
      ASSERT_TRUE(FileListTypeLineCommand(s, Row(t.substr(0, eq)), t.substr(eq + 1))) << t;
    }
    for (size_t i = 0; i < c.boxes.size(); ++i) Answer("<Enter>");
    FileListRunLineCommands(s);
    MsgLoopDrain();
    EXPECT_EQ(g_boxes, c.boxes) << c.typed.front();
    Strings excluded;
    std::uint64_t excludedBytes = 0, excludedDirs = 0;
    for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
      for (void* p = ListFirst(l); p; p = ListNext(p)) {
        auto* e = static_cast<DIRLISTENTRY*>(p);
        if (!e->excluded) continue;
        excluded.push_back(e->name);
        excludedBytes += e->size;
        excludedDirs += e->isDirectory;
      }
    }
    EXPECT_EQ(excluded, c.excluded) << c.typed.front();
    EXPECT_EQ(v->dirsShown, dirs - excludedDirs);
    EXPECT_EQ(v->filesShown, files - (excluded.size() - excludedDirs));
    EXPECT_EQ(v->bytesShown, bytes - excludedBytes);
  }
}

TEST_F(FileListCmdTest, DeletionsAreConfirmedOncePerFileBlockOrSelection) {
  FileListView* v = Open();
  VarSetValue(s, "ZFLIST.CONFIRMDELETE", "TRUE");
  // Each answered No: nothing is deleted and nothing else is said.
  for (const char* name : {"f10.txt", "f11.txt", "f12.txt"}) FileListTypeLineCommand(s, Row(name), "d");
  Answer("<Tab><Enter><Tab><Enter><Tab><Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, (Strings{"OK to delete f10.txt?", "OK to delete f11.txt?", "OK to delete f12.txt?"}));
  g_boxes.clear();
  FileListTypeLineCommand(s, Row("f10.txt"), "DD");
  FileListTypeLineCommand(s, Row("f12.txt"), "dd");
  Answer("<Tab><Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, Strings{"OK to delete all files in DD block?"});
  // Yes goes on to the delete.
  g_boxes.clear();
  FileListSelectAdd(s, Entry("f13.txt"));
  FileListSelectAdd(s, Entry("f14.txt"));
  v->popupVerb = 'D';
  Answer("<Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, Strings{"OK to delete all files in selection?"});
  EXPECT_FALSE(fs::exists(top / "f13.txt"));
  EXPECT_FALSE(fs::exists(top / "f14.txt"));
  EXPECT_TRUE(fs::exists(top / "f15.txt"));
  EXPECT_FALSE(v->dirList->selectionActive);
  // A verb with nothing selected.
  g_boxes.clear();
  v->popupVerb = 'C';
  Answer("<Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, Strings{"You need to select one or more files before applying a popup menu verb."});
  EXPECT_EQ(v->popupVerb, 0);
}

TEST_F(FileListCmdTest, OpeningADirectoryAndAFileTogether) {
  FileListView* v = Open();
  FileListTypeLineCommand(s, Row("sub"), "e");
  FileListTypeLineCommand(s, Row("f10.txt"), "s");
  Answer("<Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, Strings{"You can open a sub-directory or file, but not both."});
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), (top / "sub").string());
  // The posted FILELIST NEW shows the directory in a new list over this one.
  MsgLoopDrain();
  FileListView* sub = SessionGetFileList(s);
  ASSERT_NE(sub, v);
  EXPECT_EQ(sub->dirList->baseDirectory, (top / "sub").string() + "/");
  FileListEnd(s);
  // Two directories: only the first opens.
  g_boxes.clear();
  FileListTypeLineCommand(s, Row("sub"), "b");
  FileListTypeLineCommand(s, Row("tmp"), "b");
  Answer("<Enter>");
  FileListRunLineCommands(s);
  EXPECT_EQ(g_boxes, Strings{"Only allowed to open one sub-directory at a time."});
}

TEST_F(FileListCmdTest, SelectingWithTheMouseModifiers) {
  FileListView* v = Open();
  auto selected = [&] {
    Strings out;
    for (void* p = ListFirst(&v->dirList->files); p; p = ListNext(p)) {
      if (static_cast<DIRLISTENTRY*>(p)->selected) out.push_back(static_cast<DIRLISTENTRY*>(p)->name);
    }
    return out;
  };
  FileListMouseSelect(s, Row("f12.txt"), 0);
  FileListMouseSelect(s, Row("f15.txt"), ModShift);
  EXPECT_EQ(selected(), (Strings{"f12.txt", "f13.txt", "f14.txt", "f15.txt"}));
  FileListMouseSelect(s, Row("f12.txt"), 0);  // a plain click on a selected row clears
  EXPECT_EQ(selected(), Strings{});
  FileListMouseSelect(s, Row("f17.txt"), 0);
  FileListMouseSelect(s, Row("f11.txt"), ModCtrl);
  FileListMouseSelect(s, Row("f14.txt"), ModShift);  // from the first selected before it
  EXPECT_EQ(selected(), (Strings{"f11.txt", "f12.txt", "f13.txt", "f14.txt", "f17.txt"}));
  Answer("<Enter>");
  FileListMouseSelect(s, Row("sub"), ModShift);
  EXPECT_EQ(g_boxes, Strings{"Not allowed to select more than one directory."});
}

// Through the window: Tab to the rows, typing, Enter, PgDn with a number, the wheel.
TEST_F(FileListCmdTest, KeysAndTheWheel) {
  FileListView* v = Open();
  Answer("<Tab><Down><Down>x<Down>x<Enter>");
  MsgLoopDrain();
  EXPECT_TRUE(Entry("f10.txt")->excluded);
  EXPECT_TRUE(Entry("f11.txt")->excluded);
  EXPECT_EQ(v->filesShown, 28u);
  EXPECT_EQ(v->focusRow, -1);
  ComboSetText(v->commandField, "5");
  Answer("<PageDown>");
  MsgLoopDrain();
  EXPECT_EQ(v->topIndex, 5);
  EXPECT_EQ(ComboGetText(v->commandField), "");
  Answer("<C-PageDown>");
  MsgLoopDrain();
  EXPECT_EQ(v->topIndex, v->maxTop - v->rows + 1);
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.row = 5;
  wheel.col = 10;
  wheel.delta = 3;
  const int before = v->topIndex;
  backend->Push(wheel);
  MsgLoopDrain();
  EXPECT_EQ(v->topIndex, before - 3);
  // Up on the first field at the top goes to the command field; lower it scrolls.
  v->topIndex = 1;
  FileListRedraw(s);
  Answer("<Tab><Up>");
  MsgLoopDrain();
  EXPECT_EQ(v->topIndex, 0);
  EXPECT_EQ(v->focusRow, 0);
  Answer("<Up>");
  MsgLoopDrain();
  EXPECT_EQ(v->focusRow, -1);
  // Two dots run PARENT (which a recursive list refuses).
  VarSetValue(s, "ZFLIST.RECURS", "TRUE");
  ComboSetText(v->commandField, "..");
  Answer("<Enter><Enter>");
  MsgLoopDrain();
  EXPECT_EQ(g_boxes, Strings{"Back up to parent not allowed in recursive list."});
}

TEST(FileListParent, ParentDirectories) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/src/", "/home/u/"}, {"/home/u/src", "/home/u/"}, {"/home/", "/"}, {"/home//", "/"},
      {"/", ""},                   {"//", ""},                  {"", ""},       {"name", ""},
  };
  for (auto [path, parent] : cases) EXPECT_EQ(PathParentDir(path), parent) << path;
}

// PARENT puts the parent's list in place of this one, whatever lies under it;
// at the root it says so and keeps the list.
TEST_F(FileListCmdTest, ParentShowsTheParentsList) {
  VarSetValue(s, "ZFLIST.PATH", (top / "sub").string());
  FileListView* v = Open();
  ASSERT_EQ(v->dirList->baseDirectory, (top / "sub").string() + "/");
  Run("PARENT");
  FileListView* parent = SessionGetFileList(s);
  ASSERT_NE(parent, nullptr);
  // A new view (the old one's memory may be given to it: its directory tells).
  EXPECT_EQ(parent->dirList->baseDirectory, top.string() + "/");
  EXPECT_EQ(VarGetValue(s, "ZFLIST.PATH"), top.string() + "/");
  EXPECT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));
  EXPECT_EQ(ListNext(parent), nullptr);  // the old view is gone
  EXPECT_TRUE(g_boxes.empty());

  VarSetValue(s, "ZFLIST.PATH", "/");
  FileListView* root = Open();
  Answer("<Enter>");
  Run("PARENT");
  EXPECT_EQ(g_boxes, Strings{"At root directory, can not back up."});
  EXPECT_EQ(SessionGetFileList(s), root);
}

}  // namespace
