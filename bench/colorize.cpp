// Colouring COBOL and C: 1,000,000 lines of a COBOL program loaded with and
// without its delivered colorization (the coloured load should stay within
// 1.5 times the plain one), a screenful of C lines that all lie inside an
// open comment (the painter's worst case: every character is tested for the
// end marker), and a keystroke on a coloured line of the loaded program,
// which should cost microseconds: the state after the line is worked out
// again, not the file.
//
// Every load runs in a fresh child process, as in fileload.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchsession.h"
#include "core/colors.h"
#include "document/clr.h"
#include "document/colorize.h"
#include "document/line.h"
#include "editor/task.h"
#include "editor/typing.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000000;

// Statements of a fixed-form program: sequence numbers, comment lines,
// keywords, literals and names, each record 80 columns.
const char* const kCobol[] = {
    "       IDENTIFICATION DIVISION.",
    "      * Reads the accounts and prints one line for each of them.",
    "           MOVE WS-ACCOUNT-NUMBER TO PR-ACCOUNT-NUMBER.",
    "           IF WS-BALANCE > 1000 AND WS-STATUS = 'A'",
    "              PERFORM 2100-PRINT-DETAIL THRU 2100-EXIT",
    "           END-IF.",
    "           DISPLAY 'ACCOUNTS READ: ' WS-COUNT UPON CONSOLE.",
    "           READ ACCOUNT-FILE AT END SET WS-EOF TO TRUE END-READ.",
};

struct Files {
  BenchDir dir{"colorize", 80};
  std::string cobol;
  Files() {
    dir.AddProfile("PLAIN", "Recfm=Variable\nMaxRecLen=80\nTabsIn=0\n");
    dir.AddProfile("COB", "Recfm=Variable\nMaxRecLen=80\nTabsIn=0\nColor=COBOL\n");
    fs::copy_file(fs::path(KOV_SOURCE_DIR) / "share/profiles/COBOL.clr", dir.Profiles() / "COBOL.clr");
    cobol = dir.WriteFile("prog.cob", kRecords, [](int i, std::string& record) {
      char seq[8];
      std::snprintf(seq, sizeof seq, "%06d", (i + 1) % 1000000);
      record = std::string(seq) + (kCobol[i % 8] + 6);
      record.resize(72, ' ');
      record += "PROG0001\n";
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// A session that colours: not quiet (a quiet one leaves lines uncoloured), no windows.
struct ColourSession : BenchSession {
  explicit ColourSession(const char* profile) : BenchSession(TheFiles().dir, profile, false, false) {
    VarSetValue(&s, "ZPATH.COLORIZATION", TheFiles().dir.Profiles().string());
    s.colorPairs[kColorEdit] = {0, 15};
    s.quiet = false;
  }
};

void Load(benchmark::State& state, const char* profile) {
  ChildResult r;
  for (auto _ : state) {
    const bool ok = RunInChild(
        [&](ChildResult& child) {
          ColourSession b(profile);
          auto start = std::chrono::steady_clock::now();
          Task* task = CreateTask(&b.s, TheFiles().cobol, 0);
          child.seconds = SecondsSince(start);
          if (!task) return;
          child.count = TaskGetColorization(task) ? 1 : 0;
        },
        r);
    if (!ok || r.count < 0) {
      state.SkipWithError("the file did not load");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["coloured"] = static_cast<double>(r.count);
}

void BM_LoadCobolPlain(benchmark::State& state) { Load(state, "PLAIN"); }
void BM_LoadCobolColoured(benchmark::State& state) { Load(state, "COB"); }

// 40 lines of 80 characters, each inside a comment opened before it.
void BM_ScreenInsideAComment(benchmark::State& state) {
  std::ifstream in(fs::path(KOV_SOURCE_DIR) / "share/profiles/C.clr", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool shown = true;
  ClrParseResult type = ClrParse("C", "C.clr", text, &shown);
  if (!type.def) {
    state.SkipWithError("C.clr did not read");
    return;
  }
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    std::string l = " * if (x == \"y\") { return 'z'; } / * while for int char ";
    l += std::to_string(i);
    l.resize(80, '*');
    lines.push_back(l);
  }
  std::vector<std::uint8_t> attrs(80);
  for (auto _ : state) {
    for (const std::string& l : lines) {
      const ColorizeOutcome out = ColorizeText(*type.def, l, attrs, 0x0F, true);
      benchmark::DoNotOptimize(out);
    }
    benchmark::DoNotOptimize(attrs.data());
  }
  state.counters["lines_per_s"] = benchmark::Counter(40.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// A character typed into a line in the middle of the coloured program and
// taken out again: two edits, each colouring the line.
void BM_KeystrokeOnAColouredLine(benchmark::State& state) {
  ColourSession b("COB");
  Task* task = CreateTask(&b.s, TheFiles().cobol, 0);
  Line* line = task ? TaskGetDataLine(task, kRecords / 2) : nullptr;
  if (!line || !TaskGetColorization(task)) {
    state.SkipWithError("the program did not load coloured");
    return;
  }
  for (auto _ : state) {
    LineInsertChars(task, line, "X", 20, 1);
    LineDeleteChars(task, line, 20, 1);
  }
  state.counters["edits"] = 2;
}

}  // namespace

BENCHMARK(BM_LoadCobolPlain)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_LoadCobolColoured)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ScreenInsideAComment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeOnAColouredLine)->Unit(benchmark::kMicrosecond);
