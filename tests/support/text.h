// Small text helpers the tests share: a substring test for screens and
// messages, a file's bytes as they are on disk, a text's lines, the screen
// column of a text in a row, and the message of an edit command not yet
// available.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a text, without their line feeds; a last line without one too.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The screen column (0-based) where the text first stands in the row, each
// UTF-8 character taking one cell; -1 when it is not there.
inline int CellColumn(const std::string& row, const std::string& text) {
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return -1;
  int col = 0;
  for (std::size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return col;
}

