// The dialog system as the rest of the program calls it: running a dialog by
// name, its cache of parsed definitions, the settings and help dialogs, the
// file-open dialog and the help command.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lists.h"
#include "core/message.h"
#include "core/session.h"
#include "dialogs/dlgdef.h"
#include "platform/window.h"


// ---------------------------------------------------------------------------
// Running a dialog

// Results of DlgShow.
enum : int {
  kDlgEnded = 0,     // a button, a commit or a popup choice ended it; the variables were read back
  kDlgHelp = 1,      // help was asked
  kDlgReturn = 2,    // RETURN was asked (already dealt with)
  kDlgClosed = 3,    // closed without a reply
  kDlgFailed = 4,    // failed; the message has been shown
};

// Runs the dialog of that name (its definition <name>.dlg along ZPATH.DIALOGS)
// modally, exchanging values through its named variables, and returns how it
// ended. On every outcome the dialog's frame is on top of the frame stack when
// it returns: pushed unless it was on top already, so that the caller pops
// exactly one frame after kDlgClosed and kDlgFailed.
// The field it starts in has its text selected, as a field reached by Tab has
// it, so that what is typed first replaces it.
int DlgShow(Session* s, std::string_view name);

// The next dialog shown starts in the object bound to this variable (as its
// VAR is stored: "COMPDIR.PATHB"), its text selected as a field reached by
// Tab has it, so that a value a reply refused comes back ready to be typed
// over. The next showing takes it, whether or not it has such an object.
void DlgStartAt(Session* s, std::string_view var);

// What every dialog with code of its own does with DlgShow's result: true
// after a reply (kDlgEnded), which the caller then acts on; else false, after
// HELP was posted to the main window for a help request, nothing for RETURN,
// and the dialog's frame was popped for kDlgClosed and kDlgFailed.
bool DlgReplied(Session* s, int outcome);

// The popup menu of a dialog's list (<dialog>.Popup.N, N from 1, and the count
// in .Popup.0), with no item chosen yet (.Popup.Reply empty).
void DlgSetPopup(Session* s, std::string_view dialog, std::initializer_list<std::string_view> items);

// Runs the definition of that name when ZPATH.DIALOGS holds one, as a dialog
// without code of its own does: after it, its frame is popped (or HELP is
// posted when help was asked). False, and nothing shown, when there is no
// such definition.
bool DlgShowDefinition(Session* s, std::string_view name);

// What one object's control holds.
struct DlgObjValue {
  std::string text;                 // INPUT and a MODIFIABLE COMBO's field; OUTPUT as shown; BUTTON's label as shown
  bool checked = false;             // CHECKBOX
  std::vector<std::string> items;   // LIST rows, COMBO entries
  std::vector<int> stemIndex;       // the stem item each of them came from (1-based)
  std::vector<char> selected;       // LIST: one flag per row
  int top = 0;                      // LIST: the first row shown
  int sel = -1;                     // COMBO: the chosen entry, -1 when none
};

// A reply of the scripted dialogs that tests install: how the user leaves the
// next dialog shown.
struct DlgReply {
  std::string dialog{};  // the dialog it answers, in capitals; "" for any
  // What the user leaves in the control bound to each variable (its VAR as
  // stored: "FIND.TEXT", "ZFLIST.SORT"): an INPUT's text, a CHECKBOX's "TRUE"
  // or "FALSE", the row of a LIST to select (a multi-selection list takes one
  // pair per row), the entry of a COMBO to choose (typed into a MODIFIABLE
  // one). A variable no control is bound to is set as it stands.
  std::vector<std::pair<std::string, std::string>> values{};
  std::string list{};   // the LIST the letter, popup choice or row is taken in (its VAR); "" the first with POPUP
  int row = 0;          // a row (from 1) selected in that list by its place, as among rows that read alike
  char letter = 0;      // a letter typed in that list
  int popupItem = 0;    // an item (1..16) chosen from that list's popup menu
  std::string button{};  // the label of the button pushed, as BtnPushed reports it
  // How the dialog ends: kDlgEnded commits (by the letter, the popup item, the
  // button, or else as the 3270 ENTER key does); kDlgHelp is F1, kDlgReturn
  // F4, kDlgClosed F3; kDlgFailed makes the dialog box fail.
  int outcome = kDlgEnded;
};
// From now on every dialog runs on these replies, one each, without a screen;
// a dialog shown with none left fails with a message.
void DlgScriptInstall(Session* s, std::vector<DlgReply> replies);
// Back to the screen; the replies left are dropped.
void DlgScriptRemove(Session* s);
// The replies not used yet.
int DlgScriptPending(const Session* s);

