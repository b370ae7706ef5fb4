// Edit and browse tasks: one file opened in the editor. A task is its
// document (the lines, the profile, the open file, the undo journal: see
// document/document.h) with the view of it (the rows of the screen, the
// cursor, the selection) and its pending commands (the line commands, the
// search record).
//
// A session keeps its tasks on a singly linked list whose head is the current
// task; only the current task is shown. Lines enter and leave a task only
// through TaskInsertLineBefore and TaskDeleteLine (besides the load).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists.h"
#include "document/document.h"
#include "editor/findoperands.h"

struct ClrDef;

inline constexpr int kTaskRows = 100;  // the visible rows never exceed this
inline constexpr int kHexRowsPerLine = 3;
enum : int { kFocusPaneCommand = 2, kFocusPaneEdit = 3 };
enum : int { kSelNone = 0, kSelBlock = 1, kSelStream = 2, kSelLines = 3 };

// The pending destinations (A and B) and the ends of each block kind of line
// command, by their index in Task::blockEnds.
enum class BlockKind : int {
  Destination = 0,  // first: the A destination, second: the B destination
  ColShiftLeft, ColShiftRight, DataShiftLeft, DataShiftRight,
  Copy, Delete, Lower, MakeData, Move, Overlay, Repeat, Upper, Exclude, Select,
};
inline constexpr int kBlockKinds = 15;
// The counts typed with some of them, by their index in Task::blockCounts.
enum class BlockCount : int { ColShiftLeft = 0, ColShiftRight, DataShiftLeft, DataShiftRight, A, B, Repeat };
inline constexpr int kBlockCounts = 7;

// By BlockKind: the Task::blockCounts index of the amount a kind takes, -1 for
// the kinds without one. The destinations keep two, A's and B's.
inline constexpr std::array<int, kBlockKinds> kBlockCountOf{
    -1,
    static_cast<int>(BlockCount::ColShiftLeft),
    static_cast<int>(BlockCount::ColShiftRight),
    static_cast<int>(BlockCount::DataShiftLeft),
    static_cast<int>(BlockCount::DataShiftRight),
    -1, -1, -1, -1, -1, -1,  // Copy, Delete, Lower, MakeData, Move, Overlay
    static_cast<int>(BlockCount::Repeat),
    -1, -1, -1,  // Upper, Exclude, Select
};
inline constexpr int BlockCountIndex(BlockKind kind) { return kBlockCountOf[static_cast<std::size_t>(kind)]; }
static_assert(BlockCountIndex(BlockKind::Repeat) == static_cast<int>(BlockCount::Repeat) &&
              BlockCountIndex(BlockKind::Select) == -1);

struct BlockEnds {
  Line* first = nullptr;
  Line* second = nullptr;
};

// A line command typed in a prefix area and not yet carried out; at most one
// per line, in the order the lines were first typed on.
struct PendingLineCommand {
  ListLinks links;
  Line* line = nullptr;
  int count = 0;     // repeat count, 0 when none was typed
  int accepted = 0;  // taken: leaves the list after the pass
  int waiting = 0;   // waits for its partner end or a destination
  char name[12] = {};
};

// A scratch buffer of a task, reused by the line operations.
inline constexpr std::uint32_t kRecordBufferMarker = 0xFFFFFFFF;
struct RecordBuffer {
  ListLinks links;
  std::uint32_t marker = 0;  // kRecordBufferMarker in every valid buffer
  std::int32_t size = 0;     // bytes of data
  std::int32_t inUse = 0;
  char* data = nullptr;      // follows the header in the same block
};

// The session's task list takes a task's address for the address of its
// link: the link comes first.
struct TaskLink {
  SListLink link;  // the session's task list
};

// A task is a document (its file, lines, profile, load and save state, UNDO,
// SORT and the special lines) with its view and its pending commands.
struct Task : TaskLink, Document {
  Task();  // its document's view is the task's

  ListHeader recordBuffers;
  bool recentOpen = false;   // it marked its file open in the recent list
  std::string recoveryCopy;  // written when the program was being ended; "" when none
  bool quietSave = false;
  bool saving = false;  // a save of the task runs (its exit macro may run commands)
  bool mayEnd = false;
  bool endAfterMacro = false;  // ended by a running macro: ends once the outermost macro returns
  bool dead = false;  // ended: off the session's list, freed once the outermost loop is at the top

