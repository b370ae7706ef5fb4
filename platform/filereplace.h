// Replacing a file's contents so that the file is always either the old one
// or the new one: the new contents go into a temporary file beside it, which
// is synced and then renamed over the old file. A crash, a kill or a full disk
// in the middle leaves the old file as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/heldfile.h"

// The identity of the file a path names now (symbolic links followed); none
// when nothing of that name exists or its status cannot be read.
std::optional<FileIdentity> FileIdentityAt(std::string_view path);

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();  // abandons what was not committed

  // Makes the temporary file in the directory of the file the path names (a
  // symbolic link is followed, so that the link stays and its target gets the
  // new contents). False with errno set.
  bool Begin(std::string_view path);
  // Takes the bytes (buffered). False once any write has failed; the first
  // failure's errno is kept in Error().
  bool Write(const char* data, std::size_t size);
  // Writes out the buffer, gives the file the mode (and, where allowed, the
  // owner) of the file it replaces, syncs, closes and renames it over that
  // file. False with errno set; the old file is then untouched.
  bool Commit();
  // Removes the temporary file; nothing when there is none.
  void Abandon();

  // The file written, once committed.
  const FileIdentity& Identity() const { return identity_; }
  // The errno of the first failure, 0 when none.
  int Error() const { return error_; }

 private:
  bool Flush();
  bool Fail(int err);

  int fd_ = -1;
  int error_ = 0;
  std::string target_;
  std::string temp_;
  std::vector<char> buffer_;
  FileIdentity identity_;
};
