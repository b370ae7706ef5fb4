#include "editor/fileload.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/progress.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/colorize.h"
#include "editor/commandids.h"
#include "editor/fileprofile.h"
#include "editor/line.h"
#include "editor/linestore.h"
#include "editor/task.h"
#include "platform/filereplace.h"
#include "platform/window.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kEofChar = 0x1A;

// Gone: the task ended under a message the load showed (a close request
// dispatched by its message box); nothing more is read for it.
enum class Chunk { More, End, Error, Gone };

bool Gone(Task* task) { return !TaskIsAlive(task->session, task); }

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
Line* NewDataLine(Task* task, const char* text, int length, int capacity) {
  Line* line = LineNewLoaded(task, text, length, capacity);
  if (!line) return nullptr;
  LineSetType(line, LineType::Data);
  return line;
}

// Appends a loaded data line, padded when the profile says so. False when the
// line could not be made: the load is then incomplete.
bool AppendDataLine(Task* task, const char* text, int length) {
  const bool pad = task->profile->BOOLpadblanks;
  Line* line = NewDataLine(task, text, length, pad ? task->profile->MaxRecLen : length);
  if (!line) return false;
  if (pad) LinePad(task, line, task->profile->MaxRecLen);
  TaskLinkLine(task, nullptr, line);
  ColorizeLine(task, line);
  return true;
}

// The end of the file was read: the bottom line closes the list, and the
// room the store holds for further lines goes back until an edit needs it.
void AppendBottomLine(Task* task) {
  static constexpr std::string_view kBottom = "*** Bottom of File ***";
  Line* line = LineNew(task, kBottom.data(), static_cast<int>(kBottom.size()));
  if (!line) return;
  LineSetType(line, LineType::BottomOfFile);
  TaskLinkLine(task, nullptr, line);
  LineStoreTrim(TaskGetLineStore(task));
}

// Translates an EBCDIC record into the display set (in place in `out`).
const char* TranslateRecord(Task* task, const char* text, int length, char recfm, std::string& out) {
  FileProfile* p = task->profile;
  auto display = static_cast<Charset>(p->CharsetDisplay);
  out.resize(static_cast<std::size_t>(length));
  int rc = CharsetTranslate(task->session, Charset::Ebcdic, display, text, out.data(), length, recfm);
  if (rc < 0) CharsetWarnUntranslatable(task->session, task->path, "EBCDIC", CharsetName(display), 1);
  return out.data();
}

// Expands the TABs of a record to the multiples of tabsIn. The whole record is
// expanded (up to the longest record, beyond which the rest is cut and
// counted): what is longer than MaxRecLen is then handled like any long record.
void ExpandTabs(Task* task, const char*& text, int& length, int tabsIn) {
  std::string& out = task->file->work2;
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
  if (cut) ++task->truncatedCount;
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

Chunk LoadChunkFixed(Task* task) {
  TaskFile* f = task->file;
  FileProfile* p = task->profile;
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
      ++task->paddedCount;
    }
    ++f->records;
    const char* text = ebcdic ? TranslateRecord(task, record, recLen, 'F', f->work1) : record;
    if (Gone(task)) return Chunk::Gone;
    Line* line = NewDataLine(task, text, recLen, recLen);
    if (!line) {
      f->readError = 1;
      return Chunk::Error;
    }
    TaskLinkLine(task, nullptr, line);
    ColorizeLine(task, line);
  }
  return f->endReached ? Chunk::End : Chunk::More;
}

Chunk LoadChunkVariable(Task* task) {
  TaskFile* f = task->file;
  FileProfile* p = task->profile;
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
    AddLoadedRecord(task, f->record.data(), static_cast<int>(f->record.size()), cobol);
    if (Gone(task)) return Chunk::Gone;
    if (f->records == records) {
      f->readError = 1;  // the line could not be made
      return Chunk::Error;
    }
    // The rest continues as a record of its own: the user is told, as of a fold.
    if (end == RecordEnd::Split) ++task->foldedCount;
    if (end != RecordEnd::LoneCr) ++count;
  }
  return f->endReached ? Chunk::End : Chunk::More;
}

