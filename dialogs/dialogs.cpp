#include "dialogs/dialogs.h"

#include <cctype>

#include "core/frames.h"
#include "core/message.h"
#include "core/varstore.h"
#include "core/interp.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Running a dialog

// The callers pop a frame after kDlgClosed and kDlgFailed, so once dialogs run
// for real the dialog's frame must be pushed before anything here can fail.
int DlgShow(Session* s, std::string_view name) {
  DlgNotAvailable(s, name);
  return kDlgFailed;
}

void DlgCacheDrop(Session* s, std::string_view name) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (!cache) return;
  for (void* p = ListFirst(&cache->definitions); p; p = ListNext(p)) {
    auto* def = static_cast<DLGDEF*>(p);
    if (!SameIgnoringCase(def->name, name)) continue;
    ListRemove(&cache->definitions, def);
    DlgFree(s, def);
    return;
  }
}

// ---------------------------------------------------------------------------
// Dialog show functions

void DlgAboutShow(Session* s) { DlgNotAvailable(s, "ABOUT"); }
void DlgBackupShow(Session* s) { DlgNotAvailable(s, "BACKUP"); }
void DlgColorsShow(Session* s) { DlgNotAvailable(s, "COLORS"); }
void DlgCopyObjShow(Session* s) { DlgNotAvailable(s, "COPYOBJ"); }
void DlgDlgTestShow(Session* s) { DlgNotAvailable(s, "DLGTEST"); }
void DlgDrivListShow(Session* s) { DlgNotAvailable(s, "DRIVLIST"); }
void DlgEdOptShow(Session* s) { DlgNotAvailable(s, "EDOPT"); }
void DlgEdOptGenShow(Session* s) { DlgNotAvailable(s, "EDOPTGEN"); }
void DlgExecMacroShow(Session* s) { DlgNotAvailable(s, "EXECMACRO"); }
void DlgFileOpenShow(Session* s) { DlgNotAvailable(s, "FILEOPEN"); }
void DlgFiltersShow(Session* s) { DlgNotAvailable(s, "FILTERS"); }
void DlgFilters2Show(Session* s) { DlgNotAvailable(s, "FILTERS2"); }
void DlgFlistOptShow(Session* s) { DlgNotAvailable(s, "FLISTOPT"); }
void DlgFlstOpenShow(Session* s) { DlgNotAvailable(s, "FLSTOPEN"); }
void DlgFontShow(Session* s) { DlgNotAvailable(s, "FONT"); }
void DlgFontMenuShow(Session* s) { DlgNotAvailable(s, "FONTMENU"); }
void DlgFPNewShow(Session* s) { DlgNotAvailable(s, "FPNEW"); }
void DlgFPTypeShow(Session* s) { DlgNotAvailable(s, "FPTYPE"); }
void DlgFPRecfmFShow(Session* s) { DlgNotAvailable(s, "FPRECFMF"); }
void DlgFPRecfmVShow(Session* s) { DlgNotAvailable(s, "FPRECFMV"); }
void DlgGenOptShow(Session* s) { DlgNotAvailable(s, "GENOPT"); }
void DlgHelpIxShow(Session* s) { DlgNotAvailable(s, "HELPIX"); }
void DlgHelpTOCShow(Session* s) { DlgNotAvailable(s, "HELPTOC"); }
void DlgKeysShow(Session* s) { DlgNotAvailable(s, "KEYS"); }
void DlgKeysAltShow(Session* s) { DlgNotAvailable(s, "KEYSALT"); }
void DlgKeysAtoZShow(Session* s) { DlgNotAvailable(s, "KEYSATOZ"); }
void DlgKeysBaseShow(Session* s) { DlgNotAvailable(s, "KEYSBASE"); }
void DlgKeysCtrlShow(Session* s) { DlgNotAvailable(s, "KEYSCTRL"); }
void DlgKeysEnterShow(Session* s) { DlgNotAvailable(s, "KEYSENTER"); }
void DlgKeysShftShow(Session* s) { DlgNotAvailable(s, "KEYSSHFT"); }
void DlgMultOpenShow(Session* s) { DlgNotAvailable(s, "MULTOPEN"); }
void DlgPathsShow(Session* s) { DlgNotAvailable(s, "PATHS"); }
void DlgQrfELcmdShow(Session* s) { DlgNotAvailable(s, "QRFELCMD"); }
void DlgQrfEPcmdShow(Session* s) { DlgNotAvailable(s, "QRFEPCMD"); }
void DlgQrfFLcmdShow(Session* s) { DlgNotAvailable(s, "QRFFLCMD"); }
void DlgQrfFPcmdShow(Session* s) { DlgNotAvailable(s, "QRFFPCMD"); }
void DlgQrfGPcmdShow(Session* s) { DlgNotAvailable(s, "QRFGPCMD"); }
void DlgRecentShow(Session* s) { DlgNotAvailable(s, "RECENT"); }
void DlgRenameObjShow(Session* s) { DlgNotAvailable(s, "RENAMEOBJ"); }
void DlgVarsShow(Session* s) { DlgNotAvailable(s, "VARS"); }
void DlgVars2Show(Session* s) { DlgNotAvailable(s, "VARS2"); }
void DlgXcmdShow(Session* s) { DlgNotAvailable(s, "XCMD"); }
void DlgXKeybrdShow(Session* s) { DlgNotAvailable(s, "XKEYBRD"); }

