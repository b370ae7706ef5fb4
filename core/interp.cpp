// The global interpreter: every command text that is not an edit-task or
// file-list command ends here, typed, chosen from a menu, mapped to a key,
// posted by a dialog or given on the command line.
#include "core/interp.h"

#include "core/text.h"
#include "platform/combobox.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/history.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/editcmd.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/os.h"

namespace {

bool TopFrameIs(const Session* s, std::string_view kind) { return FrameKindIs(SessionGetTopFrame(s), kind); }

// The directory of the current file list, "" when there is no listing.
std::string FileListDirectory(const Session* s) {
  const FileListView* view = SessionGetFileList(s);
  return view && view->dirList ? view->dirList->baseDirectory : std::string();
}

// Commands whose work is not in this version yet.
void CommandNotAvailable(Session* s, std::string_view name) {
  ShowNotAvailable(s, "Command '" + std::string(name) + "'");
}

// The open dialog of the session's choice: the common one (ZCOD) or the file-list one.
void OpenDialog(Session* s) {
  if (VarIsTrue(s, "ZCOD")) {
    FileOpenCod(s);
  } else {
    DlgFlstOpenShow(s);
  }
}

// Where the first wildcard of a path is; npos for a path without one.
std::size_t WildcardAt(std::string_view path) { return path.find_first_of("*?"); }

// OPEN of a full path: a directory, or a directory and a pattern. 0, or -1
// after a message when the path names neither.
int OpenList(Session* s, const std::string& path) {
  std::string directory, pattern;
  std::size_t wild = WildcardAt(path);
  if (wild != std::string::npos) {
    std::size_t slash = path.rfind('/', wild);
    std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    directory = path.substr(0, cut);
    pattern = path.substr(cut);
  } else if (PathIsDirectory(s, path)) {
    directory = path;
    pattern = "*.*";
  } else {
    ShowMessage(s, "OPEN parameter must specify directory, use EDIT or BROWSE for files.", 1);
    return -1;
  }
  if (VarIsTrue(s, "ZCOD")) {
    VarSetValue(s, "ZLAST.COD.PATH", directory);
    VarSetValue(s, "ZLAST.COD.NAME", pattern);
    FileOpenCod(s);
  } else {
    VarSetValue(s, "ZFLIST.PATH", directory);
    VarSetValue(s, "ZFLIST.TYPE", pattern);
    WinPostCommand(s->mainWindow, 0, "FILELIST NEW");
  }
  return 0;
}

void OpenCommand(Session* s, const PrimaryCommand& c) {
  if (c.operands.empty()) {
    OpenDialog(s);
    return;
  }
  OpenList(s, CommandOperandPath(s, c.operands));
}

void BrowseOrEdit(Session* s, const PrimaryCommand& c, bool browse) {
  if (c.operands.empty()) {
    VarSetValue(s, "ZBROWSE", browse ? "TRUE" : "FALSE");
    OpenDialog(s);
    return;
  }
  OpenPath(s, CommandOperandPath(s, c.operands), browse);
}

// Commands that act on other sessions or arrange windows need cooperation.
bool CooperationOn(Session* s, std::string_view name) {
  if (s->cooperation) return true;
  CooperationOffMessage(s, name);
  return false;
}

void BackupCommand(Session* s, const PrimaryCommand& c) {
  if (c.word2.empty()) {
    ShowMessage(s, "BACKUP command requires 1 parameter: P1=[ ALWAYS | NEVER | FILEPROF ]", 1);
  } else if (c.word2 == "ALWAYS" || c.word2 == "NEVER" || c.word2 == "FILEPROF") {
    VarSetValue(s, "ZBACKUP", c.word2);
  } else {
    ShowMessage(s, "BACKUP mode must be one of: ALWAYS, NEVER, FILEPROF", 1);
  }
}

void CloseAllCommand(Session* s, std::string_view name) {
  if (s->registry && CooperationOn(s, name)) RegistryCloseAll(s->registry);
}

void EndCommand(Session* s) {
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) {
    SessionClose(s);
  } else if (FrameKindIs(top, "task")) {
    if (Task* task = SessionGetCurrentTask(s)) EndTask(task);
  } else if (FrameKindIs(top, "filelist")) {
    FileListEnd(s);
  }
}

