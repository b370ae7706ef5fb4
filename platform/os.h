// Operating-system services the program needs, each a few functions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The real path of the running program file ("" when it cannot be told).
std::string OsProgramPath();
// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> OsGetEnv(std::string_view name);
// The process's current directory ("/" when it cannot be read).
std::string OsCurrentDirectory();

struct OsFileStatus {
  bool exists = false;
  bool directory = false;
  bool regular = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // seconds since 1970
  unsigned mode = 0;       // permission bits
};
OsFileStatus OsStat(std::string_view path);

// Resolves a path the program built from its own settings component by
// component: the exact spelling when it exists, else the one directory entry
// whose name matches ignoring case. Components that match nothing are kept as
// written (so the result can name a file to be created).
std::string OsPathFindCase(std::string_view path);

// Marks an open file so that no program started later inherits it (null: nothing).
void OsCloseOnExec(std::FILE* file);

// Milliseconds of a monotonic clock.
std::int64_t OsClockMs();
void OsSleepMs(int ms);
