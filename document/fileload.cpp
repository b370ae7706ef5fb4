#include "document/fileload.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "core/lists.h"
#include "core/osfile.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/colorize.h"
#include "document/document.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/linestore.h"
#include "platform/filereplace.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kEofChar = 0x1A;

// Gone: the document's holder ended it under a message the load showed (a close request
// dispatched by its message box); nothing more is read for it.
enum class Chunk { More, End, Error, Gone };

bool Gone(Document* doc) { return doc->view && doc->view->ended && doc->view->ended(doc); }

// How a RECFM V record ended.
enum class RecordEnd {
  Terminator,  // LF or CR LF: counts toward the chunk
  LoneCr,      // a CR not followed by LF: does not count
  End,         // the end of the file (or 0x1A) ended the rest
  Split,       // the record reached the longest record and continues
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads the next buffer when the last one was used up. False at the end of the
// file or on a read error (which is noted); the end flag is then set.
bool Fill(TaskFile* f) {
  if (f->consumed < f->filled) return true;
  if (static_cast<int>(f->buffer.size()) != kLoadReadBuffer) f->buffer.resize(kLoadReadBuffer);
  f->bufferSize = kLoadReadBuffer;
  std::ptrdiff_t n = f->stream.Read(f->buffer.data(), f->buffer.size());
  f->consumed = 0;
  f->filled = n > 0 ? static_cast<int>(n) : 0;
  if (n > 0) {
    f->bytesRead += static_cast<std::uint64_t>(n);
    return true;
  }
  if (n < 0) f->readError = 1;
  f->endReached = 1;
  return false;
}

void NoteTerminator(TaskFile* f, const char* name) {
  if (f->terminator.empty()) f->terminator = name;
}

// Reads one RECFM V record into f->record. `stops` marks the bytes that need a
// look: the terminators, and TAB and 0x1A when they mean something.
RecordEnd ReadRecord(TaskFile* f, const std::array<bool, 256>& stops) {
  std::string& record = f->record;
  record.clear();
  f->tabSeen = 0;
  for (;;) {
    if (!Fill(f)) return RecordEnd::End;
    const char* b = f->buffer.data();
    const int start = f->consumed;
    const int room = kLoadRecordMax - static_cast<int>(record.size());
    if (room == 0) {
      // A full record ends here unless its terminator follows at once.
      auto c = static_cast<unsigned char>(b[start]);
      if (c != kLf && c != kCr && !(c == kEofChar && stops[kEofChar])) return RecordEnd::Split;
    }
    const int stop = std::min(f->filled, start + room);
    int j = start;
    while (j < stop && !stops[static_cast<unsigned char>(b[j])]) ++j;
    record.append(b + start, static_cast<std::size_t>(j - start));
    f->consumed = j;
    if (j == f->filled) continue;
    auto c = static_cast<unsigned char>(b[j]);
    if (!stops[c]) continue;  // the record is full: the next round decides
    if (c == kTab) {
      if (room == 0) return RecordEnd::Split;
      f->tabSeen = 1;
      record.push_back('\t');
      f->consumed = j + 1;
      continue;
    }
    f->consumed = j + 1;
    if (c == kLf) {
      NoteTerminator(f, "LF");
      return RecordEnd::Terminator;
    }
    if (c == kEofChar) {
      f->endReached = 1;
      return RecordEnd::End;
    }
    // A CR: what follows decides. A CR at the very end names no terminator.
    if (!Fill(f)) return RecordEnd::LoneCr;
    auto next = static_cast<unsigned char>(f->buffer[f->consumed]);
    if (next == kLf) {
      ++f->consumed;
      NoteTerminator(f, "CR+LF");
      return RecordEnd::Terminator;
    }
    // A form feed begins the next record; it names no terminator.
    if (next != kFormFeed) NoteTerminator(f, "CR");
    return RecordEnd::LoneCr;
  }
}

// A data line of the text, with room for `capacity` bytes; null when it could
// not be made.
Line* NewDataLine(Document* doc, const char* text, int length, int capacity) {
  Line* line = LineNewLoaded(doc, text, length, capacity);
  if (!line) return nullptr;
  LineSetType(line, LineType::Data);
  return line;
}

// Appends a loaded data line, padded when the profile says so. False when the
// line could not be made: the load is then incomplete.
bool AppendDataLine(Document* doc, const char* text, int length) {
  const bool pad = doc->profile->BOOLpadblanks;
  Line* line = NewDataLine(doc, text, length, pad ? doc->profile->MaxRecLen : length);
  if (!line) return false;
  if (pad) LinePad(doc, line, doc->profile->MaxRecLen);
  DocLinkLine(doc, nullptr, line);
  ColorizeLine(doc, line);
  return true;
}

// The end of the file was read: the bottom line closes the list, and the
// room the store holds for further lines goes back until an edit needs it.
void AppendBottomLine(Document* doc) {
  static constexpr std::string_view kBottom = "*** Bottom of File ***";
  Line* line = LineNew(doc, kBottom.data(), static_cast<int>(kBottom.size()));
  if (!line) return;
  LineSetType(line, LineType::BottomOfFile);
  DocLinkLine(doc, nullptr, line);
  LineStoreTrim(doc->lineStore);
}

// Translates an EBCDIC record into the display set (in place in `out`).
const char* TranslateRecord(Document* doc, const char* text, int length, char recfm, std::string& out) {
  FileProfile* p = doc->profile;
  auto display = static_cast<Charset>(p->CharsetDisplay);
  out.resize(static_cast<std::size_t>(length));
  int rc = CharsetTranslate(doc->session, Charset::Ebcdic, display, text, out.data(), length, recfm);
  if (rc < 0) CharsetWarnUntranslatable(doc->session, doc->path, "EBCDIC", CharsetName(display), 1);
  return out.data();
}

// Expands the TABs of a record to the multiples of tabsIn. The whole record is
// expanded (up to the longest record, beyond which the rest is cut and
// counted): what is longer than MaxRecLen is then handled like any long record.
void ExpandTabs(Document* doc, const char*& text, int& length, int tabsIn) {
  std::string& out = doc->file->work2;
  out.clear();
  const auto width = static_cast<std::size_t>(tabsIn);
  const auto limit = static_cast<std::size_t>(kLoadRecordMax);
  bool cut = false;
  for (int k = 0; k < length && !cut; ++k) {
    if (text[k] == '\t') {
      std::size_t next = (out.size() / width + 1) * width;
      if (next > limit) {
        next = limit;
        cut = true;
      }
      out.append(next - out.size(), ' ');
    } else if (out.size() == limit) {
      cut = true;
    } else {
      out.push_back(text[k]);
    }
  }
  if (cut) ++doc->truncatedCount;
  text = out.data();
  length = static_cast<int>(out.size());
}

// The block size of RECFM F: 120 records, kept between 4,096 and 65,536 bytes
// as a whole number of records.
int BlockSize(int recLen) {
  long long size = 120LL * recLen;
  if (size < kLoadBlockMin) size = kLoadBlockMin / recLen * recLen;
  if (size > kLoadBlockMax) size = kLoadBlockMax / recLen * recLen;
  return static_cast<int>(std::max<long long>(size, recLen));
}

Chunk LoadChunkFixed(Document* doc) {
  TaskFile* f = doc->file;
  FileProfile* p = doc->profile;
  const int recLen = p->MaxRecLen;
  const bool ebcdic = p->CharsetFile == static_cast<int>(Charset::Ebcdic);
  const int blockSize = BlockSize(recLen);
  if (static_cast<int>(f->buffer.size()) < blockSize) f->buffer.resize(static_cast<std::size_t>(blockSize));
  f->bufferSize = blockSize;
  std::ptrdiff_t n = f->stream.ReadFull(f->buffer.data(), static_cast<std::size_t>(blockSize));
  if (n < 0) {
    f->readError = 1;
    return Chunk::Error;
  }
  f->filled = static_cast<int>(n);
  f->bytesRead += static_cast<std::uint64_t>(n);
  if (n < blockSize) f->endReached = 1;  // a short block is the last one
  for (int offset = 0; offset < n; offset += recLen) {
    char* record = f->buffer.data() + offset;
    int got = std::min(recLen, static_cast<int>(n) - offset);
    if (got < recLen) {
      // The blank of the file's own character set, before any translation.
      std::memset(record + got, ebcdic ? 0x40 : 0x20, static_cast<std::size_t>(recLen - got));
      ++doc->paddedCount;
    }
    ++f->records;
    const char* text = ebcdic ? TranslateRecord(doc, record, recLen, 'F', f->work1) : record;
    if (Gone(doc)) return Chunk::Gone;
    Line* line = NewDataLine(doc, text, recLen, recLen);
    if (!line) {
      f->readError = 1;
      return Chunk::Error;
    }
    DocLinkLine(doc, nullptr, line);
    ColorizeLine(doc, line);
  }
  return f->endReached ? Chunk::End : Chunk::More;
}

Chunk LoadChunkVariable(Document* doc) {
  TaskFile* f = doc->file;
  FileProfile* p = doc->profile;
  const int cobol = p->Offset == 6 && (p->name == "COB" || p->name == "CBL");
  std::array<bool, 256> stops{};
  stops[kLf] = stops[kCr] = true;
  stops[kTab] = p->TabsIn > 0;
  stops[kEofChar] = p->BOOLeofread != 0;
  int count = 0;
  while (!f->endReached && count < kLoadChunkRecords) {
    RecordEnd end = ReadRecord(f, stops);
    if (f->readError) return Chunk::Error;
    if (end == RecordEnd::End && f->record.empty()) break;
    int records = f->records;
    AddLoadedRecord(doc, f->record.data(), static_cast<int>(f->record.size()), cobol);
    if (Gone(doc)) return Chunk::Gone;
    if (f->records == records) {
      f->readError = 1;  // the line could not be made
      return Chunk::Error;
    }
    // The rest continues as a record of its own: the user is told, as of a fold.
    if (end == RecordEnd::Split) ++doc->foldedCount;
    if (end != RecordEnd::LoneCr) ++count;
  }
  return f->endReached ? Chunk::End : Chunk::More;
}

// Every data line long enough for the number field must hold a number there,
// and the numbers must rise. At the first that does not, automatic numbering
// is turned off for the file type.
void CheckSequenceNumbers(Document* doc) {
  FileProfile* p = doc->profile;
  if (p->NumberType == kNumberNone || p->NumberAuto == kNumberAutoNone) return;
  const int start = p->NumberColStart, end = p->NumberColEnd;
  if (start < 1 || end < start) return;
  long long last = 0;
  bool valid = true;
  for (auto* line = static_cast<Line*>(ListFirst(&doc->lines)); line && valid;
       line = LineNext(line)) {
    if (line->type != LineType::Data || line->length < end) continue;
    const long long value = SeqNumberInField(line, start - 1, end - start + 1);
    valid = value > last;  // a field with anything but digits reads as -1
    last = value;
  }
  if (valid) return;
  static constexpr const char* kTypes[] = {"NONE", "COBOL", "STANDARD", "COB+STD", "OTHER"};
  static constexpr const char* kAutos[] = {"NONE", "FULL", "INCR"};
  DocumentMessage(doc->session,
              "Line numbers not valid, File Profile " + p->name + ", NumberType " +
                  kTypes[std::clamp(p->NumberType, 0, 4)] + ", NumberAuto " + kAutos[std::clamp(p->NumberAuto, 0, 2)] +
                  " changed to NONE",
              MessageIn::Line);
  p->NumberAuto = kNumberAutoNone;
  WriteFileProfile(doc->session, p, 1);
}

void ReportCounts(Document* doc) {
  Session* s = doc->session;
  if (s->quietLoad) return;
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "\n") + part; };
  if (doc->paddedCount > 0) add("Last rec short, padded to max rec len");
  if (doc->foldedCount > 0) add("Long rec folded at max rec len: " + std::to_string(doc->foldedCount) + " times");
  if (doc->truncatedCount > 0)
    add("Long rec truncated at max rec len: " + std::to_string(doc->truncatedCount) + " times");
  if (!text.empty()) DocumentMessage(s, text, MessageIn::Line);
}

