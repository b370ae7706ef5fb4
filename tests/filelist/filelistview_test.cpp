// The file-list rows, columns and status line, and the view made from the
// ZFLIST variables on a fixture directory, on the headless screen.
#include "filelist/filelistrows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/frames.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/backend/headless.h"
#include "platform/combobox.h"
#include "platform/editfield.h"
#include "platform/scrollbar.h"
#include "tests/support/filelist_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

DIRLISTENTRY* Add(DirList* list, const std::string& name, std::uint64_t size = 0, bool directory = false) {
  DIRLISTENTRY* e = DirListAdd(list, directory);
  e->name = name;
  e->ext = FileNameGetExt(name);
  DirEntrySetSize(e, size);
  e->year = 2023;
  e->month = 11;
  e->day = 4;
  e->hour = 0;
  e->minute = 5;
  e->second = 9;
  return e;
}

class FileListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
    view.dirList = new DirList;
    view.dirList->baseDirectory = "/data/src/";
    view.dirList->pattern = "*.c";
    view.rows = 10;
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    DirListFree(view.dirList);
    delete s;
  }
  Session* s = new Session{};
  FileListView view;
};

TEST(FileListFormat, ThousandsAndDates) {
  const std::pair<std::uint64_t, const char*> numbers[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
      {18446744073709551615u, "18,446,744,073,709,551,615"},
  };
  for (auto [n, text] : numbers) {
    EXPECT_EQ(FormatThousands(n), text);
    EXPECT_EQ(ThousandsWidth(n), static_cast<int>(std::string(text).size()));
  }

  DIRLISTENTRY e;
  e.year = 2023, e.month = 11, e.day = 4, e.minute = 5, e.second = 9;
  struct Case {
    int hour;
    const char* form;
    const char* text;
  };
  const Case cases[] = {
      {0, "USA", "11/04/2023   0:05AM"},   {12, "USA", "11/04/2023  12:05PM"},  {23, "USA", "11/04/2023  11:05PM"},
      {7, "EUR", " 4.11.2023   7.05.09"},  {7, "ISO", "2023-11-04  07.05.09"},  {7, "JIS", "2023-11-04  07:05:09"},
      // An unknown form is padded to the column, so what follows stays in place.
      {7, "XYZ", "\\????  ??:??:??     "}, {7, "usa", "\\????  ??:??:??     "},
  };
  for (const Case& c : cases) {
    e.hour = c.hour;
    EXPECT_EQ(FileListDateText(&e, c.form), c.text) << c.form << c.hour;
    EXPECT_EQ(FileListDateText(&e, c.form).size(), static_cast<size_t>(FileListDateWidth(c.form)));
  }
  // Fields out of their usual ranges are written as they are, however wide.
  DIRLISTENTRY odd;  // all zeros: a time the system could not convert
  EXPECT_EQ(FileListDateText(&odd, "ISO"), "0000-00-00  00.00.00");
  odd.year = 12345, odd.month = 1, odd.day = 2;
  EXPECT_EQ(FileListDateText(&odd, "EUR"), " 2.01.12345   0.00.00");
  odd.year = -5;
  EXPECT_EQ(FileListDateText(&odd, "JIS"), "-005-01-02  00:00:00");
}

TEST_F(FileListRowsTest, PropertyTextsAndTheirColumns) {
  VarSetValue(s, "ZFLIST.FORMAT.DATE", "EUR");
  Add(view.dirList, "sub", 0, true);
  Add(view.dirList, "main.c", 1234567)->readOnly = true;
  Add(view.dirList, ".x", 7)->hidden = true;
  FileListPrepareRows(s, &view);
  EXPECT_EQ(view.sizeWidth, 9);
  EXPECT_EQ(view.dateWidth, 20);
  auto* dir = static_cast<DIRLISTENTRY*>(ListFirst(&view.dirList->directories));
  auto* main = static_cast<DIRLISTENTRY*>(ListFirst(&view.dirList->files));
  auto* hidden = static_cast<DIRLISTENTRY*>(ListNext(main));
  EXPECT_EQ(dir->properties, "    <DIR>   4.11.2023   0.05.09  ....  .......  ");
  EXPECT_EQ(main->properties, "1,234,567   4.11.2023   0.05.09  .R..  .......  ");
  EXPECT_EQ(hidden->properties, "        7   4.11.2023   0.05.09  ...H  .......  ");
  EXPECT_EQ(view.propertiesWidth, 56);

  // Directories only: "<DIR>" fills a size column five wide.
  view.showFiles = false;
  FileListPrepareRows(s, &view);
  EXPECT_EQ(view.sizeWidth, 5);
  EXPECT_TRUE(dir->properties.starts_with("<DIR>  "));
}

