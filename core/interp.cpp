// The global interpreter: every command text that is not an edit-task or
// file-list command ends here, typed, chosen from a menu, mapped to a key,
// posted by a dialog or given on the command line.
#include "core/interp.h"

#include "core/text.h"
#include "platform/combobox.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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
#include "platform/os.h"

namespace {

// The open dialog of the session's choice: the common one (ZCOD) or the file-list one.
void OpenDialog(Session* s, const PrimaryCommand&) {
  if (VarIsTrue(s, "ZCOD")) {
    GlobalCommandRun(s, GlobalCmd::FileOpenCod, {});
  } else {
    DialogRun(s, "FLSTOPEN");
  }
}

// PrimaryCommandParse has already put word2 in capitals, so "backup never" stores NEVER in
// ZBACKUP. A missing or different word leaves the variable as it was and only brings up a message.
void BackupCommand(Session* s, const PrimaryCommand& c) {
  if (c.word2.empty()) {
    ShowMessage(s, "BACKUP command requires 1 parameter: P1=[ ALWAYS | NEVER | FILEPROF ]", MessageIn::Box);
  } else if (c.word2 == "ALWAYS" || c.word2 == "NEVER" || c.word2 == "FILEPROF") {
    VarSetValue(s, "ZBACKUP", c.word2);
  } else {
    ShowMessage(s, "BACKUP mode must be one of: ALWAYS, NEVER, FILEPROF", MessageIn::Box);
  }
}

void CloseAllCommand(Session* s, const PrimaryCommand& c) {
  if (s->registry && CooperationOn(s, c.name)) RegistryCloseAll(s->registry);
}

// Posts the close instead of closing here, so this command has returned before the main window
// handles it.
void ExitCommand(Session* s, const PrimaryCommand&) {
  Msg close;
  close.kind = MsgKind::Close;
  WinPost(s->mainWindow, std::move(close));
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
    // A null browse stands for all three values: a row sets every one of them or none, since
    // showDirs and showFiles are not tested on their own.
    if (f.browse) {
      VarSetValue(s, "ZBROWSE", f.browse);
      VarSetValue(s, "ZFLIST.SHOW.DIRS", f.showDirs);
      VarSetValue(s, "ZFLIST.SHOW.FILES", f.showFiles);
    }
    if (f.notice) ShowMessage(s, f.notice, MessageIn::Box);
    // Posted after the variables are set, so OPEN finds them in place. For LEGACY_OPT_3A that is
    // ZBROWSE FALSE, ZFLIST.SHOW.DIRS TRUE and ZFLIST.SHOW.FILES FALSE.
    WinPostCommand(s->mainWindow, 0, f.command);
    return;
  }
}

void DialogCommand(Session* s, const PrimaryCommand& c) {
  DialogRun(s, c.word2);
}

// Commands that open a dialog, by the dialog's name.
struct CommandDialog {
  const char* command;
  const char* dialog;
};
constexpr CommandDialog kDialogCommands[] = {
    {"ABOUT", "ABOUT"},       {"ALIASCMD", "ALIASCMD"},   {"ALIASPRF", "ALIASPRF"},     {"COLORS", "COLORS"},
    {"COMPARE", "COMPARE"},   {"COMPAREDIR", "COMPDIR"},  {"CONVERT", "CONVERT1"},      {"DIALOGTEST", "DLGTEST"},
    {"DRIVELIST", "DRIVLIST"}, {"FILESCAN", "FILESCAN"},  {"FILTERS", "FILTERS"},       {"FLISTOPTIONS", "FLISTOPT"},
    {"GENOPTIONS", "GENOPT"}, {"KEYS", "KEYS"},           {"MULTILIST", "MULTOPEN"},    {"PATHS", "PATHS"},
    {"PRINTSETUP", "PRNSETUP"}, {"PRINTSTYLE", "PRNSTYLE"}, {"PROFILES", "FPTYPE"},     {"PROJECTLIST", "PROJOPEN"},
    {"REDIT", "RECENT"},
};

// Matches on c.name, the name in the command table, and not on the verb typed, so an alias for
// COMPAREDIR still opens COMPDIR.
void ShowDialogOfCommand(Session* s, const PrimaryCommand& c) {
  for (const CommandDialog& d : kDialogCommands) {
    if (c.name == d.command) DialogRun(s, d.dialog);
  }
}

