/*
 * Turns a template file into records and inserts them at the cursor, either by name or through a
 * selection dialog. TemplateCommand sends a name straight to TemplateInsert and otherwise opens
 * DlgTemplateShow, whose reply ends in TemplateInsert as well. The dialog and its reply handler
 * exchange data through the Template.List variables: element 0 is the count and the names follow
 * from 1. TemplateInsert reads the file whole, has TemplateParse split it and find the marker, and
 * changes the task only after the profile, cursor and file checks have passed.
 */
#include "editor/template.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "core/frames.h"
#include "core/message.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/cursor.h"
#include "document/fileprofile.h"
#include "editor/import.h"
#include "document/line.h"
#include "editor/linenumbers.h"
#include "editor/task.h"
#include "filelist/dirlist.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

constexpr std::string_view kMarker = "%cursor%";
constexpr std::string_view kPathVariable = "ZPATH.TEMPLATES";

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string NoBinding(const FileProfile* p) {
  return "No template binding specified for file type " + (p ? p->name : std::string());
}

// The template names of one directory: the files ending in .tpl (in any
// case) after at least one character, by name, each up to its first '.' in
// upper case.
std::vector<std::string> TemplateNames(const std::string& directory) {
  std::vector<std::string> files =
      DirFileNames(OsPathFindCase(directory), "?*.tpl").value_or(std::vector<std::string>{});
  // Sorted while the names are whole, so the extension takes part: A-B.TPL comes before A.TPL, as
  // '-' sorts before '.'. Names equal but for case are ordered by their own bytes, which keeps the
  // result the same on each run.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = TextUpper(a), ub = TextUpper(b);
    return ua != ub ? ua < ub : a < b;
  });
  for (std::string& f : files) f = TextUpper(f.substr(0, f.find('.')));
  return files;
}

// The pad a record needs: the whole record for RECFM F, and 80 columns for
// the numbered 80-column forms.
std::size_t PaddedLength(const FileProfile* p) {
  if (!p) return 0;
  if (p->Recfm == 'F') return static_cast<std::size_t>(p->MaxRecLen);
  if (p->MaxRecLen == 80 &&
      (p->NumberType == kNumberCobol || p->NumberType == kNumberStandard || p->NumberType == kNumberCobStd))
    return 80;
  return 0;
}

// Anything but exactly one selected name shows a message and asks for the dialog again, by a
// posted command rather than a call from here.
void DlgTemplateReply(Session* s) {
  const std::string_view count = VarGetValue(s, "Template.List.Reply.0");
  const long selected = TextLeadingNumber(count);
  if (selected == 1) {
    const std::string name(VarGetValue(s, "Template.List.Reply.1"));
    // The name was copied out of the variable above, so it does not depend on the frame dropped
    // here.
    FramePop(s);
    if (Task* t = SessionGetCurrentTask(s)) TemplateInsert(t, name);
    return;
  }
  Box(s, selected == 0 ? "Must select one template." : "Only allowed to select one template.");
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG TEMPLATE");
}

}  // namespace

TemplateText TemplateParse(std::string_view bytes) {
  // A line feed at the end of the bytes adds no empty line, and empty bytes give no lines at all.
  // A line of 600 characters becomes pieces of 255, 255 and 90.
  TemplateText t;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The body runs once even for an empty line, which so stays an empty entry.
    do {
      std::string piece(line.substr(0, kTemplateLineMax));
      line.remove_prefix(piece.size());
      if (t.markerLine < 0) {
        // Searched after the cut, so a marker lying across two pieces is left as text. In "  MOVE
        // %cursor%" it is found at 7, and that is the column kept.
        if (const std::size_t at = piece.find(kMarker); at != std::string::npos) {
          t.markerLine = static_cast<int>(t.lines.size());
          t.markerColumn = static_cast<int>(at);
          piece.erase(at, kMarker.size());
        }
      }
      t.lines.push_back(std::move(piece));
    } while (!line.empty());
  }
  return t;
}

void TemplateCommand(Task* task, std::string_view operand) {
  if (!task) return;
  Session* s = TaskGetSession(task);
  if (task->browse) {
    Box(s, "In BROWSE, no modify allowed");
    return;
  }
  if (!operand.empty()) {
    TemplateInsert(task, operand);
  } else {
    DlgTemplateShow(s);
  }
}

