// Operating-system services.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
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

bool OsWriteFileAtomic(const std::string& path, std::string_view content) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = true;
  const char* p = content.data();
  size_t left = content.size();
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Keep the mode of the file we replace; new files get the usual 0644 less the umask.
  struct stat old {};
  if (ok) {
    if (stat(path.c_str(), &old) == 0) {
      ok = fchmod(fd, old.st_mode & 07777) == 0;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      ok = fchmod(fd, 0644 & ~mask) == 0;
    }
  }
  if (ok) ok = fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = saved;
  }
  return ok;
}

std::int64_t OsClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OsSleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