// The per-session cache of parsed definitions, kept in Session::dialog and
// created by the first dialog run.
struct DLGCACHE {
  ListHeader definitions;          // DLGDEF records
  DLGDEF* current = nullptr;       // the definition being shown or last shown
  std::vector<DLGDEF*> running;    // the dialogs running now, innermost last
  // The procedures the controls had before the dialog procedures took them, by kind.
  WindowProc buttonProc = nullptr, comboEditProc = nullptr, comboProc = nullptr, inputProc = nullptr,
             listProc = nullptr, separatorProc = nullptr, staticProc = nullptr;
  bool enterArmed = false;         // the right-hand Ctrl went down: the 3270 ENTER key is armed
  std::string startAt;             // DlgStartAt's variable, for the next dialog shown
  // The scripted run.
  bool scripted = false;
  std::vector<DlgReply> replies;   // the next first
  std::vector<std::vector<DlgObjValue>> scriptShown;  // per scripted dialog shown: what each object showed
  std::vector<std::string> scriptStart;  // per scripted dialog shown: the VAR of the object it started in
};

inline DLGCACHE* DlgCacheOf(const Session* s) { return s ? static_cast<DLGCACHE*>(s->dialog) : nullptr; }

// Frees the cached definition of that name (compared in capitals), so that the
// next DlgShow of it reads its definition file again. Nothing when the session
// has no cache or no such definition. A running dialog keeps its definition
// until it ends.
void DlgCacheDrop(Session* s, std::string_view name);
// Frees every cached definition (the dialog font changed).
void DlgCacheClear(Session* s);
// Frees the cache itself, as the session ends.
void DlgCacheDestroy(Session* s);

// What the controls of the innermost running dialog hold, into its variables.
void DlgReadBack(WinId anyControl);
// The same, then the dialog ends (kDlgEnded, or kDlgHelp after a "Help" button).
void DlgCommit(WinId anyControl);
// The keys of every dialog, for a key that went down in one of its controls:
// Home, F1 to F12 and the right-hand Ctrl as the 3270 ENTER key. False when it
// was used; true to pass it on.
bool DlgKeyDown(WinId control, const Msg& msg);
// The key-up check of the 3270 ENTER key; false when it was used.
bool DlgEnterKeyUp(WinId control, const Msg& msg);
// From the current object on, the first LIST becomes the current object, takes
// the focus and gets its caret on its first visible row.
void DlgListFind(Session* s);

// ---------------------------------------------------------------------------
// Dialog show functions: each sets its dialog's variables, runs the dialog and
// acts on the reply. The DIALOG command calls them by name.

void DlgAboutShow(Session* s);       // ABOUT
void DlgAliasCmdShow(Session* s);    // ALIASCMD
void DlgAEditCmdShow(Session* s);    // AEDITCMD
void DlgAliasPrfShow(Session* s);    // ALIASPRF
void DlgAEditPrfShow(Session* s);    // AEDITPRF
void DlgBackupShow(Session* s);      // BACKUP
void DlgColorsShow(Session* s);      // COLORS
// A "fg,bg" pair into Colors.<word>.FG and .BG (BG "" without a comma).
void DlgColorsSetPair(Session* s, std::string_view word, std::string_view pair);
void ClrPaletteChoose(Session* s);   // CLRPALETTE
void DlgCopyObjShow(Session* s);     // COPYOBJ
// The copy and rename dialogs of a configuration object, asked for under
// their title with the object's name as the one to copy or rename.
void DlgCopyObjOpen(Session* s, std::string_view title, std::string_view name);
void DlgRenameObjOpen(Session* s, std::string_view title, std::string_view name);
void DlgDlgTestShow(Session* s);     // DLGTEST
void DlgDlgTestReply(Session* s);    // shows the dialog named in DLGTEST.NAME
void DlgDrivListShow(Session* s);    // DRIVLIST
void DlgEdOptShow(Session* s);       // EDOPT
void DlgEdOptGenShow(Session* s);    // EDOPTGEN
void DlgExecMacroShow(Session* s);   // EXECMACRO
void DlgFiltersShow(Session* s);     // FILTERS
void DlgFilters2Show(Session* s);    // FILTERS2
void DlgFlistOptShow(Session* s);    // FLISTOPT
void DlgFontShow(Session* s);        // FONT
void DlgFontMenuShow(Session* s);    // FONTMENU
void DlgGenOptShow(Session* s);      // GENOPT
void DlgHelpTOCShow(Session* s);     // HELPTOC
void DlgKeysShow(Session* s);        // KEYS
void DlgKeysAltShow(Session* s);     // KEYSALT
void DlgKeysAtoZShow(Session* s);    // KEYSATOZ
void DlgKeysBaseShow(Session* s);    // KEYSBASE
void DlgKeysCtrlShow(Session* s);    // KEYSCTRL
void DlgKeysEnterShow(Session* s);   // KEYSENTER
void DlgKeysShftShow(Session* s);    // KEYSSHFT
void DlgPathsShow(Session* s);       // PATHS
// Whether every element of a ";"-separated list of paths exists; else 0
// after the message that names the first one that does not (an empty
// element included). An empty list is valid.
int PathListCheck(Session* s, std::string_view list);
void DlgQrfELcmdShow(Session* s);    // QRFELCMD
void DlgQrfEPcmdShow(Session* s);    // QRFEPCMD
void DlgQrfFLcmdShow(Session* s);    // QRFFLCMD
void DlgQrfFPcmdShow(Session* s);    // QRFFPCMD
void DlgQrfGPcmdShow(Session* s);    // QRFGPCMD
void DlgRenameObjShow(Session* s);   // RENAMEOBJ
void DlgVarsShow(Session* s);        // VARS
void DlgVars2Show(Session* s);       // VARS2
void DlgXcmdShow(Session* s);        // XCMD


