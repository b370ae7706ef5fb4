// The file scan (FILESCAN): what a file holds at the byte level before it is
// opened: its bytes, its lines (line feeds), its longest line and how often
// each control code 0x00 to 0x1F occurs, shown by the "filescan" dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct Session;

struct FileScanCounts {
  std::uint64_t bytes = 0;
  std::uint64_t longest = 0;  // the most bytes 0x20-0xFF met between two line feeds
  std::uint64_t current = 0;  // those of the line being read
  std::array<std::uint64_t, 32> controls{};  // by code; [0x0A] counts the lines
};
// Counts a block of the file into the counts so far.
void FileScanAdd(FileScanCounts& counts, const char* data, std::size_t size);

// Scans the file into the Filescan.* variables. 0, or -1 after the message
// when it cannot be opened or read.
int ScanFile(Session* s, std::string_view path);
void DlgFilescanReply(Session* s);
