// Operating-system services.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

std::string OsProgramPath() {
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n <= 0) return "";
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::optional<std::string> OsGetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string OsCurrentDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  if (!getcwd(buf.data(), buf.size())) return "/";
  return buf.data();
}

void OsCloseOnExec(std::FILE* file) {
  if (file) fcntl(fileno(file), F_SETFD, FD_CLOEXEC);
}

OsFileStatus OsStat(std::string_view path) {
  OsFileStatus st;
  struct stat sb {};
  if (stat(std::string(path).c_str(), &sb) != 0) return st;
  st.exists = true;
  st.directory = S_ISDIR(sb.st_mode);
  st.regular = S_ISREG(sb.st_mode);
  st.size = static_cast<std::uint64_t>(sb.st_size);
  st.mtime = sb.st_mtime;
  st.mode = sb.st_mode & 07777;
  return st;
}

namespace {

// Whether the user may write a file of this status, judged by its permission
// bits as the kernel would (the superuser may write anything with a write bit).
bool WritableByUser(const struct stat& sb) {
  static const uid_t uid = geteuid();
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> g(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)) + 1);
    int n = getgroups(static_cast<int>(g.size()) - 1, g.data());
    g.resize(static_cast<size_t>(std::max(n, 0)));
    g.push_back(getegid());
    return g;
  }();
  const mode_t m = sb.st_mode;
  if (uid == 0) return (m & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (sb.st_uid == uid) return (m & S_IWUSR) != 0;
  if (std::find(groups.begin(), groups.end(), sb.st_gid) != groups.end()) return (m & S_IWGRP) != 0;
  return (m & S_IWOTH) != 0;
}

}  // namespace

namespace {

// The status of one directory entry, taken without following a link; a link
// also gets the status of what it points to, when that exists.
struct EntryStatus {
  bool ok = false;
  bool isLink = false;
  struct stat sb {};
};

void StatEntries(int fd, const std::vector<std::string>& names, std::vector<EntryStatus>& out, size_t from,
                 size_t to) {
  for (size_t i = from; i < to; ++i) {
    EntryStatus& e = out[i];
    if (fstatat(fd, names[i].c_str(), &e.sb, AT_SYMLINK_NOFOLLOW) != 0) continue;
    e.ok = true;
    e.isLink = S_ISLNK(e.sb.st_mode);
    struct stat target {};
    if (e.isLink && fstatat(fd, names[i].c_str(), &target, 0) == 0) e.sb = target;
  }
}

// The status of every name; big directories are looked at by a few threads
// at once, as the kernel answers each of them by itself.
void StatAll(int fd, const std::vector<std::string>& names, std::vector<EntryStatus>& out) {
  out.assign(names.size(), EntryStatus{});
  constexpr size_t kPerThread = 2048;
  const size_t threads = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()),
                                           (names.size() + kPerThread - 1) / kPerThread});
  if (threads <= 1) {
    StatEntries(fd, names, out, 0, names.size());
    return;
  }
  std::vector<std::thread> helpers;
  const size_t share = (names.size() + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t) {
    const size_t from = t * share, to = std::min(names.size(), from + share);
    if (from < to) helpers.emplace_back(StatEntries, fd, std::cref(names), std::ref(out), from, to);
  }
  StatEntries(fd, names, out, 0, std::min(share, names.size()));
  for (std::thread& h : helpers) h.join();
}

}  // namespace

OsDirResult OsDirReadEach(std::string_view directory, OsDirWant want, bool (*each)(const OsDirEntry&, void*),
                          void* context) {
  const int fd = open(std::string(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? OsDirResult::Missing : OsDirResult::Unreadable;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return OsDirResult::Unreadable;
  }
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    // What the directory says is no directory (nor a link to one) needs no status then.
    if (want == OsDirWant::Directories && d->d_type != DT_DIR && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) {
      continue;
    }
    names.emplace_back(name);
  }
  std::vector<EntryStatus> status;
  StatAll(fd, names, status);
  OsDirResult result = OsDirResult::Done;
  for (size_t i = 0; i < names.size(); ++i) {
    const EntryStatus& st = status[i];
    if (!st.ok) continue;  // gone since it was listed
    if (want == OsDirWant::Directories && !S_ISDIR(st.sb.st_mode)) continue;
    OsDirEntry e;
    e.name = names[i];
    e.isLink = st.isLink;
    e.directory = S_ISDIR(st.sb.st_mode);
    e.regular = S_ISREG(st.sb.st_mode);
    e.writable = WritableByUser(st.sb);
    e.size = e.directory ? 0 : static_cast<std::uint64_t>(st.sb.st_size);
    e.mtime = st.sb.st_mtime;
    if (!each(e, context)) {
      result = OsDirResult::Stopped;
      break;
    }
  }
  closedir(dir);
  return result;
}

std::string OsPathFindCase(std::string_view path) {
  std::string out = path.starts_with('/') ? "/" : "";
  size_t pos = 0;
  bool exists = true;  // whether everything so far names something that exists
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    std::string comp(path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    pos = slash == std::string_view::npos ? path.size() : slash + 1;
    if (comp.empty()) continue;
    std::string dir = out.empty() ? "." : out;
    std::string chosen = comp;
    if (exists && !OsStat((out.empty() || out.ends_with('/') ? out : out + "/") + comp).exists) {
      // Not spelled like that: take the one entry that matches ignoring case.
      int matches = 0;
      if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
          if (strcasecmp(e->d_name, comp.c_str()) == 0) {
            chosen = e->d_name;
            ++matches;
          }
        }
        closedir(d);
      }
      if (matches != 1) {
        chosen = comp;
        exists = false;
      }
    }
    if (!out.empty() && !out.ends_with('/')) out += '/';
    out += chosen;
  }
  return out;
}

std::int64_t OsClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OsSleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void* OsMapLarge(std::size_t bytes, bool largePages) {
  // Map a large page more and trim both ends to the alignment.
  const std::size_t span = bytes + kOsLargePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  char* aligned = start + (kOsLargePage - address % kOsLargePage) % kOsLargePage;
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  char* end = aligned + bytes;
  if (start + span > end) munmap(end, static_cast<std::size_t>(start + span - end));
  if (largePages) madvise(aligned, bytes, MADV_HUGEPAGE);  // only advice: small pages do as well
  return aligned;
}

void OsUnmapLarge(void* memory, std::size_t bytes) {
  if (memory) munmap(memory, bytes);
}

void OsReleaseUnused(void* from, void* to) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

bool OsRenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int error = errno;
  struct stat a {}, b {};
  const bool sameFile = error == EEXIST && stat(from.c_str(), &a) == 0 && stat(to.c_str(), &b) == 0 &&
                        a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  if (!sameFile && error != EINVAL && error != ENOSYS) {
    errno = error;
    return false;
  }
  if (!sameFile) {
    // A file system that cannot refuse atomically: a second link refuses a
    // taken name, then the old name goes.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    if (lstat(to.c_str(), &b) == 0) {
      errno = EEXIST;
      return false;
    }
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}
