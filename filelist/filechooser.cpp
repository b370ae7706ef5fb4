// The file chooser: a dialog that browses directories. Its list shows "../",
// the directories (each ending with '/') and the files that the selected
// filter, or a pattern typed into the name field, lets through. Choosing a
// directory (Enter or a double click on its row, or its name typed) goes into
// it, Up to the parent; choosing files, or typing a name that need not exist,
// ends the dialog with their full paths.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/filechooser.h"
#include "core/frames.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/dirlist.h"
#include "platform/os.h"

namespace {

constexpr std::string_view kParentRow = "../";

struct Chooser {
  std::string dialog;     // "OpenFile", or "OpenFiles" with several files and the read-only box
  std::string directory;  // ending with '/'
  std::string pattern;    // the masks the files are listed by
  std::string name;       // the name field
  // The Type list: the filters, after the pattern the files are listed by
  // when none of them is that pattern; the entry selected, from 1.
  std::vector<std::string> types;
  bool patternEntry = false;
  int typeIndex = 1;
  bool readOnly = false;
};

std::string Var(Session* s, const Chooser& c, std::string_view name) {
  return std::string(VarGetValue(s, c.dialog + "." + std::string(name)));
}
void SetVar(Session* s, const Chooser& c, std::string_view name, std::string_view value) {
  VarSetValue(s, c.dialog + "." + std::string(name), value);
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string WithSlash(std::string directory) {
  if (!directory.ends_with('/')) directory += '/';
  return directory;
}

std::string Parent(const std::string& directory) {
  if (directory == "/") return directory;
  const std::size_t slash = directory.rfind('/', directory.size() - 2);
  return slash == std::string::npos ? "/" : directory.substr(0, slash + 1);
}

// The directory browsing starts in: the one asked for, or the nearest of its
// parents that exists; the current directory for a path that is not full.
std::string StartDirectory(Session* s, std::string_view asked) {
  std::string directory = WithSlash(asked.starts_with('/') ? std::string(asked) : OsCurrentDirectory());
  while (directory != "/" && !PathIsDirectory(s, directory)) directory = Parent(directory);
  return directory;
}

std::string FilterPattern(const std::vector<std::string>& filters, int index) {
  if (index < 1 || index > static_cast<int>(filters.size())) return "*";
  return std::string(OpenFileFilterPattern(filters[index - 1]));
}

// The files are listed by a filter (from 1), and the Type shows it.
void ListByFilter(Chooser& c, const std::vector<std::string>& filters, int index) {
  c.types = filters;
  c.patternEntry = false;
  c.typeIndex = index < 1 || index > static_cast<int>(filters.size()) ? 1 : index;
  c.pattern = FilterPattern(filters, c.typeIndex);
}

// The files are listed by a pattern, and the Type shows the filter that is
// that pattern (masks take names without regard to case), or else the
// pattern itself as its first entry: what the Type shows is always what the
// list is by.
void ListByPattern(Chooser& c, const std::vector<std::string>& filters, const std::string& pattern) {
  const auto same = std::find_if(filters.begin(), filters.end(), [&](const std::string& filter) {
    return TextUpper(OpenFileFilterPattern(filter)) == TextUpper(pattern);
  });
  if (same != filters.end()) return ListByFilter(c, filters, static_cast<int>(same - filters.begin()) + 1);
  c.types = filters;
  c.types.insert(c.types.begin(), pattern);
  c.patternEntry = true;
  c.typeIndex = 1;
  c.pattern = pattern;
}

// The filter selected, as the caller counts them: 0 for the pattern entry.
int FilterIndex(const Chooser& c) { return c.patternEntry ? c.typeIndex - 1 : c.typeIndex; }

// The rows of the directory: "../" (but at the root), the directories, then
// the files that match one of the pattern's masks, each group by name.
std::vector<std::string> ListRows(Session* s, const Chooser& c) {
  std::vector<std::string> rows;
  if (c.directory != "/") rows.emplace_back(kParentRow);
  DirList* list = DirListBuild(s, nullptr, c.directory, "*", kDirListDirectories | kDirListFiles, false, false);
  if (!list) return rows;
  DirListSort(s, list, "NAME A");
  for (void* p = ListFirst(&list->directories); p; p = ListNext(p))
    rows.push_back(static_cast<DIRLISTENTRY*>(p)->name + "/");
  const std::vector<std::string> masks = FileMaskWords(c.pattern);
  for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
    const std::string& name = static_cast<DIRLISTENTRY*>(p)->name;
    for (const std::string& mask : masks) {
      if (FileMaskMatch(mask, name)) {
        rows.push_back(name);
        break;
      }
    }
  }
  DirListFree(list);
  return rows;
}

void Fill(Session* s, const Chooser& c, const FileChooserRequest& r) {
  VarSetValue(s, "ZOPENFILE.TITLE", r.title);
  SetVar(s, c, "Directory", c.directory);
  const std::vector<std::string> rows = ListRows(s, c);
  for (std::size_t i = 0; i < rows.size(); ++i) SetVar(s, c, "List." + std::to_string(i + 1), rows[i]);
  SetVar(s, c, "List.0", std::to_string(rows.size()));
  SetVar(s, c, "List.TOP", "0");
  SetVar(s, c, "Name", c.name);
  for (std::size_t i = 0; i < c.types.size(); ++i) SetVar(s, c, "Filter." + std::to_string(i + 1), c.types[i]);
  SetVar(s, c, "Filter.0", std::to_string(c.types.size()));
  SetVar(s, c, "Filter.SELECT", std::to_string(c.typeIndex));
  SetVar(s, c, "ReadOnly", c.readOnly ? "TRUE" : "FALSE");
}

// A typed name: a directory goes into it, a pattern lists by it, and anything
// else is the file chosen when its directory exists. True when it is chosen.
bool TakeName(Session* s, Chooser& c, const std::vector<std::string>& filters, std::vector<std::string>& files) {
  std::string full = c.name.starts_with('/') ? c.name : c.directory + c.name;
  const std::size_t slash = full.rfind('/');
  const std::string directory = full.substr(0, slash + 1);
  const std::string last = full.substr(slash + 1);
  if (!PathIsDirectory(s, directory) || HasWildcard(directory)) {
    ShowMessage(s, "Directory '" + directory + "' does not exist.", MessageIn::Box);
    return false;
  }
  if (HasWildcard(last)) {
    c.directory = directory;
    ListByPattern(c, filters, last);
    return false;
  }
  c.name.clear();
  if (last.empty() || PathIsDirectory(s, full)) {
    c.directory = WithSlash(full);
    return false;
  }
  files.push_back(full);
  return true;
}

// The rows marked in the list: one directory goes into it; files are chosen.
bool TakeRows(Session* s, Chooser& c, std::vector<std::string>& files) {
  const int count = TextLeadingNumber(Var(s, c, "List.Reply.0"));
  std::vector<std::string> rows;
  for (int i = 1; i <= count; ++i) rows.push_back(Var(s, c, "List.Reply." + std::to_string(i)));
  for (const std::string& row : rows) {
    if (!row.ends_with('/')) files.push_back(c.directory + row);
  }
  if (!files.empty()) return true;
  if (rows.size() == 1) c.directory = rows.front() == kParentRow ? Parent(c.directory) : c.directory + rows.front();
  return false;
}

// The chooser ends as a window over the main window would: what it covered is
// there again (a task or a file list shown, a running dialog focused). A
// dialog that ended to ask for a file is the business of the reply that
// asked: it shows its dialog again, or goes on, as after any other reply, so
// the chooser never asks for it too and it is never shown twice.
void EndChooser(Session* s) {
  const DLGSTACKFRAME* below = SessionGetPrevFrame(s);
  const DLGCACHE* cache = DlgCacheOf(s);
  const bool running = cache && std::any_of(cache->running.begin(), cache->running.end(), [&](const DLGDEF* d) {
    return below && std::string_view(d->name).substr(0, kFrameTextMax) == below->argument;
  });
  if (FrameKindIs(below, "dialog") && !running) {
    FrameDrop(s);
  } else {
    FramePop(s);
  }
}

FileChooserResult RunFileChooser(Session* s, const FileChooserRequest& r) {
  const bool several = r.multiple || r.readOnlyBox;
  Chooser c;
  c.dialog = several ? "OpenFiles" : "OpenFile";
  c.directory = StartDirectory(s, r.directory);
  c.name = r.initialName;
  c.readOnly = r.readOnly;
  ListByFilter(c, r.filters, r.filterIndex);
  if (HasWildcard(c.name) && c.name.find('/') == std::string::npos) {
    // A pattern to list by. One without '*' ("?file-name?") stands for a name
    // to be typed: the field starts empty and the list keeps to the Type.
    if (c.name.find('*') == std::string::npos) {
      c.name.clear();
    } else {
      ListByPattern(c, r.filters, c.name);
    }
  }
  FileChooserResult result{.files = {}, .filterIndex = FilterIndex(c), .readOnly = c.readOnly};
  for (;;) {
    Fill(s, c, r);
    const int outcome = DlgShow(s, c.dialog);
    if (outcome != kDlgEnded) {
      // RETURN, posted, ends what was below: nothing is shown again for it.
      if (outcome == kDlgReturn) {
        FrameDrop(s);
      } else {
        EndChooser(s);
      }
      if (outcome == kDlgHelp) WinPostCommand(s->mainWindow, 0, "HELP");
      return result;
    }
    c.name = Trimmed(Var(s, c, "Name"));
    c.readOnly = Var(s, c, "ReadOnly") == "TRUE";
    const int filter = TextLeadingNumber(Var(s, c, "Filter.SELECT"));
    const bool marked = TextLeadingNumber(Var(s, c, "List.Reply.0")) > 0;
    if (filter >= 1 && filter != c.typeIndex) {
      // Another filter: the pattern entry, if any, has done its work.
      ListByFilter(c, r.filters, c.patternEntry ? filter - 1 : filter);
      // Another filter alone lists by its pattern.
      if (!marked && (c.name.empty() || HasWildcard(c.name))) {
        c.name.clear();
        continue;
      }
    }
    std::vector<std::string> files;
    bool chosen = false;
    if (Var(s, c, "BtnPushed") == "Up") {
      c.directory = Parent(c.directory);
    } else if (!c.name.empty() && !(HasWildcard(c.name) && marked)) {
      chosen = TakeName(s, c, r.filters, files);
    } else {
      chosen = TakeRows(s, c, files);
    }
    if (chosen) {
      EndChooser(s);
      result.files = std::move(files);
      result.filterIndex = FilterIndex(c);
      result.readOnly = c.readOnly;
      return result;
    }
  }
}

[[maybe_unused]] const bool kRegistered = FileChooserRegister(RunFileChooser);

}  // namespace
