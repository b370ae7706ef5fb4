/*
 * Writes the text of modified tasks to private files and later lists, describes or removes them. A
 * write pass makes the directory when it meets the first modified task, picks a name, writes the
 * data lines, and then stores the original path in a companion file beside the copy. The task's
 * recoveryCopy field links these steps: it is set once a copy is written, reused by a later pass
 * and emptied when the copy is forgotten. Listing reads only the directory, so it needs neither a
 * session nor a task.
 */
#include "editor/recovery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/charset.h"
#include "core/session.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/filereplace.h"
#include "platform/ipc.h"
#include "platform/os.h"

namespace fs = std::filesystem;

namespace {

// Beside each copy: the full name of the file it is a copy of.
constexpr std::string_view kOriginSuffix = ".origin";

// Any name but LF and CR, an empty one included, gives CR LF.
std::string TerminatorBytes(std::string_view name) {
  if (name == "LF") return "\n";
  if (name == "CR") return "\r";
  return "\r\n";
}

// Makes the directory and the two below the state directory closed to others.
bool MakeDirectory(const std::string& dir) {
  // The outer directory is made private before the inner one, which is not tried if the outer
  // fails.
  std::error_code ec;
  fs::path recover(dir);
  fs::create_directories(recover.parent_path().parent_path(), ec);
  std::string error;
  return IpcPrivateDirectory(recover.parent_path().string(), error) && IpcPrivateDirectory(dir, error);
}

// A name nothing has yet: the process, a count and the file's own name (its
// extension chooses the same profile when the copy is opened).
std::string NewCopyName(const std::string& dir, const std::string& original) {
  std::string base = fs::path(original).filename().string();
  if (base.empty()) base = "text";
  // For process 4711 and report.txt the names tried are 4711.1.report.txt, 4711.2.report.txt and
  // so on. The companion's name must be free too, and the comparison with the original covers a
  // file that does not exist on disk yet.
  for (int n = 1;; ++n) {
    std::string name = dir + "/" + std::to_string(ProcessId()) + "." + std::to_string(n) + "." + base;
    if (name != original && !OsStat(name).exists && !OsStat(name + std::string(kOriginSuffix)).exists) return name;
  }
}

// False when the replacement can't be begun or committed, or the permissions can't be set.
bool WriteCopy(Session* s, Task* task, const std::string& path) {
  const FileProfile* p = task->profile;
  const bool fixed = p && p->Recfm == 'F';
  const bool ebcdic = p && p->CharsetFile == static_cast<int>(Charset::Ebcdic);
  const auto display = static_cast<Charset>(p ? p->CharsetDisplay : 0);
  // The loaded file's own terminator comes first, then the profile's setting for new files, then
  // LF for a task with neither.
  std::string terminator = TerminatorBytes(task->file && !task->file->terminator.empty() ? task->file->terminator
                                           : p                                          ? p->NewFileRecordTerminator
                                                                                        : "LF");
  FileReplacement out;
  if (!out.Begin(path)) return false;
  std::string translated;
  for (Line* line = static_cast<Line*>(ListFirst(&task->lines)); line; line = LineNext(line)) {
    // Special lines and placeholders belong to the display and must not land in the copy.
    if (!LineIsData(line)) continue;
    const char* data = line->text;
    if (ebcdic && line->length > 0) {
      // The translation goes to a separate buffer, so the task's own text stays in the display
      // set.
      translated.resize(static_cast<std::size_t>(line->length));
      CharsetTranslate(s, display, Charset::Ebcdic, data, translated.data(), line->length, fixed ? 'F' : 'V');
      data = translated.data();
    }
    out.Write(data, static_cast<std::size_t>(line->length));
    // Fixed records are told apart by length alone, so a terminator would shift every record after
    // it.
    if (!fixed) out.Write(terminator.data(), terminator.size());
  }
  if (!out.Commit()) return false;
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
  return !ec;
}

}  // namespace

std::string RecoveryDirectory() {
  const std::string state = OsUserStateDirectory();
  return state.empty() ? state : state + "/recover";
}

std::vector<RecoveryCopy> RecoveryWriteModified(Session* s) {
  std::vector<RecoveryCopy> written;
  std::string dir = RecoveryDirectory();
  if (!s || dir.empty()) return written;
  bool made = false;
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
    Task* task = static_cast<Task*>(t);
    if (!task->modified) continue;
    // Tried for the first modified task only, so a session without changes makes no directory. A
    // failure ends the pass with nothing written.
    if (!made && !(made = MakeDirectory(dir))) return written;
    // The lines not loaded yet are read from the file, which is still as it was.
    if (task->file && !task->file->endReached) TaskLoadAll(task, LoadStop::Never);
    std::string copy = task->recoveryCopy.empty() ? NewCopyName(dir, task->path) : task->recoveryCopy;
    if (!WriteCopy(s, task, copy)) continue;
    // Set before the companion is written: if that write fails, the copy is left out of the
    // result, but RecoveryForget can still remove it and a later pass reuses its name.
    task->recoveryCopy = copy;
    if (!ReplaceFileContents(copy + std::string(kOriginSuffix), task->path + "\n", FileAccess::Private)) continue;
    written.push_back({task->path, copy});
  }
  return written;
}

void RecoveryForget(Task* task) {
  if (task->recoveryCopy.empty()) return;
  std::error_code ec;
  // The companion goes first: if only this removal takes effect, RecoveryList still finds the
  // copy, whereas a companion left alone would never be listed.
  fs::remove(task->recoveryCopy + std::string(kOriginSuffix), ec);
  fs::remove(task->recoveryCopy, ec);
  task->recoveryCopy.clear();
}

std::vector<RecoveryCopy> RecoveryList() {
  std::vector<RecoveryCopy> copies;
  std::string dir = RecoveryDirectory();
  std::error_code ec;
  // An error ends the loop without throwing: a missing directory gives an empty list, and a later
  // failure keeps what was found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().string();
    // The files a write in progress (or one cut short) leaves start with a dot.
    if (name.ends_with(kOriginSuffix) || it->path().filename().string().starts_with(".")) continue;
    std::ifstream origin(name + std::string(kOriginSuffix));
    std::string original;
    // Without a readable companion this stays empty, which RecoveryMessage shows as a file not
    // known.
    std::getline(origin, original);
    copies.push_back({original, name});
  }
  // Directory order is unspecified; sorting by copy name gives the same list each time.
  std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.copy < b.copy; });
  return copies;
}

std::string RecoveryMessage(const std::vector<RecoveryCopy>& copies) {
  if (copies.empty()) return "";
  std::string text = "Changes that were not saved when a session ended are kept in recovery files:\n";
  for (const RecoveryCopy& c : copies) {
    text += "\n" + (c.original.empty() ? std::string("(file not known)") : c.original) + "\n  in " +
            fs::path(c.copy).filename().string();
  }
  return text + "\n\nThe recovery files are in " + RecoveryDirectory() + ": delete them once they are no longer needed.";
}