void ExitCommand(Session* s) {
  Msg close;
  close.kind = MsgKind::Close;
  WinPost(s->mainWindow, std::move(close));
}

void FileListSubCommand(Session* s, const PrimaryCommand& c) {
  if (c.word2 == "NEW") {
    FileListCreate(s, 1);
  } else if (c.word2 == "OPEN") {
    FileListRunLineCommands(s);
  } else if (c.word2 == "RESIZE") {
    FileListLayout(s);
    FileListLayoutColumns(s);
    FileListSetTitle(s);
    if (TopFrameIs(s, "filelist")) {
      FileListPlaceControls(s);
      FileListPlaceHeaders(s);
      FileListFocusCommand(s);
      FileListInvalidate(s);
    }
  } else if (c.word2 == "SHOW") {
    FileListShowAll(s);
  }
}

// The option-number shortcuts: straight to a file list, as the numbered menus
// of the terminal editor did.
struct FunctionShortcut {
  const char* operand;
  const char* browse;  // ZBROWSE, ZFLIST.SHOW.DIRS and ZFLIST.SHOW.FILES; null leaves them
  const char* showDirs;
  const char* showFiles;
  const char* notice;  // shown in a message box first; null for none
  const char* command; // posted to the main window
};

constexpr const char* kMoveCopyNotice =
    "The MOVE and COPY functions provided in Option 3.3 of legacy\n"
    "KOV are provided via Option 3.4 in this product.\n\n"
    "To MOVE or COPY a file, use line command M or C in the File\n"
    "List produced with Option 3.4. Also in 3.4 File List, you\n"
    "can click right mouse button for popup menu of file operations.";

constexpr std::array<FunctionShortcut, 7> kFunctionShortcuts = {{
    {"LEGACY_OPT_1", "TRUE", "TRUE", "TRUE", nullptr, "OPEN"},
    {"LEGACY_OPT_2", "FALSE", "TRUE", "TRUE", nullptr, "OPEN"},
    {"LEGACY_OPT_34", "FALSE", "TRUE", "TRUE", nullptr, "OPEN"},
    {"LEGACY_OPT_3A", "FALSE", "TRUE", "FALSE", nullptr, "OPEN"},
    {"LEGACY_OPT_3B", "FALSE", "FALSE", "TRUE", nullptr, "OPEN"},
    {"LEGACY_OPT_33", nullptr, nullptr, nullptr, kMoveCopyNotice, "MENU PAN3"},
    {"LEGACY_OPT_3C", nullptr, nullptr, nullptr,
     "When Option 3.D is presented, fill in only one path and one search string.\n", "DIALOG MULTOPEN"},
}};

void FunctionCommand(Session* s, const PrimaryCommand& c) {
  for (const FunctionShortcut& f : kFunctionShortcuts) {
    if (c.word2 != f.operand) continue;
    if (f.browse) {
      VarSetValue(s, "ZBROWSE", f.browse);
      VarSetValue(s, "ZFLIST.SHOW.DIRS", f.showDirs);
      VarSetValue(s, "ZFLIST.SHOW.FILES", f.showFiles);
    }
    if (f.notice) ShowMessage(s, f.notice, 1);
    WinPostCommand(s->mainWindow, 0, f.command);
    return;
  }
}

void RetrieveCommand(Session* s, const PrimaryCommand& c) {
  WinId field = 0;
  if (TopFrameIs(s, "task")) {
    field = s->commandField;
  } else if (TopFrameIs(s, "filelist")) {
    if (const FileListView* view = SessionGetFileList(s)) field = view->commandField;
  }
  if (!field) {
    ShowMessage(s, "No primary command field in current context, can not RETRIEVE.", 1);
    return;
  }
  std::string text = c.word2 == "BACK" ? HistoryNewer(s) : HistoryOlder(s);
  // The task's command field is a combo box: its text lives in its edit child.
  if (WinClassName(field) == kComboBoxClass) {
    ComboSetText(field, text);
    if (WinId edit = ComboGetEdit(field)) field = edit;
  } else {
    WinSetText(field, text);
  }
  WinSetFocus(field);
}

void DialogCommand(Session* s, const PrimaryCommand& c) {
  const DialogName* d = DialogNameFind(c.word2);
  if (!d) return;
  if (d->show) {
    d->show(s);
  } else {
    DlgNotAvailable(s, d->name);
  }
}