TEST_F(FileListRowsTest, ActionWords) {
  DIRLISTENTRY* one = Add(view.dirList, "one.c");
  DIRLISTENTRY* many = Add(view.dirList, "many.c");
  DIRLISTENTRY* changed = Add(view.dirList, "chg.c");
  DIRLISTENTRY* none = Add(view.dirList, "none.c");
  one->action = many->action = kDirActionFound;
  one->hitCount = 1;
  many->hitCount = 12;
  changed->action = kDirActionChanged;
  changed->hitCount = 123456789;
  none->action = kDirActionFound;  // no hits: no word
  EXPECT_EQ(FileListActionWord(one, 7), "FindHit");
  EXPECT_EQ(FileListActionWord(many, 7), "12Fnd");
  EXPECT_EQ(FileListActionWord(changed, 7), "1234567");
  EXPECT_EQ(FileListActionWord(none, 7), "");
  for (auto [code, word] : {std::pair{kDirActionUserCommand, "UserCmd"}, {kDirActionSearchHit, "SrchHit"},
                            {kDirActionBrowsed, "Browsed"}, {kDirActionCreated, "Created"}}) {
    none->action = code;
    EXPECT_EQ(FileListActionWord(none, 7), word);
  }
  none->action = kDirActionFound;

  FileListPrepareRows(s, &view);
  const size_t at = static_cast<size_t>(view.sizeWidth + view.dateWidth + view.attrWidth + 6);
  view.actionsDirty = true;
  VarSetValue(s, "ZFLIST.INCLUDE.ACTION", "FALSE");
  FileListWriteActionWords(s, &view);
  EXPECT_EQ(one->properties.substr(at, 7), ".......");
  EXPECT_FALSE(view.actionsDirty);

  VarSetValue(s, "ZFLIST.INCLUDE.ACTION", "TRUE");
  view.actionsDirty = true;
  FileListWriteActionWords(s, &view);
  EXPECT_EQ(one->properties.substr(at), "FindHit  ");
  EXPECT_EQ(many->properties.substr(at), "12Fnd    ");
  // An action without a word still clears the dots.
  EXPECT_EQ(none->properties.substr(at), "         ");
  // A word written over another is not mixed with it.
  one->hitCount = 3;
  view.actionsDirty = true;
  FileListWriteActionWords(s, &view);
  EXPECT_EQ(one->properties.substr(at), "3Fnd     ");
}

TEST_F(FileListRowsTest, NameColumnsAndShortenedNames) {
  Add(view.dirList, "averyverylongdirectoryname", 0, true);
  Add(view.dirList, "ABCDEFGHIJ.TXT", 1);
  Add(view.dirList, "a.c", 1);
  Add(view.dirList, "README", 1);
  view.maxNameWidth = 8;
  view.extSeparate = true;
  view.maxExtWidth = 6;
  FileListColumnWidths(&view);
  EXPECT_EQ(view.nameWidth, 8);
  EXPECT_EQ(view.extWidth, 3);
  EXPECT_EQ(FileListNameCellWidth(&view), 8 + 4 + 2);
  FileListCount(&view);
  FileListFillRows(&view);
  Strings names;
  for (int r = 0; r < view.rows; ++r) names.push_back(FileListNameText(&view, view.rowEntries[static_cast<size_t>(r)]));
  EXPECT_EQ(names, (Strings{"avery...", "ABCDE...", "a        c", "README", "        ", "        ", "        ",
                            "        ", "        ", "        "}));

  view.extSeparate = false;
  view.maxNameWidth = 30;
  FileListColumnWidths(&view);
  EXPECT_EQ(view.nameWidth, 26);
  EXPECT_EQ(view.extWidth, 0);

  // Rows start at topIndex; only as many as fit.
  view.rows = 2;
  view.topIndex = 2;
  FileListFillRows(&view);
  EXPECT_EQ(view.rowEntries[0]->name, "a.c");
  EXPECT_EQ(view.rowEntries[1]->name, "README");
  EXPECT_EQ(view.rowEntries[2], nullptr);
}

