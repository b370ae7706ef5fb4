/*
 * Rewrites a file under a new name with other record terminators, record lengths or character
 * codes. The public functions share one pattern: check the arguments, open a Conversion, loop over
 * its Read, write through its Out and end with Finish. Leaving a function before Finish abandons
 * the new file, so an error path needs only to return. Read delivers fewer bytes than asked only
 * at the end of the file, and the loops depend on that to know when to stop.
 */
#include "filelist/convert.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "platform/filereplace.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {

constexpr std::size_t kBlock = 4096;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
void BoxPath(Session* s, std::string_view before, std::string_view path, std::string_view after) {
  Box(s, std::string(before) + std::string(path) + std::string(after));
}

// The old file open for reading and the new one being written; the new file
// reaches its name only through Finish.
class Conversion {
 public:
  // The paths are copied, so that open gets terminated strings and the messages can name the files
  // later.
  Conversion(Session* s, std::string_view oldPath, std::string_view newPath)
      : s_(s), old_(oldPath), new_(newPath) {}
  // The object owns the descriptor; a copy would close it a second time.
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  ~Conversion() {
    // Covers the early returns of the conversions as well; the descriptor is still -1 when the old
    // file could not be opened.
    if (fd_ >= 0) close(fd_);
  }

  // The old file comes first, so that a missing input ends the conversion before anything is begun
  // for the new one.
  bool Open() {
    fd_ = open(old_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      BoxPath(s_, "Unable to open ", old_, " for READ");
      return false;
    }
    ReplaceOptions options;
    options.at = ReplaceAt::Name;
    options.mayReplace = false;
    if (!out_.Begin(new_, options)) {
      BoxPath(s_, "Unable to open ", new_, " for WRITE");
      return false;
    }
    return true;
  }

  // Up to size bytes; fewer only at the end of the file. -1 after a read
  // error, which has been reported, or when the conversion is to stop (ESC,
  // the program being ended): the new file is then never made.
  std::ptrdiff_t Read(char* buffer, std::size_t size) {
    // Asked before each block or record is read, so a stop takes effect between two reads. Only
    // ESC gets a message here; the other stop requests end the conversion silently.
    if (const StopRequest stop = look_.Ask(); stop != StopRequest::None) {
      if (stop == StopRequest::Escape) BoxPath(s_, "Conversion cancelled via ESC key, ", new_, " not written.");
      return -1;
    }
    std::size_t got = 0;
    // One read call may deliver less than asked before the end of the file, so the loop goes on
    // until the buffer is full or read returns 0. Without it the callers would take a short read
    // for the end and cut the new file off.
    while (got < size) {
      const ssize_t n = read(fd_, buffer + got, size - got);
      // A signal interrupted the call before any byte was delivered; this is no error, and the
      // read is repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        BoxPath(s_, "Error reading ", old_, "");
        return -1;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(got);
  }

  FileReplacement& Out() { return out_; }
  // The result is false in every case, so a lambda can write "ok || c.WriteFailed()" to report and
  // fail in one expression.
  bool WriteFailed() {
    BoxPath(s_, "Error writing ", new_, "");
    return false;
  }
  // Puts the new file in place. 0, or -1 after the message.
  int Finish() {
    if (out_.Commit()) return 0;
    // The name has come into use since Open, so the user is told that it cannot be opened rather
    // than that writing failed. errno must be looked at before another call can change it.
    if (errno == EEXIST) {
      BoxPath(s_, "Unable to open ", new_, " for WRITE");
    } else {
      WriteFailed();
    }
    return -1;
  }

 private:
  Session* s_;
  std::string old_, new_;
  int fd_ = -1;
  FileReplacement out_;
  StopLook look_;
};

// Must be asked before a length is converted to size_t, where a negative one would become a huge
// buffer size.
bool LreclValid(int lrecl) { return lrecl >= 1 && lrecl <= kConvertLreclMax; }

}  // namespace

// The record may be null when length is 0, as the end step of ConvertTerminators passes it, and
// the terminator is empty for fixed records. No message is shown here; that is left to the caller.
int ConvertWriteRecord(const char* record, std::string_view terminator, FileReplacement& out,
                       std::size_t length) {
  if (length > 0 && !out.Write(record, length)) return 1;
  if (!terminator.empty() && !out.Write(terminator.data(), terminator.size())) return 1;
  return 0;
}

int ConvertCrLfToLf(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit) {
  return ConvertTerminators(s, oldPath, newPath, "\r\n", "\n", recordLimit);
}

int ConvertLfToCrLf(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit) {
  return ConvertTerminators(s, oldPath, newPath, "\n", "\r\n", recordLimit);
}