// The store prepares memory for what the file still holds: as many bytes of
// texts, and records as many as the records read so far suggest.
void ExpectTheRest(Document* doc) {
  const TaskFile* f = doc->file;
  if (f->records < 1 || f->bytesRead == 0 || f->identity.size <= f->bytesRead) return;
  const std::uint64_t rest = f->identity.size - f->bytesRead;
  const std::uint64_t perRecord = std::max<std::uint64_t>(1, f->bytesRead / static_cast<std::uint64_t>(f->records));
  LineStoreExpect(doc->lineStore, rest, rest / perRecord + 1);
}

// One chunk, and what follows when it reached the end.
Chunk LoadChunk(Document* doc) {
  TaskFile* f = doc->file;
  Chunk result = doc->profile->Recfm == 'F' ? LoadChunkFixed(doc) : LoadChunkVariable(doc);
  if (result == Chunk::More) ExpectTheRest(doc);
  if (result == Chunk::End) {
    f->endReached = 1;
    AppendBottomLine(doc);
    CheckSequenceNumbers(doc);
    if (Gone(doc)) return Chunk::Gone;
    ReportCounts(doc);
    if (Gone(doc)) return Chunk::Gone;
  }
  return result;
}


int Fail(Document* doc, const std::string& message) {
  DocumentMessage(doc->session, message, MessageIn::Box);
  TaskFileClose(doc);
  return -1;
}

}  // namespace