void SwapCommand(Session* s, const PrimaryCommand& c) {
  if (!CooperationOn(s, c.name)) return;
  // The count includes this session, so 2 is the least that leaves another one to swap to.
  if (RegistrySessionCount(s->registry) < 2) {
    ShowMessage(s, "No other sessions.", MessageIn::Box);
  } else {
    SessionSwapNext(s->registry, s->mainWindow);
  }
}

void SwapBackCommand(Session* s, const PrimaryCommand& c) {
  if (CooperationOn(s, c.name)) SessionSwapPrev(s->registry, s->mainWindow);
}

struct Handlers {
  // One slot more than there are rows, so an id equal to kGlobalCommandRows still has its place;
  // an id beyond that makes at() throw std::out_of_range.
  std::array<GlobalCommandHandler, kGlobalCommandRows + 1> byId{};  // indexed by id
  GlobalCommandHandler other = nullptr;
};
// Built on the first call, so registrations from other files, which run in no fixed order as the
// program loads, find it ready.
Handlers& Registered() {
  static Handlers handlers;
  return handlers;
}

// Kept in a function for the same reason as Registered(). Growing the vector can move its entries,
// so a pointer from DialogNameFind holds only until another new name is registered.
std::vector<DialogName>& Dialogs() {
  static std::vector<DialogName> dialogs;
  return dialogs;
}

using OtherDialogShow = bool (*)(Session*, std::string_view);
OtherDialogShow& OtherDialog() {
  static OtherDialogShow show = nullptr;
  return show;
}

// The commands whose work is the interpreter's own.
[[maybe_unused]] const bool kRegistered = [] {
  // These ids share one handler, so a new dialog command needs both its id here and its name in
  // kDialogCommands; with the id alone, the command would run and open nothing.
  for (GlobalCmd id : {GlobalCmd::About, GlobalCmd::AliasCmd, GlobalCmd::AliasPrf, GlobalCmd::Colors,
                       GlobalCmd::Compare, GlobalCmd::CompareDir, GlobalCmd::Convert, GlobalCmd::DialogTest,
                       GlobalCmd::DriveList, GlobalCmd::FileScan, GlobalCmd::Filters, GlobalCmd::FlistOptions,
                       GlobalCmd::GenOptions, GlobalCmd::Keys, GlobalCmd::MultiList, GlobalCmd::Paths,
                       GlobalCmd::PrintSetup, GlobalCmd::PrintStyle, GlobalCmd::Profiles, GlobalCmd::ProjectList,
                       GlobalCmd::Redit}) {
    GlobalCommandRegister(id, ShowDialogOfCommand);
  }
  GlobalCommandRegister(GlobalCmd::Backup, BackupCommand);
  GlobalCommandRegister(GlobalCmd::CloseAll, CloseAllCommand);
  GlobalCommandRegister(GlobalCmd::Dialog, DialogCommand);
  GlobalCommandRegister(GlobalCmd::End, [](Session* s, const PrimaryCommand&) { FrameEndTop(s); });
  GlobalCommandRegister(GlobalCmd::Exit, ExitCommand);
  GlobalCommandRegister(GlobalCmd::FlistOpen, OpenDialog);
  GlobalCommandRegister(GlobalCmd::Function, FunctionCommand);
  GlobalCommandRegister(GlobalCmd::Swap, SwapCommand);
  GlobalCommandRegister(GlobalCmd::SwapBack, SwapBackCommand);
  return true;
}();

}  // namespace

// A second registration of an id overwrites the first. A null handler switches the command off, as
// GlobalCommandRun and ExecPrimaryCommand both test for null before calling.
bool GlobalCommandRegister(GlobalCmd id, GlobalCommandHandler run) {
  Registered().byId.at(static_cast<std::size_t>(id)) = run;
  return true;
}

bool GlobalCommandRegisterOther(GlobalCommandHandler run) {
  Registered().other = run;
  return true;
}

