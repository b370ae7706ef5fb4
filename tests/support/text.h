// Small text helpers the tests share: a substring test for screens and
// messages, and a file's bytes as they are on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
