#include "platform/filecopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/filereplace.h"

namespace {

// The directory a path is in ("/" for the root and its entries).
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Canonical(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

// Reads the text of the symbolic link `name` of the directory `at`.
int LinkText(int at, const char* name, std::string& text) {
  std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
  const ssize_t n = readlinkat(at, name, buffer.data(), buffer.size() - 1);
  if (n < 0) return errno;
  text.assign(buffer.data(), static_cast<std::size_t>(n));
  return 0;
}

// Makes a symbolic link with the text at `to`, with the time of `like`.
int MakeLink(const std::string& text, const std::string& to, bool overwrite, const struct stat& like) {
  const FileNode there = FileNodeAt(to, false);
  if (there.kind == FileNodeKind::Unreachable) return there.error;
  if (there.kind != FileNodeKind::Missing && (!overwrite || there.kind == FileNodeKind::Directory)) return EEXIST;
  // A new link is made under a name of its own and renamed into place, so that
  // what it replaces is there until the link is.
  std::string made = to;
  if (there.kind != FileNodeKind::Missing) made = to + ".kovlink-" + std::to_string(getpid());
  if (symlink(text.c_str(), made.c_str()) != 0) return errno;
  const struct timespec times[2] = {like.st_atim, like.st_mtim};
  utimensat(AT_FDCWD, made.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if (made != to && rename(made.c_str(), to.c_str()) != 0) {
    const int error = errno;
    unlink(made.c_str());
    return error;
  }
  return 0;
}

// Copies the regular file open as `in` (opened without waiting) to `to`.
int CopyOpenFile(int in, const std::string& to, bool overwrite) {
  struct stat st {};
  if (fstat(in, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
  struct stat old {};
  if (stat(to.c_str(), &old) == 0) {
    // Replacing a file by itself would lose it; writing over a read-only
    // file is refused, whoever asks.
    if (!overwrite || S_ISDIR(old.st_mode) || (old.st_dev == st.st_dev && old.st_ino == st.st_ino)) return EEXIST;
    if (access(to.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0) return EACCES;
  }
  FileReplacement copy;
  ReplaceOptions options;
  options.mayReplace = overwrite;
  options.like = st;
  if (!copy.Begin(to, options) || !copy.WriteFrom(in) || !copy.Commit()) {
    return copy.Error() ? copy.Error() : errno ? errno : EIO;
  }
  return 0;
}

}  // namespace

FileNode FileNodeAt(const std::string& path, bool followLink) {
  FileNode node;
  if (lstat(path.c_str(), &node.st) != 0) {
    node.error = errno;
    node.kind = errno == ENOENT || errno == ENOTDIR ? FileNodeKind::Missing : FileNodeKind::Unreachable;
    return node;
  }
  if (S_ISLNK(node.st.st_mode)) {
    struct stat target {};
    if (!followLink || stat(path.c_str(), &target) != 0) {
      node.kind = FileNodeKind::Link;
      return node;
    }
    node.st = target;
  }
  node.kind = S_ISDIR(node.st.st_mode)   ? FileNodeKind::Directory
              : S_ISREG(node.st.st_mode) ? FileNodeKind::File
                                         : FileNodeKind::Other;
  return node;
}

bool FileNodeSame(const FileNode& a, const FileNode& b) {
  return a.kind != FileNodeKind::Missing && a.kind != FileNodeKind::Unreachable && b.kind == a.kind &&
         a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
}

int FileCopyOne(const std::string& from, const std::string& to, bool overwrite, bool followLink) {
  const FileNode source = FileNodeAt(from, followLink);
  if (source.kind == FileNodeKind::Missing || source.kind == FileNodeKind::Unreachable) {
    return source.error ? source.error : ENOENT;
  }
  if (source.kind == FileNodeKind::Link) {
    if (followLink) return ENOENT;
    std::string text;
    if (int error = LinkText(AT_FDCWD, from.c_str(), text)) return error;
    return MakeLink(text, to, overwrite, source.st);
  }
  if (source.kind != FileNodeKind::File) return EINVAL;
  // Opened without waiting: a name swapped for a pipe since must not hang the copy.
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
  if (in < 0) return errno;
  const int error = CopyOpenFile(in, to, overwrite);
  close(in);
  return error;
}

int DirMake(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 ? 0 : errno; }

int DirTakeModeAndTimes(const std::string& path, const struct stat& like) {
  const struct timespec times[2] = {like.st_atim, like.st_mtim};
  if (chmod(path.c_str(), like.st_mode & 07777) != 0) return errno;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? 0 : errno;
}

int FileRemove(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

int FileSetMode(const std::string& path, unsigned mode) {
  return chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errno;
}

bool PathWithin(const std::string& directory, const std::string& path) {
  struct stat dir {};
  const std::string realDirectory = Canonical(directory);
  if (stat(directory.c_str(), &dir) != 0 || realDirectory.empty()) return true;
  // The nearest part of the path that exists: only the last name of a target
  // is ever made.
  std::string existing = path;
  while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
  struct stat sb {};
  while (stat(existing.c_str(), &sb) != 0) {
    if (existing == "/" || existing == ".") return true;
    existing = ParentOf(existing);
  }
  const std::string real = Canonical(existing);
  if (real.empty()) return true;
  if (real == realDirectory || realDirectory == "/" || real.starts_with(realDirectory + "/")) return true;
  for (std::string up = real;; up = ParentOf(up)) {
    if (stat(up.c_str(), &sb) != 0) return true;
    if (sb.st_dev == dir.st_dev && sb.st_ino == dir.st_ino) return true;
    if (up == "/") return false;
  }
}

std::optional<std::int64_t> FileBirthTime(const std::string& path) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)) return std::nullopt;
  return sx.stx_btime.tv_sec;
}

// ---------------------------------------------------------------------------
// Tree walks

namespace {

void (*g_walkHook)(const std::string& path) = nullptr;

// A directory held open for a walk, with the path it was reached by (for
// messages).
class OpenDir {
 public:
  OpenDir(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  OpenDir(const OpenDir&) = delete;
  OpenDir& operator=(const OpenDir&) = delete;
  ~OpenDir() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  std::string Entry(std::string_view name) const {
    return path_.ends_with('/') ? path_ + std::string(name) : path_ + "/" + std::string(name);
  }
  // A name for the entry that goes through this descriptor rather than the
  // path, for the functions that take paths; the path where /proc is missing.
  std::string Through(std::string_view name) const {
    static const bool proc = access("/proc/self/fd", F_OK) == 0;
    return proc ? "/proc/self/fd/" + std::to_string(fd_) + "/" + std::string(name) : Entry(name);
  }

 private:
  int fd_;
  std::string path_;
};

// Opens the directory `name` of the directory `at`, never through a link.
int OpenDirAt(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names the open directory holds but "." and "..", read whole before
// anything of it is changed.
int NamesOf(int fd, std::vector<std::string>& names) {
  names.clear();
  const int own = dup(fd);
  if (own < 0) return errno;
  DIR* dir = fdopendir(own);
  if (!dir) {
    const int error = errno;
    close(own);
    return error;
  }
  rewinddir(dir);
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(dir);
    if (!d) {
      error = errno;
      break;
    }
    const std::string_view name = d->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return error;
}

int Fail(TreeFailure& failure, TreeFailure::Kind kind, std::string path, int error = 0, std::string source = {}) {
  failure.kind = kind;
  failure.path = std::move(path);
  failure.error = error;
  failure.source = std::move(source);
  return -1;
}

// Whether the walk is asked to stop before the entry; the failure says so.
bool StopAsked(const StopAsk& ask, TreeFailure& failure, const std::string& path) {
  const StopRequest stop = ask ? ask() : StopRequest::None;
  if (stop == StopRequest::None) return false;
  Fail(failure, TreeFailure::Kind::Stopped, path);
  failure.stop = stop;
  return true;
}

bool SameNode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open directory is the root or lies below it, going up by "..".
// A step that cannot be taken counts as inside, so no copy goes on a guess.
bool DirWithin(int fd, const struct stat& root) {
  int at = dup(fd);
  for (int depth = 0; at >= 0 && depth < PATH_MAX; ++depth) {
    struct stat here {};
    if (fstat(at, &here) != 0) break;
    if (SameNode(here, root)) break;
    const int up = openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat above {};
    const bool top = up >= 0 && fstat(up, &above) == 0 && SameNode(above, here);
    close(at);
    at = up;
    if (top) {
      close(at);
      return false;
    }
  }
  if (at >= 0) close(at);
  return true;
}

int CopyLevel(const OpenDir& source, const OpenDir& target, const struct stat& root, const TreeCopyOptions& options,
              bool top, TreeFailure& failure) {
  if (DirWithin(target.fd(), root)) return Fail(failure, TreeFailure::Kind::IntoItself, target.path());
  std::vector<std::string> names;
  if (int error = NamesOf(source.fd(), names)) return Fail(failure, TreeFailure::Kind::Error, source.path(), error);
  for (const std::string& name : names) {
    if (top && fnmatch(options.pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    const std::string from = source.Entry(name), to = target.Entry(name);
    if (StopAsked(options.stop, failure, from)) return -1;
    struct stat st {};
    if (fstatat(source.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // gone since it was listed
      return Fail(failure, TreeFailure::Kind::Error, from, errno);
    }
    if (g_walkHook) g_walkHook(from);
    if (S_ISDIR(st.st_mode)) {
      const int in = OpenDirAt(source.fd(), name.c_str());
      if (in < 0) return Fail(failure, TreeFailure::Kind::Error, from, errno);
      OpenDir sub(in, from);
      // A directory of the target that is there is written into, a link
      // too, like any path the user names; the check at the next level
      // refuses one that leads back into the source.
      struct stat there {};
      bool made = false;
      if (fstatat(target.fd(), name.c_str(), &there, 0) != 0) {
        if (errno != ENOENT) return Fail(failure, TreeFailure::Kind::Error, from, errno);
        if (mkdirat(target.fd(), name.c_str(), 0700) != 0) return Fail(failure, TreeFailure::Kind::Error, from, errno);
        made = true;
      } else if (!S_ISDIR(there.st_mode)) {
        return Fail(failure, TreeFailure::Kind::Error, from, ENOTDIR);
      }
      const int out = made ? OpenDirAt(target.fd(), name.c_str())
                           : openat(target.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (out < 0) return Fail(failure, TreeFailure::Kind::Error, from, errno);
      OpenDir into(out, to);
      if (CopyLevel(sub, into, root, options, false, failure) != 0) return -1;
      if (made) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        fchmod(into.fd(), st.st_mode & 07777);
        futimens(into.fd(), times);
      }
      continue;
    }
    struct stat there {};
    if (fstatat(target.fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !options.overwrite) {
      return Fail(failure, TreeFailure::Kind::Exists, to, 0, from);
    }
    int error = 0;
    if (S_ISLNK(st.st_mode)) {
      // Links are copied as links: what they lead to is not this tree's to copy.
      std::string text;
      error = LinkText(source.fd(), name.c_str(), text);
      if (error == 0) error = MakeLink(text, target.Through(name), options.overwrite, st);
    } else if (!S_ISREG(st.st_mode)) {
      error = EINVAL;
    } else if (const int in = openat(source.fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
               in < 0) {
      error = errno;
    } else {
      error = CopyOpenFile(in, target.Through(name), options.overwrite);
      close(in);
    }
    if (error) return Fail(failure, TreeFailure::Kind::Error, from, error);
  }
  return 0;
}

int DeleteLevel(const OpenDir& dir, const StopAsk& stop, TreeFailure& failure) {
  std::vector<std::string> names;
  if (int error = NamesOf(dir.fd(), names)) return Fail(failure, TreeFailure::Kind::Error, dir.path(), error);
  for (const std::string& name : names) {
    const std::string path = dir.Entry(name);
    if (StopAsked(stop, failure, path)) return -1;
    // Looked at without following a link: a link goes, never what it leads to.
    struct stat st {};
    if (fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return Fail(failure, TreeFailure::Kind::Error, path, errno);
    }
    if (g_walkHook) g_walkHook(path);
    if (S_ISDIR(st.st_mode)) {
      const int fd = OpenDirAt(dir.fd(), name.c_str());
      if (fd < 0) return Fail(failure, TreeFailure::Kind::Error, path, errno);
      if (DeleteLevel(OpenDir(fd, path), stop, failure) != 0) return -1;
    }
    if (unlinkat(dir.fd(), name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
      return Fail(failure, TreeFailure::Kind::Error, path, errno);
    }
  }
  return 0;
}

}  // namespace

void TreeWalkSetHook(void (*hook)(const std::string& path)) { g_walkHook = hook; }

int TreeCopy(const std::string& source, const std::string& target, const TreeCopyOptions& options,
             TreeFailure& failure) {
  failure = {};
  // The two directories the user named are taken as they are, links too.
  const int in = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (in < 0) return Fail(failure, TreeFailure::Kind::Error, source, errno);
  OpenDir from(in, source);
  struct stat root {};
  if (fstat(from.fd(), &root) != 0) return Fail(failure, TreeFailure::Kind::Error, source, errno);
  const int out = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out < 0) return Fail(failure, TreeFailure::Kind::Error, target, errno);
  return CopyLevel(from, OpenDir(out, target), root, options, true, failure);
}

int TreeDelete(const std::string& directory, TreeFailure& failure, const StopAsk& stop) {
  failure = {};
  std::string path = directory;
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  // Held by its parent, so that the directory itself goes by the descriptor too.
  const std::string parent = ParentOf(path);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const int up = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (up < 0) return Fail(failure, TreeFailure::Kind::Error, directory, errno);
  OpenDir above(up, parent);
  if (name.empty() || name == "." || name == "..") return Fail(failure, TreeFailure::Kind::Error, directory, EINVAL);
  const int fd = OpenDirAt(above.fd(), name.c_str());
  if (fd < 0) return Fail(failure, TreeFailure::Kind::Error, directory, errno);
  if (DeleteLevel(OpenDir(fd, directory), stop, failure) != 0) return -1;
  if (unlinkat(above.fd(), name.c_str(), AT_REMOVEDIR) != 0) {
    return Fail(failure, TreeFailure::Kind::Error, directory, errno);
  }
  return 0;
}