TEST_F(FileListRowsTest, StatusLine) {
  struct Case {
    bool dirs, files, locked;
    const char* sortField;
    char direction;
    const char* status;
  };
  Add(view.dirList, "sub", 0, true);
  Add(view.dirList, "a.c", 1500);
  Add(view.dirList, "b.c", 2500);
  Add(view.dirList, "gone.c", 99)->excluded = true;
  const Case cases[] = {
      {true, true, false, "NAME", 'A', "1 dirs,  2 files,  4,000 bytes,  sorted by NAME ASCENDING"},
      {true, false, true, "SIZE", 'D', "1 dirs,  locked,  sorted by SIZE DESCENDING"},
      {false, true, false, "EXT", 'A', "2 files,  4,000 bytes,  sorted by EXT ASCENDING"},
      // Not sorted (a cancelled build): the field is empty.
      {true, true, false, "", 0, "1 dirs,  2 files,  4,000 bytes,  sorted by  "},
      // Nothing shown: the directory and the mask.
      {false, false, false, "NAME", 'A', "/data/src/*.c"},
  };
  for (const Case& c : cases) {
    view.showDirs = c.dirs;
    view.showFiles = c.files;
    view.locked = c.locked;
    view.dirList->sortField = c.sortField;
    view.dirList->sortDirection = c.direction;
    FileListCount(&view);
    FileListFillRows(&view);
    EXPECT_EQ(view.statusText, c.status);
  }
  EXPECT_EQ(view.maxTop, 0);
  view.showDirs = view.showFiles = true;
  FileListCount(&view);
  EXPECT_EQ(view.maxTop, 2);

  // A directory that could not be read is named.
  view.dirList->unreadable = {"/data/src/secret/"};
  FileListFillRows(&view);
  EXPECT_TRUE(view.statusText.ends_with(",  cannot read /data/src/secret/")) << view.statusText;
  view.dirList->unreadable.push_back("/x/");
  FileListFillRows(&view);
  EXPECT_TRUE(view.statusText.ends_with(",  cannot read 2 directories")) << view.statusText;
}

TEST_F(FileListRowsTest, PropertyCellsScrollSidewaysIntoThePath) {
  DIRLISTENTRY* e = Add(view.dirList, "a.c", 5);
  e->dirPath = "/data/src/lib/";
  view.dirList->hasPaths = true;
  FileListPrepareRows(s, &view);
  const std::string properties = e->properties;
  EXPECT_EQ(FileListPropertyText(&view, e), properties + "/data/src/lib/");
  view.hOffset = 10;
  EXPECT_EQ(FileListPropertyText(&view, e), properties.substr(10) + "/data/src/lib/");
  view.hOffset = static_cast<int>(properties.size()) + 5;
  EXPECT_EQ(FileListPropertyText(&view, e), "/src/lib/");
  view.hOffset = 500;
  EXPECT_EQ(FileListPropertyText(&view, e), "");
  EXPECT_EQ(FileListPropertyText(&view, nullptr), std::string(56, ' '));
  EXPECT_EQ(FileListTitleText(s, &view), "Multi-path File List");
  view.dirList->hasPaths = false;
  view.mask = "*.c";
  EXPECT_EQ(FileListTitleText(s, &view), "File List  /data/src/*.c");
}

// ---------------------------------------------------------------------------
// The view on the headless screen

