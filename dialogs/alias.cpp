// The dialogs that list and edit the command and profile aliases.
//
// A list dialog (ALIASCMD, ALIASPRF) shows one row per alias and comes back
// after every reply, with the list as it now stands, until the user closes it;
// its New reply opens the edit dialog (AEDITCMD, AEDITPRF), whose frame pops
// back to the list when it is done.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string Var(Session* s, std::string_view prefix, std::string_view name) {
  return std::string(VarGetValue(s, std::string(prefix) + "." + std::string(name)));
}
void SetVar(Session* s, std::string_view prefix, std::string_view name, std::string_view value) {
  VarSetValue(s, std::string(prefix) + "." + std::string(name), value);
}

AliasNode* Next(const AliasNode* n) { return static_cast<AliasNode*>(n->link.next); }
AliasNode* First(const SListHeader* list) { return static_cast<AliasNode*>(ListFirst(list)); }

// One list dialog and what it works on.
struct AliasKind {
  const char* dialog;          // the list dialog, as DlgShow and DIALOG name it
  SListHeader Session::*list;  // the aliases it lists
  void (*edit)(Session* s);    // the edit dialog its New reply opens
};

const AliasKind kCommandAliases{"AliasCmd", &Session::cmdAliasList, DlgAEditCmdShow};
const AliasKind kProfileAliases{"AliasPrf", &Session::profileAliasList, DlgAEditPrfShow};

void ListShow(Session* s, const AliasKind& kind) {
  const std::string_view p = kind.dialog;
  int count = 0;
  for (const AliasNode* n = First(&(s->*kind.list)); n; n = Next(n)) {
    std::string row = n->alias;
    row.resize(std::max<std::size_t>(row.size(), kAliasVerbMax), ' ');
    row += "  ";
    row += n->actual;
    SetVar(s, p, "List." + std::to_string(++count), row);
  }
  SetVar(s, p, "List.0", std::to_string(count));
  DlgSetPopup(s, p, {"Delete"});
}

void ListApply(Session* s, const AliasKind& kind) {
  const std::string_view p = kind.dialog;
  std::string reply = Var(s, p, "Popup.Reply");
  if (reply.empty()) reply = Var(s, p, "BtnPushed");
  const char r = reply.empty() ? 0 : reply[0];
  if (r == 'N') {
    kind.edit(s);
    return;
  }
  if (r == 'D') {
    if (TextLeadingNumber(Var(s, p, "List.Reply.0")) >= 1) {
      const std::string row = Var(s, p, "List.Reply.1");
      SListHeader* list = &(s->*kind.list);
      AliasDelete(s, list, AliasFind(s, list, std::string_view(row).substr(0, row.find(' '))));
    } else {
      Box(s, "Must select entry to delete.");
    }
  }
  // The list comes back, as it now stands, until the user closes it.
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG " + TextUpper(p));
}

// Both fields of an edit dialog, upper-cased in their variables too.
struct AliasFields {
  std::string alias, actual;
};
AliasFields TakeFields(Session* s, std::string_view p) {
  AliasFields f{TextUpper(Var(s, p, "Alias")), TextUpper(Var(s, p, "Actual"))};
  SetVar(s, p, "Alias", f.alias);
  SetVar(s, p, "Actual", f.actual);
  return f;
}

// A verb or a name longer than its field is refused: cut, it would be
// another alias or name another command.
std::string AliasTooLong() {
  return "Alias longer than " + std::to_string(kAliasVerbMax) + " characters, CHANGE ignored.";
}
std::string ActualTooLong() {
  return "Actual longer than " + std::to_string(kAliasActualMax) + " characters, CHANGE ignored.";
}

