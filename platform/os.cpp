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
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/background.h"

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

std::string OsUserStateDirectory() {
  if (auto xdg = OsGetEnv("XDG_STATE_HOME"); xdg && xdg->starts_with('/')) return *xdg + "/kov45l";
  if (auto home = OsGetEnv("HOME"); home && home->starts_with('/')) return *home + "/.local/state/kov45l";
  return {};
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
  st.mtimeNsec = sb.st_mtim.tv_nsec;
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

// Looks at the entries whose names it holds, relative to the open directory,
// without following a link (a link then gets what it points to, when that
// exists); `ok` is cleared for those that are gone.
void StatEntries(int fd, OsDirEntry* entries, unsigned char* ok, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    OsDirEntry& e = entries[i];
    const char* name = e.name.data();  // ends with a NUL in the listing's names
    struct stat sb {};
    if (fstatat(fd, name, &sb, AT_SYMLINK_NOFOLLOW) != 0) {
      ok[i] = 0;
      continue;
    }
    e.isLink = S_ISLNK(sb.st_mode);
    if (e.isLink) {
      struct stat target {};
      if (fstatat(fd, name, &target, 0) == 0) sb = target;
    }
    e.directory = S_ISDIR(sb.st_mode);
    e.regular = S_ISREG(sb.st_mode);
    e.writable = WritableByUser(sb);
    e.size = e.directory ? 0 : static_cast<std::uint64_t>(sb.st_size);
    e.mtime = sb.st_mtime;
  }
}

// The status of every entry; a big directory is shared with the helper
// threads, as the kernel answers each look by itself.
void StatAll(int fd, std::vector<OsDirEntry>& entries, std::vector<unsigned char>& ok) {
  constexpr size_t kPerShare = 2048;
  const size_t count = entries.size();
  const size_t shares = std::min<size_t>(4, (count + kPerShare - 1) / kPerShare);
  if (shares <= 1) {
    StatEntries(fd, entries.data(), ok.data(), count);
    return;
  }
  const size_t share = (count + shares - 1) / shares;
  std::vector<std::shared_ptr<OsTask>> tasks;
  for (size_t from = share; from < count; from += share) {
    const size_t n = std::min(share, count - from);
    tasks.push_back(OsTaskStart([fd, e = entries.data() + from, k = ok.data() + from, n] { StatEntries(fd, e, k, n); }));
  }
  StatEntries(fd, entries.data(), ok.data(), share);
  for (const std::shared_ptr<OsTask>& task : tasks) OsTaskFinish(*task);
}

}  // namespace

OsDirListing OsDirList(std::string_view directory, OsDirWant want, const std::function<bool(std::string_view)>& wanted) {
  OsDirListing out;
  const int fd = open(std::string(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    out.result = errno == ENOENT || errno == ENOTDIR ? OsDirResult::Missing : OsDirResult::Unreadable;
    return out;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    out.result = OsDirResult::Unreadable;
    return out;
  }
  // The names go one after another into one buffer, each with its NUL; the
  // entries point into it once it has stopped growing.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // offset and length of each name
  while (dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    // What the directory says is no directory (nor a link to one) needs no status then.
    if (want == OsDirWant::Directories && d->d_type != DT_DIR && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) {
      continue;
    }
    const std::string_view view(name);
    if (wanted && !wanted(view)) continue;
    spans.emplace_back(static_cast<std::uint32_t>(out.names.size()), static_cast<std::uint32_t>(view.size()));
    out.names.insert(out.names.end(), view.begin(), view.end());
    out.names.push_back('\0');
  }
  out.entries.resize(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) out.entries[i].name = {out.names.data() + spans[i].first, spans[i].second};
  std::vector<unsigned char> ok(spans.size(), 1);
  StatAll(fd, out.entries, ok);
  closedir(dir);
  // Gone since it was listed, or not what was asked for.
  size_t kept = 0;
  for (size_t i = 0; i < out.entries.size(); ++i) {
    if (ok[i] && (want == OsDirWant::All || out.entries[i].directory)) out.entries[kept++] = out.entries[i];
  }
  out.entries.resize(kept);
  return out;
}

OsDirResult OsDirReadEach(std::string_view directory, OsDirWant want, bool (*each)(const OsDirEntry&, void*),
                          void* context) {
  const OsDirListing listing = OsDirList(directory, want);
  if (listing.result != OsDirResult::Done) return listing.result;
  for (const OsDirEntry& e : listing.entries) {
    if (!each(e, context)) return OsDirResult::Stopped;
  }
  return OsDirResult::Done;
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

void OsPrefault(void* memory, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (memory) madvise(memory, bytes, MADV_POPULATE_WRITE);  // only a head start: a failure changes nothing
#else
  (void)memory;
  (void)bytes;
#endif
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
