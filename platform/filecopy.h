// The file-system steps of copying, moving and deleting files and directory
// trees: what a name is without following a final symbolic link, a copy of
// one file or link that never replaces another unless asked and never a file
// by itself, directories made and given their source's mode and times,
// whether a path lies inside a directory, and the walks that copy and delete
// whole trees.
//
// The tree walks hold each directory open and work on its entries through
// that descriptor, never by their paths: a directory of the tree that someone
// swaps for a symbolic link while the walk runs is refused when the walk goes
// down into it, so neither walk ever leaves its tree.
//
// Every function returns 0 or the errno of the failure, but the tree walks.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/stop.h"

enum class FileNodeKind { Missing, File, Directory, Link, Other, Unreachable };

// What a path names. With followLink a symbolic link is taken as what it
// leads to (a link to nothing is a Link); without, as itself.
struct FileNode {
  FileNodeKind kind = FileNodeKind::Missing;
  struct stat st {};
  int error = 0;  // why it is Unreachable
};
FileNode FileNodeAt(const std::string& path, bool followLink);

// Whether two nodes are the same file (device and inode).
bool FileNodeSame(const FileNode& a, const FileNode& b);

// Copies the regular file (or, without followLink, the symbolic link as a
// link) at `from` to `to`, with its permission bits and modification time.
// The copy is put in place whole, by a rename: a failure leaves `to` as it
// was. Something of the name `to` is replaced only with overwrite, and never
// when it is a directory or the source itself (EEXIST); anything but a
// regular file or a link is refused (EINVAL), as is a source that cannot be
// opened without blocking.
int FileCopyOne(const std::string& from, const std::string& to, bool overwrite, bool followLink);

// Makes a directory the user can fill: EEXIST when something has the name.
int DirMake(const std::string& path);
// Gives a directory the permission bits and times of a status.
int DirTakeModeAndTimes(const std::string& path, const struct stat& like);
// Removes a file or a symbolic link (never what the link leads to).
int FileRemove(const std::string& path);
// Sets the permission bits of what the path leads to.
int FileSetMode(const std::string& path, unsigned mode);

// Whether the path (which need not exist) is the directory or lies inside it:
// by the device and inode of each existing directory on the way up from the
// path, and by the canonical paths. A directory that cannot be resolved
// counts as inside, so that no walk is started on a guess.
bool PathWithin(const std::string& directory, const std::string& path);

// When the file was made, where the file system keeps it (seconds since 1970).
std::optional<std::int64_t> FileBirthTime(const std::string& path);

// The first failure of a tree walk.
struct TreeFailure {
  enum class Kind {
    None,
    Error,       // path: the entry (of the source, for a copy) that failed; error: why
    Exists,      // path: a target file that is there without overwrite; source: its source
    IntoItself,  // path: a target directory that lies inside the source
    Stopped,     // path: the entry the walk was to take next; stop: why it stopped
  };
  Kind kind = Kind::None;
  std::string path;
  std::string source;
  int error = 0;
  StopRequest stop = StopRequest::None;
};

struct TreeCopyOptions {
  bool overwrite = false;     // target files that are there are replaced
  std::string pattern = "*";  // the entries of the top directory copied (as the shell matches names)
  StopAsk stop;               // asked before each entry (may be empty)
};

// Copies what the source directory holds into the target directory, depth
// first: subdirectories made where missing (a directory of the target that
// is there is written into, through a link too, unless it lies inside the
// source), links copied as links, each file put in place whole by FileCopyOne's
// rules. 0, or -1 at the first failure or stop, described in `failure` (what
// was copied before stays, each file whole; none is begun after a stop).
int TreeCopy(const std::string& source, const std::string& target, const TreeCopyOptions& options,
             TreeFailure& failure);
// Deletes a directory with everything in it; a symbolic link in it goes
// itself, never what it leads to. 0, or -1 at the first failure or when stop
// (asked before each entry) stopped it, described in `failure` (what was
// deleted stays deleted).
int TreeDelete(const std::string& directory, TreeFailure& failure, const StopAsk& stop = {});

// For tests: called by the tree walks with the path of each entry once it
// has been looked at and before anything is done with it. Null removes it.
void TreeWalkSetHook(void (*hook)(const std::string& path));
