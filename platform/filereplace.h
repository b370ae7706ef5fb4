// Replacing a file's contents so that the file is always either the old one
// or the new one: the new contents go into a temporary file beside it, which
// is synced and then renamed over the old file. A crash, a kill or a full disk
// in the middle leaves the old file as it was. Every file the program writes
// goes this way.
//
// A file that a rename would change in more than its contents (one with other
// hard links, or whose owner or group this user cannot give a new file) is
// written in place instead, once a complete, synced copy of the old contents
// is kept (named <file>.kovkeep-<pid>, it goes again when the file is
// written): a crash leaves that copy whole.
//
// Temporary files are named .<file>.kovsave-<pid>-<random>; one left behind by
// a process that is gone is removed by the next replacement of that file, or
// by RemoveStaleTemporaries. A batch mostly writes files made without a name
// (O_TMPFILE), which get theirs only once whole and synced.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <memory>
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

// The copies of the file the path names (through symbolic links) that
// writes in place kept and that processes now gone left behind: such a write
// was cut off, and the file may hold part of the new text over the old. Each
// copy holds the whole file as it was before that write. Looked for only
// beside a file that would be written in place.
std::vector<std::string> KeptCopiesOfCutOffWrites(std::string_view path);

// Where this process notes each directory it makes temporary files in, so
// that what a killed process leaves behind is found without waiting for the
// same file to be written again: a file per process in the directory, named
// by its process id, made on the first note. "" (the start) notes nothing;
// given at the end, it removes this process's notes.
void TemporaryNotesKeepIn(const std::string& directory);
// Removes, in each directory that the notes of processes now gone name, the
// temporary files left behind there by processes now gone, and those notes.
void RemoveTemporariesOfEndedProcesses(const std::string& directory);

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

class ReplacementBatch;

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // The other is left with nothing to replace; its Identity() stays.
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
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
  // synced copy. The backup is readied now, beside its name, and takes that
  // name only once the new file is whole and in place: a save that fails
  // leaves the backup before it as it was. Nothing when no file is being
  // replaced. False with errno set.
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
  friend class ReplacementBatch;
  // Begun for a batch, the replacement takes a file the batch made without a
  // name in the directory where one is ready (it is named when it is put in
  // place), and leaves the stale temporaries of its directories to the
  // batch, which looks for them once a directory.
  bool Begin(std::string_view path, const ReplaceOptions& options, ReplacementBatch* batch);
  // Removes the stale temporaries of the name in the directory.
  void RemoveStale(const std::string& directory, const std::string& name);
  // The steps of Commit for a file replaced by renaming: the buffer written
  // out, the mode and times given and the new file's identity taken; the
  // sync; the rename into place. Each false with the replacement abandoned.
  bool Prepare();
  bool Sync();
  bool Place(bool syncDirectory);
  bool Flush();
  bool Fail(int err);
  // Gives the replacement up; false with errno the first error met.
  bool FailAbandoned();
  // A synced copy of the file being replaced, made for the path but not yet
  // put there.
  bool CopyOld(FileReplacement& copy, const std::string& path, bool mayReplace);
  bool CopyOldTo(const std::string& path, bool mayReplace);
  bool WriteInPlace(struct stat& written);
  // Puts the backup readied by KeepBackup at its name.
  void PlaceBackup(bool syncDirectory);

  int fd_ = -1;
  int error_ = 0;
  ReplaceOptions options_;
  std::string target_;
  std::string temp_;
  std::optional<struct stat> old_;  // the file being replaced
  bool inPlace_ = false;
  // The backup readied: a second name of the old file, or a copy of it.
  std::string backup_, backupLink_;
  std::unique_ptr<FileReplacement> backupCopy_;
  std::vector<char> buffer_;
  FileIdentity identity_;
  ReplacementBatch* batch_ = nullptr;  // the batch it was begun for
};

// Replaces the file's contents by the text at once (a file the program keeps
// for itself). False with errno set; the old file is then as it was.
bool ReplaceFileContents(std::string_view path, std::string_view content, FileAccess access = FileAccess::Kept);

// Replaces many files with their syncs overlapped: a file handed over is
// synced by a worker thread while the caller goes on writing the next ones,
// and is renamed into place only once its own sync has returned, so that each
// file is at every moment either its old self or its whole new contents.
// Files are put in place, and their done calls made, in the order they were
// handed over; the directories renamed into are synced once everything handed
// over is in place. The workers also make the next files of the directory
// written last ahead, without a name, where the file system can: making a
// file can take longer than writing it.
class ReplacementBatch {
 public:
  // Called with 0 and the identity of the file written once it is in place,
  // else with the errno of the failure (the old file then untouched).
  using Done = std::function<void(int error, const FileIdentity& written)>;

  ReplacementBatch();
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;
  ~ReplacementBatch();  // completes what is pending

  // RemoveStaleTemporaries, done once a directory for the whole batch: the
  // stale temporaries of every file of the directory go at once.
  void RemoveStaleTemporaries(std::string_view path);
  // FileReplacement::Begin with the default options, except that the stale
  // temporaries are removed as above.
  bool Begin(FileReplacement& file, std::string_view path);
  // Takes over a replacement whose contents are all written, and the hold
  // that keeps other editing sessions off the file until it is in place; the
  // file's Identity() then names the new file. A file written in place is
  // committed at once, after everything before it. False with errno set when
  // the file could not be made ready (then done is not called and the old
  // file is untouched).
  bool Add(FileReplacement& file, HeldFile&& hold, Done done);
  // Puts everything handed over in place, in order, making the done calls.
  // Nothing when called again from a done call.
  void Complete();
  // Completes first when something handed over replaces the file the path
  // names: it must not be read before its new contents are in place.
  void CompleteIfReplacing(std::string_view path);

  // The replacements handed over so far, and how many of them are finished.
  std::size_t Handed() const { return errors_.size(); }
  std::size_t Finished() const { return finished_; }
  // The errno the n-th replacement handed over (from 0) ended with, 0 when it
  // is in place; only for one that is finished.
  int ErrorOf(std::size_t n) const { return errors_[n]; }

 private:
  friend class FileReplacement;
  struct Work;  // the pending files and the worker threads
  void FinishOldest();
  // Removes the stale temporaries of every file of the directory, the first
  // time it is asked about the directory.
  void RemoveStaleOnce(const std::string& directory);
  // A file made ahead without a name in the directory, -1 when none is ready.
  int TakeSpare(const std::string& directory);

  std::unique_ptr<Work> work_;
  std::vector<int> errors_;
  std::size_t finished_ = 0;
  bool completing_ = false;
};

// For tests: called while a file is written in place, after each piece,
// with the bytes written so far. Null removes the hook.
void FileReplacementSetInPlaceHook(void (*hook)(std::size_t written));

// For tests: called on a worker thread before each sync of a batch with the
// file to be replaced; a result other than 0 is taken as the sync's errno.
// Null removes the hook.
void ReplacementBatchSetSyncHook(int (*hook)(std::string_view target));