bool DocCanLoad(const Document* doc) {
  return doc && doc->profile && doc->file && doc->file->stream.IsOpen() && !doc->file->endReached;
}

int DocOpenFile(Document* doc) {
  if (!doc || !doc->profile) return -1;
  Session* s = doc->session;
  TaskFileFree(doc);
  doc->file = new TaskFile;
  TaskFile* f = doc->file;
  const std::string& path = doc->path;

  // What an interrupted save left beside the file goes before it is edited;
  // a browse never writes it, and need not read its whole directory. A
  // CHANGE over a file list reads each directory once.
  if (!doc->browse && s->replacements) {
    s->replacements->RemoveStaleTemporaries(path);
  } else if (!doc->browse) {
    RemoveStaleTemporaries(path);
  }
  // A file with other links is saved in place: a save cut off there (the
  // program killed) can leave part of the new text over the old, with the
  // whole old file kept beside it. The user decides which to keep.
  if (std::vector<std::string> kept = KeptCopiesOfCutOffWrites(path); !kept.empty()) {
    std::string copies;
    for (const std::string& copy : kept) copies += (copies.empty() ? "'" : ", '") + copy + "'";
    DocumentMessage(s,
                "'" + path + "' may be incomplete: a save that wrote it in place was cut off. What it held before "
                "that save is kept in " + copies + ".",
                MessageIn::Box);
  }
  bool empty = false;
  switch (PathProbeFor(path)) {
    case PathProbe::Missing:
      doc->newFile = true;
      empty = true;
      break;
    case PathProbe::DanglingLink:
      return Fail(doc, Quoted(path) + " is a symbolic link to a file that does not exist.");
    case PathProbe::Unreachable: return Fail(doc, Quoted(path) + " access denied.");
    case PathProbe::Present:
      if (!OS_file_readable(s, path)) return Fail(doc, Quoted(path) + " access denied.");
      empty = !PathIsDirectory(s, path) && OS_file_size(s, path) == 0;
      break;
  }

  if (empty) {
    if (doc->browse) return Fail(doc, "Unable to BROWSE, " + Quoted(path) + " does not exist or has length 0.");
    // A new file is made by the first save, at this name: here only its
    // directory must take it. An existing empty file without write permission
    // cannot take the text either (the superuser's open would succeed; the
    // permission bits decide).
    if (doc->newFile ? !(PathIsDirectory(s, doc->directory) && OS_file_writable(s, doc->directory))
                      : !(OS_file_writable(s, path) && f->stream.Open(path, HeldFileMode::ReadWrite, true)))
      return Fail(doc, "Unable to open new file " + Quoted(path) + ".");
    doc->saveEnabled = true;
    f->identity = f->stream.Identity();
    f->endReached = 1;
    AppendBottomLine(doc);
    if (!doc->writeLock) TaskFileClose(doc);
  } else {
    bool virtualLoad = VarGetValue(s, "ZEDITVIRTUALLOAD") == "TRUE";
    if (doc->browse) {
      if (!f->stream.Open(path, HeldFileMode::Read, false))
        return Fail(doc, Quoted(path) + " exists but unable to open for BROWSE.");
      virtualLoad = false;
    } else if (OS_file_writable(s, path) && f->stream.Open(path, HeldFileMode::ReadWrite, true)) {
      doc->saveEnabled = true;
    } else if (f->stream.Open(path, HeldFileMode::Read, false)) {
      DocumentMessage(s, Quoted(doc->displayName) + " WRITE access denied, SAVE disabled", MessageIn::Line);
      if (Gone(doc)) return -1;
      virtualLoad = false;
    } else {
      return Fail(doc, Quoted(path) + " exists but unable to open.");
    }
    f->identity = f->stream.Identity();
    Chunk r;
    do {
      r = LoadChunk(doc);
    } while (r == Chunk::More && !virtualLoad);
    if (r == Chunk::Gone) return -1;
    // A file read only in part must never be taken for the whole file.
    if (r == Chunk::Error) return Fail(doc, "Error reading " + Quoted(path) + ", file not loaded.");
    if (!virtualLoad && !(doc->saveEnabled && (doc->writeLock || s->quietLoad))) TaskFileClose(doc);
  }
  return Gone(doc) ? -1 : 0;
}