class FileListViewTest : public FileListFixture {
 protected:
  // The commands posted to the main window stay there for the test to read.
  FileListViewTest() : FileListFixture(WinDefaultProc) {}
  void SetUp() override {
    FileListFixture::SetUp();
    g_boxes.clear();
    MessageSetObserver(Record);
    fs::create_directories(top / "lib" / "deep");
    std::ofstream(top / "main.c") << std::string(1234, 'x');
    std::ofstream(top / "util.h") << "x";
    std::ofstream(top / "lib" / "io.c") << "xx";
    std::ofstream(top / "lib" / "deep" / "z.c") << "xxx";
  }
  // Answers the next message box once it waits for a key (keys pushed before
  // would go to the window that has the focus while the list is built).
  std::thread AnswerBox() {
    return std::thread([b = backend] {
      b->WaitIdle();
      InputEvent enter;
      enter.kind = InputEvent::Kind::Key;
      enter.key = Key::Enter;
      b->Push(enter);
    });
  }
  std::vector<std::string> Screen() {
    MsgLoopDrain();
    return backend->ScreenLines();
  }
  Strings Shown() {
    Strings out;
    FileListView* v = SessionGetFileList(s);
    for (int r = 0; r < v->rows && v->rowEntries[static_cast<size_t>(r)]; ++r) {
      const DIRLISTENTRY* e = v->rowEntries[static_cast<size_t>(r)];
      out.push_back(std::string(e->dirPath) + e->name);
    }
    return out;
  }
};

TEST_F(FileListViewTest, AListShowsItsRowsColumnsAndStatusLine) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  ASSERT_TRUE(FrameKindIs(SessionGetTopFrame(s), "filelist"));
  FileListView* v = SessionGetFileList(s);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Shown(), (Strings{"lib", "main.c", "util.h"}));
  EXPECT_EQ(v->statusText, "1 dirs,  2 files,  1,235 bytes,  sorted by NAME ASCENDING");
  EXPECT_EQ(v->rows, 24 - 3);
  EXPECT_FALSE(v->wide);
  const std::vector<std::string> screen = Screen();
  EXPECT_TRUE(screen[0].starts_with("Command")) << screen[0];
  EXPECT_NE(screen[1].find("Name"), std::string::npos) << screen[1];
  for (const char* header : {"Size", "Date", "Attr", "Action"}) EXPECT_NE(screen[1].find(header), std::string::npos) << header;
  EXPECT_TRUE(screen[3].starts_with("    main.c  ")) << screen[3];
  EXPECT_NE(screen[3].find("1,234  "), std::string::npos) << screen[3];
  EXPECT_NE(screen[2].find("<DIR>"), std::string::npos) << screen[2];
  EXPECT_TRUE(screen[23].starts_with("1 dirs,  2 files,  1,235 bytes,  sorted by NAME ASCENDING")) << screen[23];
  EXPECT_EQ(backend->Title(), "LE  File List  " + top.string() + "/*.*");

  // END closes it and what was below shows again.
  FileListEnd(s);
  EXPECT_EQ(SessionGetFileList(s), nullptr);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileListViewTest, BuildsByTheShowFlagsMasksAndRecursion) {
  struct Case {
    const char* dirs;
    const char* files;
    const char* recurs;
    const char* mask;
    Strings shown;
    const char* status;
  };
  const std::string d = top.string() + "/";
  const Case cases[] = {
      {"TRUE", "FALSE", "FALSE", "*.*", {"lib"}, "1 dirs,  sorted by NAME ASCENDING"},
      {"FALSE", "FALSE", "FALSE", "*.*", {}, nullptr},
      {"FALSE", "TRUE", "FALSE", "*.c util.*", {"main.c", "util.h"}, nullptr},
      {"FALSE", "TRUE", "FALSE", "*.c;*.zz", {"main.c"}, nullptr},
      // Recursive with files only: every file with its own directory, no directories.
      {"FALSE", "TRUE", "TRUE", "*.c", {d + "main.c", d + "lib/io.c", d + "lib/deep/z.c"}, nullptr},
      {"TRUE", "TRUE", "TRUE", "*.c", {d + "lib", d + "lib/deep", d + "main.c", d + "lib/io.c", d + "lib/deep/z.c"},
       "2 dirs,  3 files,  1,239 bytes,  locked,  sorted by NAME ASCENDING"},
      // A mask without wildcards in its extension takes exactly that extension.
      {"TRUE", "TRUE", "TRUE", "z.c", {d + "lib", d + "lib/deep", d + "lib/deep/z.c"}, nullptr},
  };
  for (const Case& c : cases) {
    VarSetValue(s, "ZFLIST.SHOW.DIRS", c.dirs);
    VarSetValue(s, "ZFLIST.SHOW.FILES", c.files);
    VarSetValue(s, "ZFLIST.RECURS", c.recurs);
    VarSetValue(s, "ZFLIST.TYPE", c.mask);
    ASSERT_EQ(FileListCreate(s, 1), 0) << c.mask;
    Strings shown = Shown();
    if (std::string(c.recurs) == "TRUE") {
      // Sorted by name, ties by path: compare as sets of paths.
      std::sort(shown.begin(), shown.end());
      Strings want = c.shown;
      std::sort(want.begin(), want.end());
      EXPECT_EQ(shown, want) << c.mask;
    } else {
      EXPECT_EQ(shown, c.shown) << c.dirs << c.files << c.mask;
    }
    const std::string& status = SessionGetFileList(s)->statusText;
    if (c.status) {
      EXPECT_EQ(status, c.status);
    } else if (c.shown.empty()) {
      EXPECT_EQ(status, top.string() + "/" + c.mask);
    }
    FileListEnd(s);
  }
  EXPECT_TRUE(g_boxes.empty());

  // A directory mask keeps the files of the directories whose names begin as
  // it does (and of the listed path itself).
  VarSetValue(s, "ZFLIST.SHOW.DIRS", "FALSE");
  VarSetValue(s, "ZFLIST.DIRMASK", "d*");
  VarSetValue(s, "ZFLIST.TYPE", "*.c");
  ASSERT_EQ(FileListCreate(s, 1), 0);
  Strings shown = Shown();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (Strings{d + "lib/deep/z.c", d + "main.c"}));
  FileListEnd(s);
  VarSetValue(s, "ZFLIST.DIRMASK", "*.*");
  VarSetValue(s, "ZFLIST.SHOW.DIRS", "TRUE");

  // A recursive list takes one mask only, whether ';' or a blank separates them.
  for (const char* mask : {"*.c;*.h", "*.c *.h"}) {
    g_boxes.clear();
    VarSetValue(s, "ZFLIST.TYPE", mask);
    std::thread answer = AnswerBox();
    const int rc = FileListCreate(s, 1);
    answer.join();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(g_boxes, Strings{"Not allowed to specify compound file type in recursive File List."});
    EXPECT_EQ(SessionGetFileList(s), nullptr);
    EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  }

  // A relative path ends the list with the message.
  g_boxes.clear();
  VarSetValue(s, "ZFLIST.RECURS", "FALSE");
  VarSetValue(s, "ZFLIST.PATH", "relative");
  std::thread answer = AnswerBox();
  const int rc = FileListCreate(s, 1);
  answer.join();
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(g_boxes, Strings{"Path must be in form 'drive:\\...' or '\\\\server\\..."});
  EXPECT_EQ(SessionGetFileList(s), nullptr);
}