void Dispatch(Session* s, const CommandTableEntry& row, const PrimaryCommand& c) {
  const std::string_view name = row.name;
  switch (static_cast<GlobalCmd>(row.id)) {
    case GlobalCmd::About: DlgAboutShow(s); break;
    case GlobalCmd::AliasCmd: DlgAliasCmdShow(s); break;
    case GlobalCmd::AliasPrf: DlgAliasPrfShow(s); break;
    case GlobalCmd::Backup: BackupCommand(s, c); break;
    case GlobalCmd::Browse: BrowseOrEdit(s, c, true); break;
    case GlobalCmd::CloseAll: CloseAllCommand(s, name); break;
    case GlobalCmd::Colors: DlgColorsShow(s); break;
    case GlobalCmd::Compare: DlgCompareShow(s); break;
    case GlobalCmd::CompareDir: DlgCompDirShow(s); break;
    case GlobalCmd::Convert: DlgConvert1Show(s); break;
    case GlobalCmd::Defaults: CommandNotAvailable(s, name); break;
    case GlobalCmd::Dialog: DialogCommand(s, c); break;
    case GlobalCmd::DialogTest: DlgDlgTestShow(s); break;
    case GlobalCmd::DriveList: DlgDrivListShow(s); break;
    case GlobalCmd::Edit: BrowseOrEdit(s, c, false); break;
    case GlobalCmd::End: EndCommand(s); break;
    case GlobalCmd::Exit: ExitCommand(s); break;
    case GlobalCmd::FileList: FileListSubCommand(s, c); break;
    case GlobalCmd::Open: OpenCommand(s, c); break;
    case GlobalCmd::FileOpenCod: FileOpenCod(s); break;
    case GlobalCmd::FileScan: DlgFilescanShow(s); break;
    case GlobalCmd::Filters: DlgFiltersShow(s); break;
    case GlobalCmd::FlistOpen: OpenDialog(s); break;
    case GlobalCmd::FlistOptions: DlgFlistOptShow(s); break;
    case GlobalCmd::Function: FunctionCommand(s, c); break;
    case GlobalCmd::GenOptions: DlgGenOptShow(s); break;
    case GlobalCmd::Help: HelpCommand(s, c.operands); break;
    case GlobalCmd::Keys: DlgKeysShow(s); break;
    case GlobalCmd::MultiList: DlgMultOpenShow(s); break;
    case GlobalCmd::New: FileNew(s); break;
    case GlobalCmd::Paths: DlgPathsShow(s); break;
    case GlobalCmd::PcmdEdit: ExecuteEditCommand(s, c.operands); break;
    case GlobalCmd::PcmdFileList: FileListCommand(s, c.operands); break;
    case GlobalCmd::PfShow: CommandNotAvailable(s, name); break;
    case GlobalCmd::PrintSetup: DlgPrnSetupShow(s); break;
    case GlobalCmd::PrintStyle: DlgPrnStyleShow(s); break;
    case GlobalCmd::Profiles: DlgFPTypeShow(s); break;
    case GlobalCmd::ProjectList: DlgProjOpenShow(s); break;
    case GlobalCmd::Redit: DlgRecentShow(s); break;
    case GlobalCmd::Retrieve: RetrieveCommand(s, c); break;
    case GlobalCmd::Return: CommandNotAvailable(s, name); break;
    // Splitting and arranging windows: not in this version, and only ever with cooperation.
    case GlobalCmd::SplitF:
    case GlobalCmd::SplitH:
    case GlobalCmd::SplitV:
    case GlobalCmd::WinOverlay:
    case GlobalCmd::WinOverlayFull:
    case GlobalCmd::WinStepH:
    case GlobalCmd::WinStepV:
    case GlobalCmd::WinTileH:
    case GlobalCmd::WinTileV:
      if (CooperationOn(s, name)) CommandNotAvailable(s, name);
      break;
    case GlobalCmd::Swap:
      if (!CooperationOn(s, name)) break;
      if (RegistrySessionCount(s->registry) < 2) {
        ShowMessage(s, "No other sessions.", 1);
      } else {
        SessionSwapNext(s->registry, s->mainWindow);
      }
      break;
    case GlobalCmd::SwapBack:
      if (CooperationOn(s, name)) SessionSwapPrev(s->registry, s->mainWindow);
      break;
    case GlobalCmd::System: XcmdCommand(s, c.operands); break;
    case GlobalCmd::UserCmd: RunUserCommand(s, c.word2); break;
  }
}

