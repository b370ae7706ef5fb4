// The command ids: every menu item, toolbar button, key of the edit area and
// message between sessions names its action by one of these numbers. The
// numbers are fixed: profiles, macros and other sessions send them.
//
// One table says what each id does: the text the main window runs for it
// through the global interpreter, the text the edit area runs for the current
// task, its menu label, its toolbar glyph and tooltip, and when its menu item
// is enabled. The menu bar (mainwnd.h), the toolbar, the menu enabling, the
// main window and the edit area's dispatcher all read it.
#pragma once

#include <span>
#include <string_view>

enum class CommandId : int {
  None = 0,
  // The edit area's cursor and typing actions.
  CursorUp = 1,
  CursorDown = 2,
  CursorLeft = 3,
  CursorRight = 4,
  CursorFirstRow = 5,
  CursorLastRow = 6,
  WordLeft = 7,
  WordRight = 8,
  Backspace = 9,
  BackTab = 10,
  DelEol = 11,
  DeleteChar = 13,
  LineEnd = 14,
  NewLine = 16,
  Tab = 17,
  // Fixed command texts.
  AliasCommands = 101,
  AliasProfiles = 102,
  BackupPaths = 103,
  Bottom = 104,
  Cancel = 105,
  Change = 106,
  CloseAll = 107,
  ColorPalette = 108,
  EditColors = 109,
  SourceColors = 110,
  ColsPaste = 111,
  CompareFiles = 112,
  CompareDirectories = 113,
  UserCompile = 114,
  ConvertFile = 115,
  Copy = 116,
  Cut = 117,
  DoubleClick = 118,
  Delete = 119,
  DisplayDialog = 120,
  Down = 121,
  DriveList = 122,
  EditVariables = 123,
  FontForEdit = 124,
  EditorOptions = 125,
  PopupOptions = 126,
  Close = 127,
  EnterKey = 128,
  Exclude = 129,
  ExecuteMacro = 130,
  Exit = 131,
  Export = 132,
  Open = 133,
  ScanFile = 134,
  Filters = 135,
  Find = 136,
  FileList = 137,
  FileListOptions = 138,
  DialogFont = 139,
  EditFont = 140,
  PrintFont = 141,
  GeneralOptions = 142,
  Help = 143,
  Import = 144,
  PfKeys1 = 145,
  PfKeys13 = 146,
  PfKeys25 = 147,
  PfKeys37 = 148,
  CtrlKeys = 149,
  EnterKeyOptions = 150,
  Left = 151,
  Locate = 152,
  Match = 153,
  MultiList = 154,
  New = 155,
  Paste = 156,
  Paths = 157,
  PrimaryOptions = 158,
  Print = 159,
  PrintSetup = 160,
  PrintStyle = 161,
  FileProfiles = 162,
  ProjectList = 163,
  RepeatChange = 164,
  RecentList = 165,
  Repeat = 166,
  Reset = 167,
  RestoreDefaults = 168,
  RepeatFind = 169,
  Right = 170,
  UserRun = 171,
  Save = 172,
  SaveAs = 173,
  SelectAll = 174,
  SelectToLineEnd = 175,
  StatusLineOptions = 176,
  Split = 177,
  NextWindow = 178,
  PrevWindow = 179,
  Top = 181,
  Undo = 182,
  Up = 183,
  UserCommands = 184,
  Vars = 185,
  Overlay = 186,
  OverlayFull = 187,
  StepHorizontal = 188,
  TileHorizontal = 189,
  StepVertical = 190,
  TileVertical = 191,
  QuickRefEditPrimary = 200,
  QuickRefEditLine = 201,
  QuickRefGeneral = 202,
  QuickRefListPrimary = 203,
  QuickRefListLine = 204,
  HelpContents = 205,
  HelpSearch = 206,
  HelpFaq = 207,
  HelpLicense = 208,
  About = 209,
  ReadmeChanges = 220,
  ReadmeGeneral = 221,
  ReadmeNetwork = 222,
  ReadmeMicroFocus = 223,
  CtagsReadme = 230,
  CtagsLicense = 231,
  CtagsOptions = 232,
  CtagsSource = 233,
  // Ranges: the user entries of the edit popup menu, the recent files of the
  // File menu and the sessions of the Window menu.
  PopupFirst = 241,
  PopupLast = 252,
  RecentFirst = 290,
  RecentLast = 297,
  SessionFirst = 300,
  SessionLast = 331,
  // Sent by any session: rebuild the Window menu; refresh the title.
  WindowMenu = 340,
  Retitle = 341,
  // A command text typed in the command field.
  TypedCommand = 342,
};

// The number an id travels as in a command message or a menu item.
constexpr int IdNumber(CommandId id) { return static_cast<int>(id); }
constexpr bool IdInRange(int id, CommandId first, CommandId last) {
  return id >= IdNumber(first) && id <= IdNumber(last);
}

// When a menu item can be chosen.
enum class Enabled {
  Always,
  WithTask,        // a file is open for edit or browse
  WithPartners,    // at least two sessions run and cooperate
  WithOnePartner,  // exactly two sessions run and cooperate
};
bool CommandIsEnabled(Enabled when, bool task, int sessions, bool cooperation);

struct CommandRow {
  CommandId id = CommandId::None;
  // What the main window runs through the global interpreter; an id without
  // one goes on to the edit area when a file is open.
  std::string_view global{};
  // Set first in ZFONTCONTEXT, for the font dialog.
  std::string_view fontContext{};
  // What the edit area runs for the current task (the scroll ids add an amount).
  std::string_view edit{};
  std::string_view label{};  // the menu item's text, "" for an id no menu shows
  Enabled enabled = Enabled::Always;
  std::string_view glyph{}, tooltip{};  // the toolbar button's
};

std::span<const CommandRow> CommandTable();
// The row of an id; null for an id without one.
const CommandRow* CommandFind(int id);
inline const CommandRow* CommandFind(CommandId id) { return CommandFind(IdNumber(id)); }
