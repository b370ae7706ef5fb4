// FIND and CHANGE over a file of 1,000,000 records of 80 bytes, beside the
// same work done by grep and sed on the same file:
//
//  - FIND of a word that only the last record holds, against `grep -c`; the
//    target is three times grep's time at most;
//  - FIND ALL of a word that every tenth record holds, against `grep -c`;
//  - CHANGE ALL of that word to a longer word followed by SAVE (with its
//    backup, as the profile asks), against `sed` writing the changed file; the
//    target is sed's time.
//
// Each run loads the file in a fresh child process (untimed), with UNDO on as
// a user has it, and times one command as typed, from the top.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchsession.h"
#include "editor/change.h"
#include "editor/filesave.h"
#include "editor/find.h"
#include "editor/task.h"
#include "document/undo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000000;
constexpr int kRecLen = 80;

struct Files {
  // Records may grow past 80 bytes by the CHANGE, as in a text file's profile.
  BenchDir dir{"find", 255};
  std::string words;
  Files() {
    dir.AddProfile("BS", "Recfm=Variable\nMaxRecLen=255\nTabsIn=0\nBOOLbackup=TRUE\n");
    words = dir.WriteFile("words.txt", kRecords, [](int i, std::string& record) {
      record = std::to_string(i) + " lorem ipsum dolor sit amet";
      if (i == kRecords - 1)
        record += " needle";
      else if (i % 10 == 0)
        record += " target";
      record += " consectetur adipiscing elit";
      record.resize(kRecLen - 1, ' ');
      record += '\n';
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Loads path in a child process with UNDO on and the screen of a session,
// then times command(task), which returns the count to check (-1 on failure).
template <class Command>
bool TimeInChild(const std::string& path, Command command, ChildResult& result) {
  return RunInChild(
      [&](ChildResult& r) {
        BenchSession b(TheFiles().dir, "BS", false, true);
        Session& s = b.s;
        Task* task = CreateTask(&s, path, 0);
        if (!task) return;
        // The load ran quietly; the command runs as in a session with a screen.
        s.quiet = false;
        s.visibleRows = 40;
        s.visibleCols = 120;
        UndoPoolCreate(task);
        TaskSetTopLine(task, TaskGetFirstLine(task));
        task->cursorRow = 0;
        task->cursorCol = 0;
        auto start = std::chrono::steady_clock::now();
        r.count = command(task);
        r.seconds = SecondsSince(start);
      },
      result);
}

// Times command in a fresh child for every iteration; expected is the count it must report.
template <class Command>
void Timed(benchmark::State& state, const std::string& path, long expected, Command command) {
  ChildResult r;
  for (auto _ : state) {
    if (!TimeInChild(path, command, r)) {
      state.SkipWithError("the file did not load");
      return;
    }
    if (r.count != expected) {
      state.SkipWithError(("counted " + std::to_string(r.count) + ", not " + std::to_string(expected)).c_str());
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

void RunTimed(benchmark::State& state, const char* const* argv, const char* output) {
  const std::string out = (TheFiles().dir.dir / output).string();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const int status = RunToFile(argv, out);  // grep says 1 when it finds nothing
    if (status < 0 || status > 1) {
      state.SkipWithError((std::string(argv[0]) + " failed").c_str());
      return;
    }
    state.SetIterationTime(SecondsSince(start));
  }
}

void BM_FindWordOnLastLine(benchmark::State& state) {
  Timed(state, TheFiles().words, 1, [](Task* task) {
    FindCommand(task, "needle");
    return static_cast<long>(task->findStringCount);
  });
}

void BM_GrepWordOnLastLine(benchmark::State& state) {
  const char* argv[] = {"grep", "-c", "needle", TheFiles().words.c_str(), nullptr};
  RunTimed(state, argv, "grep.out");
}

void BM_FindAllOnEveryTenthLine(benchmark::State& state) {
  Timed(state, TheFiles().words, kRecords / 10, [](Task* task) {
    FindCommand(task, "target ALL");
    return static_cast<long>(task->findStringCount);
  });
}

void BM_GrepCountOnEveryTenthLine(benchmark::State& state) {
  const char* argv[] = {"grep", "-c", "target", TheFiles().words.c_str(), nullptr};
  RunTimed(state, argv, "grep.out");
}

// The first record of the file at path.
std::string FirstRecord(const fs::path& path) {
  std::ifstream in(path);
  std::string record;
  std::getline(in, record);
  return record;
}

// Each run changes a fresh copy of the file, and the copy is checked after:
// its first record, one of the changed ones, is to be saved changed.
void BM_ChangeAllOnEveryTenthLineAndSave(benchmark::State& state) {
  const fs::path copy = TheFiles().dir.dir / "change.txt";
  ChildResult r;
  for (auto _ : state) {
    fs::copy_file(TheFiles().words, copy, fs::copy_options::overwrite_existing);
    bool ran = TimeInChild(
        copy.string(),
        [](Task* task) {
          ChangeCommand(task, "target replaced ALL");
          long changed = task->findStringCount;
          return SaveCommand(task, "") == 0 ? changed : -1L;
        },
        r);
    if (!ran || r.count != kRecords / 10 || FirstRecord(copy).find(" replaced ") == std::string::npos) {
      state.SkipWithError("the lines were not all changed and saved");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

void BM_SedChangeWritingTheFile(benchmark::State& state) {
  const char* argv[] = {"sed", "s/target/replaced/g", TheFiles().words.c_str(), nullptr};
  RunTimed(state, argv, "sed.out");
}

}  // namespace

BENCHMARK(BM_FindWordOnLastLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_GrepWordOnLastLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_FindAllOnEveryTenthLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_GrepCountOnEveryTenthLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_ChangeAllOnEveryTenthLineAndSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_SedChangeWritingTheFile)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