// DIALOG names, each with the show function it runs.
constexpr DialogName kDialogNames[] = {
    {"ABOUT", DlgAboutShow},
    {"ALIASCMD", DlgAliasCmdShow},
    {"AEDITCMD", DlgAEditCmdShow},
    {"ALIASPRF", DlgAliasPrfShow},
    {"AEDITPRF", DlgAEditPrfShow},
    {"BACKUP", DlgBackupShow},
    // The find, colorization, locate and template dialogs come with the editor.
    {"CHANGE", nullptr},
    {"FIND", nullptr},
    {"CLRFIELD", nullptr},
    {"CLRMODE", nullptr},
    {"CLRNEW", nullptr},
    {"CLRPALETTE", nullptr},
    {"CLRTYPE", nullptr},
    {"CLRWORD", nullptr},
    {"WORDNEW", nullptr},
    {"WORDS", nullptr},
    {"COLORS", DlgColorsShow},
    {"COMPARE", DlgCompareShow},
    {"COMPDIR", DlgCompDirShow},
    {"CONVERT1", DlgConvert1Show},
    {"CONVERT2", DlgConvert2Show},
    {"CONVERT3", DlgConvert3Show},
    {"CONVV1", DlgConvv1Show},
    {"CONVV2", DlgConvv2Show},
    {"CONVF1", DlgConvf1Show},
    {"CONVF2", DlgConvf2Show},
    {"CONVF3", DlgConvf3Show},
    {"CONVF4", DlgConvf4Show},
    {"CONVC1", DlgConvc1Show},
    {"COPY", DlgCopyShow},
    {"COPYOBJ", DlgCopyObjShow},
    {"DLGTEST", DlgDlgTestShow},
    {"DRIVLIST", DlgDrivListShow},
    {"EDOPT", DlgEdOptShow},
    {"EDOPTGEN", DlgEdOptGenShow},
    {"EXECMACRO", DlgExecMacroShow},
    {"FILEOPEN", DlgFileOpenShow},
    {"FILTERS", DlgFiltersShow},
    {"FILTERS2", DlgFilters2Show},
    {"FLISTOPT", DlgFlistOptShow},
    {"FLSTOPEN", DlgFlstOpenShow},
    {"FONT", DlgFontShow},
    {"FONTMENU", DlgFontMenuShow},
    {"FPNEW", DlgFPNewShow},
    {"FPTYPE", DlgFPTypeShow},
    {"FPRECFMF", DlgFPRecfmFShow},
    {"FPRECFMV", DlgFPRecfmVShow},
    {"GENOPT", DlgGenOptShow},
    {"HELPIX", DlgHelpIxShow},
    {"HELPTOC", DlgHelpTOCShow},
    {"IMPORT", DlgImportShow},
    {"FILESCAN", DlgFilescanShow},
    {"KEYS", DlgKeysShow},
    {"KEYSALT", DlgKeysAltShow},
    {"KEYSATOZ", DlgKeysAtoZShow},
    {"KEYSBASE", DlgKeysBaseShow},
    {"KEYSCTRL", DlgKeysCtrlShow},
    {"KEYSENTER", DlgKeysEnterShow},
    {"KEYSSHFT", DlgKeysShftShow},
    {"LOCATE", nullptr},
    {"MULTOPEN", DlgMultOpenShow},
    {"PATHS", DlgPathsShow},
    {"PRNSETUP", DlgPrnSetupShow},
    {"PRNSTYLE", DlgPrnStyleShow},
    {"PROJECT", DlgProjectShow},
    {"PROJNEW", DlgProjNewShow},
    {"PROJOPEN", DlgProjOpenShow},
    {"QRFELCMD", DlgQrfELcmdShow},
    {"QRFEPCMD", DlgQrfEPcmdShow},
    {"QRFFLCMD", DlgQrfFLcmdShow},
    {"QRFFPCMD", DlgQrfFPcmdShow},
    {"QRFGPCMD", DlgQrfGPcmdShow},
    {"RECENT", DlgRecentShow},
    {"RENAMEOBJ", DlgRenameObjShow},
    {"TEMPLATE", nullptr},
    {"USERCMD", DlgUserCmdShow},
    {"USERCMD2", DlgUserCmd2Show},
    {"VARS", DlgVarsShow},
    {"VARS2", DlgVars2Show},
    {"XCMD", DlgXcmdShow},
    {"XKEYBRD", DlgXKeybrdShow},
};

}  // namespace

