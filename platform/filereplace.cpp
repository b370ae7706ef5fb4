#include "platform/filereplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr std::string_view kTempTag = ".kovsave-";
constexpr int kNameTries = 100;

void (*g_inPlaceHook)(std::size_t written) = nullptr;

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

// The file a path leads to: a symbolic link is followed, so that the link
// stays and the file it names gets the new contents. A link to nothing is
// taken as it is.
std::string Resolved(std::string_view path) {
  std::string target(path);
  struct stat sb {};
  if (lstat(target.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  return target;
}

// The start of the names of a file's temporary files: its own name tells a
// user what a file left behind belongs to, cut where the whole name would be
// too long (the process id and the random part take at most 17 characters).
std::string TempPrefix(const std::string& name) {
  const std::size_t room = NAME_MAX - 1 - kTempTag.size() - 17;
  return "." + name.substr(0, room) + std::string(kTempTag);
}

// The start of the names of the copies a write in place keeps of a file.
std::string KeptPrefix(const std::string& name) { return name.substr(0, NAME_MAX - 32) + ".kovkeep-"; }

std::string TempPath(const std::string& directory, const std::string& name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string path = directory + "/" + TempPrefix(name) + std::to_string(getpid()) + "-";
  for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
  return path;
}

// The notes of the directories temporaries are made in: which directories
// this process noted, in which file, made by which process (a child made by
// fork keeps notes of its own).
struct TemporaryNotes {
  std::mutex mutex;
  std::string directory;
  std::string file;
  int fd = -1;
  pid_t owner = 0;
  std::set<std::string> noted;
};

TemporaryNotes& Notes() {
  static TemporaryNotes notes;
  return notes;
}

// Notes the directory before a temporary is made in it. A path reached
// through an open directory (/proc/self/fd/N) is noted by the path it
// stands for.
void NoteTemporaryDirectory(const std::string& directory) {
  TemporaryNotes& notes = Notes();
  std::lock_guard lock(notes.mutex);
  if (notes.directory.empty()) return;
  if (notes.owner != getpid()) {
    if (notes.fd >= 0) close(notes.fd);
    notes.fd = -1;
    notes.noted.clear();
    notes.owner = getpid();
  }
  const bool through = directory.starts_with("/proc/");
  if (!through && notes.noted.contains(directory)) return;
  std::string full = directory;
  if (through || !full.starts_with('/')) {
    char* real = realpath(directory.c_str(), nullptr);
    if (!real) return;
    full = real;
    std::free(real);
  }
  if (full.find('\n') != std::string::npos || !notes.noted.insert(full).second) return;
  if (!through && full != directory) notes.noted.insert(directory);
  if (notes.fd < 0) {
    const std::size_t slash = notes.directory.rfind('/');
    std::error_code ec;
    if (slash != std::string::npos && slash > 0) std::filesystem::create_directories(notes.directory.substr(0, slash), ec);
    mkdir(notes.directory.c_str(), 0700);
    notes.file = notes.directory + "/" + std::to_string(getpid());
    notes.fd = open(notes.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (notes.fd < 0) return;
  }
  [[maybe_unused]] ssize_t n = write(notes.fd, (full + "\n").data(), full.size() + 1);
}

// Makes a new temporary file for the name: its descriptor, or -1 with errno set.
int OpenTemp(const std::string& directory, const std::string& name, std::string& path) {
  NoteTemporaryDirectory(directory);
  for (int tries = 0; tries < kNameTries; ++tries) {
    path = TempPath(directory, name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file another name, a temporary one for the name (flags as for
// linkat): false with errno set.
bool LinkTemp(const std::string& file, const std::string& directory, const std::string& name, std::string& path,
              int flags = 0) {
  NoteTemporaryDirectory(directory);
  for (int tries = 0; tries < kNameTries; ++tries) {
    path = TempPath(directory, name);
    if (linkat(AT_FDCWD, file.c_str(), AT_FDCWD, path.c_str(), flags) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The process id a temporary name of the prefix carries, 0 when the name is
// not one of them.
pid_t TempOwner(std::string_view entry, const std::string& prefix) {
  if (prefix.empty() || !entry.starts_with(prefix)) return 0;
  entry.remove_prefix(prefix.size());
  std::size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || entry.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (char c : entry.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// The start of a temporary name up to its tag, whatever file it is for; ""
// when the entry is none.
std::string AnyTempPrefix(std::string_view entry) {
  std::size_t tag = entry.rfind(kTempTag);
  if (entry.empty() || entry.front() != '.' || tag == std::string_view::npos) return {};
  return std::string(entry.substr(0, tag + kTempTag.size()));
}

// Removes the temporaries of the name, or (no name) of every file of the
// directory, that processes now gone left behind.
void RemoveStaleIn(const std::string& directory, const std::string* name) {
  DIR* d = opendir(directory.c_str());
  if (!d) return;
  const std::string prefix = name ? TempPrefix(*name) : std::string();
  while (dirent* e = readdir(d)) {
    pid_t pid = TempOwner(e->d_name, name ? prefix : AnyTempPrefix(e->d_name));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    // Only this user's own files: another's are not this process's to judge.
    struct stat sb {};
    if (fstatat(dirfd(d), e->d_name, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode) &&
        sb.st_uid == geteuid())
      unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

// Whether the open file is still the one of the status, not one put at its
// name since.
bool SameFile(int fd, const struct stat& old) {
  struct stat now {};
  return fstat(fd, &now) == 0 && now.st_dev == old.st_dev && now.st_ino == old.st_ino;
}

// The permission bits a newly made file gets from this process.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A rename or a link lives in its directory: sync that too, where possible.
void SyncDirectoryOf(const std::string& path) {
  std::string directory, name;
  SplitPath(path, directory, name);
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    [[maybe_unused]] int ignored = fsync(fd);
    close(fd);
  }
}

// Puts the finished temporary file at the target: over what is there, or
// only where nothing is.
bool PutInPlace(const std::string& temp, const std::string& target, bool mayReplace) {
  if (mayReplace) return rename(temp.c_str(), target.c_str()) == 0;
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot refuse atomically.
  struct stat sb {};
  if (lstat(target.c_str(), &sb) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(temp.c_str(), target.c_str()) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<FileIdentity> FileIdentityAt(std::string_view path) {
  if (!PathUsable(path)) return std::nullopt;
  struct stat sb {};
  if (stat(std::string(path).c_str(), &sb) != 0) return std::nullopt;
  return FileIdentityOf(sb);
}

void RemoveStaleTemporaries(std::string_view path) {
  if (!PathUsable(path)) return;
  std::string directory, name;
  SplitPath(Resolved(path), directory, name);
  RemoveStaleIn(directory, &name);
}

std::vector<std::string> KeptCopiesOfCutOffWrites(std::string_view path) {
  std::vector<std::string> copies;
  if (!PathUsable(path)) return copies;
  // Only a file that would be written in place is looked for (other links,
  // or an owner or group that may not be this user's): opening a file must
  // not read its whole directory.
  const std::string target = Resolved(path);
  struct stat file {};
  if (lstat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
      (file.st_nlink == 1 && file.st_uid == geteuid() && file.st_gid == getegid()))
    return copies;
  std::string directory, name;
  SplitPath(target, directory, name);
  const std::string prefix = KeptPrefix(name);
  DIR* d = opendir(directory.c_str());
  if (!d) return copies;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (!entry.starts_with(prefix)) continue;
    entry.remove_prefix(prefix.size());
    // <pid>, or <pid>-<n> where that name was taken.
    const std::string_view digits = entry.substr(0, entry.find('-'));
    const std::string_view after = entry.substr(digits.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (!after.empty() && (after.size() < 2 || after.find_first_not_of("0123456789", 1) != std::string_view::npos)))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat sb {};
    if (fstatat(dirfd(d), e->d_name, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == geteuid())
      copies.push_back(directory + "/" + e->d_name);
  }
  closedir(d);
  std::sort(copies.begin(), copies.end());
  return copies;
}

void FileReplacementSetInPlaceHook(void (*hook)(std::size_t written)) { g_inPlaceHook = hook; }

void TemporaryNotesKeepIn(const std::string& directory) {
  TemporaryNotes& notes = Notes();
  std::lock_guard lock(notes.mutex);
  if (notes.fd >= 0 && notes.owner == getpid()) {
    close(notes.fd);
    unlink(notes.file.c_str());
  }
  notes.fd = -1;
  notes.noted.clear();
  notes.directory = directory;
  notes.owner = getpid();
}

void RemoveTemporariesOfEndedProcesses(const std::string& directory) {
  DIR* d = opendir(directory.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(name)));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat sb {};
    bool ok = fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == geteuid();
    std::string text;
    char chunk[4096];
    for (ssize_t n = 1; ok && n > 0;) {
      n = read(fd, chunk, sizeof chunk);
      if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
      ok = n >= 0;
    }
    close(fd);
    if (!ok) continue;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string noted = text.substr(at, end - at);
      if (noted.starts_with('/')) RemoveStaleIn(noted, nullptr);
    }
    unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

FileReplacement::~FileReplacement() { Abandon(); }

FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this == &other) return *this;
  Abandon();
  fd_ = std::exchange(other.fd_, -1);
  error_ = std::exchange(other.error_, 0);
  options_ = std::move(other.options_);
  target_ = std::move(other.target_);
  temp_ = std::exchange(other.temp_, {});
  old_ = std::exchange(other.old_, std::nullopt);
  inPlace_ = std::exchange(other.inPlace_, false);
  backup_ = std::exchange(other.backup_, {});
  backupLink_ = std::exchange(other.backupLink_, {});
  backupCopy_ = std::move(other.backupCopy_);
  buffer_ = std::exchange(other.buffer_, {});
  identity_ = other.identity_;
  batch_ = std::exchange(other.batch_, nullptr);
  return *this;
}

bool FileReplacement::Begin(std::string_view path, const ReplaceOptions& options) {
  return Begin(path, options, nullptr);
}

void FileReplacement::RemoveStale(const std::string& directory, const std::string& name) {
  if (batch_)
    batch_->RemoveStaleOnce(directory);
  else
    RemoveStaleIn(directory, &name);
}

bool FileReplacement::Begin(std::string_view path, const ReplaceOptions& options, ReplacementBatch* batch) {
  Abandon();
  batch_ = batch;
  error_ = 0;
  identity_ = {};
  options_ = options;
  old_.reset();
  inPlace_ = false;
  if (!PathUsable(path)) {
    errno = ENOENT;
    return false;
  }
  target_ = options.at == ReplaceAt::File ? Resolved(path) : std::string(path);
  struct stat sb {};
  if (lstat(target_.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) old_ = sb;

  std::string directory, name;
  SplitPath(target_, directory, name);
  RemoveStale(directory, name);
  int fd = batch ? batch->TakeSpare(directory) : -1;
  if (fd < 0) fd = OpenTemp(directory, name, temp_);
  if (fd < 0) {
    temp_.clear();
    return false;
  }
  fd_ = fd;
  buffer_.clear();
  buffer_.reserve(kBufferSize);

  // A new inode would cut the file off from its other names, or change its
  // owner or group where this user cannot give those to a file.
  if (old_ && options.at == ReplaceAt::File) {
    struct stat mine {};
    if (old_->st_nlink > 1) {
      inPlace_ = true;
    } else if (fstat(fd_, &mine) == 0 && (mine.st_uid != old_->st_uid || mine.st_gid != old_->st_gid)) {
      inPlace_ = fchown(fd_, old_->st_uid, old_->st_gid) != 0;
    }
  }
  return true;
}

bool FileReplacement::Fail(int err) {
  if (error_ == 0) error_ = err != 0 ? err : EIO;
  errno = error_;
  return false;
}

bool FileReplacement::FailAbandoned() {
  const int err = error_;
  Abandon();
  errno = err;
  return false;
}

bool FileReplacement::Flush() {
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) return Fail(errno);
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

bool FileReplacement::WriteFrom(int fd) {
  char chunk[kBufferSize];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) return error_ == 0;
    if (!Write(chunk, static_cast<std::size_t>(n))) return false;
  }
}

bool FileReplacement::CopyOld(FileReplacement& copy, const std::string& path, bool mayReplace) {
  int in = open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  if (!SameFile(in, *old_)) {
    close(in);
    errno = EBUSY;
    return false;
  }
  ReplaceOptions options;
  options.at = ReplaceAt::Name;
  options.mayReplace = mayReplace;
  options.like = old_;
  bool ok = copy.Begin(path, options) && copy.WriteFrom(in) && copy.Prepare() && copy.Sync();
  int err = ok ? 0 : copy.Error() ? copy.Error() : errno;
  close(in);
  errno = err;
  return ok;
}

// A synced copy of the file being replaced, renamed into place at the path.
bool FileReplacement::CopyOldTo(const std::string& path, bool mayReplace) {
  FileReplacement copy;
  return CopyOld(copy, path, mayReplace) && copy.Place(true);
}

bool FileReplacement::KeepBackup(std::string_view backupPath) {
  if (fd_ < 0) return Fail(EBADF);
  if (!old_) return true;
  if (!PathUsable(backupPath)) {
    errno = ENOENT;
    return false;
  }
  const std::string backup(backupPath);
  // What would refuse the backup its name later is refused now.
  struct stat there {};
  if (lstat(backup.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
    errno = EISDIR;
    return false;
  }
  std::string directory, name;
  SplitPath(backup, directory, name);
  RemoveStale(directory, name);
  // The old file itself, under a second name beside the backup's: it leaves
  // its own name only when the new one is renamed over it.
  if (!inPlace_ && LinkTemp(target_, directory, name, backupLink_)) {
    backup_ = backup;
    return true;
  }
  backupLink_.clear();
  // Another file system, or one without hard links, or a file written in place: a copy then.
  auto copy = std::make_unique<FileReplacement>();
  if (!CopyOld(*copy, backup, true)) return false;
  backupCopy_ = std::move(copy);
  backup_ = backup;
  return true;
}

void FileReplacement::PlaceBackup(bool syncDirectory) {
  if (backup_.empty()) return;
  if (!backupLink_.empty()) {
    // Nothing to undo when it fails: the new file is in place, and the backup
    // before it stays.
    if (rename(backupLink_.c_str(), backup_.c_str()) == 0 && syncDirectory) SyncDirectoryOf(backup_);
    // Still there when the backup already was this very file.
    unlink(backupLink_.c_str());
    backupLink_.clear();
  } else if (backupCopy_) {
    backupCopy_->Place(syncDirectory);
    backupCopy_.reset();
  }
  backup_.clear();
}

bool FileReplacement::Commit() {
  if (inPlace_) {
    if (fd_ < 0) Fail(EBADF);
    struct stat written {};
    bool ok = error_ == 0 && Flush() && WriteInPlace(written);
    if (!ok) return FailAbandoned();
    identity_ = FileIdentityOf(written);
    return true;
  }
  return Prepare() && Sync() && Place(true);
}

bool FileReplacement::Prepare() {
  if (fd_ < 0) Fail(EBADF);
  bool ok = error_ == 0 && Flush();
  mode_t mode = NewFileMode();
  if (options_.like) {
    mode = options_.like->st_mode & 07777;
  } else if (options_.access == FileAccess::Private) {
    mode = 0600;
  } else if (old_) {
    mode = old_->st_mode & 07777;  // after fchown, which clears the set-id bits
  }
  if (ok && fchmod(fd_, mode) != 0) ok = Fail(errno);
  if (ok && options_.like) {
    const struct timespec times[2] = {options_.like->st_atim, options_.like->st_mtim};
    if (futimens(fd_, times) != 0) ok = Fail(errno);
  }
  struct stat written {};
  if (ok && fstat(fd_, &written) != 0) ok = Fail(errno);
  if (!ok) return FailAbandoned();
  identity_ = FileIdentityOf(written);
  return true;
}

bool FileReplacement::Sync() {
  if (fsync(fd_) == 0) return true;
  Fail(errno);
  return FailAbandoned();
}

bool FileReplacement::Place(bool syncDirectory) {
  bool ok = error_ == 0;
  if (ok && temp_.empty()) {
    // A file made without a name gets its temporary one only now, whole and synced.
    std::string directory, name;
    SplitPath(target_, directory, name);
    if (!LinkTemp("/proc/self/fd/" + std::to_string(fd_), directory, name, temp_, AT_SYMLINK_FOLLOW)) {
      temp_.clear();
      ok = Fail(errno);
    }
  }
  int rc = close(fd_);
  fd_ = -1;
  if (ok && rc != 0) ok = Fail(errno);
  if (ok && !PutInPlace(temp_, target_, options_.mayReplace)) ok = Fail(errno);
  if (!ok) return FailAbandoned();
  temp_.clear();
  if (syncDirectory) SyncDirectoryOf(target_);
  PlaceBackup(syncDirectory);
  return true;
}

// Writes the contents of the temporary file over the old file's own, after a
// complete copy of the old contents is kept.
bool FileReplacement::WriteInPlace(struct stat& written) {
  // Kept beside the file, under a name a user finds, whether or not a backup
  // was asked for: the backup takes its own name only once this is done.
  std::string kept;
  {
    std::string directory, name;
    SplitPath(target_, directory, name);
    const std::string base = directory + "/" + KeptPrefix(name) + std::to_string(getpid());
    bool copied = false;
    for (int n = 1; n <= kNameTries && !copied; ++n) {
      kept = n == 1 ? base : base + "-" + std::to_string(n);
      copied = CopyOldTo(kept, false);
      if (!copied && errno != EEXIST) return Fail(errno);
    }
    if (!copied) return Fail(EEXIST);
  }
  struct stat size {};
  if (fstat(fd_, &size) != 0 || lseek(fd_, 0, SEEK_SET) != 0) return Fail(errno);
  int out = open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (out < 0) return Fail(errno);
  bool ok = SameFile(out, *old_);
  if (!ok) errno = EBUSY;
  char chunk[kBufferSize];
  std::size_t done = 0;
  while (ok) {
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(out, chunk, static_cast<std::size_t>(n));
    done += static_cast<std::size_t>(n);
    if (g_inPlaceHook) g_inPlaceHook(done);
  }
  ok = ok && ftruncate(out, size.st_size) == 0;
  if (ok && options_.like) {
    const struct timespec times[2] = {options_.like->st_atim, options_.like->st_mtim};
    ok = fchmod(out, options_.like->st_mode & 07777) == 0 && futimens(out, times) == 0;
  } else if (ok && options_.access == FileAccess::Private) {
    ok = fchmod(out, 0600) == 0;
  }
  ok = ok && fsync(out) == 0 && fstat(out, &written) == 0;
  int err = errno;
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) return Fail(err);
  PlaceBackup(true);
  Abandon();
  unlink(kept.c_str());
  SyncDirectoryOf(kept);
  return true;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
  if (!backupLink_.empty()) unlink(backupLink_.c_str());
  backupLink_.clear();
  backupCopy_.reset();
  backup_.clear();
}

bool ReplaceFileContents(std::string_view path, std::string_view content, FileAccess access) {
  FileReplacement file;
  ReplaceOptions options;
  options.access = access;
  return file.Begin(path, options) && file.Write(content.data(), content.size()) && file.Commit();
}

// ---------------------------------------------------------------------------
// Batches

namespace {

// The workers of a batch, and how many files may wait for their syncs at
// once: enough in flight for the disk to take several, few enough that a
// failure is reported soon after its file was written.
constexpr int kSyncWorkers = 8;
constexpr std::size_t kSyncsInFlight = 32;
// The files the workers make ahead for the next replacements.
constexpr std::size_t kSpareFiles = 8;

int (*g_syncHook)(std::string_view) = nullptr;

}  // namespace

void ReplacementBatchSetSyncHook(int (*hook)(std::string_view)) { g_syncHook = hook; }

struct ReplacementBatch::Work {
  struct Entry {
    FileReplacement file;
    HeldFile hold;
    Done done;
    std::size_t index = 0;
    bool finished = false;  // these two under the mutex
    int error = 0;
  };

  std::deque<Entry> pending;  // in the order handed over
  std::set<std::string> swept;    // directories whose stale temporaries are gone
  std::set<std::string> renamed;  // directories renamed into since the last sync

  std::mutex mutex;
  std::condition_variable toWork, toWait;
  std::deque<Entry*> toSync;  // handed over, not yet taken by a worker
  bool stopping = false;
  std::vector<std::thread> workers;
  // Files without a name (O_TMPFILE) made ahead in the directory of the last
  // replacement begun, which Begin takes in place of making a temporary file
  // itself: making a file can take long (in a directory where many were just
  // removed), and the workers make these while the caller goes on. They are
  // named only once written and synced, so none is ever left behind. None
  // where the file system cannot make them, or /proc cannot name them.
  const bool canName = access("/proc/self/fd", F_OK) == 0;
  std::string spareDirectory;       // "" when none are wanted
  std::set<std::string> noSpares;   // directories that cannot make them
  std::deque<int> spares;
  std::size_t making = 0;           // workers making one now

  bool SparesWanted() const { return !stopping && !spareDirectory.empty() && spares.size() + making < kSpareFiles; }

  void StartWorkers() {
    if (workers.empty()) {
      for (int i = 0; i < kSyncWorkers; ++i) workers.emplace_back([this] { Run(); });
    }
  }

  // A spare for the directory, -1 when none is ready; from now on the
  // workers make them for this directory.
  int TakeSpare(const std::string& directory) {
    if (!canName) return -1;
    StartWorkers();
    std::lock_guard lock(mutex);
    int fd = -1;
    if (directory != spareDirectory) {
      for (int spare : spares) close(spare);
      spares.clear();
      spareDirectory = noSpares.contains(directory) ? std::string() : directory;
      toWork.notify_all();
    } else if (!spares.empty()) {
      // The worker woken for the file handed over next makes another.
      fd = spares.front();
      spares.pop_front();
    }
    return fd;
  }

  // Makes one spare, with the lock held on entry and return.
  void MakeSpare(std::unique_lock<std::mutex>& lock) {
    const std::string directory = spareDirectory;
    ++making;
    lock.unlock();
    const int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    lock.lock();
    --making;
    if (fd < 0) {
      noSpares.insert(directory);
      if (spareDirectory == directory) spareDirectory.clear();
    } else if (directory == spareDirectory && !stopping) {
      spares.push_back(fd);
    } else {
      close(fd);
    }
  }

  // Each file is synced, renamed into place and its old file let go of here,
  // so that the caller is kept waiting by none of it; in between, spares are
  // made.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      toWork.wait(lock, [this] { return stopping || !toSync.empty() || SparesWanted(); });
      if (SparesWanted()) {
        MakeSpare(lock);
        continue;
      }
      if (toSync.empty()) return;
      Entry* e = toSync.front();
      toSync.pop_front();
      lock.unlock();
      int err = g_syncHook ? g_syncHook(e->file.target_) : 0;
      if (err != 0) {
        e->file.Fail(err);
        e->file.Abandon();
      } else if (!e->file.Sync() || !e->file.Place(false)) {
        err = e->file.Error();
      }
      e->hold.Close();
      lock.lock();
      e->finished = true;
      e->error = err;
      toWait.notify_all();
    }
  }

  ~Work() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    toWork.notify_all();
    for (std::thread& t : workers) t.join();
    for (int spare : spares) close(spare);
  }
};

ReplacementBatch::ReplacementBatch() : work_(std::make_unique<Work>()) {}

ReplacementBatch::~ReplacementBatch() { Complete(); }

void ReplacementBatch::RemoveStaleTemporaries(std::string_view path) {
  if (!PathUsable(path)) return;
  std::string directory, name;
  SplitPath(Resolved(path), directory, name);
  RemoveStaleOnce(directory);
}

void ReplacementBatch::RemoveStaleOnce(const std::string& directory) {
  if (work_->swept.insert(directory).second) RemoveStaleIn(directory, nullptr);
}

int ReplacementBatch::TakeSpare(const std::string& directory) { return work_->TakeSpare(directory); }

bool ReplacementBatch::Begin(FileReplacement& file, std::string_view path) { return file.Begin(path, {}, this); }

bool ReplacementBatch::Add(FileReplacement& file, HeldFile&& hold, Done done) {
  if (file.InPlace()) {
    // Written over the old file's own bytes: nothing to overlap.
    Complete();
    const int err = file.Commit() ? 0 : errno;
    errors_.push_back(err);
    ++finished_;
    hold.Close();
    if (done) done(err, file.Identity());
    return true;
  }
  if (!file.Prepare()) return false;
  Work& w = *work_;
  w.StartWorkers();
  w.pending.push_back({std::move(file), std::move(hold), std::move(done), errors_.size()});
  errors_.push_back(0);
  {
    std::lock_guard lock(w.mutex);
    w.toSync.push_back(&w.pending.back());
  }
  w.toWork.notify_one();
  if (w.pending.size() > kSyncsInFlight && !completing_) FinishOldest();
  return true;
}

// Waits for the oldest file to be put in place (or fail) and makes its done call.
void ReplacementBatch::FinishOldest() {
  Work& w = *work_;
  Work::Entry& e = w.pending.front();
  int err = 0;
  {
    std::unique_lock lock(w.mutex);
    w.toWait.wait(lock, [&e] { return e.finished; });
    err = e.error;
  }
  if (err == 0) {
    std::string directory, name;
    SplitPath(e.file.target_, directory, name);
    w.renamed.insert(directory);
  }
  Done done = std::move(e.done);
  const FileIdentity written = e.file.Identity();
  errors_[e.index] = err;
  ++finished_;
  w.pending.pop_front();
  // What the done call shows must come before anything of a later file.
  const bool completing = std::exchange(completing_, true);
  if (done) done(err, written);
  completing_ = completing;
}

void ReplacementBatch::Complete() {
  if (completing_) return;
  completing_ = true;
  Work& w = *work_;
  while (!w.pending.empty()) FinishOldest();
  for (const std::string& directory : w.renamed) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      [[maybe_unused]] int ignored = fsync(fd);
      close(fd);
    }
  }
  w.renamed.clear();
  completing_ = false;
}

void ReplacementBatch::CompleteIfReplacing(std::string_view path) {
  Work& w = *work_;
  if (w.pending.empty() || !PathUsable(path)) return;
  // The file the path leads to now is the old one of a pending replacement,
  // the new one a worker has already put in its place, or (a new file) the
  // name it is to have.
  struct stat sb {};
  const bool exists = stat(std::string(path).c_str(), &sb) == 0;
  for (const Work::Entry& e : w.pending) {
    const bool isOld = e.file.old_ && e.file.old_->st_dev == sb.st_dev && e.file.old_->st_ino == sb.st_ino;
    const bool isNew = e.file.Identity().device == sb.st_dev && e.file.Identity().inode == sb.st_ino;
    const bool same = exists ? isOld || isNew : e.file.target_ == path;
    if (same) {
      Complete();
      return;
    }
  }
}
