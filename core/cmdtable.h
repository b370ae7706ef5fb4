// One row of a primary-command table. The global, edit and file-list tables are
// arrays of these in alphabetical order of the names, ended by a row whose name
// is the empty text.
#pragma once

#include <string_view>

struct Session;

struct CommandTableEntry {
  const char* name;  // upper case
  int id;            // the code the interpreter dispatches on
  int flag;          // 1: listed in the quick-reference help; 0: internal
};

// The commands of the global interpreter, by id (the ids are not in the
// alphabetical order of the table).
enum class GlobalCmd : int {
  About = 1, AliasCmd = 2, AliasPrf = 3, Backup = 4, Browse = 5, CloseAll = 6, Colors = 7,
  Compare = 8, CompareDir = 9, Convert = 10, Defaults = 11, Dialog = 12, DialogTest = 13,
  DriveList = 14, Edit = 15, End = 16, Exit = 17, FileList = 18, Open = 19, FileOpenCod = 20,
  FileScan = 21, Filters = 22, FlistOpen = 23, FlistOptions = 24, Function = 25, GenOptions = 26,
  Help = 27, Keys = 28, MultiList = 29, New = 30, Paths = 31, PcmdEdit = 32, PcmdFileList = 33,
  PfShow = 34, PrintSetup = 35, PrintStyle = 36, Profiles = 37, ProjectList = 38, Redit = 39,
  Retrieve = 40, Return = 41, SplitF = 42, SplitH = 43, SplitV = 44, Swap = 45, SwapBack = 46,
  System = 47, WinOverlay = 48, WinOverlayFull = 49, WinStepH = 50, WinTileH = 51, WinStepV = 52,
  WinTileV = 53, UserCmd = 54,
};

inline constexpr int kGlobalCommandRows = 54;
// The global commands and the end row.
extern const CommandTableEntry GlobalCommandTable[kGlobalCommandRows + 1];

// Verbs longer than this are never found.
inline constexpr int kCommandVerbMax = 31;

// The row index (not the id) of a word in a table, or -1. The word is first
// replaced by the command of the session's command alias of that name.
int LookupCommand(Session* s, const CommandTableEntry* table, std::string_view word);

// The interpreters whose tables live above core.
enum class CommandTableKind { Edit, FileList };

// Registers another interpreter's table for IsPrimaryCommand and
// CommandTableOf; the subsystem that owns the table registers it from its own
// file, at namespace scope:
//   [[maybe_unused]] const bool kRegistered = CommandTableRegister(EditCommandTable, CommandTableKind::Edit);
bool CommandTableRegister(const CommandTableEntry* table, CommandTableKind kind);
// The registered table of that interpreter; null when none is.
const CommandTableEntry* CommandTableOf(CommandTableKind kind);

// 1 when the word (in upper case) is a command or a command alias of the
// global interpreter or of a registered one (the edit and the file-list
// interpreters), else 0.
int IsPrimaryCommand(Session* s, std::string_view word);
