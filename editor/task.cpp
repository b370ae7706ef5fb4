#include "core/text.h"
#include "editor/statusline.h"
#include "editor/task.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>

#include "core/frames.h"
#include "editor/layout.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/title.h"
#include "core/varstore.h"
#include "document/clr.h"
#include "document/colorize.h"
#include "editor/editcmd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/filesave.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "document/linestore.h"
#include "editor/taskframe.h"
#include "editor/recovery.h"
#include "document/undo.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/msgbox.h"
#include "platform/window.h"

// The session's task list and the pending-command list take a record's address
// for the address of its links. A task is no standard-layout record (its
// link and its document are bases of their own), but neither is virtual, and
// the first base lies at its start.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Task, link) == 0);
#pragma GCC diagnostic pop
static_assert(std::is_trivially_destructible_v<PendingLineCommand>);
static_assert(offsetof(PendingLineCommand, links) == 0);
static_assert(offsetof(RecordBuffer, links) == 0);

namespace {

// After a line left the task, nothing of the task may still point at it.
void DropLineReferences(Task* task, Line* line, Line* next) {
  for (Line*& row : task->rows) {
    if (row == line) row = nullptr;
  }
  for (Line** ref : {&task->insertFirst, &task->insertLast, &task->lastHitLine, &task->ClrCommentLine,
                     &task->repositionTop, &task->repositionCursor}) {
    if (*ref == line) *ref = nullptr;
  }
  // The selection runs from its first line up to the line after its last.
  if (task->selStartLine == line) task->selStartLine = next;
  if (task->selEndLine == line) task->selEndLine = next;
  if (task->selStartLine && task->selStartLine == task->selEndLine) {
    task->selStartLine = task->selEndLine = nullptr;
    task->selMode = kSelNone;
  }
}

// What the view and the pending commands do as the document's lines change.
Task* TaskOf(Document* doc) { return static_cast<Task*>(doc); }

void LineInserted(Document* doc, Line* before, Line* line) {
  // The line takes the first row when `before` had it.
  Task* task = TaskOf(doc);
  if (before && task->rows[0] == before) task->rows[0] = line;
}

void LineLeaving(Document* doc, Line* line, Line* next) {
  Task* task = TaskOf(doc);
  Line* replacement = next ? next : LinePrev(line);
  const bool wasTop = task->rows[0] == line;
  TaskForgetLine(task, line);
  DropLineReferences(task, line, next);
  if (wasTop) task->rows[0] = replacement;
}

void LinesRemoved(Document* doc) {
  Task* task = TaskOf(doc);
  TaskFrameRebuild(task);
  task->repaintPending = true;
}

void LineReturned(Document* doc, Line* line) {
  Task* task = TaskOf(doc);
  if (task->hexRows > 0 && LineNext(line)) TaskInsertHexRows(task, LineNext(line));
}

void LineRestored(Document* doc, Line* line, int column) {
  Task* task = TaskOf(doc);
  if (TaskGetCursorLine(task) != line) return;
  if (column <= task->leftOffset) task->leftOffset = column - 1;
  task->cursorCol = column + task->prefixWidth - task->leftOffset;
  task->caretPending = true;
}

int CursorDataColumn(Document* doc) {
  Task* task = TaskOf(doc);
  return std::min(std::max(TaskGetCursorColumn(task), task->leftOffset + 1), 65535);
}

bool Ended(Document* doc) { return !TaskIsAlive(doc->session, TaskOf(doc)); }

constexpr DocumentView kTaskView{LineInserted, LineLeaving,      LinesRemoved, LineReturned,
                                 LineRestored, CursorDataColumn, Ended};

// The library's messages are the session's.
[[maybe_unused]] const bool kMessagesSet = (DocumentSetMessages(ShowMessage), true);

// Whether the path lies in the installation's help directory (any case).
bool UnderHelpDirectory(Session* s, std::string_view path) {
  if (!s->registry) return false;
  std::string install = RegistryGetInstallDir(s->registry);
  if (install.empty()) return false;
  if (!install.ends_with('/')) install += '/';
  return TextUpper(path).starts_with(TextUpper(install + "help/"));
}

// Runs the initial macro of a new task.
void RunInitialMacro(Task* task, std::string_view text) {
  TaskLoadAll(task, LoadStop::Never);
  RunAutomaticMacro(task, text, "Initial");
}

}  // namespace