  // ---- The view: the rows shown, the cursor, the selection, the scroll
  // bars, colorization and what waits to be repainted.
  std::array<Line*, kTaskRows> rows{};  // rows[r - 1]: the line shown on screen row r
  int hexRows = 0;
  int prefixWidth = 0;
  int textEntryBound = 0;
  int filledRowsHeight = 0;
  int cursorCol = 0;
  int cursorRow = 0;
  int focusPane = kFocusPaneCommand;
  int leftOffset = 0;
  int lastCursorLineNumber = 0;
  int lastCursorColumn = 0;
  int lastMouseX = 0, lastMouseY = 0;
  int lastVThumb = 0, lastHThumb = 0;
  // Raised by every rebuild of the row table and every request for a whole
  // repaint. The vertical thumb needs the top line's place among the visible
  // lines; counting them walks the file, so the count is kept with the epoch
  // and the number of lines it was made at, and redone only after either
  // changed (a scroll that moved nothing but the top line shifts it instead).
  unsigned frameEpoch = 0;
  unsigned thumbEpoch = ~0u;
  int thumbLineCount = -1;
  long long thumbTopPlace = 0, thumbVisibleLines = 0;
  Line* selStartLine = nullptr;
  Line* selEndLine = nullptr;  // the line after the last selected one
  int selMode = kSelNone;
  int selStartCol = 0;
  int selEndCol = 0;  // last column plus one
  Line* repositionTop = nullptr;
  Line* repositionCursor = nullptr;
  bool repositionPending = false;
  Line* ClrCommentLine = nullptr;
  int ClrCommentFg = 0, ClrCommentBg = 0;
  bool ClrCommentOpen = false;
  bool hexMode = false;  // set by HEX ON and OFF before they add or remove the HEX rows
  bool ruler = false;
  bool showEol = false;
  bool fieldBarShown = false;
  bool cursorHScroll = false;
  bool dragging = false;
  bool repaintPending = false;
  bool caretPending = false;

  // ---- Pending commands and search: the line commands waiting for Enter,
  // an open insertion, CREATE and REPLACE, FIND, CHANGE and their repetition.
  ListHeader pendingLineCmds;  // PendingLineCommand records
  std::array<BlockEnds, kBlockKinds> blockEnds{};
  std::array<int, kBlockCounts> blockCounts{};
  Line* insertFirst = nullptr;
  Line* insertLast = nullptr;
  int createReplaceMode = 0;
  bool createReplaceWaiting = false;
  std::string createReplaceFile;
  FindOperands find{};
  FindSearchState search;
  std::string lastFindOperands;
  std::string savedString1, savedString2;
  Line* lastHitLine = nullptr;
  int lastHitColumn = 0;
  int findStringCount = 0;
  int findLineCount = 0;
  bool rchangeWrapArmed = false, rchangeRepeat = false, rfindWrapArmed = false, rfindRepeat = false;
};

// ---------------------------------------------------------------------------
// Creation and end

