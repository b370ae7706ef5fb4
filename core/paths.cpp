/*
 * Turns a path given relative to a base directory into a full one by text alone, without asking
 * the file system. Only one leading "./" or "../" is resolved, so "../../x" under "/a/b" gives
 * "/a/../x".
 */
#include "core/paths.h"

namespace {
// The parent of a directory that ends with '/': "/a/b/" gives "/a/", "/" gives "/".
std::string Parent(const std::string& dir) {
  // Starting the search at size - 2 skips the closing '/'; a shorter string would wrap that index.
  if (dir.size() <= 1) return dir;
  size_t cut = dir.rfind('/', dir.size() - 2);
  return cut == std::string::npos ? dir : dir.substr(0, cut + 1);
}
}  // namespace

int PathIsFullyQualified(std::string_view path) { return path.starts_with('/') ? 1 : 0; }

std::string PathResolve(Session*, std::string_view baseDir, std::string_view path) {
  std::string base(baseDir);
  if (!base.ends_with('/')) base += '/';
  if (path.starts_with('"')) path.remove_prefix(1);
  if (path.starts_with('\'')) path.remove_prefix(1);
  std::string out;
  if (path == ".") {
    out = base;
  } else if (path.starts_with("./")) {
    out = base + std::string(path.substr(2));
  } else if (path == "..") {
    out = Parent(base);
  } else if (path.starts_with("../")) {
    out = Parent(base) + std::string(path.substr(3));
  } else if (PathIsFullyQualified(path)) {
    out = std::string(path);
  } else {
    out = base + std::string(path);
  }
  if (out.ends_with('"') || out.ends_with('\'')) out.pop_back();
  // Done after the quote, so sub/" loses both; the root "/" stays.
  if (out.size() > 1 && out.ends_with('/')) out.pop_back();
  return out;
}