// A multi-path list whose second path is refused frees what the first built.
TEST_F(FileListViewTest, AMultiPathListWithABadPathEndsCleanly) {
  VarSetValue(s, "ZMULT.PATH.1", top.string());
  VarSetValue(s, "ZMULT.PATH.2", "not/absolute");
  std::thread answer = AnswerBox();
  const int rc = FileListCreate(s, 2);
  answer.join();
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(SessionGetFileList(s), nullptr);

  VarSetValue(s, "ZMULT.PATH.2", (top / "lib").string());
  ASSERT_EQ(FileListCreate(s, 2), 0);
  EXPECT_TRUE(SessionGetFileList(s)->dirList->hasPaths);
  EXPECT_TRUE(SessionGetFileList(s)->wide);
  EXPECT_EQ(backend->Title(), "LE  Multi-path File List");
}

// Dragging the vertical thumb moves the rows; the status line stays.
TEST_F(FileListViewTest, TheThumbScrollsTheRows) {
  for (int i = 0; i < 100; ++i) std::ofstream(top / ("f" + std::to_string(1000 + i))) << "";
  VarSetValue(s, "ZFLIST.SHOW.DIRS", "FALSE");
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  EXPECT_EQ(v->maxTop, 101);
  Msg m;
  m.kind = MsgKind::Scroll;
  m.id = static_cast<int>(ScrollCode::ThumbTrack);
  m.delta = 1;
  m.param = 50;
  WinSend(v->window, m);
  EXPECT_EQ(v->topIndex, 50);
  EXPECT_EQ(v->rowEntries[0]->name, "f1050");
  const std::vector<std::string> screen = Screen();
  EXPECT_TRUE(screen[2].starts_with("    f1050")) << screen[2];
  EXPECT_TRUE(screen[23].starts_with("102 files")) << screen[23];
}

}  // namespace

