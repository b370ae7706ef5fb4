// Loading large files: 1,000,000 records of 80 bytes, in record format V with
// LF terminators and in record format F.
//
//  - a full load, beside `vim -u NONE -c q` on the same file (run on a
//    pseudo-terminal, as vim expects one), which it should not be slower than;
//  - the first chunk of a virtual load, which should take a few milliseconds
//    whatever the size of the file;
//  - the resident memory after a full load (measured in a child process of its
//    own), which should stay within three times the size of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchfiles.h"
#include "editor/task.h"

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

void Load(benchmark::State& state, const char* profile, const std::string& path, bool virtualLoad) {
  BenchSession b(TheFiles().dir, profile, virtualLoad, true);
  for (auto _ : state) {
    Task* task = CreateTask(&b.s, path, 0);
    if (!task) {
      state.SkipWithError("the file did not load");
      return;
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(TaskGetLineCount(task));
    DestroyTask(task);
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_FullLoadVariableLF(benchmark::State& state) { Load(state, "BV", TheFiles().variable, false); }
void BM_FullLoadFixed(benchmark::State& state) { Load(state, "BF", TheFiles().fixed, false); }
void BM_FirstChunkVariableLF(benchmark::State& state) { Load(state, "BV", TheFiles().variable, true); }
void BM_FirstChunkFixed(benchmark::State& state) { Load(state, "BF", TheFiles().fixed, true); }

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
  }
  return -1;
}

// The resident memory a full load adds, measured in a fresh child process so
// that nothing earlier in this process counts.
void Resident(benchmark::State& state, const char* profile, const std::string& path) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      long before = StatusKb("VmRSS:");
      long after = -1;
      {
        BenchSession b(TheFiles().dir, profile, false, true);
        if (CreateTask(&b.s, path, 0)) after = StatusKb("VmRSS:");
      }
      long result[2] = {before, after};
      ssize_t written = write(fds[1], result, sizeof result);
      _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    long result[2] = {-1, -1};
    ssize_t got = read(fds[0], result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof result || result[1] < 0) {
      state.SkipWithError("the child did not load the file");
      return;
    }
    double added = static_cast<double>(result[1] - result[0]) * 1024.0;
    double size = static_cast<double>(fs::file_size(path));
    state.counters["resident_MB"] = added / 1e6;
    state.counters["times_file"] = added / size;
  }
}

void BM_ResidentVariableLF(benchmark::State& state) { Resident(state, "BV", TheFiles().variable); }
void BM_ResidentFixed(benchmark::State& state) { Resident(state, "BF", TheFiles().fixed); }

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

// The memory is measured first, while no load has filled the pools of this process.
BENCHMARK(BM_ResidentVariableLF)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ResidentFixed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FullLoadVariableLF)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_VimLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FullLoadFixed)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FirstChunkVariableLF)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FirstChunkFixed)->Unit(benchmark::kMicrosecond)->Iterations(200);