void TemplateInsert(Task* task, std::string_view name) {
  if (!task) return;
  Session* s = TaskGetSession(task);
  const FileProfile* p = TaskGetFileProfile(task);
  if (!p || p->Template.empty()) {
    Box(s, NoBinding(p));
    return;
  }
  Line* before = task->cursorRow >= 1 && task->cursorCol > task->prefixWidth
                     ? InsertionLine(task)
                     : nullptr;
  if (!before) {
    Box(s, "Cursor must be in text area.");
    return;
  }
  const std::string relative = p->Template + "/" + std::string(name) + ".tpl";
  PathFile file = FileOpenByPath(s, kPathVariable, relative, "r");
  if (!file) {
    Box(s, "Unable to load template '" + relative + "'");
    return;
  }
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, n);
  file.Close();
  const TemplateText text = TemplateParse(bytes);

  const std::string indentation(static_cast<std::size_t>(std::max(TaskGetCursorColumn(task) - 1, 0)), ' ');
  const std::size_t maxRecLen = static_cast<std::size_t>(std::max(p->MaxRecLen, 0));
  const std::size_t padded = PaddedLength(p);
  const bool numbered = p->NumberAuto == kNumberAutoIncr && p->NumberType != kNumberNone;
  Line* first = nullptr;
  for (const std::string& templateLine : text.lines) {
    // An empty template line becomes one blank, so that the record has text even without
    // indentation.
    std::string record = indentation + (templateLine.empty() ? std::string(" ") : templateLine);
    if (record.size() > maxRecLen) {
      record.resize(maxRecLen);
      Box(s, "Template line exceeds max record length, truncated.");
      // The task can be closed while the message box is up; from then on neither task nor before
      // may be touched.
      if (!TaskIsAlive(s, task)) return;
    }
    if (record.size() < padded) record.resize(padded, ' ');
    Line* line = LineNew(task, record.data(), static_cast<int>(record.size()));
    // Lines inserted before this point stay, and the steps after the loop still run for them.
    if (!line) break;
    LineSetType(line, LineType::Data);
    TaskInsertLineBefore(task, before, line);
    if (task->hexMode) TaskInsertHexRows(task, LineNext(line));
    if (numbered) LineAssignSeqNumber(task, line);
    if (!first) first = line;
  }
  // An empty template file or a failed first line leaves no change and so no undo level; otherwise
  // the level is raised once for the whole template.
  if (!first) return;
  TaskIncUndoLevel(task);
  TaskFrameRebuild(task);
  TaskScrollLineIntoFrame(task, first);
  TaskCursorRowTo(task, first);
  task->focusPane = kFocusPaneEdit;
  // The cursor still has the column the indentation was taken from, so the marker's position is
  // counted from there: column 8 with markerLine 2 and markerColumn 7 ends at column 15 of the
  // third new line. Without a marker both loops do nothing and the cursor stays on the first.
  for (int i = 0; i < text.markerLine; ++i) CursorDown(task, 0);
  for (int i = 0; i < text.markerColumn && text.markerLine >= 0; ++i) CursorRight(task, 0);
  TaskSetCaretPending(task, true);
  TaskSetRepaintPending(task, true);
}

void DlgTemplateShow(Session* s) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) {
    Box(s, "No task active, command ignored.");
    return;
  }
  // A copy, because the loop below holds views into it while it sets other variables.
  const std::string path(VarGetValue(s, kPathVariable));
  if (path.empty()) {
    Box(s, "No path set for templates, check menu OPTIONS, item PATHS.");
    return;
  }
  const FileProfile* p = TaskGetFileProfile(task);
  if (!p || p->Template.empty()) {
    Box(s, NoBinding(p));
    return;
  }
  // A name is listed once, from the first directory of the path that holds it.
  std::set<std::string> listed;
  int count = 0;
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t semi = rest.find(';');
    std::string directory(rest.substr(0, semi));
    rest.remove_prefix(semi == std::string_view::npos ? rest.size() : semi + 1);
    if (directory.empty()) continue;
    if (!directory.ends_with('/')) directory += '/';
    for (const std::string& name : TemplateNames(directory + p->Template)) {
      if (!listed.insert(name).second) continue;
      VarSetValue(s, "Template.List." + std::to_string(++count), name);
    }
  }
  if (count == 0) {
    Box(s, "No '*.TPL' files found in path '" + path + "'");
    return;
  }
  VarSetValue(s, "Template.List.0", std::to_string(count));
  VarSetValue(s, "Template.List.Top", "0");
  // Set to none selected before the dialog runs, so that an earlier reply is not taken for this
  // one.
  VarSetValue(s, "Template.List.Reply.0", "0");
  DlgSetPopup(s, "Template", {"Insert"});
  if (DlgReplied(s, DlgShow(s, "template"))) DlgTemplateReply(s);
}