// Every data line long enough for the number field must hold a number there,
// and the numbers must rise. At the first that does not, automatic numbering
// is turned off for the file type.
void CheckSequenceNumbers(Task* task) {
  FileProfile* p = task->profile;
  if (p->NumberType == kNumberNone || p->NumberAuto == kNumberAutoNone) return;
  const int start = p->NumberColStart, end = p->NumberColEnd;
  if (start < 1 || end < start) return;
  long long last = 0;
  bool valid = true;
  for (auto* line = static_cast<Line*>(ListFirst(&task->lines)); line && valid;
       line = LineNext(line)) {
    if (line->type != LineType::Data || line->length < end) continue;
    const long long value = SeqNumberInField(line, start - 1, end - start + 1);
    valid = value > last;  // a field with anything but digits reads as -1
    last = value;
  }
  if (valid) return;
  static constexpr const char* kTypes[] = {"NONE", "COBOL", "STANDARD", "COB+STD", "OTHER"};
  static constexpr const char* kAutos[] = {"NONE", "FULL", "INCR"};
  ShowMessage(task->session,
              "Line numbers not valid, File Profile " + p->name + ", NumberType " +
                  kTypes[std::clamp(p->NumberType, 0, 4)] + ", NumberAuto " + kAutos[std::clamp(p->NumberAuto, 0, 2)] +
                  " changed to NONE",
              MessageIn::Line);
  p->NumberAuto = kNumberAutoNone;
  WriteFileProfile(task->session, p, 1);
}

void ReportCounts(Task* task) {
  Session* s = task->session;
  if (s->quietLoad) return;
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "\n") + part; };
  if (task->paddedCount > 0) add("Last rec short, padded to max rec len");
  if (task->foldedCount > 0) add("Long rec folded at max rec len: " + std::to_string(task->foldedCount) + " times");
  if (task->truncatedCount > 0)
    add("Long rec truncated at max rec len: " + std::to_string(task->truncatedCount) + " times");
  if (!text.empty()) ShowMessage(s, text, MessageIn::Line);
}

// The store prepares memory for what the file still holds: as many bytes of
// texts, and records as many as the records read so far suggest.
void ExpectTheRest(Task* task) {
  const TaskFile* f = task->file;
  if (f->records < 1 || f->bytesRead == 0 || f->identity.size <= f->bytesRead) return;
  const std::uint64_t rest = f->identity.size - f->bytesRead;
  const std::uint64_t perRecord = std::max<std::uint64_t>(1, f->bytesRead / static_cast<std::uint64_t>(f->records));
  LineStoreExpect(TaskGetLineStore(task), rest, rest / perRecord + 1);
}

// One chunk, and what follows when it reached the end.
Chunk LoadChunk(Task* task) {
  TaskFile* f = task->file;
  Chunk result = task->profile->Recfm == 'F' ? LoadChunkFixed(task) : LoadChunkVariable(task);
  if (result == Chunk::More) ExpectTheRest(task);
  if (result == Chunk::End) {
    f->endReached = 1;
    AppendBottomLine(task);
    CheckSequenceNumbers(task);
    if (Gone(task)) return Chunk::Gone;
    ReportCounts(task);
    if (Gone(task)) return Chunk::Gone;
  }
  return result;
}

bool CanLoad(Task* task) {
  return task && task->profile && task->file && task->file->stream.IsOpen() && !task->file->endReached;
}

int Fail(Task* task, const std::string& message) {
  ShowMessage(task->session, message, MessageIn::Box);
  TaskFileClose(task);
  return -1;
}

void DecideCaps(Task* task) {
  FileProfile* p = task->profile;
  switch (p->CapsMode) {
    case kCapsOn: p->caps = 1; return;
    case kCapsAuto: break;
    default: p->caps = 0; return;
  }
  p->caps = 0;
  if (task->session->quiet || task->browse) return;
  TaskLoadAll(task, LoadStop::Never);
  bool letter = false;
  for (auto* line = static_cast<Line*>(ListFirst(&task->lines)); line; line = LineNext(line)) {
    if (line->type != LineType::Data) continue;
    for (char c : LineView(line)) {
      if (c >= 'a' && c <= 'z') return;
      if (c >= 'A' && c <= 'Z') letter = true;
    }
  }
  if (!letter) return;
  p->caps = 1;
  ShowMessage(task->session, "All alpha characters are upcase, CAPS set ON.", MessageIn::Line);
}

}  // namespace

