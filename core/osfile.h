// The file-system questions the program asks in one place: copy a file,
// delete a file (never a directory), test existence and access, read size and
// modification time, and tell a directory.
//
// Paths longer than 4,095 characters, or holding a NUL, name nothing.
#pragma once

#include <cstdint>
#include <string_view>

struct Session;

inline constexpr std::size_t kOsPathMax = 4095;

// Copies a regular file with its permission bits and modification time. An
// existing destination is replaced only when overwrite is not 0, and never by
// itself. 0, or -1 after "OS_file_copy: unable to copy '<source>'". The
// destination is complete or untouched: the copy is put in place by renaming.
int OS_file_copy(Session* s, std::string_view source, std::string_view destination, int overwrite);
// Gives a file a new name, never over an existing one: 0, or -1 (no message).
int OS_file_rename(Session* s, std::string_view source, std::string_view destination);
// A directory is refused ("OS_file_delete: '<path>' is a directory", -1);
// otherwise the file is deleted: 0, or -1 without a message.
int OS_file_delete(Session* s, std::string_view path);
// 1 when the path exists (file or directory), else 0.
int OS_file_exists(Session* s, std::string_view path);
// 1 when the path may be read, else 0.
int OS_file_readable(Session* s, std::string_view path);
// 1 when the path may be read and written, else 0. A path without any write
// permission bit is read-only even for the superuser.
int OS_file_writable(Session* s, std::string_view path);
// Size in bytes; 0 when the status cannot be read.
std::int64_t OS_file_size(Session* s, std::string_view path);
// Last modification in seconds since 1970 (UTC); 0 when the status cannot be read.
std::int64_t OS_file_mtime(Session* s, std::string_view path);
// 1 when the path is a directory (symbolic links followed), else 0.
int PathIsDirectory(Session* s, std::string_view path);