// The task's file becomes the path: its directory is the path up to and
// including its last '/', its display name the rest (the whole path when it
// has no '/').
inline void TaskSetPath(Task* task, std::string_view path) { DocSetPath(task, path); }
// A browse task shows ZLCMDCOLS.BROWSE columns of prefix, an edit task
// ZLCMDCOLS.EDIT.
void TaskSetBrowse(Task* task, bool browse);
// The recent-file list notes the task's file open (adding it to the list) or
// closed, and the menus that show the list are built again.
void TaskNoteRecentFile(Task* task, bool open);
// Creates, loads and shows a task for the file; it becomes the session's
// current task. Null when the file could not be opened or loaded (the reason
// was shown) or when the initial macro ended the task.
Task* CreateTask(Session* s, std::string_view path, int browse);
// Puts the top-of-file line in the empty list and loads the file: 0, or -1
// when the file could not be used.
int TaskInitLines(Task* task);
// Warns when the edit font cannot show the profile's display character set.
void TaskCheckDisplayFont(Task* task);
// END of a task: asks whether to save a modified task (or saves it), then
// ends it. 1 when the task ended (or had ended already), 0 when it was kept.
//
// An ended task leaves the session's list and is marked dead at once, but its
// memory is freed only when the outermost message loop is back at the top: a
// message box or dialog dispatches everything while it is up, so a close
// request may end the task under the code that showed the box. That code
// finishes its step on the dead task but starts no further one (another
// stacked command, line command or record of the load, a save, a frame): after
// every modal loop it asks TaskIsAlive before it goes on.
int EndTask(Task* task);
// Whether the task is still one of the session's (it has not ended). It never
// reads the task's memory, so it may be asked of a task already freed.
bool TaskIsAlive(Session* s, const Task* task);
// Runs the text of an initial or exit macro; kind ("Initial", "Exit") names it
// in the message when a macro is refused.
void RunAutomaticMacro(Task* task, std::string_view text, std::string_view kind);
// Takes the task off the session's list and frees it with everything it owns
// at once, for a task no code under a modal loop can hold (one that failed
// to open); null is ignored.
void DestroyTask(Task* task);

// ---------------------------------------------------------------------------
// The rows of the screen

// The rows of the edit area, and those that may show lines: in HEX display a
// line and its hex rows are never split, so the rows below the last whole
// group stay empty.
int TaskVisibleRows(const Task* task);
int TaskFrameRows(const Task* task);
void TaskFrameRebuild(Task* task);
void TaskSetTopLine(Task* task, Line* line);
// When no row shows the line, the frame moves so that the line is as low as
// it fits (where scrolling down to it stops), with one rebuild; nothing for a
// line on a row already or for a hidden line.
void TaskScrollLineIntoFrame(Task* task, Line* line);
int TaskLineInFrame(Task* task, const Line* line);
// The visible row (1-based) that shows the line, 0 when none does.
int TaskRowOfLine(Task* task, const Line* line);
Line* TaskGetLastFrameLine(Task* task);
void TaskFrameShiftUp(Task* task);
void TaskFrameShiftDown(Task* task);
void TaskCursorToLine(Task* task, Line* line);
// The cursor goes to the row that shows the line; nothing when none does.
void TaskCursorRowTo(Task* task, const Line* line);
Line* TaskGetCursorLine(Task* task);
int TaskGetCursorColumn(Task* task);
// Rows are 1 to kTaskRows; others read as none and are not written.
Line* TaskGetRowLine(Task* task, int row);
void TaskSetRowLine(Task* task, Line* line, int row);

// ---------------------------------------------------------------------------
// Lines and counters

Line* TaskGetFirstLine(Task* task);
Line* TaskGetLastLine(Task* task);
// How many lines the task's list holds (every type).
int TaskGetLineCount(Task* task);
// The n-th data line counting from 1; null when there is none.
Line* TaskGetDataLine(Task* task, int n);
int TaskWidestLine(Task* task);
int TaskVisibleLinesPercent(Task* task, int percent);
int TaskRecLenPercent(Task* task, int percent);
int TaskHasSelection(Task* task);
// Before a line is deleted: drops its pending line command and every block
// whose end it is (with the count of that kind).
void TaskForgetLine(Task* task, Line* line);
// Clears each single block end that is the line, keeping the other end.
void TaskForgetBlockEnd(Task* task, Line* line);
// Forgets both ends of the kind and the amount typed with it (for the
// destinations: A, B and both their counts).
void TaskClearBlock(Task* task, BlockKind kind);
void TaskIncChangeCount(Task* task);
void TaskIncUndoLevel(Task* task);

// A task's lines come and go as its document's (document/document.h); the
// task, as the document's view, keeps its rows, the first row, its pending
// line commands and its selection right as they do.
inline void TaskLinkLine(Task* task, Line* before, Line* line) { DocLinkLine(task, before, line); }
inline void TaskUnlinkLine(Task* task, Line* line) { DocUnlinkLine(task, line); }
inline void TaskInsertLineBefore(Task* task, Line* before, Line* line) { DocInsertLineBefore(task, before, line); }
inline void TaskDeleteLine(Task* task, Line* line, int count, DeletedLines lines, Repaint repaint) {
  DocDeleteLine(task, line, count, lines, repaint);
}

