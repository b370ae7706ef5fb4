// What the benchmark programs share: a scratch directory holding the files
// they load and the profiles to load them with, and a session that loads them.
// Every .cpp here is a program of its own, so what they share lives in this header.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/task.h"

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

// A session that loads with a profile of the directory, quietly (no title,
// recent files or menus: only the load is timed); its tasks go with it.
struct BenchSession {
  Session s;

  BenchSession(const BenchDir& files, const char* profile, bool virtualLoad, bool writeLock) {
    VarSetValue(&s, "ZPATH.FILEPROFILES", files.Profiles().string());
    VarSetValue(&s, "ZPROFILE", profile);
    VarSetValue(&s, "ZEDITWRITELOCK", writeLock ? "TRUE" : "FALSE");
    VarSetValue(&s, "ZEDITVIRTUALLOAD", virtualLoad ? "TRUE" : "FALSE");
    s.quiet = true;
  }
  ~BenchSession() {
    s.quiet = true;
    while (Task* t = SessionGetCurrentTask(&s)) DestroyTask(t);
    TextBufMgrDestroy(&s);
    VarStoreDestroy(s.varStore);
  }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;
};
