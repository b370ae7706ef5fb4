// What an ENTER costs in the middle of a 10,000,000-line file, with UNDO on:
// ENTER after typing a character on a line, I + ENTER and D + ENTER, each with
// the frame rebuilt after it, and the first PgDn after such an edit (DOWN PAGE
// with the rows painted). None of them should depend on the size of the file.
//
// The session has an edit window, as the program has, so that typing goes
// through the edit area as a key does.
//
// Each benchmark loads the file in a fresh child process (the load is not
// timed) and reports the median of its repetitions there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchsession.h"
#include "core/session.h"
#include "editor/cursor.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/commandids.h"
#include "editor/scroll.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "document/undo.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless.h"
#include "platform/canvas.h"
#include "platform/window.h"

namespace {

constexpr int kRecords = 10000000;
constexpr int kRepeats = 21;

struct Files {
  BenchDir dir{"enter", 80};
  std::string path;
  Files() {
    path = dir.WriteFile("ten-million.txt", kRecords, [](int i, std::string& record) {
      record = std::to_string(i);
      record.resize(79, 'x');
      record += '\n';
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

enum class Action { TypeEnter, InsertEnter, DeleteEnter, PageDownAfterEdit };

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Loads the file, then times the action kRepeats times on the line in the
// middle of the screen, with the screen's top in the middle of the file.
void Measure(Action action, ChildResult& r) {
  constexpr int kRows = 40, kCols = 120;
  LayerInit(std::make_unique<HeadlessBackend>(kRows, kCols));
  BenchSession b(TheFiles().dir, "BV", false, false);
  Session& s = b.s;
  Task* task = CreateTask(&s, TheFiles().path, 0);
  if (!task) return;
  s.quiet = false;
  ProcessSetSession(&s);
  WinRegisterClass({"KOVEdit", EditWndProc, ClrWhite, true});
  s.editWindow = WinCreate("KOVEdit", "", WsVisible, {0, 0, kRows - 2, kCols});
  SessionMarkWindow(s.editWindow, &s);
  s.visibleRows = kRows - 2;
  s.visibleCols = kCols;
  UndoPoolCreate(task);
  TaskSetTopLine(task, TaskGetDataLine(task, kRecords / 2));
  task->focusPane = kFocusPaneEdit;
  task->cursorRow = 10;
  task->cursorCol = task->prefixWidth + 1;
  TaskFrameRebuild(task);
  CaretUpdate(&s);
  MsgLoopDrain();
  auto typeAndEnter = [&](int i) {
    EditTypeChar(task, 'a' + i % 26);
    ProcessEnter(task);
    TaskFrameRebuild(task);
    CaretUpdate(&s);
  };
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    Line* line = TaskGetCursorLine(task);
    if (action == Action::TypeEnter) {
      EditTypeChar(task, 'a' + i % 26);
    } else if (action == Action::PageDownAfterEdit) {
      typeAndEnter(i);
      MsgLoopDrain();
    } else {
      LineSetCommand(line, action == Action::InsertEnter ? "I" : "D");
      PendingLineCmdAdd(task, line);
    }
    auto start = std::chrono::steady_clock::now();
    if (action == Action::PageDownAfterEdit) {
      // As the key runs it: the scroll, the rows invalidated, and painted.
      ScrollDown(task, "PAGE");
      EditServePending(&s);
      MsgLoopDrain();
    } else {
      ProcessEnter(task);
      TaskFrameRebuild(task);
      CaretUpdate(&s);
    }
    times.push_back(SecondsSince(start));
    // Each edit and ENTER lands on a line of the file's middle.
    task->focusPane = kFocusPaneEdit;
    task->cursorRow = 10;
    task->cursorCol = task->prefixWidth + 1;
  }
  r.seconds = Median(times);
  r.count = TaskGetLineCount(task);
  WinDestroy(s.editWindow);  // its procedure reads the session, which goes first
  s.editWindow = 0;
  ProcessSetSession(nullptr);
}

void Run(benchmark::State& state, Action action) {
  TheFiles();
  ChildResult r;
  for (auto _ : state) {
    if (!RunInChild([&](ChildResult& result) { Measure(action, result); }, r) || r.count < kRecords - 2 * kRepeats) {
      state.SkipWithError("the file did not load");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["lines"] = static_cast<double>(r.count);
}

void BM_TypeThenEnter(benchmark::State& state) { Run(state, Action::TypeEnter); }
void BM_InsertLineEnter(benchmark::State& state) { Run(state, Action::InsertEnter); }
void BM_DeleteLineEnter(benchmark::State& state) { Run(state, Action::DeleteEnter); }
void BM_FirstPageDownAfterEdit(benchmark::State& state) { Run(state, Action::PageDownAfterEdit); }

}  // namespace

BENCHMARK(BM_TypeThenEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_InsertLineEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_DeleteLineEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_FirstPageDownAfterEdit)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
