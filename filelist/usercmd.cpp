// User commands: named command lines, each kept in a ".ucmd" control file
// along ZPATH.USERCOMMANDS, run by USERCMD and the file list's U line
// command, listed by the USERCMD dialog and edited in USERCMD2.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/pobj.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/dirlist.h"
#include "filelist/filelist.h"
#include "filelist/xcmd.h"
#include "platform/window.h"

namespace {

// Keeps user commands as seven-field records found by name along a directory path, and runs,
// lists, edits and deletes them. The list dialog rebuilds its rows from the directories at each
// showing, and its reply turns a row back into a name, which goes on to a run, the edit dialog or
// the file itself. The dialogs hand their data on through session variables: the list's reply
// fills the UserCmd2 variables before it posts the edit dialog, whose reply reads them back,
// checks them and writes the file.
constexpr std::string_view kPath = "ZPATH.USERCOMMANDS";
constexpr std::string_view kExtension = ".ucmd";
// The field table in UserCmdFromSlots, the values from UserCmdValues and kUserCmdKeywords all run
// in one order over this count; a new field has to go into each at the same place.
constexpr int kSlots = 7;
// Two less than the 12 columns UserCmdRow pads to, so a name of full length still has blanks after
// it, where the reply cuts the row.
constexpr std::size_t kNameMax = 10;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

// The list comes back after a refusal, in place of this run's frame.
void ListAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG USERCMD");
}
// The edit dialog comes back with what was typed, because DlgUserCmd2Show sets none of its
// variables.
void EditAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG USERCMD2");
}

// On failure out is left as it was, so callers must not go on with it.
bool ReadCommand(Session* s, std::string_view name, UserCommand& out) {
  std::vector<std::string> keywords, values;
  if (PObjRead(s, kPath, name, kExtension, kSlots, keywords, values) != 0) return false;
  out = UserCmdFromSlots(keywords, values);
  return true;
}

// Whether the command text runs the external-command runner (SYSTEM or an alias of it).
bool RunsSystem(Session* s, std::string_view command) {
  PrimaryCommand c;
  // Text that does not parse counts as not SYSTEM, so UserCmdExecute substitutes the file names
  // itself.
  if (!PrimaryCommandParse(command, c)) return false;
  const int row = LookupCommand(s, GlobalCommandTable, c.verb);
  return row >= 0 && GlobalCommandTable[row].id == static_cast<int>(GlobalCmd::System);
}

}  // namespace

// Fields are matched by keyword, not by position, so the slots may come in any order. Of a
// repeated keyword the first counts, a keyword without a value is passed over, and a field not
// found keeps its default.
UserCommand UserCmdFromSlots(const std::vector<std::string>& keywords, const std::vector<std::string>& values) {
  UserCommand c;
  std::string* fields[kSlots] = {&c.name, &c.description, &c.command, &c.mode, &c.interpret, &c.stop, &c.batch};
  for (int k = 0; k < kSlots; ++k) {
    for (std::size_t i = 0; i < keywords.size() && i < values.size(); ++i) {
      if (keywords[i] == kUserCmdKeywords[k]) {
        *fields[k] = values[i];
        break;
      }
    }
  }
  return c;
}

// PObjWrite gets these beside kUserCmdKeywords, so the order here decides which keyword each value
// is stored under.
std::vector<std::string> UserCmdValues(const UserCommand& c) {
  return {c.name, c.description, c.command, c.mode, c.interpret, c.stop, c.batch};
}

std::string UserCmdRefusal(const UserCommand& c) {
  if (c.name.empty() || c.description.empty() || c.command.empty())
    return "NAME, DESCRIPTION, and COMMAND must be specified.";
  // The name becomes a file name: letters, digits and '-' alone keep out '/' and '.', and a blank
  // would cut the name short when it is read back from its row. The unsigned type matters, as
  // std::isalnum is undefined for negative values other than EOF.
  for (unsigned char ch : c.name) {
    if (!(std::isalnum(ch) || ch == '-')) return "No blanks or punctuation allowed in User Command name.";
  }
  if (c.name.size() > kNameMax) return "NAME too long.";
  return "";
}

// The row starts with the name because the reply takes the text before the first blank as the
// name. For example, "list.ucmd" with "Show all" gives "LIST", eight blanks, then "Show all";
// without a description the row is just "LIST".
std::string UserCmdRow(std::string_view fileName, std::string_view description) {
  std::string row(fileName.ends_with(kExtension) ? fileName.substr(0, fileName.size() - kExtension.size()) : fileName);
  row = TextUpper(row);
  if (!description.empty()) {
    if (row.size() < 12) row.resize(12, ' ');
    row += description;
  }
  return row;
}

