// The dialog system as the rest of the program calls it: running a dialog by
// name, its cache of parsed definitions, the settings and help dialogs, the
// file-open dialog and the help command.
//
// The dialog engine (definition files, layout, the dialog procedure) is not in
// this version yet. Until it is, every dialog and the help tell the user so in
// a message box; the pure helpers below are complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/lists.h"
#include "core/message.h"
#include "core/session.h"
#include "dialogs/dlgdef.h"
#include "platform/window.h"


// ---------------------------------------------------------------------------
// Running a dialog

// Results of DlgShow.
enum : int {
  kDlgEnded = 0,     // a button, a commit or a popup choice ended it
  kDlgHelp = 1,      // help was asked
  kDlgReturn = 2,    // RETURN was asked (already dealt with)
  kDlgClosed = 3,    // closed without a reply
  kDlgFailed = 4,    // failed; the message has been shown
};

// Runs the dialog of that name modally, exchanging values through its named
// variables. For now it reports that the dialog is not available and returns
// kDlgFailed.
int DlgShow(Session* s, std::string_view name);

// The per-session cache of parsed definitions, kept in Session::dialog and
// created by the first dialog run.
struct DLGCACHE {
  ListHeader definitions;     // DLGDEF records
  DLGDEF* current = nullptr;  // the definition being shown or last shown
};

inline DLGCACHE* DlgCacheOf(const Session* s) { return s ? static_cast<DLGCACHE*>(s->dialog) : nullptr; }

// Frees the cached definition of that name (compared in capitals), so that the
// next DlgShow of it reads its definition file again. Nothing when the session
// has no cache or no such definition.
void DlgCacheDrop(Session* s, std::string_view name);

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
void DlgCopyObjShow(Session* s);     // COPYOBJ
void DlgDlgTestShow(Session* s);     // DLGTEST
void DlgDrivListShow(Session* s);    // DRIVLIST
void DlgEdOptShow(Session* s);       // EDOPT
void DlgEdOptGenShow(Session* s);    // EDOPTGEN
void DlgExecMacroShow(Session* s);   // EXECMACRO
void DlgFileOpenShow(Session* s);    // FILEOPEN
void DlgFiltersShow(Session* s);     // FILTERS
void DlgFilters2Show(Session* s);    // FILTERS2
void DlgFlistOptShow(Session* s);    // FLISTOPT
void DlgFlstOpenShow(Session* s);    // FLSTOPEN
void DlgFontShow(Session* s);        // FONT
void DlgFontMenuShow(Session* s);    // FONTMENU
void DlgFPNewShow(Session* s);       // FPNEW
void DlgFPTypeShow(Session* s);      // FPTYPE
void DlgFPRecfmFShow(Session* s);    // FPRECFMF
void DlgFPRecfmVShow(Session* s);    // FPRECFMV
void DlgGenOptShow(Session* s);      // GENOPT
void DlgHelpIxShow(Session* s);      // HELPIX
void DlgHelpTOCShow(Session* s);     // HELPTOC
// IMPORT: leaves the IMPORT operand in ZIMPORTPARMS, "" when none was given.
void DlgImportShow(Session* s);
void DlgKeysShow(Session* s);        // KEYS
void DlgKeysAltShow(Session* s);     // KEYSALT
void DlgKeysAtoZShow(Session* s);    // KEYSATOZ
void DlgKeysBaseShow(Session* s);    // KEYSBASE
void DlgKeysCtrlShow(Session* s);    // KEYSCTRL
void DlgKeysEnterShow(Session* s);   // KEYSENTER
void DlgKeysShftShow(Session* s);    // KEYSSHFT
void DlgMultOpenShow(Session* s);    // MULTOPEN
void DlgPathsShow(Session* s);       // PATHS
void DlgQrfELcmdShow(Session* s);    // QRFELCMD
void DlgQrfEPcmdShow(Session* s);    // QRFEPCMD
void DlgQrfFLcmdShow(Session* s);    // QRFFLCMD
void DlgQrfFPcmdShow(Session* s);    // QRFFPCMD
void DlgQrfGPcmdShow(Session* s);    // QRFGPCMD
void DlgRecentShow(Session* s);      // RECENT
void DlgRenameObjShow(Session* s);   // RENAMEOBJ
void DlgVarsShow(Session* s);        // VARS
void DlgVars2Show(Session* s);       // VARS2
void DlgXcmdShow(Session* s);        // XCMD
void DlgXKeybrdShow(Session* s);     // XKEYBRD

// ---------------------------------------------------------------------------
// File profiles, listings of configuration files

// Opens the file-profile editor on the named profile (the FPRECFMV or FPRECFMF
// dialog); refuses while another profile is being edited.
void FPEditBegin(Session* s, std::string_view profileName);


// ---------------------------------------------------------------------------
// The file-open dialog and help

// Results of OpenFileDialog.
enum : int {
  kOpenFileCancelled = 0,
  kOpenFileChosen = 1,    // a file name was chosen
  kOpenFilePathOnly = 2,  // only the path field was filled
};

// The file-open dialog owned by the main window, with a filter list from
// ZFILTERS.1 to ZFILTERS.16. `fileName` starts empty and receives the chosen
// full path (at most maxLength characters). `readOnly`, when given, receives
// the state of the read-only box; without it, or with `readOnlyBox` false, the
// box is hidden.
int OpenFileDialog(Session* s, std::string_view title, std::string_view startDirectory,
                   std::string_view initialName, std::string& fileName, int* filterIndex, bool* readOnly,
                   std::size_t maxLength, bool multiSelect, bool readOnlyBox);

// FILEOPENCOD: the file-open dialog starting in ZLAST.COD.PATH with the name
// ZLAST.COD.NAME; each chosen file is opened for edit, or browse when ZBROWSE
// is "TRUE".
void FileOpenCod(Session* s);

// HELP with its operands (a command name, FAQ, LICENSE, README or CTAGS with a
// topic); without operands the help of the current context.
void HelpCommand(Session* s, std::string_view operands);

// ---------------------------------------------------------------------------
// Dialog units and font specifications

// Dialog units to pixels of a font whose character is `base` wide (high):
// a dialog unit is a quarter of a character across and an eighth down.
// Divisions truncate toward zero.
constexpr int DlgUnitsToPixelsX(int units, int base) {
  return static_cast<int>((static_cast<long long>(units) * base + 2) / 4);
}
constexpr int DlgUnitsToPixelsY(int units, int base) {
  return static_cast<int>((static_cast<long long>(units) * base + 4) / 8);
}
// And back: pixels of such a font to dialog units, half a unit rounded up.
constexpr int DlgPixelsToUnitsX(int pixels, int base) {
  return static_cast<int>((4LL * pixels + base / 2) / base);
}
constexpr int DlgPixelsToUnitsY(int pixels, int base) {
  return static_cast<int>((8LL * pixels + base / 2) / base);
}

// Splits "face,size,style" at its first two commas. Missing parts are empty;
// nothing is trimmed; text after a third comma is dropped.
void DlgFontSpecSplit(std::string_view text, std::string& face, std::string& size, std::string& style);
