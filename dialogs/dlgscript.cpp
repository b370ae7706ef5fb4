// The scripted run of a dialog: the next installed reply stands for the user.
// The controls are the values the dialog would show; the reply changes them
// and ends the dialog the way a user would, through the same exchange as the
// screen.
#include <algorithm>
#include <cctype>

#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dlgrun.h"
#include "platform/menu.h"

namespace {

using T = DlgObjType;

// The user leaves `value` in the control bound to `var`; false when none is.
bool SetControl(DLGDEF& def, std::vector<DlgObjValue>& values, const std::string& var, const std::string& value) {
  // values runs parallel to def.objects, so one index serves both. The first control bound to the
  // variable that is not an Output decides the result; later ones bound to it stay as they are.
  for (std::size_t i = 0; i < def.objects.size(); ++i) {
    const DLGOBJ& o = def.objects[i];
    DlgObjValue& v = values[i];
    if (o.var != var || o.type == T::Output) continue;
    auto row = std::find(v.items.begin(), v.items.end(), value);
    const int at = row == v.items.end() ? -1 : static_cast<int>(row - v.items.begin());
    switch (o.type) {
      case T::Input: v.text = value; break;
      case T::Checkbox: v.checked = value == "TRUE"; break;
      case T::List:
        // Refused before the fill below, so an unknown row leaves the old selection standing.
        if (at < 0) return false;
        if (!o.multiselect) std::fill(v.selected.begin(), v.selected.end(), 0);
        v.selected[at] = 1;
        break;
      case T::Combo:
        // A modifiable combo takes text that matches no row, and sel is then -1; a fixed one needs
        // a matching row.
        if (o.modifiable) {
          v.text = value;
          v.sel = at;
        } else {
          if (at < 0) return false;
          v.sel = at;
        }
        break;
      default: return false;
    }
    return true;
  }
  return false;
}

// Without a name, the first list that has a popup menu. A named list is returned even without one,
// so a caller that needs the menu checks for it.
DLGOBJ* PopupList(DLGDEF& def, const std::string& var) {
  for (DLGOBJ& o : def.objects) {
    if (o.type != T::List) continue;
    if (var.empty() ? !o.popup.empty() : o.var == var) return &o;
  }
  return nullptr;
}

DLGOBJ* Button(Session* s, DLGDEF& def, const std::string& label) {
  for (DLGOBJ& o : def.objects) {
    if (o.type != T::Button) continue;
    if (MenuPlainText(DlgButtonLabel(s, o)) == label) return &o;
  }
  return nullptr;
}

// DialogFailed makes DlgShow give a message of its own and free the definition.
int Refuse(Session* s, const std::string& text) {
  ShowMessage(s, text, MessageIn::Box);
  return DialogFailed;
}

}  // namespace

int DlgScriptRun(Session* s, DLGDEF& def) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (cache->replies.empty()) return Refuse(s, "No scripted reply for dialog " + def.name);
  // Copied before the erase, which would leave a reference dangling. The reply is used up even
  // when it turns out to name another dialog.
  const DlgReply reply = cache->replies.front();
  cache->replies.erase(cache->replies.begin());
  if (!reply.dialog.empty() && reply.dialog != def.name)
    return Refuse(s, "The scripted reply for dialog " + reply.dialog + " met dialog " + def.name);

  std::vector<DlgObjValue> values = DlgFillValues(s, def);
  // A copy taken before the reply changes anything: what the dialog would have shown.
  cache->scriptShown.push_back(values);
  def.current = DlgStartObject(def);
  if (DLGOBJ* asked = DlgTakeStartAt(s, def)) def.current = asked;
  cache->scriptStart.push_back(def.current ? def.current->var : "");
  for (const auto& [var, value] : reply.values) {
    const std::string name = TextUpper(var);
    if (!SetControl(def, values, name, value)) {
      // SetControl also fails when no control has the variable. Only a bound one is refused; an
      // unbound one is set directly, and stays set if a later step refuses.
      bool bound = std::any_of(def.objects.begin(), def.objects.end(), [&](const DLGOBJ& o) { return o.var == name; });
      if (bound) return Refuse(s, "Dialog " + def.name + " has no row '" + value + "' in " + name);
      VarSetValue(s, name, value);
    }
  }

  // Rows count from 1 and 0 means none: row 3 marks selected[2]. Coming after the named values, it
  // replaces their choice in a single-selection list.
  if (reply.row != 0) {
    DLGOBJ* list = PopupList(def, TextUpper(reply.list));
    DlgObjValue* v = list ? &values[static_cast<std::size_t>(list - def.objects.data())] : nullptr;
    if (!v || reply.row < 1 || reply.row > static_cast<int>(v->items.size()))
      return Refuse(s, "Dialog " + def.name + " has no row " + std::to_string(reply.row));
    if (!list->multiselect) std::fill(v->selected.begin(), v->selected.end(), 0);
    v->selected[static_cast<std::size_t>(reply.row) - 1] = 1;
  }
  // These outcomes skip DlgReadBackValues, so the changed controls are not stored. DlgShow tests
  // help and returned before closed.
  switch (reply.outcome) {
    case kDlgHelp: def.help = true; return DialogOk;
    case kDlgReturn: def.returned = def.closed = true; return DialogCancel;
    case kDlgClosed: def.closed = true; return DialogCancel;
    case kDlgFailed: return DialogFailed;
    default: break;
  }
  if (reply.letter || reply.popupItem) {
    DLGOBJ* list = PopupList(def, TextUpper(reply.list));
    if (!list || list->popup.empty()) return Refuse(s, "Dialog " + def.name + " has no list with a popup menu");
    def.current = list;
    if (reply.letter) {
      if (!std::isalpha(static_cast<unsigned char>(reply.letter)))
        return Refuse(s, "A letter reply must be a letter");
      DlgPopupReply(s, *list, std::string(1, TextUpperChar(reply.letter)));
    } else {
      std::vector<std::string> items = DlgPopupItems(s, *list);
      // Separators count in the numbering but cannot be chosen: with Open, --- and Delete, item 3
      // is Delete and item 2 is refused.
      if (reply.popupItem < 1 || reply.popupItem > static_cast<int>(items.size()) ||
          items[reply.popupItem - 1] == "---")
        return Refuse(s, "Dialog " + def.name + " has no popup item " + std::to_string(reply.popupItem));
      DlgPopupReply(s, *list, items[reply.popupItem - 1]);
    }
  } else if (!reply.button.empty()) {
    DLGOBJ* button = Button(s, def, reply.button);
    if (!button) return Refuse(s, "Dialog " + def.name + " has no button " + reply.button);
    def.current = button;
    if (DlgIsCancelButton(*button)) {
      def.closed = true;
      return DialogCancel;
    }
  }
  // Reached with a letter, a popup item, a button that does not cancel, or none of these.
  DlgReadBackValues(s, def, values);
  return DialogOk;
}
