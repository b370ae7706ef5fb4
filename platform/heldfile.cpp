/*
 * Opens a regular file, optionally locks it, and reads it through a descriptor that one object
 * owns at a time. Open stores the descriptor and lock state only after its checks have passed, so
 * Read and Identity meet either a fully set up file or -1. Close, the destructor and the moves
 * keep that ownership single.
 */
#include "platform/heldfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

FileIdentity FileIdentityOf(const struct stat& sb) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(sb.st_dev);
  id.inode = static_cast<std::uint64_t>(sb.st_ino);
  id.size = static_cast<std::uint64_t>(sb.st_size);
  // Seconds are scaled before the nanoseconds are added: 2 s and 5 ns give 2000000005.
  id.mtimeNs = static_cast<std::int64_t>(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
  return id;
}

bool PathUsable(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }

PathProbe PathProbeFor(std::string_view path) {
  if (!PathUsable(path)) return PathProbe::Unreachable;
  struct stat sb {};
  const std::string p(path);
  if (stat(p.c_str(), &sb) == 0) return PathProbe::Present;
  if (errno != ENOENT) return PathProbe::Unreachable;
  // stat follows links, so ENOENT also comes from a link whose target is gone; lstat looks at the
  // link itself and tells the two apart.
  return lstat(p.c_str(), &sb) == 0 ? PathProbe::DanglingLink : PathProbe::Missing;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), locked_(std::exchange(other.locked_, false)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    locked_ = std::exchange(other.locked_, false);
  }
  return *this;
}

HeldFile::~HeldFile() { Close(); }

bool HeldFile::Open(std::string_view path, HeldFileMode mode, bool lock) {
  // The file held before, and its lock, are given up even when this open then fails.
  Close();
  if (!PathUsable(path)) {
    errno = ENOENT;
    return false;
  }
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // a FIFO must not block the open
  switch (mode) {
    case HeldFileMode::Read: flags |= O_RDONLY; break;
    case HeldFileMode::ReadWrite: flags |= O_RDWR; break;
  }
  int fd;
  do {
    fd = open(std::string(path).c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;

  struct stat sb {};
  int err = 0;
  // Asked of the descriptor, not the path, so a rename in between cannot swap the file being
  // checked.
  if (fstat(fd, &sb) != 0) {
    err = errno;
  } else if (!S_ISREG(sb.st_mode)) {
    err = S_ISDIR(sb.st_mode) ? EISDIR : EINVAL;  // devices and pipes never end
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    err = errno;
  } else if (lock) {
    int rc;
    do {
      // The lock belongs to this one open, so a second locking Open of the same file fails with
      // EWOULDBLOCK even within this process.
      rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) err = errno;
  }
  if (err != 0) {
    close(fd);
    // close may change errno, so the first failure is put back.
    errno = err;
    return false;
  }
  fd_ = fd;
  locked_ = lock;
  return true;
}

std::ptrdiff_t HeldFile::Read(void* data, std::size_t size) {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  ssize_t n;
  do {
    n = read(fd_, data, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

std::ptrdiff_t HeldFile::ReadFull(void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    // A short read is continued: for size 10, reads of 4 and 6 bring got to 4, then 10. An error
    // after some bytes still gives -1, with the file position already moved.
    std::ptrdiff_t n = Read(p + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(got);
}

FileIdentity HeldFile::Identity() const {
  struct stat sb {};
  if (fd_ < 0 || fstat(fd_, &sb) != 0) return {};
  return FileIdentityOf(sb);
}

void HeldFile::Close() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
  fd_ = -1;
  locked_ = false;
}
