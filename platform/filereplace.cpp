#include "platform/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 65536;

// The directory part of a path ("." when it has none) and the name after it.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory = ".";
    name = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// The permission bits a newly made file gets from this process.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<FileIdentity> FileIdentityAt(std::string_view path) {
  if (!PathUsable(path)) return std::nullopt;
  struct stat sb {};
  if (stat(std::string(path).c_str(), &sb) != 0) return std::nullopt;
  return FileIdentityOf(sb);
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(std::string_view path) {
  Abandon();
  error_ = 0;
  identity_ = {};
  if (!PathUsable(path)) {
    errno = ENOENT;
    return false;
  }
  target_ = std::string(path);
  struct stat sb {};
  if (lstat(target_.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) {
    // Replacing the link itself would cut it off from the file it names.
    if (char* real = realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  std::string directory, name;
  SplitPath(target_, directory, name);
  // The file's own name in the temporary one tells a user what a file left
  // behind by a crash belongs to.
  std::string temp = directory + "/." + name + ".kovsave-XXXXXX";
  if (name.size() + 16 > NAME_MAX) temp = directory + "/.kovsave-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  temp_ = temp;
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return true;
}

bool FileReplacement::Fail(int err) {
  if (error_ == 0) error_ = err != 0 ? err : EIO;
  return false;
}

bool FileReplacement::Flush() {
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool FileReplacement::Write(const char* data, std::size_t size) {
  if (error_ != 0) return false;
  if (fd_ < 0) return Fail(EBADF);
  while (size > 0) {
    std::size_t room = kBufferSize - buffer_.size();
    std::size_t take = size < room ? size : room;
    buffer_.insert(buffer_.end(), data, data + take);
    data += take;
    size -= take;
    if (buffer_.size() == kBufferSize && !Flush()) return false;
  }
  return true;
}

bool FileReplacement::Commit() {
  if (fd_ < 0 && error_ == 0) Fail(EBADF);
  bool ok = error_ == 0 && Flush();
  if (ok) {
    mode_t mode = NewFileMode();
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      mode = old.st_mode & 07777;
      // Keeping the owner needs privileges; keeping the group often does not.
      // Either way the contents are what matters, so a refusal is no failure.
      if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd_, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] int ignored = fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
      }
    }
    // After fchown, which clears the set-id bits.
    if (fchmod(fd_, mode) != 0) ok = Fail(errno);
  }
  if (ok && fsync(fd_) != 0) ok = Fail(errno);
  struct stat written {};
  if (ok && fstat(fd_, &written) != 0) ok = Fail(errno);
  if (fd_ >= 0) {
    int rc = close(fd_);
    fd_ = -1;
    if (ok && rc != 0) ok = Fail(errno);
  }
  if (ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail(errno);
  if (!ok) {
    int err = error_;
    Abandon();
    errno = err;
    return false;
  }
  temp_.clear();
  identity_ = FileIdentityOf(written);
  // The rename itself lives in the directory: sync it too, where that is possible.
  std::string directory, name;
  SplitPath(target_, directory, name);
  int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    [[maybe_unused]] int ignored = fsync(dirFd);
    close(dirFd);
  }
  return true;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}
