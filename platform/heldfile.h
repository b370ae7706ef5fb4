// A file the editor holds open while it loads it (and, with the write lock,
// while the task lives): binary reads, an advisory lock that keeps other
// editing sessions from writing it, and the identity a later save compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What names the file's contents as they were seen: a save refuses to write
// when the file on disk no longer has the identity recorded at load.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;  // modification time in nanoseconds since 1970
  bool operator==(const FileIdentity&) const = default;
};

struct stat;
// The identity a file's status describes.
FileIdentity FileIdentityOf(const struct stat& sb);

// Whether a path can be handed to the system at all: not empty and holding no
// NUL byte, which would cut the name short.
bool PathUsable(std::string_view path);

// Whether a path names something: missing means the system said there is no
// such file; a dangling link is a symbolic link to nothing; unreachable is any
// other failure (no permission on a directory of the path, a loop of links, a
// path too long).
enum class PathProbe { Missing, DanglingLink, Present, Unreachable };
PathProbe PathProbeFor(std::string_view path);

enum class HeldFileMode {
  Read,       // the file must exist
  ReadWrite,  // the file must exist
};

class HeldFile {
 public:
  HeldFile() = default;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&& other) noexcept;
  ~HeldFile();

  // Opens a regular file (anything else is refused). With lock, an exclusive
  // advisory lock is taken without waiting; a file another holder has locked
  // is not opened. False on failure, with errno describing it.
  bool Open(std::string_view path, HeldFileMode mode, bool lock);
  bool IsOpen() const { return fd_ >= 0; }
  bool IsLocked() const { return locked_; }
  // Reads up to size bytes: the count, 0 at the end of the file, -1 on error.
  std::ptrdiff_t Read(void* data, std::size_t size);
  // Reads until size bytes are in or the end of the file is met: the count,
  // -1 on error.
  std::ptrdiff_t ReadFull(void* data, std::size_t size);
  // The identity of the open file; all zero when closed or unreadable.
  FileIdentity Identity() const;
  // Closes the file, releasing the lock.
  void Close();

 private:
  int fd_ = -1;
  bool locked_ = false;
};
