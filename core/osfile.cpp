#include "core/osfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/message.h"
#include "platform/os.h"

namespace {

// The path as the system takes it, or none when the system would take another.
std::optional<std::string> SysPath(std::string_view path) {
  if (path.empty() || path.size() > kOsPathMax || path.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(path);
}

// What the system says of the path; nothing (not existing) for a path it
// would take as another.
OsFileStatus Status(std::string_view path) { return SysPath(path) ? OsStat(path) : OsFileStatus{}; }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyContent(int in, int out) {
  auto buffer = std::make_unique<char[]>(65536);
  for (;;) {
    ssize_t n = read(in, buffer.get(), 65536);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, buffer.get(), static_cast<std::size_t>(n))) return false;
  }
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts the finished temporary file at the destination: over an existing one,
// or only where none exists.
bool PutInPlace(const std::string& temp, const std::string& destination, bool replace) {
  if (replace) return rename(temp.c_str(), destination.c_str()) == 0;
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot refuse atomically.
  struct stat st {};
  if (lstat(destination.c_str(), &st) == 0) return false;
  return rename(temp.c_str(), destination.c_str()) == 0;
}

bool CopyFile(const std::string& source, std::string destination, bool overwrite) {
  Fd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat from {};
  if (in.get() < 0 || fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode)) return false;

  struct stat to {};
  if (stat(destination.c_str(), &to) == 0) {
    // Replacing a file by itself would lose it.
    if (!overwrite || S_ISDIR(to.st_mode) || (to.st_dev == from.st_dev && to.st_ino == from.st_ino)) return false;
    // Writing over a read-only file is refused, whoever asks.
    if (access(destination.c_str(), W_OK) != 0 || (to.st_mode & 0222) == 0) return false;
    // Through a symbolic link to the file it names; the link stays.
    char real[PATH_MAX];
    if (!realpath(destination.c_str(), real)) return false;
    destination = real;
  }

  std::string temp = DirectoryOf(destination) + "/.kovcopy.XXXXXX";
  if (temp.size() > kOsPathMax) return false;
  Fd out(mkostemp(temp.data(), O_CLOEXEC));
  if (out.get() < 0) return false;
  const struct timespec times[2] = {from.st_atim, from.st_mtim};
  bool ok = CopyContent(in.get(), out.get()) && fchmod(out.get(), from.st_mode & 0777) == 0 &&
            futimens(out.get(), times) == 0 && fsync(out.get()) == 0;
  ok = out.Close() && ok;
  if (ok && PutInPlace(temp, destination, overwrite)) return true;
  unlink(temp.c_str());
  return false;
}

}  // namespace

int OS_file_copy(Session* s, std::string_view source, std::string_view destination, int overwrite) {
  auto from = SysPath(source), to = SysPath(destination);
  if (from && to && CopyFile(*from, *to, overwrite != 0)) return 0;
  ShowMessage(s, "OS_file_copy: unable to copy '" + std::string(source) + "'", 1);
  return -1;
}

int OS_file_delete(Session* s, std::string_view path) {
  if (PathIsDirectory(s, path)) {
    ShowMessage(s, "OS_file_delete: '" + std::string(path) + "' is a directory", 1);
    return -1;
  }
  auto p = SysPath(path);
  return p && unlink(p->c_str()) == 0 ? 0 : -1;
}

int OS_file_exists(Session*, std::string_view path) {
  auto p = SysPath(path);
  return p && access(p->c_str(), F_OK) == 0 ? 1 : 0;
}

int OS_file_readable(Session*, std::string_view path) {
  auto p = SysPath(path);
  return p && access(p->c_str(), R_OK) == 0 ? 1 : 0;
}

// The superuser passes every access test; a file that no one may write is
// read-only all the same, so the permission bits decide as well.
int OS_file_writable(Session*, std::string_view path) {
  auto p = SysPath(path);
  if (!p || access(p->c_str(), R_OK | W_OK) != 0) return 0;
  return (Status(*p).mode & 0222) != 0 ? 1 : 0;
}

std::int64_t OS_file_size(Session*, std::string_view path) { return static_cast<std::int64_t>(Status(path).size); }

std::int64_t OS_file_mtime(Session*, std::string_view path) { return Status(path).mtime; }

int PathIsDirectory(Session*, std::string_view path) { return Status(path).directory ? 1 : 0; }