// IMPORT reads ZIMPORTPARMS after the dialog: it must never find an operand
// that this dialog did not leave there.
void DlgImportShow(Session* s) {
  VarSetValue(s, "ZIMPORTPARMS", "");
  DlgNotAvailable(s, "IMPORT");
}

// ---------------------------------------------------------------------------
// File profiles, listings of configuration files

void FPEditBegin(Session* s, std::string_view) { ShowNotAvailable(s, "Editing file profiles"); }


// ---------------------------------------------------------------------------
// The file-open dialog and help

int OpenFileDialog(Session* s, std::string_view, std::string_view, std::string_view, std::string& fileName, int*,
                   bool*, std::size_t, bool, bool) {
  fileName.clear();
  ShowNotAvailable(s, "The file-open dialog");
  return kOpenFileCancelled;
}

void FileOpenCod(Session* s) { ShowNotAvailable(s, "The file-open dialog"); }

void HelpCommand(Session* s, std::string_view) { ShowNotAvailable(s, "Help"); }

// ---------------------------------------------------------------------------
// Font specifications

void DlgFontSpecSplit(std::string_view text, std::string& face, std::string& size, std::string& style) {
  std::string* parts[] = {&face, &size, &style};
  for (std::string* part : parts) part->clear();
  for (std::string* part : parts) {
    size_t comma = text.find(',');
    *part = std::string(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

// ---------------------------------------------------------------------------
// The frame of a dialog

namespace {

// The dialog opens again when the loop delivers this, after the caller's reply has finished.
void ShowDialogAgain(Session* s, const DLGSTACKFRAME& frame) {
  WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(frame.argument));
}

void FocusDialog(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (cache && cache->current) WinSetFocus(cache->current->window);
}

[[maybe_unused]] const bool kFrameRegistered = FrameKindRegister({"dialog", ShowDialogAgain, nullptr, FocusDialog, nullptr});

}  // namespace

// ---------------------------------------------------------------------------
// The dialogs and commands of this file

namespace {

const DialogName kDialogs[] = {
    {"ABOUT", DlgAboutShow},         {"BACKUP", DlgBackupShow},         {"COLORS", DlgColorsShow},
    {"COPYOBJ", DlgCopyObjShow},     {"DLGTEST", DlgDlgTestShow},       {"DRIVLIST", DlgDrivListShow},
    {"EDOPT", DlgEdOptShow},         {"EDOPTGEN", DlgEdOptGenShow},     {"EXECMACRO", DlgExecMacroShow},
    {"FILEOPEN", DlgFileOpenShow},   {"FILTERS", DlgFiltersShow},       {"FILTERS2", DlgFilters2Show},
    {"FLISTOPT", DlgFlistOptShow},   {"FLSTOPEN", DlgFlstOpenShow},     {"FONT", DlgFontShow},
    {"FONTMENU", DlgFontMenuShow},   {"FPNEW", DlgFPNewShow},           {"FPTYPE", DlgFPTypeShow},
    {"FPRECFMF", DlgFPRecfmFShow},   {"FPRECFMV", DlgFPRecfmVShow},     {"GENOPT", DlgGenOptShow},
    {"HELPIX", DlgHelpIxShow},       {"HELPTOC", DlgHelpTOCShow},       {"IMPORT", DlgImportShow},
    {"KEYS", DlgKeysShow},           {"KEYSALT", DlgKeysAltShow},       {"KEYSATOZ", DlgKeysAtoZShow},
    {"KEYSBASE", DlgKeysBaseShow},   {"KEYSCTRL", DlgKeysCtrlShow},     {"KEYSENTER", DlgKeysEnterShow},
    {"KEYSSHFT", DlgKeysShftShow},   {"MULTOPEN", DlgMultOpenShow},     {"PATHS", DlgPathsShow},
    {"QRFELCMD", DlgQrfELcmdShow},   {"QRFEPCMD", DlgQrfEPcmdShow},     {"QRFFLCMD", DlgQrfFLcmdShow},
    {"QRFFPCMD", DlgQrfFPcmdShow},   {"QRFGPCMD", DlgQrfGPcmdShow},     {"RECENT", DlgRecentShow},
    {"RENAMEOBJ", DlgRenameObjShow}, {"VARS", DlgVarsShow},             {"VARS2", DlgVars2Show},
    {"XCMD", DlgXcmdShow},           {"XKEYBRD", DlgXKeybrdShow},
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const DialogName& d : kDialogs) DialogRegister(d);
  GlobalCommandRegister(GlobalCmd::FileOpenCod, [](Session* s, const PrimaryCommand&) { FileOpenCod(s); });
  GlobalCommandRegister(GlobalCmd::Help, [](Session* s, const PrimaryCommand& c) { HelpCommand(s, c.operands); });
  return true;
}();

}  // namespace