int OpenTaskFile(Task* task) {
  if (!task || !task->profile) return -1;
  Session* s = task->session;
  FileProfile* p = task->profile;
  task->leftOffset = p->Offset;
  TaskFileFree(task);
  task->file = new TaskFile;
  TaskFile* f = task->file;
  const std::string& path = task->path;

  // What an interrupted save left beside the file goes before it is edited;
  // a browse never writes it, and need not read its whole directory. A
  // CHANGE over a file list reads each directory once.
  if (!task->browse && s->replacements) {
    s->replacements->RemoveStaleTemporaries(path);
  } else if (!task->browse) {
    RemoveStaleTemporaries(path);
  }
  // A file with other links is saved in place: a save cut off there (the
  // program killed) can leave part of the new text over the old, with the
  // whole old file kept beside it. The user decides which to keep.
  if (std::vector<std::string> kept = KeptCopiesOfCutOffWrites(path); !kept.empty()) {
    std::string copies;
    for (const std::string& copy : kept) copies += (copies.empty() ? "'" : ", '") + copy + "'";
    ShowMessage(s,
                "'" + path + "' may be incomplete: a save that wrote it in place was cut off. What it held before "
                "that save is kept in " + copies + ".",
                MessageIn::Box);
  }
  bool empty = false;
  switch (PathProbeFor(path)) {
    case PathProbe::Missing:
      task->newFile = true;
      empty = true;
      break;
    case PathProbe::DanglingLink:
      return Fail(task, Quoted(path) + " is a symbolic link to a file that does not exist.");
    case PathProbe::Unreachable: return Fail(task, Quoted(path) + " access denied.");
    case PathProbe::Present:
      if (!OS_file_readable(s, path)) return Fail(task, Quoted(path) + " access denied.");
      empty = !PathIsDirectory(s, path) && OS_file_size(s, path) == 0;
      break;
  }

  if (empty) {
    if (task->browse) return Fail(task, "Unable to BROWSE, " + Quoted(path) + " does not exist or has length 0.");
    // A new file is made by the first save, at this name: here only its
    // directory must take it. An existing empty file without write permission
    // cannot take the text either (the superuser's open would succeed; the
    // permission bits decide).
    if (task->newFile ? !(PathIsDirectory(s, task->directory) && OS_file_writable(s, task->directory))
                      : !(OS_file_writable(s, path) && f->stream.Open(path, HeldFileMode::ReadWrite, true)))
      return Fail(task, "Unable to open new file " + Quoted(path) + ".");
    task->saveEnabled = true;
    f->identity = f->stream.Identity();
    f->endReached = 1;
    AppendBottomLine(task);
    if (!task->writeLock) TaskFileClose(task);
  } else {
    bool virtualLoad = VarGetValue(s, "ZEDITVIRTUALLOAD") == "TRUE";
    if (task->browse) {
      if (!f->stream.Open(path, HeldFileMode::Read, false))
        return Fail(task, Quoted(path) + " exists but unable to open for BROWSE.");
      virtualLoad = false;
    } else if (OS_file_writable(s, path) && f->stream.Open(path, HeldFileMode::ReadWrite, true)) {
      task->saveEnabled = true;
    } else if (f->stream.Open(path, HeldFileMode::Read, false)) {
      ShowMessage(s, Quoted(task->displayName) + " WRITE access denied, SAVE disabled", MessageIn::Line);
      if (Gone(task)) return -1;
      virtualLoad = false;
    } else {
      return Fail(task, Quoted(path) + " exists but unable to open.");
    }
    f->identity = f->stream.Identity();
    Chunk r;
    do {
      r = LoadChunk(task);
    } while (r == Chunk::More && !virtualLoad);
    if (r == Chunk::Gone) return -1;
    // A file read only in part must never be taken for the whole file.
    if (r == Chunk::Error) return Fail(task, "Error reading " + Quoted(path) + ", file not loaded.");
    if (!virtualLoad && !(task->saveEnabled && (task->writeLock || s->quietLoad))) TaskFileClose(task);
  }
  DecideCaps(task);
  return Gone(task) ? -1 : 0;
}

int LoadNextChunk(Task* task) {
  if (!CanLoad(task)) return 0;
  Chunk r = LoadChunk(task);
  if (r != Chunk::Error) return r == Chunk::More ? 1 : 0;
  // What was read stays, but the file must not be written from it.
  TaskFile* f = task->file;
  ShowMessage(task->session, "Error reading " + Quoted(task->path) + ", rest of file not loaded, SAVE disabled.",
              MessageIn::Box);
  task->saveEnabled = false;
  f->endReached = 1;
  AppendBottomLine(task);
  TaskFileClose(task);
  return 0;
}

namespace {

using LoadClock = std::chrono::steady_clock;
constexpr auto kLoadEscapeEvery = std::chrono::milliseconds(20);
constexpr auto kLoadProgressEvery = std::chrono::milliseconds(100);
constexpr auto kLoadAheadStep = std::chrono::milliseconds(20);

bool Interactive(const Session* s) { return s && !s->quiet && s->mainWindow; }

}  // namespace

