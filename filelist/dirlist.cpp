#include "filelist/dirlist.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <ctime>
#include <memory>
#include <new>
#include <unordered_map>

#include "core/mempool.h"
#include "core/message.h"
#include "core/progress.h"
#include "core/session.h"
#include "core/text.h"
#include "core/title.h"
#include "core/varstore.h"
#include "platform/background.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

constexpr int kDefaultMaxEntries = 30000;
constexpr int kFallbackMaxEntries = 10000;

unsigned char Up(char c) { return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))); }

// '*' and '?' against a name, ignoring case. The greedy match with one
// backtrack point is enough for these two wildcards and stays linear in
// practice.
bool WildMatch(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?' || Up(mask[m]) == Up(name[n]))) {
      ++m;
      ++n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

int MaxEntries(Session* s) {
  std::string_view text = VarGetValue(s, "ZFLIST.MAXENTRIES");
  if (text.empty()) return kDefaultMaxEntries;
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1) return kFallbackMaxEntries;
  return n;
}

// Which names a walk looks at: every name, or those that match the mask (and,
// when the mask's extension has no wildcard, have exactly that extension).
struct NameFilter {
  std::string mask;
  std::string exactExt;
  bool allNames = false;
  bool operator()(std::string_view name) const {
    return (allNames || FileMaskMatch(mask, name)) && (exactExt.empty() || FileNameGetExt(name) == exactExt);
  }
};

NameFilter FilesOf(std::string_view mask) {
  NameFilter f{std::string(mask), FileNameGetExt(mask)};
  if (f.exactExt.find_first_of("?*") != std::string::npos) f.exactExt.clear();
  return f;
}

// Whether a directory's name begins as a recursive directory mask does ('?'
// takes any character); see ExcludeByPrefix.
bool KeptByPrefix(std::string_view prefix, std::string_view name) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (prefix[i] != '?' && static_cast<unsigned char>(prefix[i]) != Up(name[i])) return false;
  }
  return true;
}

std::string PrefixOf(std::string_view pattern) { return TextUpper(pattern.substr(0, pattern.find('*'))); }

}  // namespace

// The files of the directories a recursive walk finds, read by the helper
// threads while the walk goes on, so that the lists of each directory's files
// that follow it find them read. A list whose build stops (ESC, the entry
// limit, the list freed) abandons what is not begun.
struct DirReadAhead {
  struct Pending {
    std::shared_ptr<OsTask> task;
    std::shared_ptr<OsDirListing> listing;
  };
  NameFilter files;
  std::unordered_map<std::string, Pending> byDirectory;
  std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);

  ~DirReadAhead() { *abandoned = true; }
  void Start(const std::string& directory) {
    if (byDirectory.contains(directory)) return;
    auto listing = std::make_shared<OsDirListing>();
    auto task = OsTaskStart([directory, listing, filter = files, abandoned = abandoned] {
      if (!*abandoned) *listing = OsDirList(directory, OsDirWant::All, filter);
    });
    byDirectory.emplace(directory, Pending{std::move(task), std::move(listing)});
  }
  // The files of a directory read ahead by the mask, taken off the list.
  std::optional<OsDirListing> Take(const std::string& directory, std::string_view mask) {
    auto it = byDirectory.find(directory);
    if (it == byDirectory.end() || *abandoned || mask != files.mask) return std::nullopt;
    Pending pending = std::move(it->second);
    byDirectory.erase(it);
    OsTaskFinish(*pending.task);
    return std::move(*pending.listing);
  }
};