void GlobalCommandRun(Session* s, GlobalCmd id, std::string_view operands) {
  GlobalCommandHandler run = Registered().byId.at(static_cast<std::size_t>(id));
  if (!run) return;
  PrimaryCommand c;
  for (const CommandTableEntry* row = GlobalCommandTable; row->name[0] != '\0'; ++row) {
    // c.name views the text held in c.verb, not the table, so it is valid only while this c lives
    // and a handler must not keep it. The loop runs on after a match: if rows share the id, the
    // last one gives the name.
    if (row->id == static_cast<int>(id)) c.name = c.verb = row->name;
  }
  c.operands = std::string(operands);
  run(s, c);
}

// Only the pointer to the name is stored, so the string must stay alive as long as the entry, as a
// literal does. A known name is replaced in place and keeps its position in DialogNamesAll.
bool DialogRegister(const DialogName& dialog) {
  for (DialogName& d : Dialogs()) {
    if (std::string_view(d.name) == dialog.name) {
      d = dialog;
      return true;
    }
  }
  Dialogs().push_back(dialog);
  return true;
}

const DialogName* DialogNameFind(std::string_view name) {
  for (const DialogName& d : Dialogs()) {
    if (name == d.name) return &d;
  }
  return nullptr;
}

std::vector<std::string> DialogNamesAll() {
  std::vector<std::string> names;
  for (const DialogName& d : Dialogs()) names.emplace_back(d.name);
  return names;
}

bool DialogRegisterOther(bool (*show)(Session* s, std::string_view name)) {
  OtherDialog() = show;
  return true;
}

bool DialogRun(Session* s, std::string_view name) {
  const DialogName* d = DialogNameFind(name);
  // The tests run in this order so that an empty name shows nothing and a fallback that was not
  // registered is not called; otherwise the fallback's own result is returned.
  if (!d) return !name.empty() && OtherDialog() && OtherDialog()(s, name);
  if (d->show) {
    d->show(s);
  } else {
    DlgNotAvailable(s, d->name);
  }
  return true;
}

bool PrimaryCommandParse(std::string_view text, PrimaryCommand& out) {
  out = PrimaryCommand{};
  std::size_t start = text.find_first_not_of(" ;");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  out.text = text;
  std::size_t end = text.find_first_of(" ;");
  // With no delimiter, end is npos and min picks 31. A longer verb is cut for the lookup, but end
  // still marks where the whole word stops, so the operands start after it.
  out.verb = TextUpper(text.substr(0, std::min(end, kCommandWordMax)));
  // Only a blank lets operands follow: this interpreter runs one command, and
  // what follows a ';' right behind the verb is a stacked command it ignores.
  if (end == std::string_view::npos || text[end] != ' ') return true;
  std::size_t operands = text.find_first_not_of(' ', end);
  if (operands == std::string_view::npos) return true;
  out.operands = std::string(text.substr(operands));
  std::string_view word = out.operands;
  // Operands that start with ';', as in "END ;SAVE", give an empty word2 while operands keeps
  // ";SAVE".
  word = word.substr(0, std::min(word.find_first_of(" ;"), kCommandWordMax));
  out.word2 = TextUpper(word);
  return true;
}

int ExecPrimaryCommand(WinId win, std::string_view text) {
  Session* s = SessionFromWindow(win);
  if (!s) return 0;
  // Exactly 1023 characters pass; a longer text is refused whole, not cut, and the message quotes
  // its first 16 characters.
  if (text.size() > kCommandTextMax) {
    ShowMessage(s,
                "Command starting with '" + std::string(text.substr(0, 16)) +
                    "...' exceeds max command string length allowed.",
                MessageIn::Box);
    return 0;
  }
  PrimaryCommand c;
  if (!PrimaryCommandParse(text, c)) return 0;
  int row = LookupCommand(s, GlobalCommandTable, c.verb);
  if (row < 0) {
    // c.name is still empty here, as no row was found; the handler has c.text and c.verb to go by.
    if (GlobalCommandHandler other = Registered().other) other(s, c);
    // A macro may have covered what is shown: show the top frame afresh.
    if (SessionGetTopFrame(s)) FrameShowTopAgain(s);
    return 0;
  }
  // Must be set before the handler runs: ShowDialogOfCommand chooses its dialog by it.
  c.name = GlobalCommandTable[row].name;
  if (GlobalCommandHandler run = Registered().byId.at(static_cast<std::size_t>(GlobalCommandTable[row].id))) run(s, c);
  return 0;
}
