/*
 * Runs FIND, CHANGE or SEARCH over the files still shown in a file list and hides those without a
 * hit under a new numbered level. One loop serves all three: FIND and CHANGE call registered
 * engines, while SEARCH scans the bytes here. CHANGE hands its saves to a batch that the session
 * points to during the run, so a file's result is taken only once its save is finished. END hides
 * nothing itself: it shows the newest level's entries again, or closes the list when no level is
 * left.
 */
#include "filelist/filesearch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "core/message.h"
#include "core/progress.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/dirlist.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "platform/filereplace.h"
#include "platform/heldfile.h"
#include "platform/window.h"

namespace {

enum class ListSearch { Find, Change, Search };

void ShowBox(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string_view Verb(ListSearch kind) {
  switch (kind) {
    case ListSearch::Find: return "FIND";
    case ListSearch::Change: return "CHANGE";
    case ListSearch::Search: break;
  }
  return "SEARCH";
}

std::string_view Title(ListSearch kind) {
  switch (kind) {
    case ListSearch::Find: return "File List Find";
    case ListSearch::Change: return "File List Change";
    case ListSearch::Search: break;
  }
  return "File List Search";
}

std::string OperandError(ListSearch kind) {
  return "File List " + std::string(Verb(kind)) + " request terminated due to error, correct error and try again.";
}

// The strings of a run: the operand text, or the ZMULT.TEXT variables.
std::vector<std::string> SearchStrings(Session* s, std::string_view operands, bool* multi) {
  *multi = operands == "USE_ZMULT_VARS";
  if (!*multi) return {std::string(operands)};
  std::vector<std::string> strings;
  for (int i = 1; i <= 4; ++i) {
    std::string_view text = VarGetValue(s, "ZMULT.TEXT." + std::to_string(i));
    // Empty variables are skipped, so texts 1 and 3 alone give two strings; when all four are
    // empty the run ends before it opens a level.
    if (!text.empty()) strings.emplace_back(text);
  }
  return strings;
}

// "String 'a' not found ..." or "Strings 'a', "b" not found ...".
std::string NotFoundText(const std::vector<std::string>& strings) {
  std::string text = strings.size() > 1 ? "Strings " : "String ";
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::string& t = strings[i];
    if (i > 0) text += ", ";
    // A text that already begins with a quote is shown as typed; abc becomes 'abc'.
    text += !t.empty() && (t.front() == '\'' || t.front() == '"') ? t : "'" + t + "'";
  }
  return text + " not found in any files in this list.";
}

// What CHANGE could not do in a file, for the report after the run.
struct Skipped {
  std::string path;
  FileChangeOutcome outcome;
};

std::string SkippedText(const std::vector<Skipped>& skipped) {
  constexpr size_t kNamed = 20;
  std::string text = "File List CHANGE left " + std::to_string(skipped.size()) +
                     (skipped.size() == 1 ? " file" : " files") + " unchanged:";
  // With 23 files skipped, the first 20 are named and the last line says "... and 3 more."
  for (size_t i = 0; i < skipped.size() && i < kNamed; ++i) {
    text += "\n" + skipped[i].path + " - ";
    switch (skipped[i].outcome) {
      case FileChangeOutcome::Held: text += "in use by another edit session"; break;
      case FileChangeOutcome::Altered: text += "records folded, truncated or padded when loaded"; break;
      default: text += "error saving the file"; break;
    }
  }
  if (skipped.size() > kNamed) text += "\n... and " + std::to_string(skipped.size() - kNamed) + " more.";
  return text;
}

// Marks every directory and every file still shown at this level that has no
// hit as excluded by the level, and shows the rest again.
void ExcludeAtLevel(DIRLISTENTRY* e, int level) {
  e->excluded = true;
  e->exclusionLevel = level;
}

void ShowLevelAgain(FileListView* v, int level) {
  for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
    for (void* p = ListFirst(l); p; p = ListNext(p)) {
      auto* e = static_cast<DIRLISTENTRY*>(p);
      // Entries hidden by an older level carry a different number and stay hidden, so levels can
      // be taken back one at a time, newest first.
      if (e->excluded && e->exclusionLevel == level) {
        e->excluded = false;
        e->exclusionLevel = 0;
      }
    }
  }
}

// A CHANGE in one file: what it did, and which of the batch's files is its
// save when the save was handed over.
struct FileChange {
  FileChangeResult result;
  std::optional<std::size_t> save;
};

