// Zip archives of the distribution: made by the build from the installation
// tree, unpacked by the installer.
#pragma once

#include <string>
#include <vector>

// One member of an archive being made: its name inside the archive and its
// bytes. Names ending in '/' are directories.
struct ArchiveMember {
  std::string name;
  std::string data;
  bool executable = false;
  long long mtime = 0;  // seconds since 1970; 0 leaves the archive's earliest date
};

// A member holding a file's bytes, executable when the file is.
ArchiveMember ArchiveFileMember(const std::string& path, std::string name);
// The members for everything a directory holds (plain files and directories),
// named relative to it, in name order, each with its permission and time.
std::vector<ArchiveMember> ArchiveMembersOf(const std::string& dir);

// The bytes of a zip archive holding the members in order. Empty, with the
// reason in error, when the archive could not be made.
std::string ArchiveZip(const std::vector<ArchiveMember>& members, std::string& error);

// Unpacks a zip archive into an existing directory, overwriting files of the
// same names. Only plain files and directories are taken, each named by a
// relative path that stays inside the directory; anything else (an absolute
// name, a ".." component, a link, a device) fails the whole unpacking. Every
// file and directory that did not exist before is appended to created, each
// directory before what it holds. False, with the reason in error, when the
// archive cannot be read or a member cannot be written.
bool ArchiveExtract(const std::string& archive, const std::string& dir, std::vector<std::string>& created,
                    std::string& error);
