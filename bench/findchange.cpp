// FIND and CHANGE over a file of 1,000,000 records of 80 bytes, beside the
// same work done by grep and sed on the same file:
//
//  - FIND of a word that only the last record holds, against `grep -c`; the
//    target is three times grep's time at most;
//  - FIND ALL of a word that every tenth record holds, against `grep -c`;
//  - CHANGE ALL of that word (to a longer word and back, one per iteration),
//    against `sed` writing the changed file; the target is sed's time.
//
// The file is loaded once; each run is one command as typed, from the top.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/benchfiles.h"
#include "editor/change.h"
#include "editor/find.h"
#include "editor/task.h"

extern char** environ;

namespace {

constexpr int kRecords = 1000000;
constexpr int kRecLen = 80;

struct Bench {
  BenchDir files{"find", kRecLen};
  std::string path;
  BenchSession session{files, "BV", false, false};
  Task* task = nullptr;

  Bench() {
    path = files.WriteFile("words.txt", kRecords, [](int i, std::string& record) {
      record = std::to_string(i) + " lorem ipsum dolor sit amet";
      if (i == kRecords - 1)
        record += " needle";
      else if (i % 10 == 0)
        record += " target";
      record += " consectetur adipiscing elit";
      record.resize(kRecLen - 1, ' ');
      record += '\n';
    });
    Session& s = session.s;
    task = CreateTask(&s, path, 0);
    // The commands run as in a session with a screen: earlier hits are cleared.
    s.quiet = false;
    s.visibleRows = 40;
    s.visibleCols = 120;
  }
  void FromTop() {
    TaskSetTopLine(task, TaskGetFirstLine(task));
    TaskSetCursorRow(task, 0);
    TaskSetCursorCol(task, 0);
  }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

// Runs a program with its output to a file; false when it failed. (Not to
// /dev/null: grep then stops at the first match.)
bool Run(const char* const* argv, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1;  // grep says 1 when it finds nothing
}

void BM_FindWordOnLastLine(benchmark::State& state) {
  Bench& b = TheBench();
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    b.FromTop();
    state.ResumeTiming();
    FindCommand(b.task, "needle");
  }
  if (TaskGetFindStringCount(b.task) != 1) state.SkipWithError("the word was not found once");
}

void BM_GrepWordOnLastLine(benchmark::State& state) {
  Bench& b = TheBench();
  const std::string out = (b.files.dir / "grep.out").string();
  const char* argv[] = {"grep", "-c", "needle", b.path.c_str(), nullptr};
  for (auto _ : state) {
    if (!Run(argv, out)) state.SkipWithError("grep failed");
  }
}

void BM_FindAllOnEveryTenthLine(benchmark::State& state) {
  Bench& b = TheBench();
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    b.FromTop();
    state.ResumeTiming();
    FindCommand(b.task, "target ALL");
  }
  if (TaskGetFindStringCount(b.task) != kRecords / 10) state.SkipWithError("not every hit was found");
}

void BM_GrepCountOnEveryTenthLine(benchmark::State& state) {
  Bench& b = TheBench();
  const std::string out = (b.files.dir / "grep.out").string();
  const char* argv[] = {"grep", "-c", "target", b.path.c_str(), nullptr};
  for (auto _ : state) {
    if (!Run(argv, out)) state.SkipWithError("grep failed");
  }
}

void BM_ChangeAllOnEveryTenthLine(benchmark::State& state) {
  Bench& b = TheBench();
  if (!b.task) {
    state.SkipWithError("the file did not load");
    return;
  }
  bool forth = true;
  for (auto _ : state) {
    state.PauseTiming();
    b.FromTop();
    state.ResumeTiming();
    ChangeCommand(b.task, forth ? "target replaced ALL" : "replaced target ALL");
    forth = !forth;
  }
  if (TaskGetFindStringCount(b.task) != kRecords / 10) state.SkipWithError("not every line was changed");
}

void BM_SedChangeWritingTheFile(benchmark::State& state) {
  Bench& b = TheBench();
  const std::string out = (b.files.dir / "sed.out").string();
  const char* argv[] = {"sed", "s/target/replaced/g", b.path.c_str(), nullptr};
  for (auto _ : state) {
    if (!Run(argv, out)) state.SkipWithError("sed failed");
  }
}

}  // namespace

BENCHMARK(BM_FindWordOnLastLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_GrepWordOnLastLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_FindAllOnEveryTenthLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_GrepCountOnEveryTenthLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ChangeAllOnEveryTenthLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SedChangeWritingTheFile)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
