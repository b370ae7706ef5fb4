// Operating-system services the program needs, each a few functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The real path of the running program file ("" when it cannot be told).
std::string OsProgramPath();
// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> OsGetEnv(std::string_view name);
// The process's current directory ("/" when it cannot be read).
std::string OsCurrentDirectory();
// The program's own directory of the user's state, $XDG_STATE_HOME/kov45l
// ($XDG_STATE_HOME defaulting to ~/.local/state); "" when neither names a
// full path. Not made here.
std::string OsUserStateDirectory();

struct OsFileStatus {
  bool exists = false;
  bool directory = false;
  bool regular = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // seconds since 1970
  long mtimeNsec = 0;      // and nanoseconds within that second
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

// Renames a file without ever replacing another: false with errno EEXIST when
// something else has the new name (a name that differs only in case and leads
// to the same file, on a file system that ignores case, is renamed).
bool OsRenameNoReplace(const std::string& from, const std::string& to);

// One entry of a directory as OsDirRead reports it. A symbolic link is reported
// as itself (isLink) with what it points to: a link to a directory is a
// directory here, so walks that must not follow links test isLink.
struct OsDirEntry {
  std::string_view name;
  bool directory = false;
  bool regular = false;    // a plain file (or a link to one)
  bool isLink = false;
  bool writable = false;   // the user may write it (by its permission bits)
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // seconds since 1970
};
enum class OsDirResult { Done, Stopped, Missing, Unreadable };
// Every entry, or only the directories (links to directories included).
enum class OsDirWant { All, Directories };
// Reports the entries of a directory but "." and ".." in the order the
// directory holds them, until each returns false (Stopped). Missing when the
// directory does not exist, Unreadable when it exists but cannot be listed.
// An entry that vanishes between listing and its status is left out.
template <typename F>
OsDirResult OsDirRead(std::string_view directory, OsDirWant want, F&& each);
// The entries of one directory as OsDirRead reports them, kept: result is Done,
// Missing or Unreadable.
struct OsDirListing {
  OsDirResult result = OsDirResult::Done;
  std::vector<OsDirEntry> entries;  // their names point into `names`
  std::vector<char> names;
};
// Lists a directory, as OsDirRead, at once. Only the names `wanted` takes
// (every name when it is empty) are looked at and kept. It may run on any
// thread (`wanted` runs on the same one).
OsDirListing OsDirList(std::string_view directory, OsDirWant want,
                       const std::function<bool(std::string_view)>& wanted = {});
// The untemplated worker behind OsDirRead.
OsDirResult OsDirReadEach(std::string_view directory, OsDirWant want, bool (*each)(const OsDirEntry&, void*),
                          void* context);
template <typename F>
OsDirResult OsDirRead(std::string_view directory, OsDirWant want, F&& each) {
  using Each = std::remove_reference_t<F>;
  return OsDirReadEach(
      directory, want, [](const OsDirEntry& e, void* c) -> bool { return (*static_cast<Each*>(c))(e); },
      const_cast<void*>(static_cast<const void*>(&each)));
}

// Zero-filled memory of `bytes` (a multiple of kOsLargePage) starting on a
// large page. With largePages the system backs it with large pages where it
// can: filling millions of small records then takes one page fault per large
// page rather than one per small one (but a large page is resident whole once
// touched). Null when no memory could be had.
inline constexpr std::size_t kOsLargePage = std::size_t{2} << 20;
void* OsMapLarge(std::size_t bytes, bool largePages);
// Gives back memory of OsMapLarge (the same byte count); null is ignored.
void OsUnmapLarge(void* memory, std::size_t bytes);
// Makes such memory resident now, as its first writes would (it still reads
// as zeros), so that the system's zero-filling is done by the caller's thread
// and not on the first touch; a system that cannot leaves it to the touch.
// Safe while another thread writes the same memory.
void OsPrefault(void* memory, std::size_t bytes);
// The whole small pages within [from, to) of such memory, not yet used, go
// back to the system; they read as zeros when next touched.
void OsReleaseUnused(void* from, void* to);

// Milliseconds of a monotonic clock.
std::int64_t OsClockMs();
void OsSleepMs(int ms);