// Unlinks and frees an entry of the pending line commands.
void PendingLineCmdRemove(Task* task, PendingLineCommand* entry);

// ---------------------------------------------------------------------------
// Search texts

void TaskSetLastFindOperands(Task* task, std::string_view text);
// The last find operands, else the last FIND, CHANGE or SEARCH of a file list.
std::string TaskGetLastFindOperands(Task* task);
// Saves string 1 (which 1) or 2 (which 2) of the search record as operand text.
void TaskSaveSearchString(Task* task, int which);
std::string_view TaskGetSavedString(Task* task, int which);

// ---------------------------------------------------------------------------
// HEX display rows

void TaskHexRowsOn(Task* task);
// Links the HEX rows of the line before this one into the list before it.
void TaskInsertHexRows(Task* task, Line* line);
void TaskHexRowsOff(Task* task);

// ---------------------------------------------------------------------------
// Record buffers: scratch space of at least the record length plus 8 bytes.

char* TaskRecBufGet(Task* task);
void TaskRecBufRelease(Task* task, char* data);

// ---------------------------------------------------------------------------
// Display

void TaskSetFieldBar(Task* task, bool flag);

// ---------------------------------------------------------------------------
// Accessors: only those that answer for a missing task or profile, or do
// more than read or write a field. The rest of the task is read and written
// through its fields.

Session* TaskGetSession(Task* task);
FileProfile* TaskGetFileProfile(Task* task);
TaskFile* TaskGetFile(Task* task);
// The store every Line of the task comes from.
LineStore* TaskGetLineStore(Task* task);
std::string_view TaskGetPath(Task* task);
// The file's directory, ending with '/' ("" when the path has none).
std::string_view TaskDirectory(Task* task);
// The file's name without its directory, as titles and messages show it.
std::string_view TaskDisplayName(Task* task);
// The name of the task's file profile ("" when it has none).
std::string_view TaskFileProfileName(Task* task);
FindOperands* TaskGetFindOperands(Task* task);
int TaskGetFindOccurrence(Task* task);
PendingLineCommand* TaskGetFirstPendingLineCmd(Task* task);
Line* TaskGetTopLine(Task* task);
// Which pane of the task had the focus last.
int TaskGetFocusPane(Task* task);
// Asks for a whole repaint; the lines shown may have changed.
void TaskSetRepaintPending(Task* task, bool flag);
// Asks for the caret to be placed again at the next repaint.
void TaskSetCaretPending(Task* task, bool flag);

// The profile's values; a task without a profile answers the profile defaults.
int TaskGetBoundsLeft(Task* task);
int TaskGetBoundsRight(Task* task);
int TaskSetBoundsLeft(Task* task, int column);
int TaskSetBoundsRight(Task* task, int column);
int TaskGetCharsetFile(Task* task);
int TaskGetCharsetDisplay(Task* task);
ClrDef* TaskGetColorization(Task* task);
int TaskGetMaxRecLen(Task* task);
char TaskGetRecfm(Task* task);
int TaskGetOffset(Task* task);
int TaskGetNumberType(Task* task);
int* TaskGetTabStops(Task* task);
// Column 0 clears the stops; otherwise the slot the stop took, -1 when full.
int TaskAddTabStop(Task* task, int column);

// ---------------------------------------------------------------------------
// What the edit window's input handling reads and writes (defined in
// taskinput.cpp).

int TaskIsDragging(Task* task);
void TaskSetDragging(Task* task, bool flag);
// The last mouse press or release in the edit window (x a column, y a row).
void TaskSetLastMousePoint(Task* task, int x, int y);
// The scroll-bar positions (0..100) last set for the task.
int TaskGetLastVThumb(Task* task);
int TaskGetLastHThumb(Task* task);
// Where the cursor was when Home took it to the command field.
int TaskSetLastCursorLineNumber(Task* task, int number);
int TaskSetLastCursorColumn(Task* task, int column);
// The height of the rows that show a line.
int TaskGetFilledRowsHeight(Task* task);
// Lines opened by I or TE wait for ENTER (continuous insert).
int TaskIsInsertionOpen(Task* task);
