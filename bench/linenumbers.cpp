// Sequence numbers given to new lines of a COBOL-numbered file whose
// profile numbers incrementally: R on the first line of a file whose other
// 100,000 lines are blank (so hold no number) numbers every one of them, by
// one from 100. The time should grow with the number of lines, not with its
// square.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchsession.h"
#include "document/line.h"
#include "editor/lineops.h"
#include "editor/task.h"

namespace {

constexpr int kBlankLines = 100000;

void BM_RepeatBeforeBlankLines(benchmark::State& state) {
  BenchDir files{"numbers", 80};
  files.AddProfile("CN",
                   "Recfm=Variable\nMaxRecLen=80\nNumberType=COBOL\nNumberAuto=Incr\nNumberStart=100\n"
                   "NumberIncrement=1\n");
  const std::string path = files.WriteFile("blanks.cbl", kBlankLines + 1, [](int i, std::string& record) {
    record = i == 0 ? "000100 FIRST.\n" : "\n";
  });
  BenchSession session{files, "CN", false, false};
  for (auto _ : state) {
    state.PauseTiming();
    Task* task = CreateTask(&session.s, path, 0);
    if (!task) {
      state.SkipWithError("the file did not load");
      return;
    }
    Line* first = TaskGetDataLine(task, 1);
    state.ResumeTiming();
    LineExecRepeat(task, first, first, 1);
    state.PauseTiming();
    if (LineView(TaskGetDataLine(task, kBlankLines + 2)).substr(0, 6) != std::to_string(100 + kBlankLines + 1))
      state.SkipWithError("the blank lines were not numbered");
    DestroyTask(task);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_RepeatBeforeBlankLines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
