// What the benchmark programs share: a scratch directory holding the files
// they load and the profiles to load them with, a child process to load them
// in, and another program run for comparison (the session that loads them as
// tasks is in benchsession.h).
// Every .cpp here is a program of its own, so what they share lives in this
// header.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"

extern char** environ;

// Runs a program with its output to a file (not to /dev/null: grep then stops
// at the first match); its exit status, or -1 when it did not run or exit.
inline int RunToFile(const char* const* argv, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A directory of this process's own under the temporary directory, removed
// with the object. Its profiles/ holds BV.fp: variable-length records of up to
// maxRecLen bytes, tabs kept as they are.
struct BenchDir {
  std::filesystem::path dir;

  BenchDir(std::string_view name, int maxRecLen)
      : dir(std::filesystem::temp_directory_path() /
            ("kov-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(Profiles());
    AddProfile("BV", "Recfm=Variable\nMaxRecLen=" + std::to_string(maxRecLen) + "\nTabsIn=0\n");
  }
  ~BenchDir() { std::filesystem::remove_all(dir); }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  std::filesystem::path Profiles() const { return dir / "profiles"; }
  void AddProfile(std::string_view name, std::string_view text) const {
    std::ofstream(Profiles() / (std::string(name) + ".fp")) << text;
  }
  // Writes a file of `records` records, record(i, text) making each one with
  // whatever terminator it has; returns the file's path.
  template <class MakeRecord>
  std::string WriteFile(std::string_view name, int records, MakeRecord record) const {
    std::filesystem::path p = dir / name;
    std::ofstream out(p, std::ios::binary);
    std::string text;
    for (int i = 0; i < records; ++i) {
      record(i, text);
      out << text;
    }
    return p.string();
  }
};

// What a child process reports back: the seconds it timed, a count to check
// (lines, hits) and the resident memory it added, in kB.
struct ChildResult {
  double seconds = -1;
  long count = -1;
  long residentKb = -1;
};

// Runs work(result) in a child process of its own, so that no memory this
// process allocated and freed before (the pools keep what they are given)
// serves it: every load meets fresh memory, as in a program just started.
// The child ends with _exit (nothing of the parent, such as its BenchDir, is
// destroyed twice). False when the child failed or reported nothing.
template <class Work>
bool RunInChild(Work work, ChildResult& result) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    ChildResult r;
    work(r);
    ssize_t written = write(fds[1], &r, sizeof r);
    _exit(written == sizeof r ? 0 : 1);
  }
  close(fds[1]);
  ssize_t got = read(fds[0], &result, sizeof result);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got == sizeof result && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The resident memory of this process (VmRSS), in kB; -1 when unknown.
inline long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
