// A fresh temporary directory for one test: mkdtemp makes the name unique even
// when CTest runs many test processes at once.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path MakeTempDir(std::string_view prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(templ.data())) return {};
  return templ;
}
