/*
 * Tallies a file's bytes and control codes block by block, publishes the totals as Filescan.*
 * variables and shows them in a dialog. The counts live in one structure carried from read to
 * read, so a line may span blocks. The dialog is shown only after a scan that returned 0, because
 * by then all its variables have been set.
 */
#include "filelist/filescan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"

void FileScanAdd(FileScanCounts& counts, const char* data, std::size_t size) {
  counts.bytes += size;
  for (std::size_t i = 0; i < size; ++i) {
    // Without the unsigned cast, bytes 0x80 to 0xFF could be negative where char is signed, fail
    // the 0x20 test and index controls out of range.
    const auto c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20) {
      ++counts.current;
      continue;
    }
    ++counts.controls[c];
    // Control codes add nothing to a line's length: "ab", a tab, "c" and a line feed give a length
    // of 3.
    if (c == '\n') {
      if (counts.current > counts.longest) counts.longest = counts.current;
      counts.current = 0;
    }
  }
}

int ScanFile(Session* s, std::string_view path) {
  const std::string name(path);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ShowMessage(s, "Could not open file '" + name + "' for scan.", MessageIn::Line);
    return -1;
  }
  FileScanCounts counts;
  std::vector<char> block(4096);
  for (;;) {
    const ssize_t n = read(fd, block.data(), block.size());
    // A read interrupted by a signal is simply repeated; any other error closes the descriptor
    // before the message.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      ShowMessage(s, "Error reading " + name, MessageIn::Line);
      return -1;
    }
    if (n == 0) break;
    FileScanAdd(counts, block.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  VarSetValue(s, "Filescan.Filespec", name);
  VarSetValue(s, "Filescan.MaxRecLen", FormatThousands(counts.longest));
  VarSetValue(s, "Filescan.Bytes", FormatThousands(counts.bytes));
  for (int c = 0; c < 32; ++c) {
    char var[16];
    // The code becomes two uppercase hex digits, so the count of line feeds, code 10, goes to
    // Filescan.x0A.
    std::snprintf(var, sizeof var, "Filescan.x%02X", c);
    VarSetValue(s, var, FormatThousands(counts.controls[static_cast<std::size_t>(c)]));
  }
  return 0;
}

void DlgFilescanReply(Session* s) { FramePop(s); }

void DlgFilescanShow(Session* s) {
  std::string chosen;
  if (OpenFileDialog(s, "Navigate to directory, select file to SCAN (ESC to cancel)", "/", "", chosen, nullptr,
                     nullptr, false) != kOpenFileChosen) {
    // What was shown before shows again.
    if (FramePush(s, "dialog", "cod") == 0) FramePop(s);
    return;
  }
  if (ScanFile(s, chosen) != 0) return;
  if (DlgReplied(s, DlgShow(s, "filescan"))) DlgFilescanReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"FILESCAN", DlgFilescanShow});

}  // namespace
