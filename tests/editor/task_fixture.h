// A session with a variable store, its file profiles in a temporary
// directory, and helpers that write files and open them as tasks; with
// ScreenTaskFixture, on a headless screen whose message boxes are answered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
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
#include "editor/editcmd.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/task.h"
#include "editor/taskcheck.h"
#include "platform/backend/headless.h"
#include "platform/os.h"
#include "platform/window.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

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
    ShownMessages().clear();
    MessageSetObserver(Record);
  }

  void TearDown() override {
    MessageSetObserver(nullptr);
    while (Task* t = SessionGetCurrentTask(s)) DestroyTask(t);
    FrameClearAll(s);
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

  Task* Open(const std::string& path, int browse = 0) {
    Task* task = CreateTask(s, path, browse);
    ExpectSound(task);
    return task;
  }

  // The task's lines and what points at them are consistent: checked after
  // each file opened, each ENTER of line commands and each command text run.
  static void ExpectSound(Task* task) {
    if (task) {
      EXPECT_EQ(TaskCheckInvariants(task), "");
    }
  }

  // The lines, each ending in LF, as the file f.txt opened with the profile T
  // of the given lines; what opening showed is cleared.
  Task* OpenLines(const std::vector<std::string>& lines, const std::string& profile = "", int browse = 0) {
    Profile(profile);
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";
    Task* task = Open(File("f.txt", bytes), browse);
    ShownMessages().clear();
    return task;
  }

  // The texts of the messages shown, in order.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const ShownMessage& m : ShownMessages()) out.push_back(m.text);
    return out;
  }

  // Runs a command text as typed on the command line; the messages it showed.
  std::vector<std::string> Exec(std::string_view text) {
    ShownMessages().clear();
    ExecuteEditCommand(s, text);
    ExpectSound(SessionGetCurrentTask(s));
    return Messages();
  }

  // The cursor on data line n (the top of file is on row 1) in data column
  // col, 0 for the line-command area.
  static void CursorAt(Task* task, int n, int col) {
    task->cursorRow = n + 1;
    task->cursorCol = col == 0 ? 1 : task->prefixWidth + col;
  }

  // Hides the data lines (1-based) and builds the placeholders.
  static void Hide(Task* task, const std::vector<int>& lines) {
    std::vector<Line*> hide;
    for (int n : lines) hide.push_back(TaskGetDataLine(task, n));
    for (Line* l : hide) LineSetVisible(l, 0);
    RebuildExcludedPlaceholders(task);
  }

  // The numbers (1-based) of the data lines the test takes.
  template <typename Test>
  static std::vector<int> DataLinesWhere(Task* task, Test test) {
    std::vector<int> out;
    int n = 0;
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineGetType(l) != LineType::Data) continue;
      ++n;
      if (test(l)) out.push_back(n);
    }
    return out;
  }
  // The data lines that carry a find mark.
  static std::vector<int> Marked(Task* task) { return DataLinesWhere(task, LineHasFindMark); }

  // The profile T as it is on disk.
  std::string ProfileFile() const { return ReadAll(dir / "profiles" / "T.fp"); }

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

// The same on a headless screen of the given size. Without a message line
// every message is a box: each is recorded and answered with Esc as it is
// shown, unless Answer queued another answer ahead of it.
class ScreenTaskFixture : public TaskFixture {
 protected:
  explicit ScreenTaskFixture(int rows = 25, int cols = 80) : rows_(rows), cols_(cols) {}

  void SetUp() override {
    TaskFixture::SetUp();
    auto b = std::make_unique<HeadlessBackend>(rows_, cols_);
    backend = Screen() = b.get();
    LayerInit(std::move(b));
    MessageSetObserver(RecordAndAnswer);
  }
  void TearDown() override {
    TaskFixture::TearDown();
    LayerTerm();
    backend = Screen() = nullptr;
  }

  // A main window over the whole screen, as the program has (it owns the
  // message boxes and carries the task's title).
  void OpenMainWindow() {
    WinRegisterClass({"TestMain", WinDefaultProc, 7, false});
    s->mainWindow = WinCreate("TestMain", "", WsScreen | WsVisible, {0, 0, rows_, cols_});
    SessionMarkWindow(s->mainWindow, s);
  }

  // Queues the answer to the next question: a mnemonic letter, or 0 for Esc.
  static void Answer(char letter) {
    InputEvent ev;
    if (letter == 0) {
      ev.kind = InputEvent::Kind::Key;
      ev.key = Key::Escape;
    } else {
      ev.kind = InputEvent::Kind::Char;
      ev.ch = static_cast<char32_t>(letter);
    }
    Screen()->Push(ev);
  }
  // Takes every answer that no box read; true when there was one.
  static bool AnswerUnread() {
    bool unread = false;
    for (Msg m; WinPeek(m, 0, MsgKind::KeyDown, true);) unread = true;
    return unread;
  }

  HeadlessBackend* backend = nullptr;

 private:
  // The observer has no fixture to ask: the screen of the running test.
  static HeadlessBackend*& Screen() {
    static HeadlessBackend* screen = nullptr;
    return screen;
  }
  static void RecordAndAnswer(std::string_view text, int popup) {
    Record(text, popup);
    Answer(0);
  }

  int rows_, cols_;
};

// Tasks shown in an edit window of that many rows and columns, whose
// line-command area is 6 columns wide.
class EditWindowFixture : public TaskFixture {
 protected:
  explicit EditWindowFixture(int rows = 20, int cols = 80) : rows_(rows), cols_(cols) {}

  void SetUp() override {
    TaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = rows_;
    s->visibleCols = cols_;
  }

 private:
  int rows_, cols_;
};
