// File lists of big directories: a generated tree of 100,000 files, once in
// one directory and once spread over 1,000 directories of 100 files.
//
//  - the first screen of a list (the directory walk with every file's status,
//    the sort by name, every row's property text, the column widths, the
//    counts and the rows of the first screen), beside `ls -f | wc -l` and
//    `find | wc -l` on the same tree in the same run: it should stay within
//    2 times `find`;
//  - the sort of the 100,000 entries by every field, which should take under
//    100 ms each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/frames.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelistrows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100000;

// The tree, made once for the whole run: flat/ and deep/d0000 ... deep/d0999.
struct Tree {
  fs::path root = fs::temp_directory_path() / ("kov-bench-filelist-" + std::to_string(getpid()));
  Tree() {
    fs::create_directories(root / "flat");
    for (int i = 0; i < kFiles; ++i) Touch(root / "flat" / Name(i), i);
    for (int d = 0; d < 1000; ++d) {
      fs::path dir = root / "deep" / ("d" + std::to_string(1000 + d));
      fs::create_directories(dir);
      for (int i = 0; i < kFiles / 1000; ++i) Touch(dir / Name(i), i);
    }
  }
  ~Tree() { fs::remove_all(root); }
  // Names of mixed initials and extensions, sizes of many widths.
  static std::string Name(int i) {
    static const char* const kExts[] = {".c", ".h", ".txt", ".cbl", ""};
    return std::string(1, static_cast<char>("abcXYZ_9"[i % 8])) + "file" + std::to_string(i * 7919 % kFiles) +
           kExts[i % 5];
  }
  static void Touch(const fs::path& p, int i) {
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (i % 3 != 0 && ftruncate(fd, (i * 37) % 5000000) != 0) std::abort();
    close(fd);
  }
};

Tree& TheTree() {
  static Tree tree;
  return tree;
}

// A session that lists quietly (no windows), with room for every entry.
struct ListSession {
  Session s;
  ListSession() {
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZFLIST.MAXENTRIES", "1000000");
    VarSetValue(&s, "ZFLIST.SHOW.DIRS", "TRUE");
    VarSetValue(&s, "ZFLIST.SHOW.FILES", "TRUE");
  }
  ~ListSession() {
    while (FileListView* v = SessionPopFileList(&s)) FileListDestroy(v);
  }
};

// What FILELIST NEW does before it paints: build, sort, row texts, widths,
// counts and the rows of a 24-line screen.
FileListView* FirstScreen(Session* s, const fs::path& dir, bool recursive) {
  auto* v = new FileListView;
  v->paths = {dir.string()};
  v->showDirs = v->showFiles = true;
  v->rows = 21;
  VarSetValue(s, "ZFLIST.RECURS", recursive ? "TRUE" : "FALSE");
  SessionPushFileList(s, v);
  if (FileListBuild(s) != 0) std::abort();
  DirListSort(s, v->dirList, "NAME ASCENDING");
  FileListPrepareRows(s, v);
  FileListColumnWidths(v);
  FileListCount(v);
  FileListFillRows(v);
  return v;
}

void BM_FirstScreen(benchmark::State& state, const char* sub, bool recursive) {
  const fs::path dir = TheTree().root / sub;
  for (auto _ : state) {
    ListSession ls;
    FileListView* v = FirstScreen(&ls.s, dir, recursive);
    benchmark::DoNotOptimize(v->rowEntries[0]);
    state.counters["entries"] = static_cast<double>(v->dirList->totalCount);
  }
}
BENCHMARK_CAPTURE(BM_FirstScreen, flat, "flat", false)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstScreen, recursive, "deep", true)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// The same tree through the shell tools, as a user would count it; find with
// -printf of each file's size and time reads every file's status, as the list does.
void BM_Shell(benchmark::State& state, const char* command, const char* sub, const char* options = "") {
  const std::string line =
      std::string(command) + " '" + (TheTree().root / sub).string() + "' " + options + " | wc -l >/dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) state.SkipWithError("the command failed");
  }
}
BENCHMARK_CAPTURE(BM_Shell, ls_f_flat, "ls -f", "flat")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Shell, find_flat, "find", "flat")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Shell, find_recursive, "find", "deep")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Shell, find_stat_recursive, "find", "deep", "-printf '%s %T@\\n'")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

// Sorting the flat list of 100,000 files by one field; each round starts
// from the walk's order.
void BM_Sort(benchmark::State& state, const char* order) {
  ListSession ls;
  FileListView* v = FirstScreen(&ls.s, TheTree().root / "flat", false);
  for (auto _ : state) {
    state.PauseTiming();
    DirListSort(&ls.s, v->dirList, "SIZE");  // a different order to start from
    state.ResumeTiming();
    DirListSort(&ls.s, v->dirList, order);
  }
}
BENCHMARK_CAPTURE(BM_Sort, name, "NAME")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, name_d, "NAME D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, ext, "EXT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, size_d, "SIZE D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, date, "DATE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, attr, "ATTR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, action, "ACTION")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, path, "PATH")->Unit(benchmark::kMillisecond);

}  // namespace