void UserCmdExecute(Session* s, std::string_view command, std::string_view mode, std::string_view interpret,
                    std::string_view stop, std::string_view batch) {
  // The match is exact: any other mode, an empty one included, runs as an external command. The
  // three switches play no part in a macro.
  if (mode == "Macro") {
    // SYSTEM substitutes the file names itself, quoted for the shell; put in
    // here, bare, a name holding ';' or a quote would change what it runs.
    const std::string text = RunsSystem(s, command) ? std::string(command) : VarExpandDsn(s, command);
    ExecPrimaryCommand(s->mainWindow, text);
    return;
  }
  XcmdRun(s, command, interpret, stop, batch);
}

void RunUserCommand(Session* s, std::string_view name) {
  if (name.empty()) {
    DlgUserCmdShow(s);
    return;
  }
  UserCommand c;
  if (!ReadCommand(s, name, c)) {
    // The message covered the screen: show the current frame again.
    FramePush(s, "dialog", "dummy");
    FramePop(s);
    return;
  }
  UserCmdExecute(s, c.command, c.mode, c.interpret, c.stop, c.batch);
}

int FileLineUserCmd(Session* s, std::string_view path) {
  // Set before the dialog opens, so that the command picked there has this path for its file name
  // substitution.
  VarSetDsn(s, path);
  RunUserCommand(s, "");
  // Looked up by path only after the dialog has returned, so no entry pointer is held while a
  // command may run.
  if (DIRLISTENTRY* e = FileListFindEntry(s, path)) {
    e->action = kDirActionUserCommand;
    if (FileListView* v = SessionGetFileList(s)) v->actionsDirty = true;
  }
  return 0;
}

void DlgUserCmdShow(Session* s) {
  const std::string path = Var(s, kPath);
  const bool severalDirectories = path.find(';') != std::string::npos;
  std::vector<DirList*> lists;
  int rows = 0;
  auto addRow = [&](const std::string& row) { VarSetValue(s, "UserCmd.LIST." + std::to_string(++rows), row); };
  // Takes one directory per turn and skips empty pieces: "/a;;/b" lists /a and then /b. After the
  // last piece rest is empty, which ends the loop.
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t semi = rest.find(';');
    const std::string directory(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    if (directory.empty()) continue;
    DirList* list = DirListBuild(s, nullptr, directory, "*.ucmd", kDirListFiles, false, false);
    if (!list) continue;
    DirListSort(s, list, "NAME ASCENDING");
    if (severalDirectories) addRow("<In: " + directory + ">");
    for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
      const auto* e = static_cast<const DIRLISTENTRY*>(p);
      bool shadowed = false;
      // A name already listed from an earlier directory is left out: commands are looked up by
      // name alone, so a second row could not be told from the first.
      for (const DirList* earlier : lists) shadowed = shadowed || DirListHasName(list, earlier, e);
      if (shadowed) continue;
      const std::string base = e->name.ends_with(kExtension) ? e->name.substr(0, e->name.size() - kExtension.size())
                                                             : e->name;
      addRow(UserCmdRow(e->name, PObjGetValue(s, kPath, base, kExtension, "Description")));
    }
    lists.push_back(list);
  }
  // Freed only now, since each later directory is compared with all the lists before it.
  for (DirList* list : lists) DirListFree(list);
  VarSetValue(s, "UserCmd.LIST.0", std::to_string(rows));
  const char* popup[] = {"5", "Select", "Edit", "Copy", "Delete", "Rename"};
  for (int i = 0; i < 6; ++i) VarSetValue(s, "UserCmd.Popup." + std::to_string(i), popup[i]);
  // Cleared because the reply prefers the popup's choice to the button, and one left from an
  // earlier showing would win.
  VarSetValue(s, "UserCmd.Popup.Reply", "");
  if (DlgReplied(s, DlgShow(s, "usercmd"))) DlgUserCmdReply(s);
}