// What the change did once its save is finished: a save that failed changed nothing.
FileChangeResult Settled(const ReplacementBatch& batch, const FileChange& change) {
  // ErrorOf is asked only when a save was handed over, and callers must first see that this save
  // is finished. Without a save the engine's own result stands.
  if (change.save && batch.ErrorOf(*change.save) != 0) return {0, FileChangeOutcome::SaveFailed};
  return change.result;
}

// A file of the run whose hits are taken once its last CHANGE is settled;
// files are taken in the order of the list.
struct RunFile {
  DIRLISTENTRY* entry = nullptr;
  std::string path;
  int count = 0;  // hits so far
  int action = kDirActionNone;
  std::optional<FileChange> last;  // the CHANGE not yet counted in
};

// Returns the number of files with hits, or 0 when the run is refused, finds nothing or ends in an
// operand error. All refusals come before the level is opened, so they leave nothing to undo.
int RunOverList(Session* s, ListSearch kind, std::string_view operands) {
  if (operands.empty()) {
    switch (kind) {
      case ListSearch::Find: ShowBox(s, "FIND requires at least one parameter:  P1=...find-string..."); break;
      case ListSearch::Change:
        ShowBox(s, "CHANGE requires at least two parameters:  P1=...find-string...  P2=...change-to-string...");
        break;
      case ListSearch::Search: ShowBox(s, "SEARCH requires one parameter:  P1=...search-string..."); break;
    }
    return 0;
  }
  if (kind == ListSearch::Change &&
      AskQuestion(s, "Change ALL occurences in ALL files in File List?", MsgBoxButtons::YesNo) != MsgBoxResult::Yes) {
    return 0;
  }
  bool multi = false;
  const std::vector<std::string> strings = SearchStrings(s, operands, &multi);
  if (strings.empty()) return 0;
  if (s->registry) RegistrySetLastListSearch(s->registry, strings.front());
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList) return 0;
  if (kind == ListSearch::Search) {
    for (const std::string& t : strings) {
      // The length is measured without the enclosing quotes, so a quoted text of exactly 127
      // characters still passes.
      if (FileSearchText(t).size() > kFileSearchTextMax) {
        ShowBox(s, "SEARCH string may not exceed " + std::to_string(kFileSearchTextMax) + " characters.");
        return 0;
      }
    }
  }
  if (v->searchLevel >= kFileListSearchLevels) {
    ShowBox(s, "File List has " + std::to_string(kFileListSearchLevels) +
                   " search levels, END to take one back before another FIND, CHANGE or SEARCH.");
    return 0;
  }
  const FileTasks& engines = FileTasksRegistered();
  if ((kind == ListSearch::Find && !engines.findQuiet) || (kind == ListSearch::Change && !engines.changeQuiet)) {
    ShowNotAvailable(s, "File list " + std::string(Verb(kind)));
    return 0;
  }

  // Levels count from 1, since 0 means that no search is open. The lock state is saved under the
  // new number for END to restore.
  const int level = ++v->searchLevel;
  v->savedLocked[static_cast<size_t>(level)] = v->locked;
  if (s->mainWindow) WinSetFocus(s->mainWindow);
  for (void* p = ListFirst(&v->dirList->directories); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    // An entry that is already hidden keeps its older number; overwriting it would make END show
    // it one level too early.
    if (!e->excluded) ExcludeAtLevel(e, level);
  }
  for (void* p = ListFirst(&v->dirList->files); p; p = ListNext(p)) static_cast<DIRLISTENTRY*>(p)->hitCount = 0;

  ProgressShow(s, Title(kind));
  int hits = 0;
  bool operandError = false;
  std::vector<Skipped> skipped;
  FileSearchProfile kept;
  // The files CHANGE saves are synced several at once; each is taken as
  // changed only once it is in place.
  ReplacementBatch batch;
  // The batch is local to this run, so the previous pointer must be put back before returning or
  // the session would point to a dead object.
  ReplacementBatch* const outerBatch = std::exchange(s->replacements, &batch);
  std::deque<RunFile> running;
  auto take = [&](RunFile& f) {
    if (f.last) {
      const FileChangeResult r = Settled(batch, *f.last);
      // A file that is not writable stays out of the report but, without earlier changes, is still
      // hidden as having no hit.
      if (r.outcome != FileChangeOutcome::Done && r.outcome != FileChangeOutcome::NotWritable)
        skipped.push_back({f.path, r.outcome});
      if (r.outcome == FileChangeOutcome::Done) f.count += r.changes;
    }
    if (f.count > 0) {
      f.entry->hitCount = f.count;
      f.entry->action = f.action;
      v->actionsDirty = true;
      ++hits;
    } else {
      ExcludeAtLevel(f.entry, level);
    }
  };
  // Takes the files whose saves are finished; all of them when everything is.
  auto takeFinished = [&] {
    while (!running.empty()) {
      RunFile& f = running.front();
      // Stops at the first file whose save is pending, even if later ones are ready, which keeps
      // list order. With Finished() at 3, saves 0 to 2 can be taken and save 3 must wait.
      if (f.last && f.last->save && *f.last->save >= batch.Finished()) break;
      take(f);
      running.pop_front();
    }
  };
  auto takeAll = [&] {
    batch.Complete();
    takeFinished();
  };
  for (void* p = ListFirst(&v->dirList->files); p && !operandError; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    if (e->excluded) continue;
    RunFile f;
    f.entry = e;
    f.path = DirEntryDirectory(v->dirList, e);
    // The root directory already ends in a slash, so the test avoids a doubled one.
    if (!f.path.ends_with('/')) f.path += '/';
    f.path += e->name;
    const std::string& path = f.path;
    ProgressSetText(s, path);
    switch (kind) {
      case ListSearch::Find:
        for (const std::string& t : strings) {
          f.count = engines.findQuiet(s, path, t, &kept);
          // Both a hit and a negative operand error end the search of this file; a 0 lets the next
          // string try.
          if (f.count != 0) break;
        }
        if (f.count < 0) operandError = true;
        // FIND records only that the file has a hit, not how many.
        f.count = f.count > 0 ? 1 : 0;
        f.action = kDirActionFound;
        break;
      case ListSearch::Change:
        for (const std::string& t : strings) {
          if (f.last) {
            // The next string reads the file again: the last save must be in place.
            batch.Complete();
            const FileChangeResult r = Settled(batch, *f.last);
            // Clearing the result once its changes are added keeps them from being counted twice.
            // Strings that make 3 and then 2 changes give the file 5.
            f.last.reset();
            if (r.outcome != FileChangeOutcome::Done) {
              // The settled failure is kept for the report without a save index, so nothing waits
              // for it, and the remaining strings are not tried.
              f.last = FileChange{r, std::nullopt};
              break;
            }
            f.count += r.changes;
          }
          const std::size_t handed = batch.Handed();
          f.last = FileChange{engines.changeQuiet(s, path, t, &kept), std::nullopt};
          // The number handed over before the call is the index of the new save: a rise from 5 to
          // 6 makes it save 5. No rise means there is no save to wait for.
          if (batch.Handed() > handed) f.last->save = handed;
          if (f.last->result.outcome == FileChangeOutcome::OperandError) operandError = true;
          if (f.last->result.outcome != FileChangeOutcome::Done) break;
        }
        f.action = kDirActionChanged;
        break;
      case ListSearch::Search:
        for (const std::string& t : strings) {
          if ((f.count = FileSearch(s, path, t, &kept)) == 1) break;
        }
        f.action = kDirActionSearchHit;
        break;
    }
    if (operandError) break;
    running.push_back(std::move(f));
    takeFinished();
    // The stop is looked at after each file, so the current one is complete. Files not reached are
    // not hidden; they stay in the list with a hit count of 0.
    if (const StopRequest stop = WinStopRequested(); stop != StopRequest::None) {
      takeAll();
      if (stop == StopRequest::Escape) ShowBox(s, "File List " + std::string(Verb(kind)) + " cancelled via ESC key");
      break;
    }
  }
  // Settles whatever is still queued, also after an operand error; after a stop the queue is
  // already empty.
  takeAll();
  s->replacements = outerBatch;
  ProgressHide(s);
  if (!skipped.empty()) ShowBox(s, SkippedText(skipped));
  // The list may have gone under a message box of the run.
  if (SessionGetFileList(s) != v) return hits;

  if (operandError) {
    // Nothing of the run stays: its level is taken back at once.
    ShowBox(s, OperandError(kind));
    // This box can also outlast the list, so the view is checked again before it is touched.
    if (SessionGetFileList(s) != v) return hits;
    ShowLevelAgain(v, level);
    v->locked = v->savedLocked[static_cast<size_t>(level)];
    --v->searchLevel;
    if (hits > 0) FileListUpdateActionTexts(s);
    FileListCount(v);
    FileListRedraw(s);
    FileListFocusCommand(s);
    return 0;
  }
  FileListCount(v);
  if (hits > 0) {
    if (kind != ListSearch::Search) FileListFocusCommand(s);
    FileListUpdateActionTexts(s);
    v->locked = true;
    v->topIndex = 0;
    FileListRedraw(s);
    // After a run with several strings END has no level to take back: the hidden files stay hidden
    // and END closes the list.
    if (multi) v->searchLevel = 0;
    return hits;
  }
  ShowBox(s, NotFoundText(strings));
  // The level just opened is the newest one, so END's own path shows the hidden entries again and
  // restores the lock state.
  FileListEnd(s);
  return 0;
}

}  // namespace

