#include "dialogs/dialogs.h"

#include <cctype>

#include "core/filechooser.h"
#include "core/frames.h"
#include "core/message.h"
#include "core/varstore.h"
#include "core/interp.h"
#include "platform/dialog.h"


// ---------------------------------------------------------------------------
// Dialog show functions


// DLGTEST tries out any dialog's definition: the name of the dialog to show,
// and whether definitions are kept between runs.
void DlgDlgTestReply(Session* s) {
  VarSetValue(s, "ZCACHE.DIALOGS", VarGetValue(s, "DLGTEST.CACHE"));
  const std::string name(VarGetValue(s, "DLGTEST.NAME"));
  if (!name.empty()) DlgShow(s, name);
  // The tried dialog's frame, when it left one, else this dialog's: popping
  // it shows this dialog again, or what was there before.
  FramePop(s);
}

void DlgDlgTestShow(Session* s) {
  VarSetValue(s, "DLGTEST.CACHE", VarGetValue(s, "ZCACHE.DIALOGS"));
  if (DlgReplied(s, DlgShow(s, "DLGTEST"))) DlgDlgTestReply(s);
}

bool DlgReplied(Session* s, int outcome) {
  switch (outcome) {
    case kDlgEnded: return true;
    case kDlgHelp: WinPostCommand(s->mainWindow, 0, "HELP"); break;
    case kDlgReturn: break;
    default: FramePop(s); break;
  }
  return false;
}

void DlgSetPopup(Session* s, std::string_view dialog, std::initializer_list<std::string_view> items) {
  const std::string stem = std::string(dialog) + ".Popup.";
  VarSetValue(s, stem + "Reply", "");
  VarSetValue(s, stem + "0", std::to_string(items.size()));
  int n = 0;
  for (std::string_view item : items) VarSetValue(s, stem + std::to_string(++n), item);
}

// ---------------------------------------------------------------------------
// The file-open dialog

std::vector<std::string> OpenFileFilters(Session* s) {
  std::vector<std::string> filters;
  for (int n = 1; n <= 16; ++n) {
    std::string filter(VarGetValue(s, "ZFILTERS." + std::to_string(n)));
    if (!filter.empty()) filters.push_back(std::move(filter));
  }
  return filters;
}

std::string_view OpenFileFilterPattern(std::string_view filter) {
  const std::size_t blank = filter.rfind(' ');
  return blank == std::string_view::npos ? filter : filter.substr(blank + 1);
}

int OpenFileDialogFiles(Session* s, std::string_view title, std::string_view startDirectory,
                        std::string_view initialName, std::vector<std::string>& files, int* filterIndex,
                        bool* readOnly, bool multiple, bool readOnlyBox) {
  files.clear();
  FileChooserRequest request{.title = std::string(title),
                             .directory = std::string(startDirectory),
                             .initialName = std::string(initialName),
                             .filters = OpenFileFilters(s),
                             .filterIndex = filterIndex ? *filterIndex : 0,
                             .multiple = multiple,
                             .readOnlyBox = readOnlyBox && readOnly,
                             .readOnly = readOnly && *readOnly};
  FileChooserResult result = FileChooserRun(s, request);
  if (result.files.empty()) return kOpenFileCancelled;
  if (filterIndex) *filterIndex = result.filterIndex;
  if (request.readOnlyBox) *readOnly = result.readOnly;
  files = std::move(result.files);
  return files.size() == 1 ? kOpenFileChosen : kOpenFileSeveral;
}

int OpenFileDialog(Session* s, std::string_view title, std::string_view startDirectory,
                   std::string_view initialName, std::string& fileName, int* filterIndex, bool* readOnly,
                   bool readOnlyBox) {
  fileName.clear();
  std::vector<std::string> files;
  const int chosen =
      OpenFileDialogFiles(s, title, startDirectory, initialName, files, filterIndex, readOnly, false, readOnlyBox);
  if (chosen == kOpenFileChosen) fileName = files.front();
  return chosen;
}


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

DLGDEF* Running(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  return cache && !cache->running.empty() ? cache->running.back() : nullptr;
}

// The focus goes back into a running dialog; the control of its own that has
// it already (the one it had before a dialog over it came and went) keeps it.
void FocusRunning(WinId dialog) {
  if (dialog && !DialogFocusControl(dialog)) WinSetFocus(dialog);
}

// The dialog opens again when the loop delivers this, after the caller's reply
// has finished; one that is still running (a dialog over it has ended) is there already.
void ShowDialogAgain(Session* s, const DLGSTACKFRAME& frame) {
  DLGDEF* running = Running(s);
  if (running && std::string_view(running->name).substr(0, kFrameTextMax) == frame.argument) {
    FocusRunning(running->window);
    return;
  }
  WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(frame.argument));
}

// The current definition is the innermost running dialog while one runs.
void FocusDialog(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (cache && cache->current) FocusRunning(cache->current->window);
}

[[maybe_unused]] const bool kFrameRegistered = FrameKindRegister({"dialog", ShowDialogAgain, nullptr, FocusDialog, nullptr});

}  // namespace

// ---------------------------------------------------------------------------
// The dialogs and commands of this file

namespace {

const DialogName kDialogs[] = {
    {"ABOUT", DlgAboutShow},         {"BACKUP", DlgBackupShow},         {"COLORS", DlgColorsShow},
    {"COPYOBJ", DlgCopyObjShow},     {"DLGTEST", DlgDlgTestShow},
    {"FILTERS", DlgFiltersShow},     {"FILTERS2", DlgFilters2Show},     {"GENOPT", DlgGenOptShow},
    {"HELPTOC", DlgHelpTOCShow},
    {"KEYS", DlgKeysShow},           {"KEYSALT", DlgKeysAltShow},       {"KEYSATOZ", DlgKeysAtoZShow},
    {"KEYSBASE", DlgKeysBaseShow},   {"KEYSCTRL", DlgKeysCtrlShow},     {"KEYSENTER", DlgKeysEnterShow},
    {"KEYSSHFT", DlgKeysShftShow},   {"PATHS", DlgPathsShow},
    {"QRFELCMD", DlgQrfELcmdShow},   {"QRFEPCMD", DlgQrfEPcmdShow},     {"QRFFLCMD", DlgQrfFLcmdShow},
    {"QRFFPCMD", DlgQrfFPcmdShow},   {"QRFGPCMD", DlgQrfGPcmdShow},
    {"RENAMEOBJ", DlgRenameObjShow}, {"VARS", DlgVarsShow},             {"VARS2", DlgVars2Show},
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const DialogName& d : kDialogs) DialogRegister(d);
  // Any other name runs its definition, when there is one.
  DialogRegisterOther(DlgShowDefinition);
  GlobalCommandRegister(GlobalCmd::Help, [](Session* s, const PrimaryCommand& c) { HelpCommand(s, c.operands); });
  return true;
}();

}  // namespace
