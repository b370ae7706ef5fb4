// What the three setup programs share: the console dialogue (answers are
// lines typed on standard input) and the small file-system steps they take.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Console {
  std::istream& in;
  std::ostream& out;
  bool clears = false;  // the screen can be cleared (the output is a terminal)
};

// Longest answer kept; the rest of a longer line is dropped.
inline constexpr std::size_t kAnswerMax = 4095;

// The next line typed (without its line end, cut to kAnswerMax); nullopt at the end of input.
std::optional<std::string> ReadAnswer(Console& con);
// Waits for Enter (or the end of input).
void WaitEnter(Console& con);
void ClearScreen(Console& con);

// The directory of a path (up to its last '/'; "/" for a name in the root).
std::string DirectoryOf(std::string_view path);
// A path written '/'-first, with "." and ".." components and doubled and
// trailing separators taken out.
std::string NormalPath(std::string_view path);
// dir/name, without a doubled separator.
std::string JoinPath(std::string_view dir, std::string_view name);
// Both paths lead to the same file (links followed).
bool SameFile(const std::string& a, const std::string& b);
// A path as a desktop entry's Exec key gives it: quoted, with the characters
// that are special inside the quotes escaped.
std::string DesktopExecQuoted(std::string_view path);
// path lies strictly inside dir (both normal paths).
bool PathInside(std::string_view path, std::string_view dir);

// The directories of an installation (and of a thin client), in the order they
// are made; macros and menus only for the editions that have them.
std::vector<std::string_view> InstallationTree(bool macros, bool menus);

// Makes the directory when it is missing; false when it cannot be made.
// made tells whether it was made now.
bool MakeDirectory(const std::string& path, bool& made);
// Copies a file, keeping its permission bits (a program stays executable).
bool CopyFileKeepingMode(const std::string& from, const std::string& to);
