/*
 * Reads the answers of the setup dialogue, handles paths and takes small steps on disk for the
 * setup programs. The path functions other than SameFile work on text alone and never look at the
 * disk. Failures come back as false or an empty optional for the caller to report.
 */
#include "setup/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <ostream>

#include "platform/filereplace.h"

std::optional<std::string> ReadAnswer(Console& con) {
  std::string line;
  // A last line without a line end is still returned; getline fails only when nothing was left to
  // read.
  if (!std::getline(con.in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kAnswerMax) line.resize(kAnswerMax);
  return line;
}

void WaitEnter(Console& con) {
  // The prompt has to be on the screen before the program blocks on input.
  con.out.flush();
  ReadAnswer(con);
}

void ClearScreen(Console& con) {
  if (con.clears) con.out << "\x1b[H\x1b[2J" << std::flush;
}

std::string DirectoryOf(std::string_view path) {
  size_t cut = path.rfind('/');
  if (cut == std::string_view::npos) return ".";
  return cut == 0 ? "/" : std::string(path.substr(0, cut));
}

std::string NormalPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t cut = path.find('/');
    std::string_view part = path.substr(0, cut);
    if (part == "..") {
      // A ".." at the top is dropped, so "/../a" becomes "/a"; "/a/./b//../c/" becomes "/a/c".
      // Links are not looked up.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  std::string out;
  for (std::string_view part : parts) {
    out.push_back('/');
    out.append(part);
  }
  return out.empty() ? "/" : out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // An empty dir counts as the root: joined with "bin" it gives "/bin".
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // An inode number is unique only within its device, so both must match. A path that cannot be
  // reached is never the same.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A value of a desktop entry's Exec key: the path quoted, with the characters
// that are special inside the quotes escaped.
std::string DesktopExecQuoted(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    // Escaped with a backslash inside the quotes; the key's string value then
    // doubles every backslash.
    if (c == '\\') {
      // Quoting makes two backslashes of one, and the string value doubles them to four.
      out += "\\\\\\\\";
      continue;
    }
    // Two backslashes are the single escape after doubling. A '%' is doubled below because it
    // would otherwise start a field code.
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

bool PathInside(std::string_view path, std::string_view dir) {
  if (dir == "/") return path.size() > 1 && path.front() == '/';
  // The '/' test keeps "/opt/kov2" out of "/opt/kov", and the size test refuses dir itself, with
  // or without a closing '/'.
  return path.size() > dir.size() + 1 && path.starts_with(dir) && path[dir.size()] == '/';
}

std::vector<std::string_view> InstallationTree(bool macros, bool menus) {
  std::vector<std::string_view> dirs = {"bin", "dialogs", "help"};
  if (macros) dirs.push_back("macros");
  if (menus) dirs.push_back("menus");
  for (std::string_view d : {"profiles", "temp", "templates", "user"}) dirs.push_back(d);
  return dirs;
}

bool MakeDirectory(const std::string& path, bool& made) {
  made = false;
  if (mkdir(path.c_str(), 0755) == 0) {
    made = true;
    return true;
  }
  struct stat st;
  // errno is read first, before stat can change it. An existing directory, also one reached
  // through a link, counts as success with made false.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFileKeepingMode(const std::string& from, const std::string& to) {
  int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ReplaceOptions options;
  struct stat st;
  // Asks the open descriptor, so the mode comes from the same file as the bytes.
  if (fstat(fd, &st) == 0) options.like = st;
  FileReplacement r;
  const bool done = r.Begin(to, options) && r.WriteFrom(fd) && r.Commit();
  close(fd);
  return done;
}