// Macros that start by themselves come only from ZPATH.MACROS: a macro file
// lying beside the document must never run because the document was opened
// or saved. Text that names no macro runs as edit commands.
void RunAutomaticMacro(Task* task, std::string_view text, std::string_view kind) {
  Session* s = task->session;
  std::string_view line = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  std::string_view word = line.substr(0, line.find(' '));
  std::string_view rest = line.substr(word.size());
  std::string source = MacroSourcePath(s, word, MacroStart::Automatic);
  if (!source.empty()) {
    MacroRunSource(s, source, rest);
    return;
  }
  // One beside the document would have run had the user named it (./NAME).
  const std::string named = word.find('/') == std::string_view::npos ? "./" + std::string(word) : std::string(word);
  if (!MacroSourcePath(s, named, MacroStart::User).empty()) {
    ShowMessage(s,
                std::string(kind) + " macro '" + std::string(word) +
                    "' not run: macros that run by themselves are taken only from ZPATH.MACROS.",
                MessageIn::Box);
    return;
  }
  ExecuteEditCommand(s, text);
}

namespace {

// What ends with a task at once: its place on the session's list, among the
// open recent files and in the title.
void UnlinkTask(Task* task) {
  Session* s = task->session;
  if (!s) return;
  // Its open mark goes whatever the session is doing (RETURN ends every task
  // quietly); a hidden task never set one.
  if (task->recentOpen) TaskNoteRecentFile(task, false);
  // The task need not be the current one (a hidden task may end while another is shown).
  SListRemove(&s->taskList, task);
  SessionSetTitle(s, {});
}

// Everything the task owns, and the task.
void FreeTask(Task* task) {
  // A copy kept when a hang-up came is not needed once the text is saved.
  if (!task->modified) RecoveryForget(task);
  while (auto* entry = static_cast<PendingLineCommand*>(ListFirst(&task->pendingLineCmds)))
    PendingLineCmdRemove(task, entry);
  while (auto* buffer = static_cast<RecordBuffer*>(ListPopHead(&task->recordBuffers))) MemFree(buffer);
  DocRelease(task);
  delete task;
}

void FocusCommandField(Task* task) {
  task->focusPane = kFocusPaneCommand;
  Session* s = task->session;
  if (s && s->commandField) WinSetFocus(s->commandField);
}

// A modified task whose file cannot be written: the user is asked (or told)
// before its changes go. False when the task is to be kept.
bool ConfirmUnsavable(Task* task, bool prompt) {
  Session* s = task->session;
  if (!prompt) {
    ShowMessage(s, "SAVE disabled, file not written", MessageIn::Box);
    return true;
  }
  MessageSound(s);
  MsgBoxResult answer =
      MessageBoxRun(s->mainWindow, task->path + " modified, SAVE disabled, changes will be lost.", "KOV",
                    MsgBoxButtons::OkCancel);
  return answer == MsgBoxResult::Ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and end


void TaskSetBrowse(Task* task, bool browse) {
  if (!task) return;
  task->browse = browse;
  task->prefixWidth = TextLeadingNumber(VarGetValue(task->session, browse ? "ZLCMDCOLS.BROWSE" : "ZLCMDCOLS.EDIT"));
}

void TaskNoteRecentFile(Task* task, bool open) {
  Session* s = task ? task->session : nullptr;
  if (!s) return;
  if (open) RecentFileAdd(s->registry, task->path);
  RecentFileSetOpen(s->registry, task->path, open);
  task->recentOpen = open;
  if (s->started) {
    RecentFileMenuBuild(s);
    RegistryBroadcastWindowMenu(s->registry);
  }
}

Task::Task() { view = &kTaskView; }

Task* CreateTask(Session* s, std::string_view path, int browse) {
  if (!s) return nullptr;
  auto* task = new (std::nothrow) Task{};
  if (!task) return nullptr;
  DocSetSession(task, s);
  task->cursorHScroll = VarIsTrue(s, "ZCURSOR.HSCROLL");

  TaskSetPath(task, path);

  SessionPushTask(s, task);
  const bool quiet = s->quiet;
  TaskSetBrowse(task, browse);
  if (!quiet && s->undoEnabled) UndoPoolCreate(task);
  task->lineStore = LineStoreCreate();
  task->profile = ReadFileProfile(s, ResolveProfileName(s, task->path));
  if (!quiet) VarSetDsn(s, task->path);
  FocusCommandField(task);

  if (TaskInitLines(task) != 0) {
    // A task ended under a message of the load is freed with the others.
    if (TaskIsAlive(s, task)) DestroyTask(task);
    return nullptr;
  }

  if (!quiet) {
    if (s->started) SessionUpdateMenus(s);
    LayoutMainWindow(s);
    task->repaintPending = true;
    SessionRefreshTitle(s);
    if (!UnderHelpDirectory(s, task->path)) TaskNoteRecentFile(task, true);
  }

  std::string macro(VarGetValue(s, "ZIMACRO"));
  if (macro.empty() && task->profile) macro = task->profile->Imacro;
  if (!macro.empty()) {
    RunInitialMacro(task, macro);
    if (!TaskIsAlive(s, task)) return nullptr;
  }
  TaskCheckDisplayFont(task);
  return TaskIsAlive(s, task) ? task : nullptr;
}

int TaskInitLines(Task* task) {
  Line* top = DocAddTopLine(task);
  if (!top) return -1;
  int rc = OpenTaskFile(task);
  if (rc == 0) {
    TaskSetTopLine(task, top);
    // A field colorization names its fields over their columns.
    const ClrDef* clr = TaskGetColorization(task);
    if (!task->session->quiet) TaskSetFieldBar(task, clr && clr->fieldCount > 0);
  }
  return rc;
}

void TaskCheckDisplayFont(Task* task) {
  Session* s = task->session;
  if (!s->editFontDrawn) return;
  std::string_view font = VarGetValue(s, "ZFONT.EDIT");
  std::string face(font.substr(0, font.find(',')));
  std::string profile = task->profile ? task->profile->name : std::string();
  auto warn = [&](const char* set, const char* recommended, const char* other) {
    TaskMessage(task,
                "Edit font '" + face + "' and display charset " + set +
                    " are not compatible.\nCan not display char codes outside range 20-127 correctly.\n\n"
                    "Recommend change to Edit font '" +
                    recommended + "' (or equivalent).\nOr change File Profile '" + profile +
                    "' field 'CharacterSet' to display charset " + other + ".",
                MessageIn::Box, 0);
  };
  int display = TaskGetCharsetDisplay(task);
  if (display == 0 && face == "Terminal") warn("ASCII-ISO8859", "Courier", "ASCII-IBMPC");
  if (display == 1 && face != "Terminal") warn("ASCII-IBMPC", "Terminal", "ASCII-ISO8859");
}

bool TaskIsAlive(Session* s, const Task* task) { return s && task && SessionHasTask(s, task); }

int EndTask(Task* task) {
  if (!task) return 0;
  if (task->dead) return 1;
  Session* s = task->session;
  // The exit macro of a running save must not end the task under the save.
  if (task->saving) {
    ShowMessage(s, "END ignored: " + task->path + " is being saved.", MessageIn::Box);
    return 0;
  }
  // A macro goes on with the task it ended (its later commands and questions
  // still find it there); the task ends once the outermost macro returns.
  if (MacroIsRunning(s)) {
    task->endAfterMacro = true;
    return 0;
  }
  task->endAfterMacro = false;
  task->mayEnd = true;
  if (task->modified) {
    bool prompt = !s->quiet && VarIsTrue(s, "ZPROMPTONEXIT");
    if (!task->saveEnabled) {
      if (!ConfirmUnsavable(task, prompt)) task->mayEnd = false;
    } else {
      bool save = true;
      if (prompt) {
        MessageSound(s);
        switch (MessageBoxRun(s->mainWindow, task->path + " modified, save changes?", "KOV",
                              MsgBoxButtons::YesNoCancel)) {
          case MsgBoxResult::Yes: break;
          case MsgBoxResult::No: save = false; break;
          default:
            task->mayEnd = false;
            save = false;
            break;
        }
      }
      if (save && TaskIsAlive(s, task)) SaveTask(task, SaveFor::End);
    }
    // A close request dispatched under the question or the save may have
    // ended the task already.
    if (!TaskIsAlive(s, task)) return 1;
  }
  if (!task->mayEnd) {
    FocusCommandField(task);
    return 0;
  }

  TaskFileClose(task);
  if (task->newFileSaved) FileListNoteNewFile(s, task->path, 0);
  const bool quiet = s->quiet;
  UnlinkTask(task);
  task->dead = true;
  LayerFreeAtTop([task] { FreeTask(task); });
  if (!quiet) {
    LayoutHideClient(s);
    FramePop(s);
    if (s->started) SessionUpdateMenus(s);
  }
  return 1;
}

void DestroyTask(Task* task) {
  if (!task) return;
  UnlinkTask(task);
  FreeTask(task);
}

// ---------------------------------------------------------------------------
// The rows of the screen

int TaskVisibleRows(const Task* task) {
  return task && task->session ? std::clamp(task->session->visibleRows, 0, kTaskRows) : 0;
}

int TaskFrameRows(const Task* task) {
  int n = TaskVisibleRows(task);
  if (task && task->hexMode) n -= n % (task->hexRows + 1);
  return n;
}

void TaskFrameRebuild(Task* task) {
  if (!task) return;
  ++task->frameEpoch;
  int v = TaskVisibleRows(task);
  int n = TaskFrameRows(task);
  task->filledRowsHeight = 0;
  Line* line = task->rows[0];
  for (int r = 0; r < n; ++r) {
    while (line && !line->visible) {
      line = LineNext(line);
      while (line && LineIsHexRow(line)) line = LineNext(line);
    }
    task->rows[r] = line;
    if (line) {
      ++task->filledRowsHeight;
      line = LineNext(line);
    }
  }
  for (int r = n; r < v; ++r) task->rows[r] = nullptr;
}

void TaskSetTopLine(Task* task, Line* line) {
  if (!task) return;
  task->rows[0] = line;
  TaskFrameRebuild(task);
}

namespace {

// The rows a shown line takes: its own and those of the HEX rows after it.
int RowsOfShownLine(const Line* line) {
  int rows = 1;
  for (Line* l = LineNext(line); LineIsHexRow(l); l = LineNext(l)) ++rows;
  return rows;
}

}  // namespace

void TaskScrollLineIntoFrame(Task* task, Line* line) {
  if (!task || !LineIsShown(line) || TaskRowOfLine(task, line)) return;
  const int frame = TaskFrameRows(task);
  if (frame < 1) return;
  // The top goes back from the line while the rows down to the line's own
  // still fit: the highest top that shows the line, as stepping down one line
  // at a time would find it.
  Line* top = line;
  int rows = 1;
  for (Line* l = LineShownAtOrBefore(LinePrev(line)); l; l = LineShownAtOrBefore(LinePrev(l))) {
    rows += RowsOfShownLine(l);
    if (rows > frame) break;
    top = l;
  }
  TaskSetTopLine(task, top);
}

int TaskLineInFrame(Task* task, const Line* line) {
  if (!task || !line) return 0;
  int n = TaskFrameRows(task);
  for (int r = 0; r < n; ++r) {
    if (task->rows[r] == line) return 1;
  }
  return 0;
}

int TaskRowOfLine(Task* task, const Line* line) {
  if (!task || !line) return 0;
  int v = TaskVisibleRows(task);
  for (int r = 0; r < v; ++r) {
    if (task->rows[r] == line) return r + 1;
  }
  return 0;
}

Line* TaskGetLastFrameLine(Task* task) {
  if (!task) return nullptr;
  int v = TaskVisibleRows(task);
  if (v > 0 && task->rows[v - 1]) return task->rows[v - 1];
  Line* last = nullptr;
  for (int r = 0; r < v && task->rows[r]; ++r) last = task->rows[r];
  return last;
}

void TaskFrameShiftUp(Task* task) {
  int v = TaskVisibleRows(task);
  if (v < 1) return;
  std::copy(task->rows.begin() + 1, task->rows.begin() + v, task->rows.begin());
  task->rows[v - 1] = nullptr;
}

void TaskFrameShiftDown(Task* task) {
  int v = TaskVisibleRows(task);
  if (v < 1) return;
  std::copy_backward(task->rows.begin(), task->rows.begin() + v - 1, task->rows.begin() + v);
  task->rows[0] = nullptr;
}

void TaskCursorRowTo(Task* task, const Line* line) {
  if (int row = TaskRowOfLine(task, line)) task->cursorRow = row;
}

void TaskCursorToLine(Task* task, Line* line) {
  int row = TaskRowOfLine(task, line);
  if (row == 0) {
    ShowMessage(TaskGetSession(task), "Cursor line not in frame buffer.", MessageIn::Box);
    return;
  }
  task->cursorRow = row;
  task->caretPending = true;
}

Line* TaskGetCursorLine(Task* task) {
  if (!task || task->cursorRow < 1) return nullptr;
  return TaskGetRowLine(task, task->cursorRow);
}

int TaskGetCursorColumn(Task* task) {
  return task->leftOffset - task->prefixWidth + std::max(task->cursorCol, 1);
}


Line* TaskGetRowLine(Task* task, int row) {
  if (!task || row < 1 || row > kTaskRows) return nullptr;
  return task->rows[row - 1];
}

void TaskSetRowLine(Task* task, Line* line, int row) {
  if (task && row >= 1 && row <= kTaskRows) task->rows[row - 1] = line;
}

// ---------------------------------------------------------------------------
// Lines and counters

Line* TaskGetFirstLine(Task* task) { return DocFirstLine(task); }
Line* TaskGetLastLine(Task* task) { return task ? static_cast<Line*>(task->lines.tail) : nullptr; }
int TaskGetLineCount(Task* task) { return task ? task->lines.count : 0; }

Line* TaskGetDataLine(Task* task, int n) {
  return task ? LineIndexDataLine(task, n) : nullptr;
}

int TaskWidestLine(Task* task) {
  int widest = 0;
  for (Line* line = TaskGetFirstLine(task); line; line = LineNext(line)) {
    if (line->type == LineType::Data) widest = std::max(widest, int{line->length});
  }
  return widest;
}

int TaskVisibleLinesPercent(Task* task, int percent) {
  if (!task) return 0;
  TaskLoadAll(task, LoadStop::Never);
  const long long count = LineIndexVisibleCount(task);
  if (count <= 0 || percent <= 0) return 0;
  return static_cast<int>(count * percent / 100);
}

int TaskRecLenPercent(Task* task, int percent) {
  int max = TaskGetMaxRecLen(task);
  if (max <= 0 || percent <= 0) return 1;
  long long r = static_cast<long long>(max) * percent / 100;
  return r > 0 ? static_cast<int>(r) : 1;
}

int TaskHasSelection(Task* task) { return task && task->selStartLine ? 1 : 0; }

void TaskForgetLine(Task* task, Line* line) {
  if (!task || !line) return;
  for (auto* e = static_cast<PendingLineCommand*>(ListFirst(&task->pendingLineCmds)); e;
       e = static_cast<PendingLineCommand*>(e->links.next)) {
    if (e->line == line) {
      PendingLineCmdRemove(task, e);
      break;
    }
  }
  for (int k = 0; k < kBlockKinds; ++k) {
    const BlockEnds& ends = task->blockEnds[k];
    if (ends.first == line || ends.second == line) TaskClearBlock(task, static_cast<BlockKind>(k));
  }
}

void TaskClearBlock(Task* task, BlockKind kind) {
  if (!task) return;
  task->blockEnds[static_cast<std::size_t>(kind)] = BlockEnds{};
  if (kind == BlockKind::Destination) {
    task->blockCounts[static_cast<int>(BlockCount::A)] = 0;
    task->blockCounts[static_cast<int>(BlockCount::B)] = 0;
  } else if (int c = BlockCountIndex(kind); c >= 0) {
    task->blockCounts[c] = 0;
  }
}

void TaskForgetBlockEnd(Task* task, Line* line) {
  if (!task || !line) return;
  for (BlockEnds& ends : task->blockEnds) {
    if (ends.first == line) ends.first = nullptr;
    if (ends.second == line) ends.second = nullptr;
  }
}

void TaskIncChangeCount(Task* task) { ++task->changeCount; }
void TaskIncUndoLevel(Task* task) { ++task->undoLevel; }

void PendingLineCmdRemove(Task* task, PendingLineCommand* entry) {
  if (!task || !entry) return;
  ListRemove(&task->pendingLineCmds, entry);
  MemFree(entry);
}

// ---------------------------------------------------------------------------
// Search texts

void TaskSetLastFindOperands(Task* task, std::string_view text) {
  if (task) task->lastFindOperands = std::string(text);
}

std::string TaskGetLastFindOperands(Task* task) {
  if (!task) return {};
  if (!task->lastFindOperands.empty()) return task->lastFindOperands;
  return task->session ? RegistryGetLastListSearch(task->session->registry) : std::string();
}

void TaskSaveSearchString(Task* task, int which) {
  if (!task || (which != 1 && which != 2)) return;
  const FindOperands& f = task->find;
  const char* text = which == 1 ? f.String1 : f.String2;
  int length = std::clamp(which == 1 ? f.Len1 : f.Len2, 0, kFindStringMax);
  if (length == 0) return;
  std::string_view string(text, static_cast<std::size_t>(length));
  char quote = string.find('\'') != std::string_view::npos ? '"' : '\'';
  std::string saved;
  if (which == 1) {
    if (f.Picture1)
      saved = "p";
    else if (f.Exact1)
      saved = "c";
  }
  saved += quote;
  saved += string;
  saved += quote;
  (which == 1 ? task->savedString1 : task->savedString2) = std::move(saved);
}

std::string_view TaskGetSavedString(Task* task, int which) {
  if (!task) return {};
  if (which == 1) return task->savedString1;
  if (which == 2) return task->savedString2;
  return {};
}

// ---------------------------------------------------------------------------
// HEX display rows

void TaskHexRowsOn(Task* task) {
  if (!task) return;
  task->hexRows = kHexRowsPerLine;
  Line* line = LineNext(TaskGetFirstLine(task));
  while (line) {
    Line* next = LineNext(line);
    TaskInsertHexRows(task, line);
    line = next;
  }
  TaskFrameRebuild(task);
}

void TaskInsertHexRows(Task* task, Line* line) {
  if (!task || !line) return;
  for (LineType type : {LineType::HexHigh, LineType::HexLow, LineType::HexSep}) {
    Line* row = LineNew(task, nullptr, 0);
    if (!row) return;
    LineSetType(row, type);
    TaskLinkLine(task, line, row);
  }
}

void TaskHexRowsOff(Task* task) {
  if (!task) return;
  task->hexRows = 0;
  // The top row shows the line the HEX rows belonged to.
  Line* top = LineOfHexRow(task->rows[0]);
  for (Line* line = TaskGetFirstLine(task); line;) {
    Line* next = LineNext(line);
    if (LineIsHexRow(line)) {
      TaskForgetLine(task, line);
      TaskUnlinkLine(task, line);
      DropLineReferences(task, line, next);
      LineFree(task, line);
    }
    line = next;
  }
  task->rows[0] = top;
  TaskFrameRebuild(task);
}

// ---------------------------------------------------------------------------
// Record buffers

char* TaskRecBufGet(Task* task) {
  if (!task) return nullptr;
  const int need = TaskGetMaxRecLen(task) + 8;
  RecordBuffer* buffer = nullptr;
  for (void* p = ListFirst(&task->recordBuffers); p; p = ListNext(p)) {
    if (!static_cast<RecordBuffer*>(p)->inUse) {
      buffer = static_cast<RecordBuffer*>(p);
      break;
    }
  }
  if (buffer && buffer->size < need) {
    ListRemove(&task->recordBuffers, buffer);
    MemFree(buffer);
    buffer = nullptr;
  }
  if (!buffer) {
    void* block = MemAlloc(sizeof(RecordBuffer) + static_cast<std::size_t>(need));
    if (!block) return nullptr;
    buffer = new (block) RecordBuffer{};
    buffer->marker = kRecordBufferMarker;
    buffer->size = need;
    buffer->data = static_cast<char*>(block) + sizeof(RecordBuffer);
    ListAppend(&task->recordBuffers, buffer);
  }
  buffer->inUse = 1;
  return buffer->data;
}

void TaskRecBufRelease(Task* task, char* data) {
  if (!task) return;
  // The buffer is found by its data rather than by reading in front of a
  // pointer that may not be one of ours.
  for (void* p = ListFirst(&task->recordBuffers); p; p = ListNext(p)) {
    auto* buffer = static_cast<RecordBuffer*>(p);
    if (buffer->data == data && buffer->marker == kRecordBufferMarker) {
      buffer->inUse = 0;
      return;
    }
  }
  ShowMessage(task->session, "Tried to free corrupted record buffer, can't continue", MessageIn::Box);
}

// ---------------------------------------------------------------------------
// Display

// The edit area is laid out again with the panes the session shows; the
// layout reads the flag when it places them.
void TaskSetFieldBar(Task* task, bool flag) {
  if (!task) return;
  task->fieldBarShown = flag;
  LayoutEditArea(task->session);
}

// ---------------------------------------------------------------------------
// Accessors

Session* TaskGetSession(Task* task) { return task ? task->session : nullptr; }
FileProfile* TaskGetFileProfile(Task* task) { return task ? task->profile : nullptr; }
TaskFile* TaskGetFile(Task* task) { return task ? task->file : nullptr; }
LineStore* TaskGetLineStore(Task* task) { return task ? task->lineStore : nullptr; }
std::string_view TaskGetPath(Task* task) { return task ? std::string_view(task->path) : std::string_view(); }
std::string_view TaskDirectory(Task* task) { return task ? std::string_view(task->directory) : std::string_view(); }
std::string_view TaskDisplayName(Task* task) {
  return task ? std::string_view(task->displayName) : std::string_view();
}
std::string_view TaskFileProfileName(Task* task) {
  return task && task->profile ? std::string_view(task->profile->name) : std::string_view();
}
FindOperands* TaskGetFindOperands(Task* task) { return task ? &task->find : nullptr; }
int TaskGetFindOccurrence(Task* task) { return task ? task->find.Occurrence : 0; }
PendingLineCommand* TaskGetFirstPendingLineCmd(Task* task) {
  return task ? static_cast<PendingLineCommand*>(ListFirst(&task->pendingLineCmds)) : nullptr;
}
Line* TaskGetTopLine(Task* task) { return task ? task->rows[0] : nullptr; }
int TaskGetFocusPane(Task* task) { return task ? task->focusPane : kFocusPaneCommand; }

// Whatever asks for a whole repaint may have shown or hidden lines.
void TaskSetRepaintPending(Task* task, bool flag) {
  if (flag) ++task->frameEpoch;
  task->repaintPending = flag;
}
void TaskSetCaretPending(Task* task, bool flag) {
  if (task) task->caretPending = flag;
}

int TaskGetBoundsLeft(Task* task) { return FileProfileGetBoundsLeft(TaskGetFileProfile(task)); }
int TaskGetBoundsRight(Task* task) { return FileProfileGetBoundsRight(TaskGetFileProfile(task)); }
int TaskSetBoundsLeft(Task* task, int column) {
  FileProfileSetBoundsLeft(TaskGetFileProfile(task), column);
  return column;
}
int TaskSetBoundsRight(Task* task, int column) {
  FileProfileSetBoundsRight(TaskGetFileProfile(task), column);
  return column;
}
int TaskGetCharsetFile(Task* task) { return FileProfileGetCharsetFile(TaskGetFileProfile(task)); }
int TaskGetCharsetDisplay(Task* task) { return FileProfileGetCharsetDisplay(TaskGetFileProfile(task)); }
ClrDef* TaskGetColorization(Task* task) { return FileProfileGetColorization(TaskGetFileProfile(task)); }
int TaskGetMaxRecLen(Task* task) { return FileProfileGetMaxRecLen(TaskGetFileProfile(task)); }
char TaskGetRecfm(Task* task) { return FileProfileGetRecfm(TaskGetFileProfile(task)); }
int TaskGetOffset(Task* task) { return FileProfileGetOffset(TaskGetFileProfile(task)); }
int TaskGetNumberType(Task* task) { return FileProfileGetNumberType(TaskGetFileProfile(task)); }
int* TaskGetTabStops(Task* task) { return FileProfileGetTabStops(TaskGetFileProfile(task)); }
int TaskAddTabStop(Task* task, int column) { return FileProfileAddTabStop(TaskGetFileProfile(task), column); }
