// The variable editor: VARS lists every variable that has a value, with its
// persist flag, and edits, deletes, adds and finds them; VARS2 edits one;
// VARFIND scrolls the list to the first name that begins with a text.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Get(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

void ShowListAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG VARS");
}

// The variable a list row shows: the row up to its first blank.
std::string RowName(std::string_view row) { return std::string(row.substr(0, row.find(' '))); }

void VarFindRun(Session* s) {
  switch (DlgShow(s, "varfind")) {
    case kDlgEnded: {
      const std::string text = TextUpper(VarGetValue(s, "VarFind.Find"));
      if (text.empty()) {
        Box(s, "FIND requires variable name.");
        break;
      }
      const int rows = TextLeadingNumber(VarGetValue(s, "Vars.List.0"));
      bool found = false;
      for (int i = 1; i <= rows && !found; ++i) {
        const std::string row = TextUpper(VarGetValue(s, "Vars.List." + std::to_string(i)));
        if (row.substr(0, text.size()) == text) {
          VarSetValue(s, "Vars.List.Top", std::to_string(i - 1));
          found = true;
        }
      }
      if (!found) Box(s, "Variable '" + text + "' not found.");
      break;
    }
    case kDlgHelp: Box(s, "No HELP available for this dialog."); break;
    case kDlgReturn: return;
    default: break;
  }
  // VARFIND's frame goes; VARS, below it, comes back.
  FramePop(s);
}

void DlgVarsReply(Session* s) {
  std::string reply = Get(s, "Vars.Popup.Reply");
  if (reply.empty()) reply = Get(s, "Vars.BtnPushed");
  const char action = reply.empty() ? 0 : TextUpperChar(reply[0]);
  if (action == 'D' || action == 'E') {
    const int selected = TextLeadingNumber(VarGetValue(s, "Vars.List.Reply.0"));
    if (selected != 1) {
      Box(s, selected < 1 ? "No selection." : "Only one selection allowed.");
      ShowListAgain(s);
      return;
    }
    const std::string name = RowName(VarGetValue(s, "Vars.List.Reply.1"));
    if (action == 'D') {
      VarDelete(s, name);
      ShowListAgain(s);
      return;
    }
    // The value from the store, not from the row: the row may have cut it,
    // and blanks at its front cannot be told from the padding.
    VarEntry* e = VarLookup(s, name);
    VarSetValue(s, "Vars2.Name", name);
    VarSetValue(s, "Vars2.Persist", e && e->persist ? "TRUE" : "FALSE");
    VarSetValue(s, "Vars2.Value", VarEntryValue(e));
    WinPostCommand(s->mainWindow, 0, "DIALOG VARS2");
  } else if (action == 'N') {
    VarSetValue(s, "Vars2.Name", "");
    VarSetValue(s, "Vars2.Persist", "FALSE");
    VarSetValue(s, "Vars2.Value", "");
    WinPostCommand(s->mainWindow, 0, "DIALOG VARS2");
  } else if (action == 'F') {
    VarFindRun(s);
  }
}

void DlgVars2Reply(Session* s) {
  const std::string name = Get(s, "Vars2.Name");
  if (name.empty()) {
    Box(s, "VAR name must be specified.");
    ShowListAgain(s);
    return;
  }
  VarSetValue(s, name, Get(s, "Vars2.Value"));
  VarSetPersist(s, name, VarIsTrue(s, "Vars2.Persist"));
  FramePop(s);
}

}  // namespace

void DlgVarsShow(Session* s) {
  // Collected first: writing the rows creates variables while the walk runs.
  struct Listed {
    std::string name, value;
    bool persist;
  };
  std::vector<Listed> listed;
  for (VarEntry* e = VarIterFirst(s); e; e = VarIterNext(s)) {
    const std::string_view name = VarEntryName(e);
    if (VarEntryValue(e).empty() || name.starts_with("VARS.") || name.starts_with("VARS2.")) continue;
    listed.push_back({std::string(name), std::string(VarEntryValue(e)), e->persist});
  }
  const std::size_t width = static_cast<std::size_t>(VarLongestName(s));
  auto padded = [width](std::string text) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
  };
  int row = 0;
  for (const Listed& v : listed) {
    VarSetValue(s, "Vars.List." + std::to_string(++row),
                padded(v.name) + "  " + (v.persist ? "  YES  " : "  NO   ") + "  " + v.value);
  }
  VarSetValue(s, "Vars.List.0", std::to_string(row));
  VarSetValue(s, "Vars.Header", padded("      Name") + "  Persist        Value");
  DlgSetPopup(s, "Vars", {"Edit", "Delete"});
  if (DlgReplied(s, DlgShow(s, "vars"))) DlgVarsReply(s);
}

void DlgVars2Show(Session* s) {
  if (DlgReplied(s, DlgShow(s, "vars2"))) DlgVars2Reply(s);
}
