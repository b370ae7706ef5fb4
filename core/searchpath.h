// Files found along the directories of a search-path variable (ZPATH.*).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct Session;

// A search-path variable (ZPATH.DIALOGS, ZPATH.MACROS, ...) holds directories
// separated by ';', tried in order. Directory and file names are found without
// regard to case; empty directories in the list are skipped.

// A file opened along a search path. Read: an ordinary open file. Write: what
// is written is collected and put in place only by Close(), through a
// temporary file renamed over the old one, so a failed or abandoned write
// leaves the old file as it was.
class PathFile {
 public:
  PathFile() = default;
  PathFile(const PathFile&) = delete;
  PathFile& operator=(const PathFile&) = delete;
  PathFile(PathFile&& other) noexcept;
  PathFile& operator=(PathFile&& other) noexcept;
  ~PathFile();  // closes a read file; abandons a written file that was not closed

  explicit operator bool() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }
  const std::string& path() const { return path_; }  // the file's full path
  bool writing() const { return writing_; }

  // Closes the file; a written file is put in place. False when reading or
  // writing failed (a written file then leaves the old one untouched).
  bool Close();

 private:
  friend PathFile FileOpenByPath(Session*, std::string_view, std::string_view, std::string_view);
  void Reset();

  std::FILE* file_ = nullptr;
  std::string path_;
  bool writing_ = false;  // the file holds what is to be put at path_ by Close()
};

// Mode beginning with 'r' or 'R': opens the file in the first directory of the
// variable that holds it (a failing open there gives none: later directories
// are not tried). Mode beginning with 'w' or 'W': the file in the first
// directory, replaced or created there (none when that directory does not
// exist). An empty variable or no such file: none, without a message. Any other
// mode: "FileOpenByPath: invalid open mode specified, must be 'r' or 'w'." and none.
PathFile FileOpenByPath(Session* s, std::string_view pathVariable, std::string_view fileName,
                        std::string_view mode);

// The full path of the first file of that name along the variable's
// directories; "" when the variable is empty or no directory holds it.
std::string FindFileOnPath(Session* s, std::string_view pathVariable, std::string_view fileName);
