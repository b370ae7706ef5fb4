// Named shared memory of this user, and lock files that serialise its changes.
//
// A shared-memory object lives in a namespace every local user sees, so it is
// made with mode 0600 and, when it already exists, used only when it is a
// plain file of this user that nobody else may read or write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ShmMapping {
  int fd = -1;
  void* data = nullptr;
  std::size_t size = 0;
  bool created = false;  // this call made the object (it is zero-filled)
};

// Opens the object `name` ("/name") of exactly `size` bytes, creating it when
// it does not exist, and maps all of it for reading and writing. False with a
// reason in `error` when it cannot be made, mapped, or trusted.
bool ShmOpen(const std::string& name, std::size_t size, ShmMapping& out, std::string& error);
// Unmaps and closes; the object stays for the others.
void ShmClose(ShmMapping& m);
// Removes the name when it still names the object of `m` (and not one made
// since by another process); processes that map the object keep their view.
void ShmUnlink(const std::string& name, const ShmMapping& m);
// The names ("/name") of the objects that exist and begin with prefix.
std::vector<std::string> ShmList(std::string_view prefix);

// A lock file (created 0600 when missing, refused when it is not this user's
// plain file). The descriptor, or -1 with a reason in `error`.
int LockFileOpen(const std::string& path, std::string& error);
void LockFileClose(int fd);
// Opens the lock file and takes it, making sure it is still the file the path
// names (the last user may have removed it while this one waited). The
// descriptor, held, or -1 with a reason in `error`; with LockWait::No also -1
// when another process holds it.
enum class LockWait { Yes, No };
int LockFileOpenHeld(const std::string& path, std::string& error, LockWait wait = LockWait::Yes);
// Removes the lock file; only its holder does this, and only when nobody
// else is left to use it.
void LockFileRemove(const std::string& path);
// Exclusive whole-file lock; waits for it. Interrupted waits are resumed.
void LockFileAcquire(int fd);
void LockFileRelease(int fd);
