#include "platform/filecopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

int CopyLink(const std::string& from, const std::string& to, bool overwrite, const struct stat& like) {
  std::vector<char> text(static_cast<std::size_t>(PATH_MAX) + 1);
  const ssize_t n = readlink(from.c_str(), text.data(), text.size() - 1);
  if (n < 0) return errno;
  text[static_cast<std::size_t>(n)] = '\0';
  const FileNode there = FileNodeAt(to, false);
  if (there.kind == FileNodeKind::Unreachable) return there.error;
  if (there.kind != FileNodeKind::Missing && (!overwrite || there.kind == FileNodeKind::Directory)) return EEXIST;
  // A new link is made under a name of its own and renamed into place, so that
  // what it replaces is there until the link is.
  std::string made = to;
  if (there.kind != FileNodeKind::Missing) made = to + ".kovlink-" + std::to_string(getpid());
  if (symlink(text.data(), made.c_str()) != 0) return errno;
  const struct timespec times[2] = {like.st_atim, like.st_mtim};
  utimensat(AT_FDCWD, made.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if (made != to && rename(made.c_str(), to.c_str()) != 0) {
    const int error = errno;
    unlink(made.c_str());
    return error;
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

int DirNames(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(directory.c_str());
  if (!dir) return errno;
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

bool FileNodeSame(const FileNode& a, const FileNode& b) {
  return a.kind != FileNodeKind::Missing && a.kind != FileNodeKind::Unreachable && b.kind == a.kind &&
         a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
}

int FileCopyOne(const std::string& from, const std::string& to, bool overwrite, bool followLink) {
  const FileNode source = FileNodeAt(from, followLink);
  if (source.kind == FileNodeKind::Missing || source.kind == FileNodeKind::Unreachable) {
    return source.error ? source.error : ENOENT;
  }
  if (source.kind == FileNodeKind::Link) return followLink ? ENOENT : CopyLink(from, to, overwrite, source.st);
  if (source.kind != FileNodeKind::File) return EINVAL;
  // Opened without waiting: a name swapped for a pipe since must not hang the copy.
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
  if (in < 0) return errno;
  struct stat st {};
  int error = 0;
  if (fstat(in, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else {
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    struct stat old {};
    if (stat(to.c_str(), &old) == 0) {
      // Replacing a file by itself would lose it; writing over a read-only
      // file is refused, whoever asks.
      if (!overwrite || S_ISDIR(old.st_mode) || (old.st_dev == st.st_dev && old.st_ino == st.st_ino)) {
        error = EEXIST;
      } else if (access(to.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0) {
        error = EACCES;
      }
    }
  }
  if (error == 0) {
    FileReplacement copy;
    ReplaceOptions options;
    options.mayReplace = overwrite;
    options.like = st;
    if (!copy.Begin(to, options) || !copy.WriteFrom(in) || !copy.Commit()) {
      error = copy.Error() ? copy.Error() : errno ? errno : EIO;
    }
  }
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

int DirRemove(const std::string& path) { return rmdir(path.c_str()) == 0 ? 0 : errno; }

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