int FileListCmdFind(Session* s, std::string_view operands) { return RunOverList(s, ListSearch::Find, operands); }
void FileListCmdChange(Session* s, std::string_view operands) { RunOverList(s, ListSearch::Change, operands); }
int FileListCmdSearch(Session* s, std::string_view operands) { return RunOverList(s, ListSearch::Search, operands); }

void FileListEnd(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  if (v->searchLevel <= 0 || !v->dirList) {
    // The list is taken off the session before it is destroyed, so the session does not keep a
    // pointer to freed memory.
    SessionPopFileList(s);
    FileListDestroy(v);
    FramePop(s);
    return;
  }
  const int level = std::min(v->searchLevel, kFileListSearchLevels);
  ShowLevelAgain(v, level);
  v->locked = v->savedLocked[static_cast<size_t>(level)];
  v->searchLevel = level - 1;
  FileListCount(v);
  // The top row is pulled back if it lies beyond the limit once the entries are recounted.
  v->topIndex = std::min(v->topIndex, v->maxTop);
  FileListRedraw(s);
}

// ---------------------------------------------------------------------------
// The byte search

std::string_view FileSearchText(std::string_view text) {
  if (text.empty() || (text.front() != '\'' && text.front() != '"')) return text;
  const char quote = text.front();
  text.remove_prefix(1);
  // 'abc'def gives abc. Without a closing quote find returns npos, and substr then takes
  // everything after the opening quote.
  return text.substr(0, text.find(quote));
}