// Works as a scanner over blocks: runs between terminators are passed on by data, terminators by
// end. As a pair can be split between two blocks, its first character is held back in pendingFirst
// until the next block shows what follows it.
int ConvertTerminators(Session* s, std::string_view oldPath, std::string_view newPath,
                       std::string_view oldTerminator, std::string_view newTerminator, int recordLimit) {
  if (oldTerminator.empty() || oldTerminator.size() > 2) return -1;
  Conversion c(s, oldPath, newPath);
  if (!c.Open()) return -1;
  const char first = oldTerminator[0];
  const bool pair = oldTerminator.size() == 2;
  FileReplacement& out = c.Out();
  std::vector<char> block(kBlock);
  std::size_t record = 0;       // bytes of the record so far
  bool pendingFirst = false;    // the block before ended on the pair's first character
  // Starts true, so an empty file gets no terminator and stays empty.
  bool written = true;          // nothing pending since the last terminator written
  auto data = [&](const char* p, std::size_t n) {
    record += n;
    written = false;
    // The count runs on across blocks and is checked before the bytes are written. Reaching the
    // limit already fails: with 4094, a record can hold up to 4093 bytes of data.
    if (record >= static_cast<std::size_t>(recordLimit)) {
      Box(s, "Did not find specified record terminator within first max record length.");
      return false;
    }
    return n == 0 || out.Write(p, n) || c.WriteFailed();
  };
  auto end = [&]() {
    record = 0;
    written = true;
    return ConvertWriteRecord(nullptr, newTerminator, out, 0) == 0 || c.WriteFailed();
  };
  for (;;) {
    const std::ptrdiff_t got = c.Read(block.data(), block.size());
    if (got < 0) return -1;
    const char* p = block.data();
    const char* const stop = p + got;
    // At an empty last block the flag stays set, and the step after the loop ends the record.
    // Otherwise, for CR LF, a block ending in CR followed by one starting with LF ends the record
    // and skips the LF.
    if (pendingFirst && p < stop) {
      pendingFirst = false;
      if (*p == oldTerminator[1]) {
        if (!end()) return -1;
        ++p;
      } else if (!data(&first, 1)) {
        return -1;
      }
    }
    while (p < stop) {
      const char* hit = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(stop - p)));
      const char* const runEnd = hit ? hit : stop;
      if (runEnd > p && !data(p, static_cast<std::size_t>(runEnd - p))) return -1;
      if (!hit) break;
      // Steps past the first character only. When the second does not follow, the first is written
      // as data and p stays on the next byte, which may itself begin a pair: CR CR LF gives one CR
      // of data and then a terminator.
      p = hit + 1;
      if (!pair) {
        if (!end()) return -1;
      } else if (p == stop) {
        pendingFirst = true;
      } else if (*p == oldTerminator[1]) {
        if (!end()) return -1;
        ++p;
      } else if (!data(&first, 1)) {
        return -1;
      }
    }
    // A file whose size is a multiple of the block takes one more read, which returns 0 bytes and
    // ends the loop here.
    if (static_cast<std::size_t>(got) < block.size()) break;
  }
  // A first character as the file's last byte ends the record; so does the end.
  if ((pendingFirst || !written) && !end()) return -1;
  return c.Finish();
}

// Gathers one line at a time in a string, across block borders where needed, and lets emit turn it
// into a record.
int ConvertVarToFixed(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit,
                      int newLrecl, char pad) {
  (void)recordLimit;  // a line is taken whole, however long: no line is ever split into records
  if (!LreclValid(newLrecl)) return -1;
  Conversion c(s, oldPath, newPath);
  if (!c.Open()) return -1;
  FileReplacement& out = c.Out();
  const auto n = static_cast<std::size_t>(newLrecl);
  std::string line;
  std::vector<char> block(kBlock);
  auto emit = [&]() {
    // The CR goes before the length is checked, so with records of 80 bytes a line of 80
    // characters and a CR still fits. An empty line becomes a record of pad bytes only.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > n) {
      Box(s, "RECFM=V input record is longer than specified output record length, can not continue.");
      return false;
    }
    line.resize(n, pad);
    const bool ok = ConvertWriteRecord(line.data(), {}, out, n) == 0 || c.WriteFailed();
    line.clear();
    return ok;
  };
  for (;;) {
    const std::ptrdiff_t got = c.Read(block.data(), block.size());
    if (got < 0) return -1;
    const char* p = block.data();
    const char* const stop = p + got;
    while (p < stop) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
      const char* const runEnd = lf ? lf : stop;
      line.append(p, runEnd);
      // A line longer than the record (and its CR) cannot fit: stop reading it.
      if (line.size() > n + 1) {
        // Called for its message: the line has at least n + 2 bytes here, so it is too long even
        // without a CR, and emit is bound to fail.
        emit();
        return -1;
      }
      if (!lf) break;
      if (!emit()) return -1;
      p = lf + 1;
    }
    if (static_cast<std::size_t>(got) < block.size()) break;
  }
  // The last line may lack its LF. After a final LF the string is empty, and no extra record is
  // written.
  if (!line.empty() && !emit()) return -1;
  return c.Finish();
}

