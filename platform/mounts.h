// The mounted file systems: the mount table as the kernel gives it
// (/proc/self/mounts, one "device mount-point type options dump pass" line
// each, blanks in names written as octal escapes such as \040), and the size
// and free space of each.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct MountEntry {
  std::string device;      // what is mounted: a device, a server's export, a name
  std::string mountPoint;  // where
  std::string type;        // the file-system type
};

// The entries of a mount-table text, in its order. A line with fewer than
// three fields is passed over; escapes \ooo (three octal digits) stand for
// their byte, anything else after '\' is kept as it stands.
std::vector<MountEntry> MountTableParse(std::string_view text);
// The mount table of this process; "" when it cannot be read.
std::string MountTableRead();

// The kernel's own file systems (processes, devices, control groups, ...),
// which hold no files of a user's.
bool MountIsPseudo(std::string_view type);
// File systems served over the network, which may not answer.
bool MountIsNetwork(std::string_view type);

struct MountSpace {
  bool known = false;  // false: no figures (the query failed or took too long)
  std::uint64_t totalBytes = 0, freeBytes = 0, availableBytes = 0;
};

// The figures of the file system that holds the path (statvfs).
MountSpace MountSpaceOf(const std::string& path);
// Asks in a thread of its own and waits at most `limit`: a file system that
// does not answer by then gives no figures, and its thread is left to end
// when it can.
MountSpace MountSpaceWithin(std::function<MountSpace()> ask, std::chrono::milliseconds limit);

// A mounted file system with its figures, as the drive list keeps it.
struct DriveEntry {
  MountEntry mount;
  MountSpace space;
};
