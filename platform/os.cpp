// Operating-system services.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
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
