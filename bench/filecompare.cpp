// The file compare on two files of 100,000 lines (KOV_BENCH_COMPARE_LINES
// sets another count) that differ in 1% of their lines (scattered) and in one
// moved block of 500 lines, beside GNU diff on the same files in the same run;
// Quick beside cmp, on identical files (both read everything) and on the
// differing ones. Each compare runs in a child process of its own, which
// reports the memory it took at its peak (peak_MB). The targets: Full within
// diff's time and twice the two files' size, Quick within twice cmp's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/benchfiles.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/compare.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path dir;
  std::string oldPath, newPath, copyPath;
  Session s;
  Fixture() {
    dir = fs::temp_directory_path() / ("kov-bench-compare-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::mt19937 rng(1);
    std::vector<std::string> lines;
    const char* count = std::getenv("KOV_BENCH_COMPARE_LINES");
    const int total = count && std::atoi(count) > 1000 ? std::atoi(count) : 100000;
    // Program-like text: many distinct lines, some repeated ones.
    const char* common[] = {"", "}", "  return 0;", "    break;", "  {"};
    for (int i = 0; i < total; ++i) {
      if (rng() % 8 == 0) {
        lines.push_back(common[rng() % 5]);
      } else {
        lines.push_back("  value_" + std::to_string(i) + " = compute(" + std::to_string(rng() % 100000) + ", x);");
      }
    }
    std::vector<std::string> changed = lines;
    for (int k = 0; k < total / 100; ++k) changed[rng() % changed.size()] = "  changed_" + std::to_string(k) + "();";
    // One block of 500 lines moves from near the start to near the end.
    const int from = total / 10, to = total * 9 / 10;
    std::vector<std::string> block(changed.begin() + from, changed.begin() + from + 500);
    changed.erase(changed.begin() + from, changed.begin() + from + 500);
    changed.insert(changed.begin() + to, block.begin(), block.end());
    oldPath = Write("old.txt", lines);
    newPath = Write("new.txt", changed);
    copyPath = Write("copy.txt", lines);
    VarSetValue(&s, "ZPATH.FILEPROFILES", dir.string());
    VarSetValue(&s, "ZCOMP.MAXRECLEN", "255");
    VarSetValue(&s, "ZCOMP.TERMINATORS", "TRUE");
    MessageSetObserver([](std::string_view, int) {});
  }
  ~Fixture() {
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(dir / name, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
    return (dir / name).string();
  }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

// The peak resident memory of this process (VmHWM), in kB; -1 when unknown.
long PeakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void RunCompare(benchmark::State& state, const char* mode, bool identical) {
  Fixture& f = Files();
  VarSetValue(&f.s, "ZCOMP.MODE", mode);
  for (auto _ : state) {
    ChildResult r;
    const bool ran = RunInChild(
        [&](ChildResult& c) {
          const long before = ResidentKb();
          auto start = std::chrono::steady_clock::now();
          if (CompareFiles(&f.s, f.oldPath, identical ? f.copyPath : f.newPath, 1, 255) != 0) return;
          c.seconds = SecondsSince(start);
          c.residentKb = PeakKb() - before;
        },
        r);
    if (!ran || r.seconds < 0) {
      state.SkipWithError("failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["peak_MB"] = static_cast<double>(r.residentKb) / 1024;
  }
}

void RunTool(benchmark::State& state, const char* tool, bool identical) {
  Fixture& f = Files();
  const std::string command =
      std::string(tool) + " '" + f.oldPath + "' '" + (identical ? f.copyPath : f.newPath) + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) == -1) state.SkipWithError("cannot run");
  }
}

void BM_CompareFull(benchmark::State& state) { RunCompare(state, "Full", false); }
void BM_GnuDiff(benchmark::State& state) { RunTool(state, "diff", false); }
void BM_CompareQuickIdentical(benchmark::State& state) { RunCompare(state, "Quick", true); }
void BM_CmpIdentical(benchmark::State& state) { RunTool(state, "cmp", true); }
void BM_CompareQuickDiffering(benchmark::State& state) { RunCompare(state, "Quick", false); }
void BM_CmpDiffering(benchmark::State& state) { RunTool(state, "cmp", false); }

}  // namespace

BENCHMARK(BM_CompareFull)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GnuDiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareQuickIdentical)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CmpIdentical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareQuickDiffering)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CmpDiffering)->Unit(benchmark::kMillisecond)->UseRealTime();