void DlgUserCmdReply(Session* s) {
  VarSetValue(s, "UserCmd2.Mode.0", "2");
  VarSetValue(s, "UserCmd2.Mode.1", "External");
  VarSetValue(s, "UserCmd2.Mode.2", "Macro");
  std::string reply = Var(s, "UserCmd.Popup.Reply");
  if (reply.empty()) reply = Var(s, "UserCmd.BtnPushed");
  const char action = reply.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(reply[0])));
  // New comes before the selection check because it needs no row.
  if (action == 'N') {
    for (const char* field : {"UserCmd2.Name", "UserCmd2.Description", "UserCmd2.Command"}) VarSetValue(s, field, "");
    VarSetValue(s, "UserCmd2.Mode.Select", "1");
    VarSetValue(s, "UserCmd2.Interpret", "TRUE");
    VarSetValue(s, "UserCmd2.Stop", "FALSE");
    VarSetValue(s, "UserCmd2.Batch", "FALSE");
    WinPostCommand(s->mainWindow, 0, "DIALOG USERCMD2");
    return;
  }
  if (TextLeadingNumber(Var(s, "UserCmd.List.Reply.0")) < 1) {
    Box(s, "Must select a user command before applying operation.");
    ListAgain(s);
    return;
  }
  // Only the first selected row is acted on, however many were chosen.
  const std::string row = Var(s, "UserCmd.List.Reply.1");
  if (row.starts_with("<In:")) {
    Box(s, "Not allowed to apply operation to path entry: " + row);
    ListAgain(s);
    return;
  }
  // A row without a description holds no blank; find then gives npos and the whole row is the
  // name.
  const std::string name = row.substr(0, row.find(' '));
  switch (action) {
    case 'S':
      // The list goes first: the command runs over what was below it, so a
      // macro that shows the top frame again at its end shows that, not the list.
      FramePop(s);
      WinSendCommand(s->mainWindow, 0, "USERCMD " + name);
      break;
    case 'E': {
      UserCommand c;
      if (!ReadCommand(s, name, c)) {
        ListAgain(s);
        break;
      }
      VarSetValue(s, "UserCmd2.Name", name);
      VarSetValue(s, "UserCmd2.Description", c.description);
      VarSetValue(s, "UserCmd2.Command", c.command);
      if (c.mode == "External") VarSetValue(s, "UserCmd2.Mode.Select", "1");
      if (c.mode == "Macro") VarSetValue(s, "UserCmd2.Mode.Select", "2");
      VarSetValue(s, "UserCmd2.Interpret", c.interpret);
      VarSetValue(s, "UserCmd2.Stop", c.stop);
      VarSetValue(s, "UserCmd2.Batch", c.batch);
      WinPostCommand(s->mainWindow, 0, "DIALOG USERCMD2");
      break;
    }
    case 'C': DlgCopyObjOpen(s, "Copy User Command", name); break;
    case 'R': DlgRenameObjOpen(s, "Rename User Command", name); break;
    case 'D': {
      // Deletes the file found along the path for this name. A file of the same name in a later
      // directory, hidden until now, then appears in the list.
      const std::string file = FindFileOnPath(s, kPath, name + std::string(kExtension));
      if (!file.empty()) std::remove(file.c_str());
      ListAgain(s);
      break;
    }
    default:
      break;
  }
}

void DlgUserCmd2Show(Session* s) {
  if (DlgReplied(s, DlgShow(s, "usercmd2"))) DlgUserCmd2Reply(s);
}

void DlgUserCmd2Reply(Session* s) {
  UserCommand c;
  c.name = TextUpper(Var(s, "UserCmd2.Name"));
  c.description = Var(s, "UserCmd2.Description");
  c.command = Var(s, "UserCmd2.Command");
  // Select holds the number of the chosen row, which names the variable with its text: "2" reads
  // UserCmd2.Mode.2, set to "Macro" by the list's reply.
  c.mode = Var(s, "UserCmd2.Mode." + std::to_string(TextLeadingNumber(Var(s, "UserCmd2.Mode.Select"))));
  if (c.mode.empty()) c.mode = "External";
  c.interpret = Var(s, "UserCmd2.Interpret");
  c.stop = Var(s, "UserCmd2.Stop");
  c.batch = Var(s, "UserCmd2.Batch");
  // Stored back before the check, so a refused dialog shows the name in upper case, as it would be
  // saved.
  VarSetValue(s, "UserCmd2.Name", c.name);
  if (const std::string refusal = UserCmdRefusal(c); !refusal.empty()) {
    Box(s, refusal);
    EditAgain(s);
    return;
  }
  const std::vector<std::string> keywords(std::begin(kUserCmdKeywords), std::end(kUserCmdKeywords));
  // The dialog closes only after a successful write; on failure it is shown again with the entries
  // kept.
  if (PObjWrite(s, kPath, c.name, kExtension, kSlots, keywords, UserCmdValues(c)) != 0) {
    EditAgain(s);
    return;
  }
  FramePop(s);
}

namespace {

// Runs during static initialization, so both dialogs are registered without a call from elsewhere;
// the constant exists only for that effect.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"USERCMD", DlgUserCmdShow});
  DialogRegister({"USERCMD2", DlgUserCmd2Show});
  return true;
}();

}  // namespace