int FileSearch(Session* s, std::string_view path, std::string_view text, FileSearchProfile* kept) {
  if (!s || !SessionGetFileList(s)) return 0;
  FileSearchProfile local;
  if (!kept) kept = &local;
  const FileTasks& engines = FileTasksRegistered();
  if (engines.profileName && engines.searchForm) {
    std::string name = engines.profileName(s, path);
    // The search form is fetched again only when the profile name differs from the last file's, so
    // a run of files with one profile asks for it once.
    if (!kept->known || name != kept->name) {
      kept->form = engines.searchForm(s, name);
      kept->name = std::move(name);
      kept->known = true;
    }
  }
  text = FileSearchText(text);
  // Lone or paired quotes leave an empty text. Returning here also keeps upper.size() - 1 below
  // from wrapping around.
  if (text.empty() || text.size() > kFileSearchTextMax) return 0;
  std::string upper(text), lower(text);
  for (size_t i = 0; i < text.size(); ++i) {
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  // Case is folded before the conversion because toupper and tolower work on the host's character
  // codes, not on EBCDIC. Both strings keep their length, so they still match place by place.
  if (kept->form.ebcdic) {
    for (std::string* t : {&upper, &lower}) {
      std::string out(t->size(), '\0');
      if (kept->form.ibmPc) {
        IbmPcToEbcdic(s, t->data(), out.data(), static_cast<std::ptrdiff_t>(t->size()), kept->form.recordFormat);
      } else {
        Iso8859ToEbcdic(s, t->data(), out.data(), static_cast<std::ptrdiff_t>(t->size()));
      }
      *t = std::move(out);
    }
  }
  HeldFile file;
  if (!file.Open(path, HeldFileMode::Read, false)) {
    ShowBox(s, "Unable to open '" + std::string(path) + "' for SEARCH.");
    return 0;
  }
  // Read in blocks; the tail of one block that might start a match is kept
  // in front of the next.
  constexpr size_t kBlock = 1 << 16;
  // At most one byte less than the text is carried over, so a full block always fits behind it.
  std::vector<char> buffer(kBlock + upper.size());
  size_t carried = 0;
  for (;;) {
    const std::ptrdiff_t got = file.Read(buffer.data() + carried, kBlock);
    if (got < 0) {
      ShowBox(s, "Unable to open '" + std::string(path) + "' for SEARCH.");
      return 0;
    }
    if (got == 0) return 0;
    const size_t have = carried + static_cast<size_t>(got);
    if (BytesHoldEitherCase({buffer.data(), have}, upper, lower)) return 1;
    // For a 5-byte text the last 4 bytes are kept: enough to complete a match split between
    // blocks, too few to hold one already checked. If fewer bytes are there, all are kept.
    carried = std::min(have, upper.size() - 1);
    // The kept tail can overlap its new place after a short read, which memmove allows and memcpy
    // does not.
    std::memmove(buffer.data(), buffer.data() + have - carried, carried);
  }
}
