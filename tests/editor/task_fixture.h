// A session with a variable store, its file profiles in a temporary
// directory, and helpers that write files and open them as tasks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "core/lists.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/fileload.h"
#include "editor/fileprofile.h"
#include "editor/line.h"
#include "editor/task.h"
#include "platform/os.h"
#include "tests/support/tempdir.h"

struct ShownMessage {
  std::string text;
  int popup;
  bool operator==(const ShownMessage&) const = default;
};

inline std::vector<ShownMessage>& ShownMessages() {
  static std::vector<ShownMessage> shown;
  return shown;
}

inline std::ostream& operator<<(std::ostream& os, const ShownMessage& m) {
  return os << (m.popup ? "box: " : "line: ") << m.text;
}

class TaskFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    dir = MakeTempDir("kov-task-");
    std::filesystem::create_directories(dir / "profiles");
    VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "profiles").string());
    VarSetValue(s, "ZEDITWRITELOCK", "TRUE");
    VarSetValue(s, "ZEDITVIRTUALLOAD", "FALSE");
    CharsetResetState();
    ShownMessages().clear();
    MessageSetObserver(Record);
  }

  void TearDown() override {
    MessageSetObserver(nullptr);
    while (Task* t = SessionGetCurrentTask(s)) DestroyTask(t);
    FrameClearAll(s);
    FixedMemPoolDestroy(s->framePool);
    TextBufMgrDestroy(s);
    VarStoreDestroy(s->varStore);
    delete s;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir);
  }

  static void Record(std::string_view text, int popup) { ShownMessages().push_back({std::string(text), popup}); }

  // The profile T (every task opened by Open uses it): a variable-length
  // file of 80-column records without tab expansion, then the given lines.
  void Profile(const std::string& lines, const std::string& name = "T") {
    std::ofstream(dir / "profiles" / (name + ".fp"), std::ios::binary)
        << "Recfm=Variable\nMaxRecLen=80\nTabsIn=0\n" << lines;
    VarSetValue(s, "ZPROFILE", name);
  }

  std::string File(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  Task* Open(const std::string& path, int browse = 0) { return CreateTask(s, path, browse); }

  // The texts of the task's data lines, in order.
  static std::vector<std::string> Texts(Task* task) {
    std::vector<std::string> out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Data) out.emplace_back(LineView(l));
    return out;
  }
  static std::vector<int> Ordinals(Task* task) {
    std::vector<int> out;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Data) out.push_back(LineGetNumber(l));
    return out;
  }
  static int CountOfType(Task* task, LineType type) {
    int n = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) n += LineGetType(l) == type;
    return n;
  }

  Session* s = new Session{};
  std::filesystem::path dir;
};