// ---------------------------------------------------------------------------
// The file-open dialog and help

// Results of OpenFileDialog.
enum : int {
  kOpenFileCancelled = 0,
  kOpenFileChosen = 1,   // one file was chosen
  kOpenFileSeveral = 2,  // several files were chosen
};

// The filters the file-open dialog offers: the filled ones of ZFILTERS.1 to
// ZFILTERS.16 in slot order, each "description pattern".
std::vector<std::string> OpenFileFilters(Session* s);
// The pattern of a filter: the text after its last blank.
std::string_view OpenFileFilterPattern(std::string_view filter);

// The file-open dialog over the main window, offering OpenFileFilters. The
// files chosen (full paths, in the order chosen) go into `files`, emptied
// first; a typed name need not exist. `filterIndex`, when given, holds the
// filter offered first (from 1; 0 the first) and receives the one selected at
// the end. With `readOnlyBox` the read-only box is shown, starting as
// `readOnly` says and leaving its state there. Returns how many were chosen:
// kOpenFileCancelled, kOpenFileChosen or (with `multiple`) kOpenFileSeveral.
int OpenFileDialogFiles(Session* s, std::string_view title, std::string_view startDirectory,
                        std::string_view initialName, std::vector<std::string>& files, int* filterIndex,
                        bool* readOnly, bool multiple, bool readOnlyBox);
// The same for one file, into `fileName` (emptied first).
int OpenFileDialog(Session* s, std::string_view title, std::string_view startDirectory,
                   std::string_view initialName, std::string& fileName, int* filterIndex, bool* readOnly,
                   bool readOnlyBox);

// HELP with its operands (a command name, FAQ, LICENSE, README or CTAGS with a
// topic); without operands the help of the current context.
void HelpCommand(Session* s, std::string_view operands);
// Opens the help file (in the help directory) at its topic; with a sub-topic,
// at the first line after the topic that holds the sub-topic.
void HelpOpenTopic(Session* s, std::string_view file, std::string_view topic, std::string_view subTopic);

// ---------------------------------------------------------------------------
// Dialog units and font specifications

// Dialog units to cells, for a font whose character is `base` cells wide
// (high), 1 on our grid: a dialog unit is a quarter of a character across and
// an eighth down. Divisions truncate toward zero.
constexpr int DlgUnitsToCellsX(int units, int base) {
  return static_cast<int>((static_cast<long long>(units) * base + 2) / 4);
}
constexpr int DlgUnitsToCellsY(int units, int base) {
  return static_cast<int>((static_cast<long long>(units) * base + 4) / 8);
}
// And back: cells to dialog units, half a unit rounded up.
constexpr int DlgCellsToUnitsX(int cells, int base) {
  return static_cast<int>((4LL * cells + base / 2) / base);
}
constexpr int DlgCellsToUnitsY(int cells, int base) {
  return static_cast<int>((8LL * cells + base / 2) / base);
}

// Splits "face,size,style" at its first two commas. Missing parts are empty;
// nothing is trimmed; text after a third comma is dropped.
void DlgFontSpecSplit(std::string_view text, std::string& face, std::string& size, std::string& style);
