// What every fuzz target that reads files shares: a scratch directory for the
// process, files written into it, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/tempdir.h"

// The directory every input of this process writes its files in; removed
// when the process ends normally, or by the next fuzz target to start when
// libFuzzer ended a run that found something without that.
inline const std::filesystem::path& FuzzDir() {
  // Made once and never destroyed: the removal at exit still reads it.
  static const std::filesystem::path* const dir = [] {
    const auto* d = new std::filesystem::path(MakeProcessTempDir("kov-fuzz-"));
    std::filesystem::create_directories(*d / "profiles");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzDir(), ignored);
    });
    return d;
  }();
  return *dir;
}

inline std::string FuzzWriteFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path p = FuzzDir() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

inline std::string_view FuzzText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