const DialogName* DialogNameFind(std::string_view name) {
  for (const DialogName& d : kDialogNames) {
    if (name == d.name) return &d;
  }
  return nullptr;
}

bool PrimaryCommandParse(std::string_view text, PrimaryCommand& out) {
  out = PrimaryCommand{};
  std::size_t start = text.find_first_not_of(" ;");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  out.text = text;
  std::size_t end = text.find_first_of(" ;");
  out.verb = TextUpper(text.substr(0, std::min(end, kCommandWordMax)));
  // Only a blank lets operands follow: this interpreter runs one command, and
  // what follows a ';' right behind the verb is a stacked command it ignores.
  if (end == std::string_view::npos || text[end] != ' ') return true;
  std::size_t operands = text.find_first_not_of(' ', end);
  if (operands == std::string_view::npos) return true;
  out.operands = std::string(text.substr(operands));
  std::string_view word = out.operands;
  word = word.substr(0, std::min(word.find_first_of(" ;"), kCommandWordMax));
  out.word2 = TextUpper(word);
  return true;
}

int ExecPrimaryCommand(WinId win, std::string_view text) {
  Session* s = SessionFromWindow(win);
  if (!s) return 0;
  if (text.size() > kCommandTextMax) {
    ShowMessage(s,
                "Command starting with '" + std::string(text.substr(0, 16)) +
                    "...' exceeds max command string length allowed.",
                1);
    return 0;
  }
  PrimaryCommand c;
  if (!PrimaryCommandParse(text, c)) return 0;
  int row = LookupCommand(s, GlobalCommandTable, c.verb);
  if (row < 0) {
    MacroRun(s, c.text);
    // The macro may have covered what is shown: show the top frame afresh.
    if (SessionGetTopFrame(s)) FrameShowTopAgain(s);
    return 0;
  }
  Dispatch(s, GlobalCommandTable[row], c);
  return 0;
}

std::string CommandDefaultDirectory(Session* s) {
  std::string directory;
  if (TopFrameIs(s, "filelist")) directory = FileListDirectory(s);
  if (directory.empty() && SessionGetCurrentTask(s)) directory = VarGetValue(s, "ZDSNPATH");
  if (directory.empty()) {
    directory = VarIsTrue(s, "ZCOD") ? std::string(VarGetValue(s, "ZLAST.COD.PATH")) : FileListDirectory(s);
  }
  if (directory.empty()) directory = OsCurrentDirectory();
  return directory;
}

std::string CommandBaseDirectory(Session* s) {
  std::string base;
  if (TopFrameIs(s, "filelist")) {
    base = FileListDirectory(s);
  } else if (TopFrameIs(s, "task")) {
    base = VarGetValue(s, "ZDSNPATH");
  }
  return base.empty() ? OsCurrentDirectory() : base;
}

std::string CommandOperandPath(Session* s, std::string_view operands) {
  return PathResolve(s, CommandBaseDirectory(s), operands);
}

int OpenPath(Session* s, const std::string& fullPath, bool browse) {
  const bool pattern = WildcardAt(fullPath) != std::string::npos;
  if (!pattern && PathIsDirectory(s, fullPath)) {
    // Without a file list to show it in, a directory opens nothing: the
    // session goes on as it was.
    ShowMessage(s,
                "'" + fullPath +
                    "' is a directory: the file list is not available in this version yet, name a file to edit or "
                    "browse.",
                1);
    return -1;
  }
  if (!pattern) return browse ? FileOpenBrowse(s, fullPath) : FileOpenEdit(s, fullPath);
  VarSetValue(s, "ZBROWSE", browse ? "TRUE" : "FALSE");
  return OpenList(s, fullPath) == 0 ? 1 : -1;
}
