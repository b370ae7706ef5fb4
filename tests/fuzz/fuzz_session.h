// What the fuzz targets share: a scratch directory for the process, a session
// with a variable store and file profiles in that directory, and a file to
// open as a task. Messages go nowhere; a broken task invariant aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/frames.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/task.h"
#include "editor/taskcheck.h"
#include "tests/support/tempdir.h"

// The directory every input of this process writes its files in; removed
// when the process ends, or by the next fuzz target to start when the
// fuzzer's exit skipped that.
inline const std::filesystem::path& FuzzDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = MakeProcessTempDir("kov-fuzz-");
    std::filesystem::create_directories(d / "profiles");
    std::atexit([] { std::filesystem::remove_all(FuzzDir()); });
    return d;
  }();
  return dir;
}

inline std::string FuzzWriteFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path p = FuzzDir() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

inline std::string_view FuzzText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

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
