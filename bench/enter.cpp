// What an ENTER costs in the middle of a 10,000,000-line file, with UNDO on:
// ENTER after typing on a line, I + ENTER and D + ENTER, each with the frame
// rebuilt after it. None of them should depend on the size of the file.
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

#include "bench/benchfiles.h"
#include "editor/cursor.h"
#include "editor/entercycle.h"
#include "editor/line.h"
#include "editor/linecmd.h"
#include "editor/task.h"
#include "editor/undo.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless.h"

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

enum class Action { TypeEnter, InsertEnter, DeleteEnter };

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Loads the file, then times the action kRepeats times on the line in the
// middle of the screen, with the screen's top in the middle of the file.
void Measure(Action action, ChildResult& r) {
  LayerInit(std::make_unique<HeadlessBackend>(40, 120));
  BenchSession b(TheFiles().dir, "BV", false, false);
  Session& s = b.s;
  Task* task = CreateTask(&s, TheFiles().path, 0);
  if (!task) return;
  s.quiet = false;
  s.visibleRows = 38;
  s.visibleCols = 120;
  UndoPoolCreate(task);
  TaskSetTopLine(task, TaskGetDataLine(task, kRecords / 2));
  TaskSetFocusPane(task, kFocusPaneEdit);
  TaskSetCursorRow(task, 10);
  TaskSetCursorCol(task, TaskGetPrefixWidth(task) + 1);
  CaretUpdate(&s);
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    Line* line = TaskGetCursorLine(task);
    if (action == Action::TypeEnter) {
      LineJournalChange(task, line);
      line->text[0] = static_cast<char>('a' + i % 26);
    } else {
      LineSetCommand(line, action == Action::InsertEnter ? "I" : "D");
      PendingLineCmdAdd(task, line);
    }
    auto start = std::chrono::steady_clock::now();
    ProcessEnter(task);
    TaskFrameRebuild(task);
    CaretUpdate(&s);
    times.push_back(SecondsSince(start));
  }
  r.seconds = Median(times);
  r.count = TaskGetLineCount(task);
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

}  // namespace

BENCHMARK(BM_TypeThenEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_InsertLineEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_DeleteLineEnter)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
