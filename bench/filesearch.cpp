// FIND and CHANGE over the files of a file list, beside the shell tools on the
// same files in the same run:
//
//  - FIND of a word across 10,000 files of 200 lines (every 10th file holds
//    it), beside `grep -rl` on the same directory: it should stay within 3
//    times grep;
//  - CHANGE of a word in 1,000 files (each holds it on every 10th line),
//    beside `sed -i` on copies of the same files: it should stay within 2
//    times sed.
//
// The list is shown on a headless screen, progress window included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/mainwnd.h"
#include "core/message.h"
#include "core/frames.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "platform/backend/headless.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFindFiles = 10000;
constexpr int kChangeFiles = 1000;
constexpr int kLines = 200;

// The files, made once for the whole run: find/ holds 10,000 files, change/
// the pristine 1,000 that each CHANGE round starts from again.
struct Tree {
  fs::path root = fs::temp_directory_path() / ("kov-bench-filesearch-" + std::to_string(getpid()));
  Tree() {
    fs::create_directories(root / "find");
    fs::create_directories(root / "change");
    fs::create_directories(root / "profiles");
    std::ofstream(root / "profiles" / "TXT.fp") << "Recfm=Variable\nMaxRecLen=255\nTabsIn=0\n";
    for (int i = 0; i < kFindFiles; ++i) Write(root / "find" / Name(i), i % 10 == 0 ? "needle" : "");
    for (int i = 0; i < kChangeFiles; ++i) Write(root / "change" / Name(i), "target");
  }
  ~Tree() { fs::remove_all(root); }
  static std::string Name(int i) { return "file" + std::to_string(10000 + i) + ".txt"; }
  // 200 lines of words; the word (if any) on every 10th line from line 5.
  static void Write(const fs::path& p, const std::string& word) {
    std::string text;
    for (int n = 0; n < kLines; ++n) {
      text += "line " + std::to_string(n) + " of some ordinary text with a few words in it";
      if (!word.empty() && n % 10 == 5) text += " " + word + " again";
      text += "\n";
    }
    std::ofstream(p, std::ios::binary) << text;
  }
  // change/ copied to work/, the files CHANGE and sed change.
  void FreshWork() const {
    fs::remove_all(root / "work");
    fs::copy(root / "change", root / "work");
  }
};

Tree& TheTree() {
  static Tree tree;
  return tree;
}

// Every question and message is answered with Enter (Yes) as it is shown.
HeadlessBackend* g_backend = nullptr;
void AnswerEnter(std::string_view, int) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = Key::Enter;
  g_backend->Push(e);
}

long MainProc(WinId win, Msg& m) { return WinDefaultProc(win, m); }

// A session on a headless screen with a file list of a directory.
struct ListSession {
  Session s;
  explicit ListSession(const fs::path& dir) {
    auto b = std::make_unique<HeadlessBackend>(25, 80);
    g_backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"BenchMain", MainProc, 7, false});
    FileListRegisterClass();
    WinRegisterClass({"KOVProgress", ProgressWndProc, 7, false});
    s.varStore = VarStoreCreate();
    s.mainWindow = WinCreate("BenchMain", "", WsScreen | WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s.mainWindow, &s);
    for (auto [name, value] :
         {std::pair{"ZFLIST.SHOW.DIRS", "TRUE"}, {"ZFLIST.SHOW.FILES", "TRUE"}, {"ZFLIST.MAXENTRIES", "1000000"},
          {"ZEDITWRITELOCK", "FALSE"}, {"ZEDITVIRTUALLOAD", "FALSE"}, {"ZBACKUP", "NEVER"}}) {
      VarSetValue(&s, name, value);
    }
    VarSetValue(&s, "ZPATH.FILEPROFILES", (TheTree().root / "profiles").string());
    VarSetValue(&s, "ZFLIST.PATH", dir.string());
    MessageSetObserver(AnswerEnter);
    if (FileListCreate(&s, 1) != 0) std::abort();
    MsgLoopDrain();
  }
  ~ListSession() {
    MessageSetObserver(nullptr);
    while (FileListView* v = SessionPopFileList(&s)) FileListDestroy(v);
    LayerTerm();
  }
};

void BM_FindInList(benchmark::State& state) {
  ListSession ls(TheTree().root / "find");
  FileListView* v = SessionGetFileList(&ls.s);
  for (auto _ : state) {
    const int hits = FileListCmdFind(&ls.s, "needle");
    if (hits != kFindFiles / 10) state.SkipWithError("wrong count of files found");
    state.PauseTiming();
    FileListEnd(&ls.s);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(v->filesShown);
}
BENCHMARK(BM_FindInList)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_SearchInList(benchmark::State& state) {
  ListSession ls(TheTree().root / "find");
  for (auto _ : state) {
    if (FileListCmdSearch(&ls.s, "needle") != kFindFiles / 10) state.SkipWithError("wrong count of files found");
    state.PauseTiming();
    FileListEnd(&ls.s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SearchInList)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_GrepRl(benchmark::State& state) {
  const std::string line = "grep -rl needle '" + (TheTree().root / "find").string() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) state.SkipWithError("grep failed");
  }
}
BENCHMARK(BM_GrepRl)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_ChangeInList(benchmark::State& state) {
  TheTree().FreshWork();
  for (auto _ : state) {
    state.PauseTiming();
    TheTree().FreshWork();
    auto ls = std::make_unique<ListSession>(TheTree().root / "work");
    state.ResumeTiming();
    FileListCmdChange(&ls->s, "target pin");
    state.PauseTiming();
    if (SessionGetFileList(&ls->s)->filesShown != kChangeFiles) state.SkipWithError("not every file changed");
    ls.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChangeInList)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_SedI(benchmark::State& state) {
  const std::string line = "sed -i 's/target/pin/g' '" + (TheTree().root / "work").string() + "'/*.txt";
  for (auto _ : state) {
    state.PauseTiming();
    TheTree().FreshWork();
    state.ResumeTiming();
    if (std::system(line.c_str()) != 0) state.SkipWithError("sed failed");
  }
}
BENCHMARK(BM_SedI)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
