// What the fuzz targets of the editor share: a session with a variable store
// and file profiles in the process's scratch directory (fuzz_files.h), and a
// file to open as a task. Messages go nowhere; a broken task invariant aborts.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/editcmd.h"
#include "editor/edittable.h"
#include "editor/task.h"
#include "editor/taskcheck.h"
#include "tests/fuzz/fuzz_files.h"

// A small numbered task the command targets work on, and its profile.
inline constexpr std::string_view kFuzzTaskProfile = "Recfm=Variable\nMaxRecLen=40\nTabsIn=0\nNumberType=STD\n";
inline constexpr std::string_view kFuzzTaskText =
    "alpha beta 00000100\nBETA gamma 00000200\n\n  delta   00000300\nepsilon\nzeta eta\n";

// A session as the editor's tests make it; everything it holds goes with it.
struct FuzzSession {
  Session* s = new Session{};

  FuzzSession() {
    s->varStore = VarStoreCreate();
    VarSetValue(s, "ZPATH.FILEPROFILES", (FuzzDir() / "profiles").string());
    VarSetValue(s, "ZEDITWRITELOCK", "FALSE");
    VarSetValue(s, "ZEDITVIRTUALLOAD", "FALSE");
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 12;
    s->visibleCols = 80;
    MessageSetObserver([](std::string_view, int) {});
  }
  ~FuzzSession() {
    MessageSetObserver(nullptr);
    while (Task* t = SessionGetCurrentTask(s)) DestroyTask(t);
    FrameClearAll(s);
    delete s;
  }
  FuzzSession(const FuzzSession&) = delete;
  FuzzSession& operator=(const FuzzSession&) = delete;

  // Writes the profile FUZZ (every task opened here uses it) and the file,
  // and opens the file as a task.
  Task* Open(std::string_view profile, std::string_view bytes) {
    FuzzWriteFile("profiles/FUZZ.fp", profile);
    VarSetValue(s, "ZPROFILE", "FUZZ");
    return CreateTask(s, FuzzWriteFile("f.txt", bytes), 0);
  }
};

// Stops the run with the broken invariant when there is one.
inline void FuzzCheckTask(Task* task) {
  if (!task) return;
  const std::string broken = TaskCheckInvariants(task);
  if (broken.empty()) return;
  std::fprintf(stderr, "task invariant broken: %s\n", broken.c_str());
  std::abort();
}

// Whether a primary command works on the task alone: commands that write
// files, open others or leave the task are not, nor verbs of the global
// interpreter.
inline bool FuzzRunsOnTheTaskAlone(Session* s, const std::string& command) {
  if (command.front() == ':' || command.front() == '.') return true;
  const int row = LookupCommand(s, EditCommandTable, EditParseCommand(command).verb);
  if (row < 0) return false;
  switch (static_cast<EditCmd>(EditCommandTable[row].id)) {
    case EditCmd::Cancel:
    case EditCmd::Charset:
    case EditCmd::Colormap:
    case EditCmd::CopyL:
    case EditCmd::Create:
    case EditCmd::Import:
    case EditCmd::Profile:
    case EditCmd::Replace:
    case EditCmd::Save:
    case EditCmd::SaveAs:
    case EditCmd::XKeyboard: return false;
    default: return true;
  }
}
