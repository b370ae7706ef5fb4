// Named shared memory and lock files.
#include "platform/shm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Opens named shared memory and lock files, and refuses any that fail the ownership and permission
// check in Trusted. ShmOpen creates or joins an object, sizes it if empty and maps it; ShmClose
// lets go of the mapping but leaves the name, which ShmUnlink removes. Lock files are held through
// flock on an open descriptor, and LockFileOpenHeld also checks that the path still names the file
// it locked. Error texts come from errno, so they are built before close can change it.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Only a plain file of this user that nobody else can reach is used.
bool Trusted(int fd, const std::string& what, std::string& error) {
  struct stat sb {};
  if (fstat(fd, &sb) != 0) {
    error = Reason(what);
    return false;
  }
  // The mask 077 covers all group and other permissions: 0600 passes, while 0640 leaves 040 and is
  // refused.
  if (!S_ISREG(sb.st_mode) || sb.st_uid != geteuid() || (sb.st_mode & 077) != 0) {
    error = what + ": belongs to another user or is open to others";
    return false;
  }
  return true;
}

}  // namespace

bool ShmOpen(const std::string& name, std::size_t size, ShmMapping& out, std::string& error) {
  out = ShmMapping{};
  // O_EXCL is what tells creating from joining; the second open, without O_CREAT, takes the object
  // that was already there.
  int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) {
    error = Reason(name);
    return false;
  }
  if (!Trusted(fd, name, error)) {
    close(fd);
    return false;
  }
  struct stat sb {};
  fstat(fd, &sb);
  // A creator that died between creating and sizing leaves it empty.
  if (sb.st_size == 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) {
    error = Reason(name);
    close(fd);
    return false;
  }
  if (sb.st_size != 0 && static_cast<std::size_t>(sb.st_size) != size) {
    error = name + ": has another size";
    close(fd);
    return false;
  }
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    error = Reason(name);
    close(fd);
    if (created) shm_unlink(name.c_str());
    return false;
  }
  out.fd = fd;
  out.data = data;
  out.size = size;
  // sb was read before ftruncate, so size 0 means that this call sized the object, and its memory
  // starts as zeros even if another process made the name.
  out.created = created || sb.st_size == 0;
  return true;
}

void ShmClose(ShmMapping& m) {
  if (m.data) munmap(m.data, m.size);
  if (m.fd >= 0) close(m.fd);
  m = ShmMapping{};
}

void ShmUnlink(const std::string& name, const ShmMapping& m) {
  int fd = shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return;
  struct stat named {}, mapped {};
  // Device and inode are compared so that a newer object under the same name stays. m must still
  // be open, as its descriptor identifies the old one.
  bool same = fstat(fd, &named) == 0 && fstat(m.fd, &mapped) == 0 && named.st_dev == mapped.st_dev &&
              named.st_ino == mapped.st_ino;
  close(fd);
  if (same) shm_unlink(name.c_str());
}

std::vector<std::string> ShmList(std::string_view prefix) {
  // Named objects are the files of this directory.
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/shm", ec), end; !ec && it != end; it.increment(ec)) {
    // The slash makes the name fit shm_open, so prefix must begin with one too: a file "ab1"
    // matches "/ab". An unreadable directory gives an empty list.
    std::string name = "/" + it->path().filename().string();
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  return names;
}

int LockFileOpen(const std::string& path, std::string& error) {
  // O_NOFOLLOW makes the open fail if the path itself is a symbolic link. The file is not locked
  // yet.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = Reason(path);
    return -1;
  }
  if (!Trusted(fd, path, error)) {
    close(fd);
    return -1;
  }
  return fd;
}

void LockFileClose(int fd) {
  if (fd >= 0) close(fd);
}

int LockFileOpenHeld(const std::string& path, std::string& error, LockWait wait) {
  for (;;) {
    int fd = LockFileOpen(path, error);
    if (fd < 0) return -1;
    if (wait == LockWait::No) {
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = Reason(path);
        close(fd);
        return -1;
      }
    } else {
      LockFileAcquire(fd);
    }
    // A holder may remove the file while this call waits. The lock would then be on a file without
    // a name, and another process could lock a new one at the same path, so both would go ahead.
    struct stat held {}, named {};
    if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);  // removed or replaced meanwhile: take the one that is there now
  }
}

void LockFileRemove(const std::string& path) { unlink(path.c_str()); }

void LockFileAcquire(int fd) {
  // A signal can interrupt the wait for the lock; it is then simply taken up again.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// The descriptor stays open, so the lock can be acquired again through it.
void LockFileRelease(int fd) { flock(fd, LOCK_UN); }
