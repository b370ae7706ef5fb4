// Painting a full screen of the edit area (60 rows of 160 columns, line
// numbers shown) of a 1,000,000-line task at its top, its middle and its end,
// beside the same screen of a 10-line task. A paint reads only the rows of the
// screen, so the four should cost the same.
//
// Also what a keystroke costs besides the paint in the middle of the large
// task: a cursor step with the caret, thumbs and status line brought up to
// date (the thumb's count of visible lines is kept while the rows stay), and
// a one-line scroll, after which the lines are counted again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/benchsession.h"
#include "core/varstore.h"
#include "editor/cursor.h"
#include "document/line.h"
#include "editor/paint.h"
#include "editor/task.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless.h"
#include "platform/canvas.h"

namespace {

constexpr int kRows = 60;
constexpr int kCols = 160;

struct Files {
  BenchDir dir{"paint", 255};
  std::string large, small;
  Files() {
    large = Write("large.txt", 1000000);
    small = Write("small.txt", 10);
  }
  std::string Write(const char* name, int records) const {
    return dir.WriteFile(name, records, [](int i, std::string& record) {
      record = "record " + std::to_string(i) + " ";
      record.resize(119, static_cast<char>('a' + i % 26));
      record += '\n';
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// The headless screen the tasks paint for: the window layer is one for the process.
struct HeadlessScreen {
  HeadlessScreen() { LayerInit(std::make_unique<HeadlessBackend>(kRows, kCols)); }
  ~HeadlessScreen() { LayerTerm(); }
};

void UseHeadlessScreen() { static HeadlessScreen screen; }

// A loaded task; the load runs quietly, the paint does not.
struct PaintBench {
  BenchSession session;
  Task* task = nullptr;
  explicit PaintBench(const std::string& path) : session(TheFiles().dir, "BV", false, false) {
    UseHeadlessScreen();
    Session& s = session.s;
    VarSetValue(&s, "ZLCMDCOLS.EDIT", "7");
    task = CreateTask(&s, path, 0);
    s.quiet = false;
    s.visibleRows = kRows;
    s.visibleCols = kCols;
    s.showLineNumbers = true;
  }
};

// Each task is loaded once, for all the benchmarks that use it.
PaintBench& Large() {
  static PaintBench bench(TheFiles().large);
  return bench;
}

PaintBench& Small() {
  static PaintBench bench(TheFiles().small);
  return bench;
}

// where: 0 the top of the file, 1 its middle, 2 its last screen.
void Paint(benchmark::State& state, PaintBench& b, int where) {
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  int lines = TaskGetLineCount(b.task);
  Line* top = TaskGetFirstLine(b.task);
  if (where == 1) top = TaskGetDataLine(b.task, (lines - 2) / 2);
  if (where == 2) top = TaskGetDataLine(b.task, std::max(lines - 2 - kRows + 2, 1));
  TaskSetTopLine(b.task, top);
  Canvas canvas;
  canvas.clip = Rect{0, 0, kRows, kCols};
  for (auto _ : state) {
    EditPaintRows(&b.session.s, b.task, canvas);
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = lines;
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// A step that moves the cursor (0) or scrolls one line (1), with CaretUpdate.
// The task's top line, focus and cursor are put back after, for the paint
// benchmarks that share it.
void Keystroke(benchmark::State& state, int kind) {
  PaintBench& b = Large();
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  Line* topBefore = TaskGetTopLine(b.task);
  int paneBefore = TaskGetFocusPane(b.task);
  int rowBefore = b.task->cursorRow;
  int colBefore = b.task->cursorCol;
  TaskSetTopLine(b.task, TaskGetDataLine(b.task, TaskGetLineCount(b.task) / 2));
  b.task->focusPane = kFocusPaneEdit;
  b.task->cursorRow = kind == 0 ? 1 : kRows;
  b.task->cursorCol = b.task->prefixWidth + 1;
  bool forth = true;
  for (auto _ : state) {
    if (kind == 0) {
      forth ? CursorRight(b.task, kSelectModeNone) : CursorLeft(b.task, kSelectModeNone);
    } else {
      forth ? CursorEdgeStepDown(b.task) : CursorEdgeStepUp(b.task);
    }
    forth = !forth;
    CaretUpdate(&b.session.s);
    benchmark::ClobberMemory();
  }
  TaskSetTopLine(b.task, topBefore);
  b.task->focusPane = paneBefore;
  b.task->cursorRow = rowBefore;
  b.task->cursorCol = colBefore;
}

void BM_KeystrokeCursorStep(benchmark::State& state) { Keystroke(state, 0); }
void BM_KeystrokeScrollLine(benchmark::State& state) { Keystroke(state, 1); }

void BM_PaintLargeTop(benchmark::State& state) { Paint(state, Large(), 0); }
void BM_PaintLargeMiddle(benchmark::State& state) { Paint(state, Large(), 1); }
void BM_PaintLargeEnd(benchmark::State& state) { Paint(state, Large(), 2); }
void BM_PaintSmall(benchmark::State& state) { Paint(state, Small(), 0); }

}  // namespace
BENCHMARK(BM_PaintLargeTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLargeMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLargeEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeCursorStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeScrollLine)->Unit(benchmark::kMicrosecond);