int LoadNextChunk(Document* doc) {
  if (!DocCanLoad(doc)) return 0;
  Chunk r = LoadChunk(doc);
  if (r != Chunk::Error) return r == Chunk::More ? 1 : 0;
  // What was read stays, but the file must not be written from it.
  TaskFile* f = doc->file;
  DocumentMessage(doc->session, "Error reading " + Quoted(doc->path) + ", rest of file not loaded, SAVE disabled.",
              MessageIn::Box);
  doc->saveEnabled = false;
  f->endReached = 1;
  AppendBottomLine(doc);
  TaskFileClose(doc);
  return 0;
}

int TaskFileReadByte(Document* doc) {
  TaskFile* f = doc ? doc->file : nullptr;
  if (!f || !Fill(f)) return 0;
  return static_cast<unsigned char>(f->buffer[f->consumed++]);
}

void AddLoadedRecord(Document* doc, const char* record, int length, int cobol) {
  TaskFile* f = doc ? doc->file : nullptr;
  FileProfile* p = doc ? doc->profile : nullptr;
  if (!f || !p) return;
  Session* s = doc->session;
  const int before = f->records;
  ++f->records;
  const char* text = record;
  int len = length;
  if (p->CharsetFile == static_cast<int>(Charset::Ebcdic) && len > 0) {
    text = TranslateRecord(doc, text, len, 'V', f->work1);
    if (Gone(doc)) return;
  }
  if (f->tabSeen && p->TabsIn > 0) ExpandTabs(doc, text, len, p->TabsIn);
  if (p->BOOLstripblanks) {
    while (len > 0 && text[len - 1] == ' ') --len;
  }
  if (len == 0) {
    if (!AppendDataLine(doc, nullptr, 0)) f->records = before;
    return;
  }

  int max = p->MaxRecLen;
  if (len > max) {
    if (p->BOOLautoincreasereclen) {
      if (p->BoundsRight == p->MaxRecLen) p->BoundsRight = len;
      p->MaxRecLen = max = len;
      WriteFileProfile(s, p, 1);
      if (p->BOOLautoincreasenotify) {
        DocumentMessage(s,
                    "File " + Quoted(doc->path) + " has record which exceeds 'MaxRecordLength'.\n\nIncreased "
                    "'MaxRecordLength' to " + std::to_string(len) + " in file profile " + p->name + ".",
                    MessageIn::Box);
        if (Gone(doc)) return;
      }
    } else if (p->BOOLtruncate) {
      len = max;
      ++doc->truncatedCount;
    }
  }

  // Folding: the first piece is MaxRecLen long; in a COBOL file every further
  // piece is six blanks (the sequence area) and the next MaxRecLen - 6 characters.
  const int continuation = cobol ? std::max(max - 6, 1) : max;
  std::string piece;
  int pos = 0;
  while (pos < len) {
    bool ok;
    int take;
    if (pos == 0 || !cobol) {
      take = std::min(len - pos, max);
      ok = AppendDataLine(doc, text + pos, take);
    } else {
      take = std::min(len - pos, continuation);
      piece.assign(6, ' ');
      piece.append(text + pos, static_cast<std::size_t>(take));
      ok = AppendDataLine(doc, piece.data(), static_cast<int>(piece.size()));
    }
    if (!ok) {
      f->records = before;  // the caller sees that the record was not taken
      return;
    }
    pos += take;
    if (pos < len) {
      ++f->records;
      ++doc->foldedCount;
    }
  }
}

void TaskFileClose(Document* doc) {
  if (doc && doc->file) doc->file->stream.Close();
}

void TaskFileFree(Document* doc) {
  if (!doc) return;
  delete doc->file;
  doc->file = nullptr;
}
