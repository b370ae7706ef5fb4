// SORT and DELETE over a file of 1,000,000 records of 80 bytes:
//
//  - SORT on one key of 10 columns and on two keys (the first one with many
//    equal keys, so that the second one orders long runs), beside GNU sort
//    with the same keys (`LC_ALL=C sort --stable -k1.a,1.b`, the records hold
//    no blanks) writing the same file; the target is twice sort's time. Every
//    run checks its order against sort's output, line by line;
//  - DELETE ALL X and DELETE ALL NX with every other line excluded, beside a
//    full load of the file; the target is twice the load's time.
//
// Each command runs in a fresh child process after an untimed load, with UNDO
// on as a user has it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "bench/benchsession.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/locate.h"
#include "editor/sort.h"
#include "editor/task.h"
#include "document/undo.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kRecLen = 80;

struct Files {
  BenchDir dir{"sort", kRecLen};
  std::string records;
  Files() {
    // Columns 11-20 take one of 1,000 keys, columns 31-40 are all but unique.
    std::uint64_t seed = 88172645463325252ULL;
    auto next = [&seed] {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      return seed;
    };
    auto letters = [](std::uint64_t v, std::string& out, std::size_t at) {
      for (std::size_t i = 0; i < 10; ++i, v /= 26) out[at + i] = static_cast<char>('A' + v % 26);
    };
    records = dir.WriteFile("records.txt", kRecords, [&](int i, std::string& record) {
      record.assign(kRecLen - 1, '-');
      const std::string number = std::to_string(i);
      record.replace(0, number.size(), number);
      letters(next() % 1000 * 7919, record, 10);
      letters(next(), record, 30);
      record += '\n';
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// GNU sort's command for the keys, LC_ALL=C through env.
struct SortKeys {
  const char* name;        // of its output file
  const char* operand;     // of SORT
  const char* keys[2];     // GNU sort's -k, the second one may be null
};
constexpr SortKeys kOneKey{"one.out", "11 20", {"-k1.11,1.20", nullptr}};
constexpr SortKeys kTwoKeys{"two.out", "11 20 31 40", {"-k1.11,1.20", "-k1.31,1.40"}};

std::string Output(const SortKeys& k) { return (TheFiles().dir.dir / k.name).string(); }

bool GnuSort(const SortKeys& k) {
  const char* argv[] = {"env", "LC_ALL=C", "sort", "--stable", k.keys[0], k.keys[1], TheFiles().records.c_str(),
                        nullptr};
  if (!k.keys[1]) argv[5] = TheFiles().records.c_str(), argv[6] = nullptr;
  return RunToFile(argv, Output(k)) == 0;
}

// Loads the records in a child process with UNDO on, lets prepare(task) set it
// up, times command(task), then asks check(task) for the count to report.
template <class Prepare, class Command, class Check>
void Timed(benchmark::State& state, long expected, Prepare prepare, Command command, Check check) {
  ChildResult r;
  for (auto _ : state) {
    const bool ran = RunInChild(
        [&](ChildResult& c) {
          BenchSession b(TheFiles().dir, "BV", false, true);
          Task* task = CreateTask(&b.s, TheFiles().records, 0);
          if (!task) return;
          UndoPoolCreate(task);
          prepare(task);
          auto start = std::chrono::steady_clock::now();
          command(task);
          c.seconds = SecondsSince(start);
          c.count = check(task);
        },
        r);
    if (!ran) {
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

void GnuSortTimed(benchmark::State& state, const SortKeys& k) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!GnuSort(k)) {
      state.SkipWithError("sort failed");
      return;
    }
    state.SetIterationTime(SecondsSince(start));
  }
}

// SORT timed; the count is the number of lines that differ from GNU sort's
// output (0 expected).
void SortTimed(benchmark::State& state, const SortKeys& k) {
  if (!GnuSort(k)) {
    state.SkipWithError("sort failed");
    return;
  }
  Timed(
      state, 0, [](Task*) {},
      [&k](Task* task) { SortCommand(task, k.operand); },
      [&k](Task* task) {
        std::ifstream expected(Output(k));
        std::string want;
        long differ = 0;
        for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
          if (!LineIsData(l)) continue;
          if (!std::getline(expected, want) || want != LineView(l)) ++differ;
        }
        return differ;
      });
}

void BM_SortOneKey(benchmark::State& state) { SortTimed(state, kOneKey); }
void BM_GnuSortOneKey(benchmark::State& state) { GnuSortTimed(state, kOneKey); }
void BM_SortTwoKeys(benchmark::State& state) { SortTimed(state, kTwoKeys); }
void BM_GnuSortTwoKeys(benchmark::State& state) { GnuSortTimed(state, kTwoKeys); }

long DataLines(Task* task) {
  long n = 0;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) n += LineIsData(l) ? 1 : 0;
  return n;
}

void ExcludeEveryOther(Task* task) {
  bool hide = false;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (!LineIsData(l)) continue;
    if (hide) LineSetVisible(l, 0);
    hide = !hide;
  }
  RebuildExcludedPlaceholders(task);
}

void DeleteTimed(benchmark::State& state, const char* operand) {
  Timed(
      state, kRecords / 2, ExcludeEveryOther, [operand](Task* task) { DeleteCommand(task, operand); },
      DataLines);
}

void BM_DeleteAllX(benchmark::State& state) { DeleteTimed(state, "ALL X"); }
void BM_DeleteAllNX(benchmark::State& state) { DeleteTimed(state, "ALL NX"); }

// The full load the deletes are measured against, in a child of its own.
void BM_FullLoad(benchmark::State& state) {
  ChildResult r;
  for (auto _ : state) {
    const bool ran = RunInChild(
        [](ChildResult& c) {
          BenchSession b(TheFiles().dir, "BV", false, true);
          auto start = std::chrono::steady_clock::now();
          Task* task = CreateTask(&b.s, TheFiles().records, 0);
          c.seconds = SecondsSince(start);
          c.count = task ? DataLines(task) : -1;
        },
        r);
    if (!ran || r.count != kRecords) {
      state.SkipWithError("the file did not load");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

}  // namespace

BENCHMARK(BM_GnuSortOneKey)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SortOneKey)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_GnuSortTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SortTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DeleteAllX)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DeleteAllNX)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
