// A fresh temporary directory for one test: mkdtemp makes the name unique even
// when CTest runs many test processes at once.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path MakeTempDir(std::string_view prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(templ.data())) return {};
  return templ;
}

// Removes this user's temporary directories named <prefix><pid>-... whose
// processes are gone: a process that ends without running its exit handlers
// (a fuzzer's exit) cannot remove its own.
inline void RemoveTempDirsOfEndedProcesses(std::string_view prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(fs::temp_directory_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        rest.find_first_not_of("0123456789") != dash)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    struct stat sb {};
    if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (lstat(it->path().c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != geteuid()) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);
  }
}

// A fresh temporary directory named after this process, for a process that
// may end without removing it; those that ended processes left go first.
inline std::filesystem::path MakeProcessTempDir(std::string_view prefix) {
  RemoveTempDirsOfEndedProcesses(prefix);
  return MakeTempDir(std::string(prefix) + std::to_string(getpid()) + "-");
}
