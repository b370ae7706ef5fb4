// A session on a 24x80 headless screen with the file list's window class and
// a main window that runs the command texts posted to it, as the program's
// does (or another procedure, for tests that read what is posted); the list
// shows a temporary directory (ZFLIST.PATH) with directories
// and files together, by name, with ISO dates. The helpers open the list,
// answer its message boxes, run its commands and find its entries and rows.
// Each test file records the messages its own way (MessageSetObserver).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "platform/backend/headless.h"
#include "tests/support/driver.h"
#include "tests/support/tempdir.h"

class FileListFixture : public ::testing::Test {
 protected:
  static long RunCommands(WinId win, Msg& m) {
    if (m.kind == MsgKind::Command && m.id == 0) return ExecPrimaryCommand(win, m.text);
    return WinDefaultProc(win, m);
  }

  explicit FileListFixture(WindowProc mainProc = RunCommands) : mainProc(mainProc) {}

  void SetUp() override {
    s->varStore = VarStoreCreate();
    auto b = std::make_unique<HeadlessBackend>(24, 80);
    backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"FileListTestMain", mainProc, 7, false});
    FileListRegisterClass();
    s->mainWindow = WinCreate("FileListTestMain", "", WsScreen | WsVisible, {0, 0, 24, 80});
    SessionMarkWindow(s->mainWindow, s);
    for (auto [name, value] : {std::pair{"ZFLIST.SHOW.DIRS", "TRUE"}, {"ZFLIST.SHOW.FILES", "TRUE"},
                               {"ZFLIST.EXTSEPARATE", "FALSE"}, {"ZFLIST.FORMAT.DATE", "ISO"}}) {
      VarSetValue(s, name, value);
    }
    VarSetValue(s, "ZFLIST.PATH", top.string());
  }

  // Every list is closed, at whatever level of search it stands.
  void TearDown() override {
    MessageSetObserver(nullptr);
    while (FileListView* v = SessionGetFileList(s)) {
      v->searchLevel = 0;
      FileListEnd(s);
    }
    FrameClearAll(s);
    LayerTerm();
    delete s;
    std::filesystem::remove_all(top);
  }

  FileListView* Open() {
    EXPECT_EQ(FileListCreate(s, 1), 0);
    MsgLoopDrain();
    return SessionGetFileList(s);
  }

  // Keys for the message boxes to come (Enter answers OK or Yes).
  void Answer(const std::string& keys) {
    for (const InputEvent& e : KeyNotationParse(keys)) backend->Push(e);
  }

  void Run(std::string_view line) {
    FileListCommand(s, line);
    MsgLoopDrain();
  }

  // The entry of that name in the list, shown or not.
  DIRLISTENTRY* Entry(std::string_view name) {
    FileListView* v = SessionGetFileList(s);
    for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
      for (void* p = ListFirst(l); p; p = ListNext(p)) {
        if (static_cast<DIRLISTENTRY*>(p)->name == name) return static_cast<DIRLISTENTRY*>(p);
      }
    }
    return nullptr;
  }

  // The row on which the entry of that name is shown, or -1.
  int Row(std::string_view name) {
    FileListView* v = SessionGetFileList(s);
    for (int r = 0; r < v->rows; ++r) {
      if (v->rowEntries[static_cast<size_t>(r)] && v->rowEntries[static_cast<size_t>(r)]->name == name) return r;
    }
    return -1;
  }

  WindowProc mainProc;
  Session* s = new Session{};
  HeadlessBackend* backend = nullptr;
  std::filesystem::path top = MakeTempDir("kov-flist-");
};
