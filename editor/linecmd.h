// Line commands: what is typed in the line-command areas of the prefix column
// (D, I3, CC, A, .LBL ...). Each line typed on is remembered as a pending line
// command of the task; ProcessLineCommands reads the areas, pairs the ends of
// block commands and the copy and move sources with their destinations,
// refuses conflicting commands and carries out the rest through the line
// operations of lineops.h.
//
// Block ends, destinations and single-line copy, move and overlay ranges stay
// in the task (Task::blockEnds, Task::blockCounts) across ENTERs until the
// block is carried out, one of its lines is deleted or RESET clears them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "document/line.h"
#include "editor/task.h"

struct Session;

inline constexpr int kLineCmdCountMax = 99999;
inline constexpr int kColsRulerMax = 9999;

enum class LineCmdCode : int {
  Label = 0,
  ColShiftLeft, ColShiftLeftBlock, ColShiftRight, ColShiftRightBlock,
  DataShiftLeft, DataShiftLeftBlock, DataShiftRight, DataShiftRightBlock,
  After, Before, Bnds, Copy, CopyBlock, Cols, Delete, DeleteBlock, First, Insert, Last,
  Lower, LowerBlock, Move, MoveBlock, Mask, MakeData, MakeDataBlock, Overlay, OverlayBlock,
  Repeat, RepeatBlock, Show, Tabs, TextEntry, TextFlow, TextJoin, TextSplit,
  Upper, UpperBlock, Exclude, ExcludeBlock, Select, SelectBlock,
};

struct LineCommandTableEntry {
  std::string_view name;
  LineCmdCode code;
  bool allowedInBrowse;
};

inline constexpr int kLineCommandRows = 51;

// Searched from the top for the first row whose name equals the command name;
// a name beginning with '.' takes the first row. The row after the last has
// an empty name.
inline constexpr std::array<LineCommandTableEntry, kLineCommandRows + 1> LineCommandTable{{
    {".", LineCmdCode::Label, true},
    {"(", LineCmdCode::ColShiftLeft, false},
    {"((", LineCmdCode::ColShiftLeftBlock, false},
    {")", LineCmdCode::ColShiftRight, false},
    {"))", LineCmdCode::ColShiftRightBlock, false},
    {"<", LineCmdCode::DataShiftLeft, false},
    {"<<", LineCmdCode::DataShiftLeftBlock, false},
    {">", LineCmdCode::DataShiftRight, false},
    {">>", LineCmdCode::DataShiftRightBlock, false},
    {"A", LineCmdCode::After, false},
    {"B", LineCmdCode::Before, false},
    {"BN", LineCmdCode::Bnds, false},
    {"BND", LineCmdCode::Bnds, false},
    {"BNDS", LineCmdCode::Bnds, false},
    {"C", LineCmdCode::Copy, true},
    {"CC", LineCmdCode::CopyBlock, true},
    {"CO", LineCmdCode::Cols, true},
    {"COL", LineCmdCode::Cols, true},
    {"COLS", LineCmdCode::Cols, true},
    {"D", LineCmdCode::Delete, false},
    {"DD", LineCmdCode::DeleteBlock, false},
    {"F", LineCmdCode::First, true},
    {"I", LineCmdCode::Insert, false},
    {"L", LineCmdCode::Last, true},
    {"LC", LineCmdCode::Lower, false},
    {"LCC", LineCmdCode::LowerBlock, false},
    {"M", LineCmdCode::Move, false},
    {"MM", LineCmdCode::MoveBlock, false},
    {"MA", LineCmdCode::Mask, false},
    {"MAS", LineCmdCode::Mask, false},
    {"MASK", LineCmdCode::Mask, false},
    {"MD", LineCmdCode::MakeData, false},
    {"MDD", LineCmdCode::MakeDataBlock, false},
    {"O", LineCmdCode::Overlay, false},
    {"OO", LineCmdCode::OverlayBlock, false},
    {"R", LineCmdCode::Repeat, false},
    {"RR", LineCmdCode::RepeatBlock, false},
    {"S", LineCmdCode::Show, true},
    {"TA", LineCmdCode::Tabs, false},
    {"TAB", LineCmdCode::Tabs, false},
    {"TABS", LineCmdCode::Tabs, false},
    {"TE", LineCmdCode::TextEntry, false},
    {"TF", LineCmdCode::TextFlow, false},
    {"TJ", LineCmdCode::TextJoin, false},
    {"TS", LineCmdCode::TextSplit, false},
    {"UC", LineCmdCode::Upper, false},
    {"UCC", LineCmdCode::UpperBlock, false},
    {"X", LineCmdCode::Exclude, true},
    {"XX", LineCmdCode::ExcludeBlock, true},
    {"Z", LineCmdCode::Select, true},
    {"ZZ", LineCmdCode::SelectBlock, true},
    {"", LineCmdCode::Label, false},
}};