// The refusal of a new command alias, or "" when it may be added.
std::string CommandAliasRefusal(Session* s, const AliasFields& f) {
  if (f.alias.empty()) return "Alias field not specified, CHANGE ignored.";
  for (unsigned char c : f.alias) {
    if (!(c < 0x80 && std::isalnum(c))) return "Alias must be verb using A..Z, 0..9 characters only.";
  }
  if (f.alias.size() > static_cast<std::size_t>(kAliasVerbMax)) return AliasTooLong();
  // An alias read from the profile may stand for no command; it is still taken.
  if (IsPrimaryCommand(s, f.alias) || AliasFind(s, &s->cmdAliasList, f.alias))
    return "'" + f.alias +
           "' is already an KOV primary command or alias.\n\nIf alias, delete current entry then "
           "re-assign.\n\nIf KOV primary command, pick a different name.";
  if (f.actual.empty()) return "Actual field not specified, CHANGE ignored.";
  if (f.actual.find(' ') != std::string::npos)
    return "'Actual' field may contain only primary command name, no parms allowed";
  if (f.actual.size() > static_cast<std::size_t>(kAliasActualMax)) return ActualTooLong();
  if (!IsPrimaryCommand(s, f.actual)) return "'" + f.actual + "' is not an KOV primary command.";
  return "";
}

void AEditCmdApply(Session* s) {
  const AliasFields f = TakeFields(s, "AEditCmd");
  if (const std::string refusal = CommandAliasRefusal(s, f); !refusal.empty()) {
    Box(s, refusal);
  } else {
    AliasNew(s, &s->cmdAliasList, f.alias + " " + f.actual);
  }
  FramePop(s);
}

// Profile aliases name a file extension and a profile, and neither is checked
// against what exists; but an extension holding a blank would be stored as
// another alias, and a cut name would be another one.
std::string ProfileAliasRefusal(const AliasFields& f) {
  if (f.alias.empty()) return "Alias field not specified, CHANGE ignored.";
  if (f.alias.find(' ') != std::string::npos) return "Alias must not contain blanks, CHANGE ignored.";
  if (f.alias.size() > static_cast<std::size_t>(kAliasVerbMax)) return AliasTooLong();
  if (f.actual.size() > static_cast<std::size_t>(kAliasActualMax)) return ActualTooLong();
  return "";
}

void AEditPrfApply(Session* s) {
  const AliasFields f = TakeFields(s, "AEditPrf");
  SListHeader* list = &s->profileAliasList;
  if (const std::string refusal = ProfileAliasRefusal(f); !refusal.empty()) {
    Box(s, refusal);
  } else if (AliasNode* n = AliasFind(s, list, f.alias)) {
    // Given again with no profile, the alias goes.
    if (f.actual.empty()) {
      AliasDelete(s, list, n);
    } else {
      CopyToField(n->actual, f.actual);
    }
  } else if (f.actual.empty()) {
    Box(s, "Actual field not specified, CHANGE ignored.");
  } else {
    AliasNew(s, list, f.alias + " " + f.actual);
  }
  FramePop(s);
}

void EditShow(Session* s, std::string_view dialog, void (*apply)(Session*)) {
  SetVar(s, dialog, "Alias", "");
  SetVar(s, dialog, "Actual", "");
  if (DlgReplied(s, DlgShow(s, dialog))) apply(s);
}

}  // namespace

void DlgAliasCmdShow(Session* s) {
  ListShow(s, kCommandAliases);
  if (DlgReplied(s, DlgShow(s, kCommandAliases.dialog))) ListApply(s, kCommandAliases);
}

void DlgAliasPrfShow(Session* s) {
  ListShow(s, kProfileAliases);
  if (DlgReplied(s, DlgShow(s, kProfileAliases.dialog))) ListApply(s, kProfileAliases);
}

void DlgAEditCmdShow(Session* s) { EditShow(s, "AEditCmd", AEditCmdApply); }
void DlgAEditPrfShow(Session* s) { EditShow(s, "AEditPrf", AEditPrfApply); }

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"ALIASCMD", DlgAliasCmdShow});
  DialogRegister({"AEDITCMD", DlgAEditCmdShow});
  DialogRegister({"ALIASPRF", DlgAliasPrfShow});
  DialogRegister({"AEDITPRF", DlgAEditPrfShow});
  return true;
}();

}  // namespace