int ConvertChangeLrecl(Session* s, std::string_view oldPath, std::string_view newPath, int oldLrecl,
                       int newLrecl, char pad) {
  if (!LreclValid(oldLrecl) || !LreclValid(newLrecl)) return -1;
  const char* question = newLrecl < oldLrecl
                             ? "Conversion will truncate output records to new shorter length, OK to proceed?"
                         : newLrecl > oldLrecl
                             ? "Conversion will pad output records with blanks to new longer length, OK to proceed?"
                             : nullptr;
  // Asked before the files are opened, so a refusal leaves nothing to undo. Equal lengths change
  // nothing about full records and need no question.
  if (question && MessageBoxRun(s->mainWindow, question, "KOV", MsgBoxButtons::OkCancel,
                                MsgBoxIcon::Question) != MsgBoxResult::Ok)
    return -1;
  Conversion c(s, oldPath, newPath);
  if (!c.Open()) return -1;
  const auto l = static_cast<std::size_t>(oldLrecl);
  const auto n = static_cast<std::size_t>(newLrecl);
  // Holds the longer of the two, since l bytes are read into it and n bytes are written from it.
  std::vector<char> record(std::max(l, n));
  for (;;) {
    const std::ptrdiff_t got = c.Read(record.data(), l);
    if (got < 0) return -1;
    if (got == 0) break;
    // Cut or padded from this record's own bytes: a short last one included.
    const std::size_t keep = std::min(static_cast<std::size_t>(got), n);
    // From 80 to 100 bytes, bytes 80 to 99 are filled; from 80 to 50, keep is 50 and the range is
    // empty. A last record of 30 bytes going to 50 gets 20 pad bytes, which also cover what the
    // record before left in the buffer.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(keep), record.begin() + static_cast<std::ptrdiff_t>(n), pad);
    if (ConvertWriteRecord(record.data(), {}, c.Out(), n) != 0) {
      c.WriteFailed();
      return -1;
    }
    if (static_cast<std::size_t>(got) < l) break;
  }
  return c.Finish();
}

// A short last record becomes a line of the bytes it has. With deleteTrailing, a record of pad
// bytes only shrinks to length 0 and comes out as a bare terminator, so the number of records is
// kept.
int ConvertFixedToVar(Session* s, std::string_view oldPath, std::string_view newPath,
                      std::string_view terminator, int oldLrecl, bool deleteTrailing, char pad) {
  if (!LreclValid(oldLrecl)) return -1;
  Conversion c(s, oldPath, newPath);
  if (!c.Open()) return -1;
  const auto l = static_cast<std::size_t>(oldLrecl);
  std::vector<char> record(l);
  for (;;) {
    const std::ptrdiff_t got = c.Read(record.data(), l);
    if (got < 0) return -1;
    if (got == 0) break;
    auto length = static_cast<std::size_t>(got);
    if (deleteTrailing) {
      while (length > 0 && record[length - 1] == pad) --length;
    }
    if (ConvertWriteRecord(record.data(), terminator, c.Out(), length) != 0) {
      c.WriteFailed();
      return -1;
    }
    if (static_cast<std::size_t>(got) < l) break;
  }
  return c.Finish();
}

int ConvertCharset(Session* s, std::string_view oldPath, std::string_view newPath, int code) {
  struct Direction {
    Charset from, to;
  };
  // Entry code - 1 must name the same direction as the case of that code in the switch below: code
  // 3 is entry 2, EBCDIC to ISO8859. The table only supplies the names for the warning; the switch
  // does the translation.
  static constexpr Direction kDirections[] = {
      {Charset::Ebcdic, Charset::IbmPc},   {Charset::IbmPc, Charset::Ebcdic},
      {Charset::Ebcdic, Charset::Iso8859}, {Charset::Iso8859, Charset::Ebcdic},
      {Charset::IbmPc, Charset::Iso8859},  {Charset::Iso8859, Charset::IbmPc},
  };
  // Guards the table index; it also means that the default case of the switch can only be code 6.
  if (code < 1 || code > 6) return -1;
  const Direction d = kDirections[code - 1];
  Conversion c(s, oldPath, newPath);
  if (!c.Open()) return -1;
  std::vector<char> in(kBlock), out(kBlock);
  for (;;) {
    const std::ptrdiff_t got = c.Read(in.data(), in.size());
    if (got < 0) return -1;
    if (got == 0) break;
    int substituted = 0;
    switch (code) {
      case 1: substituted = EbcdicToIbmPc(s, in.data(), out.data(), got, 'V'); break;
      case 2: substituted = IbmPcToEbcdic(s, in.data(), out.data(), got, 'V'); break;
      case 3: substituted = EbcdicToIso8859(s, in.data(), out.data(), got); break;
      case 4: substituted = Iso8859ToEbcdic(s, in.data(), out.data(), got); break;
      case 5: substituted = IbmPcToIso8859(s, in.data(), out.data(), got); break;
      default: substituted = Iso8859ToIbmPc(s, in.data(), out.data(), got); break;
    }
    if (substituted != 0)
      CharsetWarnUntranslatable(s, oldPath, CharsetName(d.from), CharsetName(d.to), substituted);
    // One byte becomes one byte, so the output has the length of the input and record borders play
    // no part; a block may be cut anywhere.
    if (ConvertWriteRecord(out.data(), {}, c.Out(), static_cast<std::size_t>(got)) != 0)
      {
      c.WriteFailed();
      return -1;
    }
    if (static_cast<std::size_t>(got) < in.size()) break;
  }
  return c.Finish();
}
