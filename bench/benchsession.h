// The session the benchmarks of the editor load their files in as tasks.
#pragma once

#include "bench/benchfiles.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/task.h"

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
  }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;
};