// The table row of a command name, null when there is none.
const LineCommandTableEntry* LineCommandLookup(std::string_view name);

// Reads and carries out the pending line commands of the task; the number
// of commands carried out or taken in this pass.
int ProcessLineCommands(Task* task);
// One command: 0 when done, remembered or waiting; -1 when refused (the
// message has been shown).
int DispatchLineCommand(Task* task, const LineCommandTableEntry* row, PendingLineCommand* entry);
// Pairs a block end with the other end of its kind and runs the block when
// both are known: 0, or -1 when refused. *ran receives the block handler's
// result when it ran (0 carried out, 1 still waiting), else -1.
int PairBlockLineCommand(Task* task, PendingLineCommand* entry, BlockKind kind, int* ran = nullptr);

// The checks return 1 after showing their message when the command
// conflicts with what is pending, else 0.
int LineCmdCheckConflicts(Task* task, Line* line, std::string_view name);
int LineCmdCheckDestination(Task* task, Line* line, std::string_view name);
int LineCmdCheckOverlap(Task* task, Line* first, Line* last, std::string_view name);
int LineCmdPendingConflict(Task* task, Line* line, std::string_view name);
void LineCmdConflictMessage(Task* task, std::string_view name, std::string_view other, int line, int otherLine);

// The last line of the range the entry's count covers (the whole file is
// loaded first).
Line* LineCmdCountEnd(Task* task, PendingLineCommand* entry);

// Block handlers: 0 when carried out, 1 while the kind still lacks an end,
// a partner or a destination.
int LineCmdColShiftLeft(Task* task);
int LineCmdColShiftRight(Task* task);
int LineCmdDataShiftLeft(Task* task);
int LineCmdDataShiftRight(Task* task);
int LineCmdCopyBlock(Task* task);
int LineCmdDeleteBlock(Task* task);
int LineCmdLowerBlock(Task* task);
int LineCmdUpperBlock(Task* task);
int LineCmdMoveBlock(Task* task);
int LineCmdMakeDataBlock(Task* task);
int LineCmdOverlayBlock(Task* task);
int LineCmdRepeatBlock(Task* task);
int LineCmdExcludeBlock(Task* task);
int LineCmdSelectBlock(Task* task);

// n lines after the line, filled from the profile's mask. Returns the first
// new line (null when none); *lastOut receives the last.
Line* LineCmdInsertLines(Task* task, Line* line, int n, Line** lastOut = nullptr);
// Upper-cases the label name and takes it off whatever line carries it.
void LineCmdSetLabel(Task* task, std::string_view name);
// Positions the window of the current task after F, L, S, X and XX.
void LineCmdFinish(Session* s);
// The COLS ruler "----+----10---+----20..." of width columns (at most 9,999)
// into the buffer; the width written, 0 without a buffer.
int ColsRulerBuild(Session* s, std::string* buffer, int width);

int PendingLineCmdAny(Task* task);
// A line-command area was typed on: the line stops being a pending block end
// or destination, and is entered in the pending list unless it is there
// already or its area is blank.
void PendingLineCmdAdd(Task* task, Line* line);
