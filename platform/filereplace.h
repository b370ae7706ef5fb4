// Replacing a file's contents so that the file is always either the old one
// or the new one: the new contents go into a temporary file beside it, which
// is synced and then renamed over the old file. A crash, a kill or a full disk
// in the middle leaves the old file as it was. Every file the program writes
// goes this way.
//
// A file that a rename would change in more than its contents (one with other
// hard links, or whose owner or group this user cannot give a new file) is
// written in place instead, once a complete, synced copy of the old contents
// is kept (the backup asked for, else a copy named <file>.kovkeep-<pid> that
// goes again when the file is written): a crash leaves that copy whole.
//
// Temporary files are named .<file>.kovsave-<pid>-<random>; one left behind by
// a process that is gone is removed by the next replacement of that file, or
// by RemoveStaleTemporaries.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/heldfile.h"

// The identity of the file a path names now (symbolic links followed); none
// when nothing of that name exists or its status cannot be read.
std::optional<FileIdentity> FileIdentityAt(std::string_view path);

// Removes the temporary files that replacements of the file the path names
// (through symbolic links) left behind in processes that are gone.
void RemoveStaleTemporaries(std::string_view path);

// What a replacement replaces.
enum class ReplaceAt {
  File,  // the file the path leads to through symbolic links, keeping its owner, mode and links
  Name,  // the name itself: whatever is there, a symbolic link too, gives way to a new file
};

// Who may read a file the program writes.
enum class FileAccess {
  Kept,     // a new file: the usual mode less the umask; an old one keeps its mode
  Private,  // 0600, whatever the file had: the user's own history, places and recovery
};

struct ReplaceOptions {
  ReplaceAt at = ReplaceAt::File;
  FileAccess access = FileAccess::Kept;
  bool mayReplace = true;  // false: Commit fails with EEXIST where something of the name exists
  // The permission bits and modification time to give the file (a copy takes
  // those of its source), in place of what the access rule gives.
  std::optional<struct stat> like;
};

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();  // abandons what was not committed

  // Makes the temporary file in the directory of the file to be replaced and
  // decides how it will be replaced. False with errno set.
  bool Begin(std::string_view path, const ReplaceOptions& options = {});
  // Takes the bytes (buffered). False once any write has failed; the first
  // failure's errno is kept in Error().
  bool Write(const char* data, std::size_t size);
  // Takes the rest of what an open file holds.
  bool WriteFrom(int fd);
  // Keeps the file being replaced under backupPath, by a rename that replaces
  // whatever is at that name (a symbolic link there is never written
  // through): the old file itself becomes the backup where it is replaced by
  // renaming and the file system allows a second link to it; otherwise a
  // synced copy. Nothing when no file is being replaced. False with errno set.
  bool KeepBackup(std::string_view backupPath);
  // Writes out the buffer, gives the file its mode (and owner), syncs, and
  // puts it in place. False with errno set; the old file is then untouched
  // (or, written in place, its kept copy is whole).
  bool Commit();
  // Removes the temporary file; nothing when there is none.
  void Abandon();

  // Whether the file is written in place rather than replaced by renaming.
  bool InPlace() const { return inPlace_; }
  // The file written, once committed.
  const FileIdentity& Identity() const { return identity_; }
  // The errno of the first failure, 0 when none.
  int Error() const { return error_; }

 private:
  bool Flush();
  bool Fail(int err);
  bool CopyOldTo(const std::string& path, bool mayReplace);
  bool WriteInPlace(struct stat& written);

  int fd_ = -1;
  int error_ = 0;
  ReplaceOptions options_;
  std::string target_;
  std::string temp_;
  std::optional<struct stat> old_;  // the file being replaced
  bool inPlace_ = false;
  bool backupKept_ = false;
  std::vector<char> buffer_;
  FileIdentity identity_;
};

// Replaces the file's contents by the text at once (a file the program keeps
// for itself). False with errno set; the old file is then as it was.
bool ReplaceFileContents(std::string_view path, std::string_view content, FileAccess access = FileAccess::Kept);