namespace {

struct Walk {
  Session* s;
  DirList* list;
  NameFilter names;
  bool keepPath, recursive, directories;
  std::string keptPrefix;  // with read-ahead: the directories whose files are listed begin so
  bool byPrefix = false;
};

// Stops the read-ahead of a list whose build ends early.
void Abandon(DirList* list) {
  if (list->readAhead) *list->readAhead->abandoned = true;
}

void DirListWalk(Walk& w, const std::string& directory) {
  DirList* list = w.list;
  if (w.names.allNames) {
    for (const std::string& walked : list->walkedDirectories) {
      if (!walked.empty() && walked == directory) return;
    }
    for (std::string& slot : list->walkedDirectories) {
      if (slot.empty()) {
        slot = directory;
        break;
      }
    }
  }
  const OsDirWant want = list->kinds & kDirListFiles ? OsDirWant::All : OsDirWant::Directories;
  std::optional<OsDirListing> ahead;
  if (want == OsDirWant::All && list->readAhead) ahead = list->readAhead->Take(directory, w.names.mask);
  const OsDirListing listing = ahead ? std::move(*ahead) : OsDirList(directory, want, w.names);
  std::string_view dirPath;  // the entries share one text of their directory
  if (w.keepPath && !listing.entries.empty()) dirPath = list->entryDirectories.emplace_back(directory);
  for (const OsDirEntry& found : listing.entries) {
    if (list->cancelled || list->totalCount >= list->maxEntries) {
      Abandon(list);
      break;
    }
    if (found.directory) {
      if (!w.directories || found.name == "RECYCLED" || found.name == "RECYCLER") continue;
    } else if (!(list->kinds & kDirListFiles)) {
      continue;
    }
    DIRLISTENTRY* e = DirListAdd(list, found.directory);
    if (!e) break;
    DirListProgress(w.s, "Load", list->totalCount, 100);
    e->dirPath = dirPath;
    e->name = found.name;
    e->ext = FileNameGetExt(e->name);
    e->hidden = found.name.starts_with('.');
    e->readOnly = !found.writable;
    DirEntrySetSize(e, found.size);
    DirEntrySetTime(e, found.mtime);
    // Depth first: a directory's entry comes ahead of its contents. A link to
    // a directory is listed and never walked, so a tree cannot loop.
    if (w.directories && w.recursive && found.directory && !found.isLink) {
      if (DirListEscapeCancels(w.s, list)) break;
      const std::string sub = directory + e->name + "/";
      if (list->readAhead && (!w.byPrefix || KeptByPrefix(w.keptPrefix, e->name))) list->readAhead->Start(sub);
      DirListWalk(w, sub);
    }
  }
  // A recursive list reads a directory twice (for its directories, then for
  // its files): one that cannot be read is named once.
  if (listing.result == OsDirResult::Unreadable &&
      std::find(list->unreadable.begin(), list->unreadable.end(), directory) == list->unreadable.end()) {
    list->unreadable.push_back(directory);
  }
}

// A recursive walk by a directory mask that does not begin with '*' keeps
// only the directories whose names begin as the mask does.
void ExcludeByPrefix(DirList* list, std::string_view pattern) {
  const std::string prefix = PrefixOf(pattern);
  for (void* p = ListFirst(&list->directories); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    if (!KeptByPrefix(prefix, e->name)) e->excluded = true;
  }
}

struct Progress {
  std::string text;
  int dots = 0;
  std::int64_t shownAt = 0;
};
Progress g_progress;  // the one row of dots of the process, as the title shows it

}  // namespace

DirList* DirListBuild(Session* s, DirList* list, std::string_view directory, std::string_view pattern, int kinds,
                      bool keepPath, bool recursive, std::string_view readAheadFiles) {
  // Nothing is touched before the directory is known to be a full path, so a
  // caller's list survives a rejected one.
  if (!directory.starts_with('/')) {
    ShowMessage(s, "Path must be in form 'drive:\\...' or '\\\\server\\...", MessageIn::Box);
    return nullptr;
  }
  if (!list) {
    list = new DirList;
    list->entryPool = FixedMemPoolCreate("DIRLISTENTRY", static_cast<int>(sizeof(DIRLISTENTRY)));
  }
  list->cancelled = false;
  list->maxEntries = MaxEntries(s);
  if (list->totalCount < list->maxEntries) {
    list->baseDirectory = std::string(directory);
    if (!list->baseDirectory.ends_with('/')) list->baseDirectory += '/';
    list->pattern = std::string(pattern);
    list->kinds = kinds;
    Walk w{s, list, FilesOf(pattern), keepPath, recursive, (kinds & kDirListDirectories) != 0, {}, false};
    w.names.allNames = w.directories && (recursive || VarGetValue(s, "ZFLIST.DIRNAME") == "*.*");
    if (w.directories && recursive && !readAheadFiles.empty()) {
      if (!list->readAhead || list->readAhead->files.mask != readAheadFiles) {
        list->readAhead = std::make_shared<DirReadAhead>();
        list->readAhead->files = FilesOf(readAheadFiles);
      }
      w.byPrefix = !pattern.starts_with('*');
      w.keptPrefix = PrefixOf(pattern);
      list->readAhead->Start(list->baseDirectory);
    }
    DirListWalk(w, list->baseDirectory);
    if (recursive && w.directories && !pattern.starts_with('*')) ExcludeByPrefix(list, pattern);
    SessionSetTitle(s, "");
  }
  static bool limitShown = false;  // once per process
  if (list->totalCount >= list->maxEntries && !limitShown) {
    limitShown = true;
    ShowMessage(s,
                "File List limited to " + std::to_string(list->maxEntries) +
                    " files, click on menu OPTIONS, item FILE LIST to change limit.",
                MessageIn::Box);
  }
  auto* first = static_cast<DIRLISTENTRY*>(ListFirst(&list->directories));
  if (!first) first = static_cast<DIRLISTENTRY*>(ListFirst(&list->files));
  if (first && !first->dirPath.empty()) list->hasPaths = true;
  return list;
}

bool DirListEscapeCancels(Session* s, DirList* list) {
  const StopRequest stop = WinStopRequested();
  if (stop == StopRequest::None) return false;
  list->cancelled = true;
  Abandon(list);
  if (stop == StopRequest::Escape) ShowMessage(s, "Recursive File List cancelled via ESC key.", MessageIn::Box);
  return true;
}

