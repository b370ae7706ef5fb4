#include "core/searchpath.h"

#include <utility>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/filereplace.h"
#include "platform/os.h"

namespace {

// The directories of a search-path variable, in order. An empty element would
// put the file name after a bare '/', in the root directory: it is skipped.
std::vector<std::string> PathDirectories(Session* s, std::string_view variable) {
  std::string value(VarGetValue(s, variable));
  std::vector<std::string> dirs;
  size_t pos = 0;
  while (pos <= value.size()) {
    size_t semi = value.find(';', pos);
    if (semi == std::string::npos) semi = value.size();
    if (semi > pos) dirs.push_back(value.substr(pos, semi - pos));
    pos = semi + 1;
  }
  return dirs;
}

// The file name in a directory of a search path, spelled as the disk has it.
std::string PathCandidate(std::string dir, std::string_view fileName) {
  if (!dir.ends_with('/')) dir += '/';
  return OsPathFindCase(dir + std::string(fileName));
}

bool IsFile(const std::string& path) {
  OsFileStatus st = OsStat(path);
  return st.exists && !st.directory;
}

// The first file of that name along the directories; "" when none.
std::string FirstOnPath(const std::vector<std::string>& dirs, std::string_view fileName) {
  for (const std::string& dir : dirs) {
    std::string path = PathCandidate(dir, fileName);
    if (IsFile(path)) return path;
  }
  return "";
}

bool ReadAll(std::FILE* f, std::string& out) {
  if (std::fflush(f) != 0) return false;
  std::rewind(f);
  char chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  return !std::ferror(f);
}

}  // namespace

PathFile::PathFile(PathFile&& other) noexcept { *this = std::move(other); }

PathFile& PathFile::operator=(PathFile&& other) noexcept {
  if (this != &other) {
    Reset();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    writing_ = std::exchange(other.writing_, false);
  }
  return *this;
}

PathFile::~PathFile() { Reset(); }

// A written file's content waits in an anonymous temporary file, which closing
// removes: the target is not touched.
void PathFile::Reset() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  writing_ = false;
}

bool PathFile::Close() {
  if (!file_) return false;
  bool ok = !std::ferror(file_);
  if (writing_) {
    std::string content;
    ok = ok && ReadAll(file_, content);
    Reset();
    return ok && ReplaceFileContents(path_, content);
  }
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

PathFile FileOpenByPath(Session* s, std::string_view pathVariable, std::string_view fileName,
                        std::string_view mode) {
  PathFile f;
  std::vector<std::string> dirs = PathDirectories(s, pathVariable);
  if (dirs.empty()) return f;
  char kind = mode.empty() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(mode[0])));
  if (kind == 'r') {
    std::string path = FirstOnPath(dirs, fileName);
    if (path.empty()) return f;
    std::string openMode(mode);
    openMode[0] = 'r';  // the C library knows only the lower-case letter
    f.file_ = std::fopen(path.c_str(), openMode.c_str());
    OsCloseOnExec(f.file_);  // held while the caller works: never inherited
    if (f.file_) f.path_ = path;
    return f;
  }
  if (kind == 'w') {
    std::string path = PathCandidate(dirs.front(), fileName);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!OsStat(dir).directory) return f;
    f.file_ = std::tmpfile();
    OsCloseOnExec(f.file_);  // held while the caller works: never inherited
    if (f.file_) {
      f.path_ = path;
      f.writing_ = true;
    }
    return f;
  }
  ShowMessage(s, "FileOpenByPath: invalid open mode specified, must be 'r' or 'w'.", MessageIn::Box);
  return f;
}

std::string FindFileOnPath(Session* s, std::string_view pathVariable, std::string_view fileName) {
  return FirstOnPath(PathDirectories(s, pathVariable), fileName);
}
