// Printing from a file list: the line command P on a file, and PRINT of the
// listing through a private work file; the documents read back by pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/print.h"
#include "platform/backend/headless.h"
#include "tests/support/driver.h"
#include "tests/support/pdftext.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
void Record(std::string_view text, int) { g_boxes.emplace_back(text); }

long MainProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && m.id == 0) return ExecPrimaryCommand(win, m.text);
  return WinDefaultProc(win, m);
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FileListPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
    auto b = std::make_unique<HeadlessBackend>(24, 80);
    backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"PrintTestMain", MainProc, 7, false});
    WinRegisterClass({"KOVFileList", FileListWndProc, 7, false});
    s->mainWindow = WinCreate("PrintTestMain", "", WsScreen | WsVisible, {0, 0, 24, 80});
    SessionMarkWindow(s->mainWindow, s);
    for (auto [name, value] :
         {std::pair{"ZFLIST.SHOW.DIRS", "TRUE"}, {"ZFLIST.SHOW.FILES", "TRUE"}, {"ZFLIST.EXTSEPARATE", "FALSE"},
          {"ZFLIST.FORMAT.DATE", "ISO"}, {"ZPATH.FILEPROFILES", KOV_SOURCE_DIR "/share/profiles"},
          {"ZPATH.PRINTSTYLES", KOV_SOURCE_DIR "/share/profiles"}, {"ZPRNSTYLE", "DEFAULT"},
          {"ZFONT.PRINT", "Courier,10"}}) {
      VarSetValue(s, name, value);
    }
    fs::create_directories(top / "list");
    VarSetValue(s, "ZFLIST.PATH", (top / "list").string());
    fs::create_directories(top / "list" / "sub");
    std::ofstream(top / "list" / "notes.txt") << "first line\nsecond line\n";
    std::ofstream(top / "list" / "empty.txt");
    // A stand-in spooler that keeps the document it is given, and a private
    // runtime directory for the work files.
    fs::create_directories(top / "bin");
    std::ofstream(top / "bin" / "lp") << "#!/bin/sh\nfor f; do :; done\ncp \"$f\" \"" << (top / "got.pdf").string()
                                      << "\"\n";
    fs::permissions(top / "bin" / "lp", fs::perms::owner_all);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((top / "bin").string() + ":" + oldPath).c_str(), 1);
    fs::create_directories(top / "run");
    fs::permissions(top / "run", fs::perms::owner_all);
    oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", (top / "run").string().c_str(), 1);
    s->printSetup = PrintSetup{"office", "", 1};
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    if (oldRuntime.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    MessageSetObserver(nullptr);
    while (SessionGetFileList(s)) FileListEnd(s);
    FrameClearAll(s);
    LayerTerm();
    delete s;
    fs::remove_all(top);
  }
  FileListView* Open() {
    EXPECT_EQ(FileListCreate(s, 1), 0);
    MsgLoopDrain();
    return SessionGetFileList(s);
  }
  void Answer(const std::string& keys) {
    for (const InputEvent& e : KeyNotationParse(keys)) backend->Push(e);
  }
  DIRLISTENTRY* Entry(std::string_view name) {
    FileListView* v = SessionGetFileList(s);
    for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files})
      for (void* p = ListFirst(l); p; p = ListNext(p))
        if (static_cast<DIRLISTENTRY*>(p)->name == name) return static_cast<DIRLISTENTRY*>(p);
    return nullptr;
  }
  int Row(std::string_view name) {
    FileListView* v = SessionGetFileList(s);
    for (int r = 0; r < v->rows; ++r)
      if (v->rowEntries[static_cast<size_t>(r)] && v->rowEntries[static_cast<size_t>(r)]->name == name) return r;
    return -1;
  }
  // Runs a line command typed on the row of the entry (the list scrolled to
  // its top first); the boxes it showed.
  Strings LineCommand(std::string_view name, std::string_view command, int boxes = 0) {
    RunCommand("TOP");
    g_boxes.clear();
    fs::remove(top / "got.pdf");
    EXPECT_TRUE(FileListTypeLineCommand(s, Row(name), command)) << name;
    for (int i = 0; i < boxes; ++i) Answer("<Enter>");
    FileListRunLineCommands(s);
    MsgLoopDrain();
    return g_boxes;
  }
  Strings RunCommand(std::string_view line, int boxes = 0) {
    g_boxes.clear();
    fs::remove(top / "got.pdf");
    for (int i = 0; i < boxes; ++i) Answer("<Enter>");
    FileListCommand(s, line);
    MsgLoopDrain();
    return g_boxes;
  }

  Session* s = new Session{};
  HeadlessBackend* backend = nullptr;
  fs::path top = MakeTempDir("kov-flprint-");
  std::string oldPath, oldRuntime;
};

TEST_F(FileListPrintTest, PrintsTheFileOfTheRow) {
  Open();
  EXPECT_EQ(LineCommand("notes.txt", "p"), Strings{});
  const Strings text = PdfText(top / "got.pdf");
  ASSERT_GE(text.size(), 2u);
  // The delivered style heads each page with the path; the records follow.
  EXPECT_NE(text.front().find((top / "list" / "notes.txt").string()), std::string::npos) << text.front();
  EXPECT_EQ(Strings(text.begin() + 1, text.begin() + 3), (Strings{"first line", "second line"}));
  EXPECT_EQ(Entry("notes.txt")->action, kDirActionPrinted);

  // An empty file has nothing to print; a directory cannot be printed; a file
  // gone since the list was made is reported.
  const std::string empty = (top / "list" / "empty.txt").string();
  EXPECT_EQ(LineCommand("empty.txt", "P", 1), Strings{"'" + empty + "' has no records to print."});
  EXPECT_EQ(Entry("empty.txt")->action, 0);
  EXPECT_EQ(LineCommand("sub", "p", 1), Strings{"Print not available for directories."});
  fs::remove(top / "list" / "notes.txt");
  const std::string gone = (top / "list" / "notes.txt").string();
  EXPECT_EQ(LineCommand("notes.txt", "p", 1), Strings{gone + " does not exist."});
  EXPECT_FALSE(fs::exists(top / "got.pdf"));
}

TEST_F(FileListPrintTest, PrintOfTheListingLeavesNoFileBehindAndTouchesNoneOfTheUsers) {
  std::ofstream(top / "list" / "mine.lst") << "keep me";
  std::ofstream(top / "list" / "KOVFILELIST.TXT") << "keep me too";
  Open();
  for (const char* line : {"PRINT", "PRINT mine.lst"}) {
    EXPECT_EQ(RunCommand(line), Strings{}) << line;
    const Strings text = PdfText(top / "got.pdf");
    const auto has = [&](const std::string& want) {
      for (const std::string& l : text)
        if (l.find(want) != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(has("// File List for: " + (top / "list").string() + "/*.*")) << line;
    EXPECT_TRUE(has("notes.txt")) << line;
    EXPECT_TRUE(has("// 1 directories, 4 files")) << line;
    // The work file is gone, and the user's files are as they were.
    EXPECT_TRUE(fs::is_empty(top / "run" / "kov45l")) << line;
    EXPECT_EQ(Slurp(top / "list" / "mine.lst"), "keep me");
    EXPECT_EQ(Slurp(top / "list" / "KOVFILELIST.TXT"), "keep me too");
  }
}

}  // namespace
