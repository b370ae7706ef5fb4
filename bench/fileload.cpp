// Loading large files: 1,000,000 records of 80 bytes, in record format V with
// LF terminators and in record format F.
//
//  - a full load, beside `vim -u NONE -c q` on the same file (run on a
//    pseudo-terminal, as vim expects one), which it should not be slower than,
//    with the resident memory it adds, which should stay within 1.5 times the
//    size of the file;
//  - the first chunk of a virtual load, which should take a few milliseconds
//    whatever the size of the file.
//
// Every load runs in a fresh child process: a load that reused the memory an
// earlier one freed would not cost what it costs a user.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/benchfiles.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/document.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000000;
constexpr int kRecLen = 80;

struct Files {
  BenchDir dir{"load", kRecLen};
  std::string variable, fixed;
  Files() {
    dir.AddProfile("BF", "Recfm=Fixed\nMaxRecLen=80\n");
    variable = Write("v80.txt", true);
    fixed = Write("f80.dat", false);
  }
  std::string Write(const char* name, bool terminated) const {
    return dir.WriteFile(name, kRecords, [terminated](int i, std::string& record) {
      record = std::to_string(i);
      record.resize(terminated ? kRecLen - 1 : kRecLen, 'x');
      if (terminated) record += '\n';
    });
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// One load in a process of its own (see RunInChild): the time opening the
// file as a document takes, and the resident memory the load adds. The
// document library alone: no task, view or screen.
bool LoadInChild(const char* profile, const std::string& path, bool virtualLoad, ChildResult& result) {
  return RunInChild(
      [&](ChildResult& r) {
        long before = ResidentKb();
        Session s;
        VarSetValue(&s, "ZPATH.FILEPROFILES", TheFiles().dir.Profiles().string());
        VarSetValue(&s, "ZPROFILE", profile);
        VarSetValue(&s, "ZEDITWRITELOCK", "TRUE");
        VarSetValue(&s, "ZEDITVIRTUALLOAD", virtualLoad ? "TRUE" : "FALSE");
        s.quiet = true;
        Document doc;
        auto start = std::chrono::steady_clock::now();
        const int rc = DocOpen(&doc, &s, path);
        r.seconds = SecondsSince(start);
        if (rc == 0) {
          r.count = doc.lines.count;
          r.residentKb = ResidentKb() - before;
        }
        DocRelease(&doc);
      },
      result);
}

void Load(benchmark::State& state, const char* profile, const std::string& path, bool virtualLoad) {
  ChildResult r;
  for (auto _ : state) {
    if (!LoadInChild(profile, path, virtualLoad, r) || r.count < 0) {
      state.SkipWithError("the file did not load");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  const double size = static_cast<double>(fs::file_size(path));
  state.counters["file_MB"] = size / 1e6;
  if (!virtualLoad) {
    // The memory of the last load; every load starts from the same fresh process.
    const double added = static_cast<double>(r.residentKb) * 1024.0;
    state.counters["resident_MB"] = added / 1e6;
    state.counters["times_file"] = added / size;
  }
}

void BM_FullLoadVariableLF(benchmark::State& state) { Load(state, "BV", TheFiles().variable, false); }
void BM_FullLoadFixed(benchmark::State& state) { Load(state, "BF", TheFiles().fixed, false); }
void BM_FirstChunkVariableLF(benchmark::State& state) { Load(state, "BV", TheFiles().variable, true); }
void BM_FirstChunkFixed(benchmark::State& state) { Load(state, "BF", TheFiles().fixed, true); }

// vim on a pseudo-terminal (without one it waits before it starts).
void BM_VimLoad(benchmark::State& state) {
  const std::string path = TheFiles().variable;
  if (access("/usr/bin/vim", X_OK) != 0) {
    state.SkipWithError("vim is not installed");
    return;
  }
  for (auto _ : state) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    std::string slave = ptsname(master);
    pid_t pid = fork();
    if (pid == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(127);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      close(master);
      setenv("TERM", "dumb", 1);
      execl("/usr/bin/vim", "vim", "-u", "NONE", "-c", "q", path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vim failed");
      return;
    }
  }
}

}  // namespace

BENCHMARK(BM_FullLoadVariableLF)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_VimLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FullLoadFixed)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FirstChunkVariableLF)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseManualTime();
BENCHMARK(BM_FirstChunkFixed)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseManualTime();
