#include "core/osfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/message.h"
#include "platform/filecopy.h"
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

}  // namespace

int OS_file_copy(Session* s, std::string_view source, std::string_view destination, int overwrite) {
  auto from = SysPath(source), to = SysPath(destination);
  if (from && to && FileCopyOne(*from, *to, overwrite != 0, true) == 0) return 0;
  ShowMessage(s, "OS_file_copy: unable to copy '" + std::string(source) + "'", MessageIn::Box);
  return -1;
}

int OS_file_rename(Session*, std::string_view source, std::string_view destination) {
  auto from = SysPath(source), to = SysPath(destination);
  if (!from || !to || Status(*from).directory) return -1;
  // A second name that is then the only one: an existing file keeps its own.
  if (link(from->c_str(), to->c_str()) == 0) return unlink(from->c_str()) == 0 ? 0 : -1;
  if (errno == EEXIST) return -1;
  // File systems without hard links: the check and the rename are not one step there.
  if (Status(*to).exists) return -1;
  return std::rename(from->c_str(), to->c_str()) == 0 ? 0 : -1;
}

int OS_file_delete(Session* s, std::string_view path) {
  if (PathIsDirectory(s, path)) {
    ShowMessage(s, "OS_file_delete: '" + std::string(path) + "' is a directory", MessageIn::Box);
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