DIRLISTENTRY* DirListAdd(DirList* list, bool directory) {
  DIRLISTENTRY* e = nullptr;
  if (!list->entryPool) {
    e = new DIRLISTENTRY;
  } else if (void* p = FixedMemPoolAlloc(list->entryPool)) {
    e = new (p) DIRLISTENTRY;
  } else {
    return nullptr;
  }
  e->isDirectory = directory;
  ListAppend(directory ? &list->directories : &list->files, e);
  ++(directory ? list->dirCount : list->fileCount);
  ++list->totalCount;
  list->entries.push_back(e);
  return e;
}

std::string_view DirEntryDirectory(const DirList* list, const DIRLISTENTRY* entry) {
  return entry->dirPath.empty() ? std::string_view(list->baseDirectory) : entry->dirPath;
}

void DirListUnlink(DirList* list, DIRLISTENTRY* entry) {
  if (!list || !entry || entry->unlinked) return;
  ListRemove(entry->isDirectory ? &list->directories : &list->files, entry);
  --(entry->isDirectory ? list->dirCount : list->fileCount);
  --list->totalCount;
  entry->unlinked = true;
}

void DirListFree(DirList* list) {
  if (!list) return;
  Abandon(list);
  for (DIRLISTENTRY* e : list->entries) {
    if (list->entryPool) {
      e->~DIRLISTENTRY();
    } else {
      delete e;
    }
  }
  // The pool takes the entries' memory back whole.
  if (list->entryPool) FixedMemPoolDestroy(list->entryPool);
  delete list;
}

int DirListHasName(const DirList* list, const DirList* other, const DIRLISTENTRY* entry) {
  if (!other || other == list || !entry) return 0;
  for (void* p = ListFirst(&other->files); p; p = ListNext(p)) {
    if (TextUpper(static_cast<const DIRLISTENTRY*>(p)->name) == TextUpper(entry->name)) return 1;
  }
  return 0;
}

void DirListProgress(Session* s, std::string_view step, int count, int every) {
  if (every <= 0 || count % every != 0) return;
  Progress& p = g_progress;
  if (p.dots == 0 || p.dots >= 100) {
    p.text = "DirList" + std::string(step) + ": ";
    p.dots = 1;
  }
  p.text += '.';
  ++p.dots;
  // The title is repainted a few times a second at most: a dot per hundred
  // entries would otherwise cost more than the walk.
  const std::int64_t now = OsClockMs();
  if (now - p.shownAt < 100) return;
  p.shownAt = now;
  SessionSetTitle(s, p.text);
  if (s && s->mainWindow) WinUpdate(s->mainWindow);
}

void DirListProgressReset() { g_progress = Progress{}; }

int ThousandsWidth(std::uint64_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits + (digits - 1) / 3;
}

void DirEntrySetSize(DIRLISTENTRY* entry, std::uint64_t size) {
  if (!entry) return;
  entry->size = size;
  entry->sizeWidth = ThousandsWidth(size);
}

void DirEntrySetTime(DIRLISTENTRY* entry, std::int64_t time) {
  if (!entry) return;
  std::tm tm{};
  std::time_t t = static_cast<std::time_t>(time);
  // A year the date columns cannot show (tmpfs and NFS allow them) is unknown.
  if (!localtime_r(&t, &tm) || tm.tm_year < 1 - 1900 || tm.tm_year > 9999 - 1900) {
    entry->year = entry->month = entry->day = entry->hour = entry->minute = entry->second = 0;
    return;
  }
  entry->year = tm.tm_year + 1900;
  entry->month = tm.tm_mon + 1;
  entry->day = tm.tm_mday;
  entry->hour = tm.tm_hour;
  entry->minute = tm.tm_min;
  entry->second = tm.tm_sec;
}

std::string FileNameGetExt(std::string_view name) {
  if (name.empty() || name.starts_with('.')) return {};
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot - 1 > 15) return {};
  return TextUpper(name.substr(dot + 1));
}

std::vector<std::string> FileMaskWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(';', start);
    std::string_view part = text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    size_t before = words.size();
    size_t i = 0;
    while (i < part.size()) {
      while (i < part.size() && part[i] == ' ') ++i;
      size_t j = i;
      while (j < part.size() && part[j] != ' ') ++j;
      if (j > i) words.emplace_back(part.substr(i, j - i));
      i = j;
    }
    if (words.size() == before) words.emplace_back("*.*");
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return words;
}

bool FileMaskMatch(std::string_view mask, std::string_view name) {
  if (WildMatch(mask, name)) return true;
  // "name.*" takes "name" too, as "*.*" takes every name.
  return mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
         WildMatch(mask.substr(0, mask.size() - 2), name);
}

std::optional<std::vector<std::string>> DirFileNames(std::string_view directory, std::string_view mask) {
  std::vector<std::string> names;
  const OsDirResult result = OsDirRead(directory, OsDirWant::All, [&](const OsDirEntry& e) {
    if (e.regular && FileMaskMatch(mask, e.name)) names.emplace_back(e.name);
    return true;
  });
  if (result == OsDirResult::Missing || result == OsDirResult::Unreadable) return std::nullopt;
  return names;
}