namespace {

// What the list posted to the main window, in order.
Strings PostedCommands(Session* s) {
  Strings out;
  Msg m;
  while (WinPeek(m, s->mainWindow, MsgKind::Command, true)) out.push_back(m.text);
  return out;
}

Msg RightCtrl(MsgKind kind) {
  Msg m;
  m.kind = kind;
  m.key = Key::Control;
  m.mods = ModCtrl | ModRightCtrl;
  return m;
}

// A resize keeps the cursor on its row of line-command fields, or on the last
// row when fewer are left.
TEST_F(FileListViewTest, AResizeKeepsTheCursorRow) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  MsgLoopDrain();
  FileListFocusRow(s, 2);
  auto resize = [this](int rows, int cols) {
    backend->Resize(rows, cols);
    MsgLoopDrain();
    ExecPrimaryCommand(s->mainWindow, "FILELIST RESIZE");
    MsgLoopDrain();
  };
  resize(30, 100);
  EXPECT_EQ(v->focusRow, 2);
  EXPECT_EQ(WinGetFocus(), v->window);
  resize(5, 100);
  ASSERT_GT(v->rows, 0);
  ASSERT_LT(v->rows, 3);
  EXPECT_EQ(v->focusRow, v->rows - 1);
  EXPECT_EQ(WinGetFocus(), v->window);
}

// A double click on a name opens that entry: the first click selects the row,
// the second runs ENTER on it.
TEST_F(FileListViewTest, ADoubleClickOnANameOpensIt) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  v->clickReady = true;
  Screen();
  PostedCommands(s);
  const Rect at = WinScreenClientRect(v->window);
  InputEvent click;
  click.button = 1;
  click.row = at.row + v->rowsTop + 1;  // main.c
  click.col = at.col + 6;
  for (int i = 0; i < 2; ++i) {
    click.kind = InputEvent::Kind::MouseDown;
    backend->Push(click);
    click.kind = InputEvent::Kind::MouseUp;
    backend->Push(click);
  }
  // The commands the list posts are kept, not run.
  static Strings commands;
  commands.clear();
  const WindowProc before = WinGetProc(s->mainWindow);
  WinSetProc(s->mainWindow, [](WinId win, Msg& m) -> long {
    if (m.kind == MsgKind::Command) {
      commands.push_back(m.text);
      return 0;
    }
    return WinDefaultProc(win, m);
  });
  MsgLoopDrain();
  WinSetProc(s->mainWindow, before);
  EXPECT_EQ(commands, (Strings{"FILELIST OPEN"}));
  ASSERT_NE(v->rowEntries[1], nullptr);
  EXPECT_EQ(v->rowEntries[1]->name, "main.c");
  EXPECT_TRUE(v->rowEntries[1]->selected);
}

// A right click on a row opens the row menu; its verb applies to the
// selected rows by ENTER, as the line commands run.
TEST_F(FileListViewTest, ThePopupMenuVerbAppliesToTheSelection) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  v->clickReady = true;
  FileListMouseSelect(s, 1, 0);  // main.c
  Screen();
  PostedCommands(s);
  // The menu opens at the click; the last item, Xclude, is chosen.
  std::thread answer([b = backend] {
    b->WaitIdle();
    for (int i = 0; i < 10; ++i) {
      InputEvent key;
      key.kind = InputEvent::Kind::Key;
      key.key = i < 9 ? Key::Down : Key::Enter;
      b->Push(key);
    }
  });
  Msg click;
  click.kind = MsgKind::MouseDown;
  click.button = 3;
  click.row = v->rowsTop + 2;
  click.col = 6;
  WinSend(v->window, click);
  answer.join();
  EXPECT_EQ(v->popupVerb, 'X');
  EXPECT_EQ(PostedCommands(s), (Strings{"FILELIST OPEN"}));
  FileListRunLineCommands(s);
  EXPECT_EQ(Shown(), (Strings{"lib", "util.h"}));
  EXPECT_EQ(v->popupVerb, 0);
  // With nothing selected a verb is refused.
  std::thread box = AnswerBox();
  FileListPopupVerb(s, 1);
  FileListRunLineCommands(s);
  box.join();
  EXPECT_EQ(g_boxes, (Strings{"You need to select one or more files before applying a popup menu verb."}));
}

