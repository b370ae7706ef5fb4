// Full paths from paths given relative to a base directory.
#pragma once

#include <string>
#include <string_view>

struct Session;

// Full paths are limited to the system's path length.
inline constexpr size_t kMaxPath = 4095;

// 1 when the path begins with '/', else 0.
int PathIsFullyQualified(std::string_view path);
// A full path of a path given relative to a base directory.
std::string PathResolve(Session* s, std::string_view base, std::string_view path);
