// The file conversions on a file of 1,000,000 records, beside the usual tools
// on the same file in the same run: CR LF to LF beside tr -d '\r', variable to
// fixed records of 80 bytes beside awk padding each line, and ASCII-ISO8859 to
// EBCDIC beside iconv to IBM037. The target: within twice each tool's time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/convert.h"

namespace {

namespace fs = std::filesystem;

// Times each in-process conversion against a shell tool on the same input. The first call to
// Files() builds this fixture, writing the same records once with CR LF and once with LF;
// RunConvert and RunTool then loop over it, all sharing one output path.
struct Fixture {
  fs::path dir;
  std::string crlf, lf, out;
  Session s;
  Fixture() {
    dir = fs::temp_directory_path() / ("kov-bench-convert-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The fixed seed gives the same records in every run, so timings can be compared between runs.
    std::mt19937 rng(1);
    std::ofstream a(dir / "crlf.txt", std::ios::binary), b(dir / "lf.txt", std::ios::binary);
    std::string record;
    for (int i = 0; i < 1000000; ++i) {
      // Lengths run from 20 to 79, so every record fits in 80 bytes and needs at least one pad
      // blank.
      record.assign(20 + rng() % 60, ' ');
      for (char& c : record) c = static_cast<char>('a' + rng() % 26);
      a << record << "\r\n";
      b << record << '\n';
    }
    crlf = (dir / "crlf.txt").string();
    lf = (dir / "lf.txt").string();
    out = (dir / "out").string();
    s.varStore = VarStoreCreate();
    MessageSetObserver([](std::string_view, int) {});
  }
  ~Fixture() { fs::remove_all(dir); }
};

// Built on first use and removed at normal exit. Callers reach it before their timing loop, so
// writing the files is not timed.
Fixture& Files() {
  static Fixture f;
  return f;
}

template <typename F>
void RunConvert(benchmark::State& state, F convert) {
  Fixture& f = Files();
  for (auto _ : state) {
    // Each round creates its output anew. The removal is timed, but RunTool does the same; a
    // missing file is no error.
    fs::remove(f.out);
    if (convert(f) != 0) state.SkipWithError("failed");
  }
}

void RunTool(benchmark::State& state, const std::string& command) {
  Fixture& f = Files();
  for (auto _ : state) {
    fs::remove(f.out);
    if (std::system(command.c_str()) != 0) state.SkipWithError("cannot run");
  }
}

void BM_CrLfToLf(benchmark::State& state) {
  RunConvert(state, [](Fixture& f) { return ConvertCrLfToLf(&f.s, f.crlf, f.out, kConvertRecordLimit); });
}
void BM_Tr(benchmark::State& state) {
  RunTool(state, "tr -d '\\r' < '" + Files().crlf + "' > '" + Files().out + "'");
}
void BM_VarToFixed80(benchmark::State& state) {
  RunConvert(state, [](Fixture& f) { return ConvertVarToFixed(&f.s, f.lf, f.out, kConvertRecordLimit, 80, ' '); });
}
void BM_AwkPad80(benchmark::State& state) {
  // A 20-character record gets 60 blanks, and no newline follows it.
  RunTool(state, "awk '{printf \"%-80s\", $0}' '" + Files().lf + "' > '" + Files().out + "'");
}
void BM_AsciiToEbcdic(benchmark::State& state) {
  RunConvert(state, [](Fixture& f) { return ConvertCharset(&f.s, f.lf, f.out, 4); });
}
void BM_Iconv(benchmark::State& state) {
  RunTool(state, "iconv -f ISO-8859-1 -t IBM037 '" + Files().lf + "' > '" + Files().out + "'");
}

}  // namespace

// Wall-clock time is needed because the tools run in child processes, whose CPU time this
// process's own clock would miss.
BENCHMARK(BM_CrLfToLf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VarToFixed80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AwkPad80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AsciiToEbcdic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Iconv)->Unit(benchmark::kMillisecond)->UseRealTime();