bool TaskLoadAll(Task* task, LoadStop stop) {
  if (!CanLoad(task)) return true;
  Session* s = task->session;
  const bool interactive = Interactive(s);
  auto nextLook = LoadClock::now() + kLoadEscapeEvery;
  auto nextShow = LoadClock::now() + kLoadProgressEvery;
  bool shown = false;
  StopRequest stopped = StopRequest::None;
  while (LoadNextChunk(task) == 1) {
    if (!interactive) continue;
    const auto now = LoadClock::now();
    if (now < nextLook) continue;
    nextLook = now + kLoadEscapeEvery;
    if (stop == LoadStop::OnEscape && (stopped = WinStopRequested()) != StopRequest::None) break;
    if (now < nextShow) continue;
    nextShow = now + kLoadProgressEvery;
    if (!shown) ProgressShow(s, "Loading " + task->displayName);
    shown = true;
    ProgressSetText(s, std::to_string(task->file->records) + " records loaded" +
                           (stop == LoadStop::OnEscape ? ", ESC stops." : "."));
  }
  if (shown) ProgressHide(s);
  if (stopped == StopRequest::None) return true;
  // The program being ended says nothing: it keeps the edits and goes.
  if (stopped == StopRequest::Escape) {
    ShowMessage(s, "Load stopped via ESC key after " + std::to_string(task->file->records) +
                       " records, command not done.",
                MessageIn::Line);
  }
  return false;
}

bool LoadAheadStep(Session* s) {
  Task* task = nullptr;
  for (void* t = s ? s->taskList.head : nullptr; t && !task; t = static_cast<SListLink*>(t)->next) {
    if (CanLoad(static_cast<Task*>(t))) task = static_cast<Task*>(t);
  }
  if (!task) return false;
  const auto end = LoadClock::now() + kLoadAheadStep;
  bool more = true;
  while (more && LoadClock::now() < end) more = LoadNextChunk(task) == 1;
  // The new lines move the thumb, and show when the end of the loaded part is
  // on the screen.
  if (Interactive(s) && SessionHasTask(s, task) && task == SessionGetCurrentTask(s)) {
    task->repaintPending = true;
    task->caretPending = true;
    EditServePending(s);
  }
  return true;
}

int TaskFileReadByte(Task* task) {
  TaskFile* f = task ? task->file : nullptr;
  if (!f || !Fill(f)) return 0;
  return static_cast<unsigned char>(f->buffer[f->consumed++]);
}

void AddLoadedRecord(Task* task, const char* record, int length, int cobol) {
  TaskFile* f = task ? task->file : nullptr;
  FileProfile* p = task ? task->profile : nullptr;
  if (!f || !p) return;
  Session* s = task->session;
  const int before = f->records;
  ++f->records;
  const char* text = record;
  int len = length;
  if (p->CharsetFile == static_cast<int>(Charset::Ebcdic) && len > 0) {
    text = TranslateRecord(task, text, len, 'V', f->work1);
    if (Gone(task)) return;
  }
  if (f->tabSeen && p->TabsIn > 0) ExpandTabs(task, text, len, p->TabsIn);
  if (p->BOOLstripblanks) {
    while (len > 0 && text[len - 1] == ' ') --len;
  }
  if (len == 0) {
    if (!AppendDataLine(task, nullptr, 0)) f->records = before;
    return;
  }

  int max = p->MaxRecLen;
  if (len > max) {
    if (p->BOOLautoincreasereclen) {
      if (p->BoundsRight == p->MaxRecLen) p->BoundsRight = len;
      p->MaxRecLen = max = len;
      WriteFileProfile(s, p, 1);
      if (p->BOOLautoincreasenotify) {
        ShowMessage(s,
                    "File " + Quoted(task->path) + " has record which exceeds 'MaxRecordLength'.\n\nIncreased "
                    "'MaxRecordLength' to " + std::to_string(len) + " in file profile " + p->name + ".",
                    MessageIn::Box);
        if (Gone(task)) return;
      }
    } else if (p->BOOLtruncate) {
      len = max;
      ++task->truncatedCount;
    }
  }

  // Folding: the first piece is MaxRecLen long; in a COBOL task every further
  // piece is six blanks (the sequence area) and the next MaxRecLen - 6 characters.
  const int continuation = cobol ? std::max(max - 6, 1) : max;
  std::string piece;
  int pos = 0;
  while (pos < len) {
    bool ok;
    int take;
    if (pos == 0 || !cobol) {
      take = std::min(len - pos, max);
      ok = AppendDataLine(task, text + pos, take);
    } else {
      take = std::min(len - pos, continuation);
      piece.assign(6, ' ');
      piece.append(text + pos, static_cast<std::size_t>(take));
      ok = AppendDataLine(task, piece.data(), static_cast<int>(piece.size()));
    }
    if (!ok) {
      f->records = before;  // the caller sees that the record was not taken
      return;
    }
    pos += take;
    if (pos < len) {
      ++f->records;
      ++task->foldedCount;
    }
  }
}

void TaskFileClose(Task* task) {
  if (task && task->file) task->file->stream.Close();
}

void TaskFileFree(Task* task) {
  if (!task) return;
  delete task->file;
  task->file = nullptr;
}
