// FIND and CHANGE in a file that no window shows: the file is loaded into a
// hidden browse or edit task of a quiet session, searched or changed, saved
// when changed, and the task ends. The file list runs them over its files.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/filetasks.h"
#include "core/osfile.h"
#include "core/session.h"
#include "editor/change.h"
#include "editor/filequiet.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "editor/findoperands.h"
#include "editor/findparse.h"
#include "editor/task.h"
#include "platform/filereplace.h"
#include "platform/heldfile.h"

namespace {

// The longest operands the engines take after their own keywords.
constexpr size_t kFindOperandsMax = 249;
constexpr size_t kChangeOperandsMax = 245;

// The session is quiet and loads without reporting for as long as it lives,
// and reads file profiles through the cache the run keeps (when it keeps one).
class QuietSession {
 public:
  QuietSession(Session* s, FileSearchProfile* kept)
      : s_(s), quiet_(s->quiet), quietLoad_(s->quietLoad), profileCache_(s->profileCache) {
    s->quiet = true;
    s->quietLoad = true;
    if (kept) {
      if (!kept->read) kept->read = std::make_shared<FileProfileCache>();
      s->profileCache = static_cast<FileProfileCache*>(kept->read.get());
    }
  }
  ~QuietSession() {
    s_->quiet = quiet_;
    s_->quietLoad = quietLoad_;
    s_->profileCache = profileCache_;
  }
  QuietSession(const QuietSession&) = delete;
  QuietSession& operator=(const QuietSession&) = delete;

 private:
  Session* s_;
  bool quiet_, quietLoad_;
  FileProfileCache* profileCache_;
};

// Ends a hidden task that holds nothing to save. Nothing outside this file
// knows of it, so its memory goes at once rather than when the message loop
// is back at the top: a run over thousands of files keeps one at a time.
void DropTask(Session* s, Task* task) {
  if (!TaskIsAlive(s, task)) return;
  task->modified = false;
  DestroyTask(task);
}

// Whether another editing session (or a task of this one that keeps its file
// locked) holds the file.
bool HeldElsewhere(std::string_view path) {
  HeldFile probe;
  return !probe.Open(path, HeldFileMode::Read, true) && (errno == EWOULDBLOCK || errno == EAGAIN);
}

// Whether FIND could find string 1 of the operands in the file, judged from
// its bytes without loading it: false only when the text cannot be there.
// Loading turns no byte run into another unless it translates a character
// set or expands TABs into blanks; a string those could make (or a picture,
// or operands only a loaded task can judge) is left to the search itself.
FileSearchForm SearchForm(Session* s, std::string_view profileName) {
  FileSearchForm form;
  FileProfile* p = ReadFileProfile(s, profileName);
  if (!p) return form;
  form.ebcdic = FileProfileGetCharsetFile(p) == static_cast<int>(Charset::Ebcdic);
  form.ibmPc = FileProfileGetCharsetDisplay(p) == static_cast<int>(Charset::IbmPc);
  form.translated = FileProfileGetCharsetFile(p) != FileProfileGetCharsetDisplay(p);
  form.recordFormat = FileProfileGetRecfm(p);
  FileProfileFree(s, p);
  return form;
}

bool MayHoldFindString(Session* s, std::string_view path, HeldFile& file, std::uint64_t size,
                       std::string_view operands, FileSearchProfile* kept) {
  Task probe;  // of no session: the operands' errors are the real search's to report
  FindParseTaskOperands(&probe, operands, 1, 1, 1);
  const FindOperands& f = probe.find;
  if (f.Error || f.Picture1 || f.Len1 <= 0 || f.Len1 > kFindStringMax) return true;
  const std::string_view text(f.String1, static_cast<size_t>(f.Len1));
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return true;
  }
  std::string name = ResolveProfileName(s, path);
  if (!kept->known || name != kept->name) {
    kept->form = SearchForm(s, name);
    kept->name = std::move(name);
    kept->known = true;
  }
  if (kept->form.ebcdic || kept->form.translated) return true;
  std::string bytes(static_cast<size_t>(size), '\0');
  const std::ptrdiff_t got = file.ReadFull(bytes.data(), bytes.size());
  if (got < 0 || static_cast<size_t>(got) != bytes.size()) return true;
  if (f.Exact1) return bytes.find(text) != std::string::npos;
  return BytesHoldEitherCase(bytes, std::string_view(f.Upper1, text.size()), std::string_view(f.Lower1, text.size()));
}

}  // namespace

int FileFindQuiet(Session* s, std::string_view path, std::string_view operands, FileSearchProfile* kept) {
  if (!s) return 0;
  if (operands.size() > kFindOperandsMax) return -1;
  // An empty file has nothing to find, and a browse of one would say so.
  HeldFile file;
  if (!file.Open(path, HeldFileMode::Read, false)) return 0;
  const std::uint64_t size = file.Identity().size;
  if (size == 0) return 0;
  FileSearchProfile local;
  if (!kept) kept = &local;
  QuietSession quiet(s, kept);
  if (!MayHoldFindString(s, path, file, size, "quiet " + std::string(operands), kept)) return 0;
  file.Close();
  Task* task = CreateTask(s, path, 1);
  if (!task) return 0;
  TaskLoadAll(task);
  int result = 0;
  if (FindQuiet(task, "quiet " + std::string(operands)) != 0) {
    result = -1;
  } else if (task->findLineCount > 0) {
    result = task->findStringCount;
  }
  DropTask(s, task);
  return result;
}

FileChangeResult FileChangeQuiet(Session* s, std::string_view path, std::string_view operands,
                                 FileSearchProfile* kept) {
  using Outcome = FileChangeOutcome;
  if (!s) return {0, Outcome::NotWritable};
  if (operands.size() > kChangeOperandsMax) return {0, Outcome::OperandError};
  // A file saved earlier in the run (the same one again, or through another
  // name) is read only once its new contents are in place.
  if (s->replacements) s->replacements->CompleteIfReplacing(path);
  if (HeldElsewhere(path)) return {0, Outcome::Held};
  if (!OS_file_writable(s, path)) return {0, Outcome::NotWritable};
  QuietSession quiet(s, kept);
  Task* task = CreateTask(s, path, 0);
  if (!task) return {0, Outcome::NotWritable};
  if (!task->saveEnabled) {
    DropTask(s, task);
    return {0, Outcome::NotWritable};
  }
  TaskLoadAll(task);
  if (ChangeExecute(task, "all quiet " + std::string(operands)) != 0) {
    DropTask(s, task);
    return {0, Outcome::OperandError};
  }
  const int changes = task->findLineCount > 0 ? task->findStringCount : 0;
  if (changes == 0 || !task->modified) {
    DropTask(s, task);
    return {0, Outcome::Done};
  }
  // Saving records the load had to alter would rewrite them altered; a read
  // error while loading leaves only part of the file.
  if (task->paddedCount > 0 || task->foldedCount > 0 || task->truncatedCount > 0) {
    DropTask(s, task);
    return {0, Outcome::Altered};
  }
  if (!task->saveEnabled) {
    DropTask(s, task);
    return {0, Outcome::SaveFailed};
  }
  task->quietSave = true;
  // A save that failed keeps the task: its changes are dropped with it, so
  // that no hidden modified task is left behind.
  if (EndTask(task) != 1 || TaskIsAlive(s, task)) {
    DropTask(s, task);
    return {0, Outcome::SaveFailed};
  }
  return {changes, Outcome::Done};
}

namespace {

[[maybe_unused]] const bool kRegistered =
    FileTasksRegister({FileFindQuiet, FileChangeQuiet, ResolveProfileName, SearchForm});

}  // namespace
