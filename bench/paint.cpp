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
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/cursor.h"
#include "editor/line.h"
#include "editor/paint.h"
#include "editor/task.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless.h"
#include "platform/canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 60;
constexpr int kCols = 160;

struct Files {
  fs::path dir;
  std::string large, small;
  Files() {
    dir = fs::temp_directory_path() / ("kov-bench-paint-" + std::to_string(getpid()));
    fs::create_directories(dir / "profiles");
    std::ofstream(dir / "profiles" / "BV.fp") << "Recfm=Variable\nMaxRecLen=255\nTabsIn=0\n";
    large = Write("large.txt", 1000000);
    small = Write("small.txt", 10);
  }
  ~Files() { fs::remove_all(dir); }
  std::string Write(const char* name, int records) {
    fs::path p = dir / name;
    std::ofstream out(p, std::ios::binary);
    std::string record;
    for (int i = 0; i < records; ++i) {
      record = "record " + std::to_string(i) + " ";
      record.resize(119, static_cast<char>('a' + i % 26));
      out << record << '\n';
    }
    return p.string();
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// A loaded task on a headless screen; the load runs quietly, the paint does not.
struct PaintBench {
  Session s;
  Task* task = nullptr;
  explicit PaintBench(const std::string& path) {
    LayerInit(std::make_unique<HeadlessBackend>(kRows, kCols));
    VarSetValue(&s, "ZPATH.FILEPROFILES", (TheFiles().dir / "profiles").string());
    VarSetValue(&s, "ZPROFILE", "BV");
    VarSetValue(&s, "ZEDITVIRTUALLOAD", "FALSE");
    VarSetValue(&s, "ZLCMDCOLS.EDIT", "7");
    s.quiet = true;
    task = CreateTask(&s, path, 0);
    s.quiet = false;
    s.visibleRows = kRows;
    s.visibleCols = kCols;
    s.showLineNumbers = true;
  }
  ~PaintBench() {
    s.quiet = true;
    while (Task* t = SessionGetCurrentTask(&s)) DestroyTask(t);
    TextBufMgrDestroy(&s);
    VarStoreDestroy(s.varStore);
    LayerTerm();
  }
};

// where: 0 the top of the file, 1 its middle, 2 its last screen.
void Paint(benchmark::State& state, const std::string& path, int where) {
  PaintBench b(path);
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
    EditPaintRows(&b.s, b.task, canvas);
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = lines;
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// A step that moves the cursor (0) or scrolls one line (1), with CaretUpdate.
void Keystroke(benchmark::State& state, int kind) {
  PaintBench b(TheFiles().large);
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  TaskSetTopLine(b.task, TaskGetDataLine(b.task, TaskGetLineCount(b.task) / 2));
  TaskSetFocusPane(b.task, kFocusPaneEdit);
  TaskSetCursorRow(b.task, kind == 0 ? 1 : kRows);
  TaskSetCursorCol(b.task, TaskGetPrefixWidth(b.task) + 1);
  bool forth = true;
  for (auto _ : state) {
    if (kind == 0) {
      forth ? CursorRight(b.task, kSelectModeNone) : CursorLeft(b.task, kSelectModeNone);
    } else {
      forth ? CursorEdgeStepDown(b.task) : CursorEdgeStepUp(b.task);
    }
    forth = !forth;
    CaretUpdate(&b.s);
    benchmark::ClobberMemory();
  }
}

void BM_KeystrokeCursorStep(benchmark::State& state) { Keystroke(state, 0); }
void BM_KeystrokeScrollLine(benchmark::State& state) { Keystroke(state, 1); }

void BM_PaintLargeTop(benchmark::State& state) { Paint(state, TheFiles().large, 0); }
void BM_PaintLargeMiddle(benchmark::State& state) { Paint(state, TheFiles().large, 1); }
void BM_PaintLargeEnd(benchmark::State& state) { Paint(state, TheFiles().large, 2); }
void BM_PaintSmall(benchmark::State& state) { Paint(state, TheFiles().small, 0); }

}  // namespace

BENCHMARK(BM_PaintLargeTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLargeMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLargeEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeCursorStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeScrollLine)->Unit(benchmark::kMicrosecond);