// The right-hand Ctrl acts on its release, as the session's signals say, and
// not after another key came between.
TEST_F(FileListViewTest, TheRightCtrlKeyIsEnterOrNewLineByTheSignals) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  s->winStyleEnter = false;
  s->enterKeyName = "RightCtrl";
  s->newlineKeyName = "Enter";
  PostedCommands(s);
  EXPECT_TRUE(FileListKeyDown(s, RightCtrl(MsgKind::KeyDown)));
  EXPECT_TRUE(FileListKeyUp(s, RightCtrl(MsgKind::KeyUp)));
  EXPECT_EQ(PostedCommands(s), (Strings{"FILELIST OPEN"}));
  // Released again without going down: nothing.
  EXPECT_FALSE(FileListKeyUp(s, RightCtrl(MsgKind::KeyUp)));
  // Another key between disarms it.
  FileListKeyDown(s, RightCtrl(MsgKind::KeyDown));
  Msg other;
  other.kind = MsgKind::KeyDown;
  other.key = Key::Home;
  FileListKeyDown(s, other);
  EXPECT_FALSE(FileListKeyUp(s, RightCtrl(MsgKind::KeyUp)));
  EXPECT_EQ(PostedCommands(s), Strings{});
  // As the carriage-return signal it moves to the next field.
  s->enterKeyName = "Enter";
  s->newlineKeyName = "RightCtrl";
  FileListFocusRow(s, -1);
  FileListKeyDown(s, RightCtrl(MsgKind::KeyDown));
  FileListKeyUp(s, RightCtrl(MsgKind::KeyUp));
  EXPECT_EQ(v->focusRow, 0);
  // Windows-style Enter: the key is an ordinary Ctrl.
  s->winStyleEnter = true;
  FileListKeyDown(s, RightCtrl(MsgKind::KeyDown));
  EXPECT_FALSE(FileListKeyUp(s, RightCtrl(MsgKind::KeyUp)));
  EXPECT_EQ(v->focusRow, 0);
  EXPECT_TRUE(g_boxes.empty());
}

// The arrows in the command field go to the rows, as they do in a task's
// command field: they do not step through the field's command history.
TEST_F(FileListViewTest, TheArrowsInTheCommandFieldGoToTheRows) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  const WinId field = ComboGetEdit(v->commandField);
  auto press = [&](Key key) {
    Msg m;
    m.kind = MsgKind::KeyDown;
    m.key = key;
    WinSend(WinGetFocus(), m);
  };
  FileListFocusRow(s, -1);
  ASSERT_EQ(WinGetFocus(), field);
  press(Key::Down);
  EXPECT_EQ(v->focusRow, 0);
  FileListFocusRow(s, -1);
  press(Key::Up);
  EXPECT_EQ(v->focusRow, v->rows - 1);
  // The drop-down still opens on Alt+Down.
  FileListFocusRow(s, -1);
  Msg alt;
  alt.kind = MsgKind::KeyDown;
  alt.key = Key::Down;
  alt.mods = ModAlt;
  WinSend(field, alt);
  EXPECT_EQ(v->focusRow, -1);
}

// Home and Insert in the command field are the list's keys, not the field's:
// Home only keeps the focus in the field, Insert cannot switch to overtype.
TEST_F(FileListViewTest, HomeAndInsertInTheCommandFieldAreTheLists) {
  ASSERT_EQ(FileListCreate(s, 1), 0);
  FileListView* v = SessionGetFileList(s);
  const WinId field = ComboGetEdit(v->commandField);
  FileListFocusRow(s, -1);
  ComboSetText(v->commandField, "up 5");
  EditSetSel(field, -1, -1);
  Msg key;
  key.kind = MsgKind::KeyDown;
  key.key = Key::Home;
  WinSend(field, key);
  int start = 0, end = 0;
  EditGetSel(field, start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(WinGetFocus(), field);
  key.key = Key::Insert;
  std::thread box = AnswerBox();
  WinSend(field, key);
  box.join();
  EXPECT_FALSE(EditGetModel(field)->overtype);
  EXPECT_EQ(g_boxes, (Strings{"Overtype mode not supported in this field."}));
  EXPECT_EQ(ComboGetText(v->commandField), "up 5");
}

}  // namespace
