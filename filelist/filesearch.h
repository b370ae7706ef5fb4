// FIND, CHANGE and SEARCH over the files of a file list: each run opens a
// search level that hides the files without a hit, and END takes the newest
// level back. The commands themselves are declared in filelist.h.
#pragma once

#include <string>
#include <string_view>

#include "core/filetasks.h"

struct Session;

// The most search levels a list holds at once.
inline constexpr int kFileListSearchLevels = 31;
// The longest text SEARCH looks for.
inline constexpr size_t kFileSearchTextMax = 127;

// 1 when the file's bytes hold the text (upper or lower case at each place,
// in the file's character set), else 0; "Unable to open '%s' for SEARCH."
// when it cannot be read. A text that begins with a quote ends at the same
// quote. 0 without a file list. kept carries the profile from file to file.
int FileSearch(Session* s, std::string_view path, std::string_view text, FileSearchProfile* kept = nullptr);

// The text SEARCH looks for: a text that begins with a quote ends before the
// same quote (or at the end); any other is taken whole, blanks included.
std::string_view FileSearchText(std::string_view text);