// The dialog procedure of every text-defined dialog and the procedures its
// controls run first: they fill the controls from the variables, keep the
// current object in step with the focus, give every dialog the keys of the
// 3270 model (F1 help, F3 end, F4 return, Home to the first field, the
// right-hand Ctrl as ENTER), page lists, take letters and popup choices in
// lists, paint coloured texts and separator lines, and commit or close.
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>

#include "core/charset.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dlgrun.h"
#include "platform/canvas.h"
#include "platform/combobox.h"
#include "platform/editfield.h"
#include "platform/listbox.h"
#include "platform/menu.h"
#include "platform/msgbox.h"

namespace {

using T = DlgObjType;

WinId DialogOf(WinId win) {
  for (; win; win = WinParent(win))
    if (DialogData(win)) return win;
  return 0;
}

// The object whose control is this window (the field of a MODIFIABLE COMBO
// stands for its combo box).
DLGOBJ* ObjectOf(DlgRun& run, WinId win) {
  for (DLGOBJ& o : run.def->objects) {
    if (o.control && (o.control == win || (o.type == T::Combo && ComboGetEdit(o.control) == win))) return &o;
  }
  return nullptr;
}

std::size_t IndexOf(const DLGDEF& def, const DLGOBJ* o) { return static_cast<std::size_t>(o - def.objects.data()); }

void PostClose(WinId dlg) {
  Msg close;
  close.kind = MsgKind::Close;
  WinPost(dlg, close);
}

void Focus(const DLGOBJ& o) {
  if (o.control) WinSetFocus(o.control);
}

// ---- values to controls and back ----

void FillControl(const DLGOBJ& o, const DlgObjValue& v) {
  const WinId c = o.control;
  switch (o.type) {
    case T::Input: EditSetText(c, v.text); break;
    case T::Output: {
      std::string text;
      for (unsigned char ch : v.text) Utf8Append(text, CodePageToUnicode(CodePage::Iso8859, ch));
      WinSetText(c, text);
      break;
    }
    case T::Checkbox: ButtonSetCheck(c, v.checked); break;
    case T::Button: {
      std::string text;
      for (unsigned char ch : v.text) Utf8Append(text, CodePageToUnicode(CodePage::Iso8859, ch));
      WinSetText(c, text);
      break;
    }
    case T::List:
      ListBoxReset(c);
      for (const std::string& item : v.items) ListBoxAdd(c, item);
      ListBoxSetTop(c, v.top);
      ListBoxSetCaret(c, std::min(v.top, std::max(0, ListBoxCount(c) - 1)));
      ListBoxSetTop(c, v.top);
      break;
    case T::Combo:
      ComboReset(c);
      for (const std::string& item : v.items) ComboAdd(c, item);
      ComboSetSel(c, v.sel);
      break;
    default: break;
  }
}

void ReadControl(const DLGOBJ& o, DlgObjValue& v) {
  const WinId c = o.control;
  if (!c || !WinExists(c)) return;
  switch (o.type) {
    case T::Input: v.text = EditGetText(c); break;
    case T::Checkbox: v.checked = ButtonGetCheck(c); break;
    case T::List: {
      // A sorted list holds its rows in its own order; rows of one text keep
      // theirs, so each row finds its place in the stem by its text.
      std::map<std::string, std::deque<int>> stemIndexes;
      for (std::size_t i = 0; i < v.items.size() && i < v.stemIndex.size(); ++i)
        stemIndexes[v.items[i]].push_back(v.stemIndex[i]);
      const int count = ListBoxCount(c);
      v.items.clear();
      v.stemIndex.clear();
      v.selected.assign(static_cast<std::size_t>(count), 0);
      for (int i = 0; i < count; ++i) {
        v.items.push_back(ListBoxGetText(c, i));
        std::deque<int>& places = stemIndexes[v.items.back()];
        v.stemIndex.push_back(places.empty() ? 0 : places.front());
        if (!places.empty()) places.pop_front();
        v.selected[static_cast<std::size_t>(i)] = ListBoxIsSelected(c, i) ? 1 : 0;
      }
      break;
    }
    case T::Combo:
      v.sel = ComboGetSel(c);
      if (o.modifiable) v.text = ComboGetText(c);
      break;
    default: break;
  }
}

void ReadBack(DlgRun& run) {
  for (std::size_t i = 0; i < run.def->objects.size(); ++i) ReadControl(run.def->objects[i], run.values[i]);
  DlgReadBackValues(run.s, *run.def, run.values);
}

void Commit(DlgRun& run) {
  ReadBack(run);
  if (run.def->window) DialogEnd(run.def->window, DialogOk);
}

// ---- the control procedures ----

// The procedure a control had before, by its kind.
WindowProc& SavedProc(DLGCACHE& cache, const DLGOBJ& o, bool comboField) {
  switch (o.type) {
    case T::Button:
    case T::Checkbox: return cache.buttonProc;
    case T::Combo: return comboField ? cache.comboEditProc : cache.comboProc;
    case T::Input: return cache.inputProc;
    case T::List: return cache.listProc;
    case T::Separator: return cache.separatorProc;
    default: return cache.staticProc;
  }
}

// Passes a message on to the procedure the control had. Found by its class,
// which holds when the dialog has let go of its run (the controls are destroyed last).
long PassOn(DlgRun* run, WinId win, Msg& m) {
  DLGCACHE* cache = DlgCacheOf(run ? run->s : SessionFromWindow(win));
  WindowProc proc = nullptr;
  if (cache) {
    std::string_view cls = WinClassName(win);
    if (cls == kButtonClass || cls == kCheckBoxClass) proc = cache->buttonProc;
    else if (cls == kComboBoxClass) proc = cache->comboProc;
    else if (cls == kEditClass) proc = cache->inputProc ? cache->inputProc : cache->comboEditProc;
    else if (cls == kListBoxClass) proc = cache->listProc;
    else if (cls == kStaticClass) proc = cache->staticProc ? cache->staticProc : cache->separatorProc;
  }
  return proc ? WinCallProc(proc, win, m) : WinDefaultProc(win, m);
}

// What every field, list, combo box and button does first: keys through the
// dialog keys, focus and clicks making the object current. True when the
// message was used.
bool Common(DlgRun& run, WinId win, Msg& m) {
  if (!run.def->current) return false;
  switch (m.kind) {
    case MsgKind::KeyDown: return !DlgKeyDown(win, m);
    case MsgKind::KeyUp: return !DlgEnterKeyUp(win, m);
    case MsgKind::SetFocus:
    case MsgKind::MouseDown:
      if (DLGOBJ* o = ObjectOf(run, win)) run.def->current = o;
      return false;
    default: return false;
  }
}

// Characters typed in a field: those of the upper half are shown in the
// display's character set.
bool FieldChar(DlgRun& run, Msg& m) {
  if (m.kind != MsgKind::KeyDown) return false;
  if (m.ch >= 128 && run.s->ibmPcDisplay) {
    char in = static_cast<char>(m.ch), out = in;
    Iso8859ToIbmPc(run.s, &in, &out, 1);
    m.ch = static_cast<unsigned char>(out);
  }
  return false;
}

long FieldProc(WinId win, Msg& m) {
  DlgRun* run = DlgRunOf(win);
  if (run && (Common(*run, win, m) || FieldChar(*run, m))) return 0;
  return PassOn(run, win, m);
}

long ButtonOrComboProc(WinId win, Msg& m) {
  DlgRun* run = DlgRunOf(win);
  if (run && Common(*run, win, m)) return 0;
  return PassOn(run, win, m);
}

// PageUp and PageDown page the current list (the first list from the current
// object on, when that is not one) by the rows it shows.
void PageList(DlgRun& run, bool down) {
  if (!run.def->current || run.def->current->type != T::List) DlgListFind(run.s);
  const DLGOBJ* o = run.def->current;
  if (!o || o->type != T::List || !o->control) return;
  const int top = DlgListPageTop(ListBoxGetTop(o->control), ListBoxCount(o->control), ListBoxPageItems(o->control), down);
  ListBoxSetTop(o->control, top);
  ListBoxSetCaret(o->control, top);
  ListBoxSetTop(o->control, top);
}

// The popup menu of a list, at a cell of the screen; a choice commits.
void Popup(DlgRun& run, DLGOBJ& o, int row, int col) {
  if (o.popupMenu) MenuFree(o.popupMenu);
  o.popupMenu = nullptr;
  std::vector<std::string> items = DlgPopupItems(run.s, o);
  if (items.empty()) return;
  o.popupMenu = MenuCreate();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == "---") {
      MenuAppendSeparator(o.popupMenu);
    } else {
      std::string text;
      for (unsigned char ch : items[i]) Utf8Append(text, CodePageToUnicode(CodePage::Iso8859, ch));
      MenuAppend(o.popupMenu, static_cast<int>(i) + 1, text);
    }
  }
  const int chosen = MenuPopupTrack(o.popupMenu, o.control, row, col, false);
  if (chosen < 1 || chosen > static_cast<int>(items.size())) return;
  run.def->current = &o;
  DlgPopupReply(run.s, o, items[static_cast<std::size_t>(chosen) - 1]);
  Commit(run);
}

// A character typed in a list: Space clears the selection of a
// multi-selection list; a letter is the reply of the list's popup menu.
bool ListChar(DlgRun& run, DLGOBJ& o, WinId win, const Msg& m) {
  if (m.ch == ' ') {
    if (o.multiselect) ListBoxSelect(win, -1, false);
    return true;
  }
  if (!o.popup.empty() && std::isalpha(m.ch) && m.ch < 128 && !(m.mods & (ModCtrl | ModAlt))) {
    run.def->current = &o;
    DlgPopupReply(run.s, o, std::string(1, TextUpperChar(static_cast<char>(m.ch))));
    Commit(run);
    return true;
  }
  return false;
}

long ListProc(WinId win, Msg& m) {
  DlgRun* run = DlgRunOf(win);
  DLGOBJ* o = run ? ObjectOf(*run, win) : nullptr;
  if (!run || !o || !run->def->current) return PassOn(run, win, m);
  switch (m.kind) {
    case MsgKind::KeyDown:
      if (m.key == Key::PageUp || m.key == Key::PageDown) {
        PageList(*run, m.key == Key::PageDown);
        return 0;
      }
      break;
    case MsgKind::MouseDown:
      if (m.button == 3 && !o->popup.empty()) {
        run->def->current = o;
        Rect screen = WinScreenClientRect(win);
        Popup(*run, *o, screen.row + m.row, screen.col + m.col);
        return 0;
      }
      break;
    default: break;
  }
  if (Common(*run, win, m)) return 0;
  if (m.kind == MsgKind::KeyDown && ListChar(*run, *o, win, m)) return 0;
  return PassOn(run, win, m);
}

// Coloured texts show their text (an OUTPUT the variable's value now) in their colours.
long StaticProc(WinId win, Msg& m) {
  DlgRun* run = DlgRunOf(win);
  DLGOBJ* o = run ? ObjectOf(*run, win) : nullptr;
  long r = PassOn(run, win, m);
  if (m.kind == MsgKind::Paint && o && o->colorGiven) {
    std::string text = o->type == T::Output ? std::string(VarGetValue(run->s, o->var)) : o->text;
    if (!text.empty()) m.canvas->Text(0, 0, text, o->foreground, o->background);
  }
  return r;
}

long SeparatorProc(WinId win, Msg& m) {
  DlgRun* run = DlgRunOf(win);
  long r = PassOn(run, win, m);
  if (m.kind == MsgKind::Paint) {
    Rect c = WinClientRect(win);
    m.canvas->HLine((c.rows - 1) / 2, 0, c.cols, ClrDarkGrey, ClrLightGrey);
  }
  return r;
}

WindowProc ProcOf(const DLGOBJ& o) {
  switch (o.type) {
    case T::Input: return FieldProc;
    case T::List: return ListProc;
    case T::Combo:
    case T::Button:
    case T::Checkbox: return ButtonOrComboProc;
    case T::Separator: return SeparatorProc;
    default: return StaticProc;
  }
}

void Start(WinId dlg, DlgRun& run) {
  DLGDEF& def = *run.def;
  DLGCACHE* cache = DlgCacheOf(run.s);
  def.window = dlg;
  run.values = DlgFillValues(run.s, def);
  def.current = nullptr;
  for (DLGOBJ& o : def.objects)
    if (o.focus) def.current = &o;
  for (std::size_t i = 0; i < def.objects.size(); ++i) {
    DLGOBJ& o = def.objects[i];
    o.control = WinChildById(dlg, o.id);
    if (!o.control) continue;
    WindowProc previous = WinSetProc(o.control, ProcOf(o));
    if (cache) SavedProc(*cache, o, false) = previous;
    if (o.type == T::Combo && o.modifiable) {
      WinId field = ComboGetEdit(o.control);
      WindowProc fieldPrevious = field ? WinSetProc(field, FieldProc) : nullptr;
      if (cache && field) SavedProc(*cache, o, true) = fieldPrevious;
    }
    FillControl(o, run.values[i]);
  }
  if (!def.current) def.current = DlgStartObject(def);
  DLGOBJ* asked = DlgTakeStartAt(run.s, def);
  if (asked) def.current = asked;
  if (def.current) {
    // As a field reached by Tab: what is typed first replaces its text.
    DLGOBJ* focus = def.current;
    if (focus->control) DialogFocus(focus->control);
    def.current = focus;  // the focus may have passed through another object on its way
  }
}

DLGOBJ* FirstField(DLGDEF& def) {
  for (DLGOBJ& o : def.objects)
    if (o.type != T::Static && o.type != T::Output && o.type != T::Separator) return &o;
  return nullptr;
}

// The 3270 ENTER key: the right-hand Ctrl alone.
bool IsRightCtrl(const Msg& m) { return m.key == Key::Control && (m.mods & ModRightCtrl); }

}  // namespace

DlgRun* DlgRunOf(WinId win) {
  WinId dlg = DialogOf(win);
  return dlg ? static_cast<DlgRun*>(DialogData(dlg)) : nullptr;
}

int DlgListPageTop(int top, int count, int page, bool down) {
  page = std::max(1, page);
  if (!down) return std::max(0, top - page);
  int next = top + page;
  if (count - next < page) next = count - page;
  return std::max(0, next);
}

long DlgRunProc(WinId dlg, Msg& m) {
  DlgRun* run = static_cast<DlgRun*>(DialogData(dlg));
  if (!run) return 0;
  DLGDEF& def = *run->def;
  switch (m.kind) {
    case MsgKind::Create: Start(dlg, *run); return 1;
    case MsgKind::Close:
      def.closed = true;
      DialogEnd(dlg, DialogCancel);
      return 1;
    case MsgKind::Command: {
      DLGOBJ* o = nullptr;
      for (DLGOBJ& each : def.objects)
        if (each.id == m.id && each.control) o = &each;
      if (!o) return 0;
      switch (o->type) {
        case T::List:
          if (m.param == NotifyDoubleClick && o->commit) Commit(*run);
          return 1;
        case T::Combo:
          if (m.param == NotifySelChange && o->commit) Commit(*run);
          return 1;
        case T::Button:
          if (m.param != NotifyClicked) return 1;
          def.current = o;
          if (DlgIsCancelButton(*o)) {
            PostClose(dlg);
          } else {
            Commit(*run);
          }
          return 1;
        case T::Checkbox:
          if (o->commit && m.param == NotifyClicked) Commit(*run);
          return 1;
        default: return 0;
      }
    }
    default: return 0;
  }
}

void DlgReadBack(WinId anyControl) {
  if (DlgRun* run = DlgRunOf(anyControl)) ReadBack(*run);
}

void DlgCommit(WinId anyControl) {
  if (DlgRun* run = DlgRunOf(anyControl)) Commit(*run);
}

bool DlgKeyDown(WinId control, const Msg& m) {
  DlgRun* run = DlgRunOf(control);
  if (!run) return true;
  DLGCACHE* cache = DlgCacheOf(run->s);
  if (!run->s->winStyleEnter && IsRightCtrl(m)) {
    if (cache) cache->enterArmed = true;
    return false;
  }
  if (cache) cache->enterArmed = false;
  const WinId dlg = run->def->window;
  const int f = KeyFunctionNumber(m.key);
  if (m.key == Key::Home) {
    // To the first field, with the caret before its text: Home keeps what a field holds.
    if (DLGOBJ* first = FirstField(*run->def)) {
      run->def->current = first;
      Focus(*first);
      WinId field = first->type == T::Combo ? ComboGetEdit(first->control) : first->type == T::Input ? first->control : 0;
      if (field) EditSetSel(field, 0, 0);
    }
    return false;
  }
  switch (f) {
    case 1:
      run->def->help = true;
      DialogEnd(dlg, DialogOk);
      return false;
    case 2: WinPostCommand(run->s->mainWindow, 0, "SPLITH"); return false;
    case 3: PostClose(dlg); return false;
    case 4:
      run->def->returned = true;
      PostClose(dlg);
      return false;
    case 9: WinPostCommand(run->s->mainWindow, 0, "SWAP"); return false;
    case 5: case 6: case 7: case 8: case 10: case 11: case 12:
      MessageBoxRun(dlg, "F" + std::to_string(f) + " has no meaning in dialog.", "KOV", MsgBoxButtons::Ok);
      return false;
    default: return true;
  }
}

bool DlgEnterKeyUp(WinId control, const Msg& m) {
  DlgRun* run = DlgRunOf(control);
  DLGCACHE* cache = run ? DlgCacheOf(run->s) : nullptr;
  if (!cache || !IsRightCtrl(m) || !cache->enterArmed) return true;
  cache->enterArmed = false;
  if (!run->s->enterKeyName.starts_with('R')) return true;
  Commit(*run);
  return false;
}

void DlgListFind(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  DLGDEF* def = cache && !cache->running.empty() ? cache->running.back() : nullptr;
  if (!def) return;
  std::size_t from = def->current ? IndexOf(*def, def->current) : 0;
  for (std::size_t i = from; i < def->objects.size(); ++i) {
    DLGOBJ& o = def->objects[i];
    if (o.type != T::List || !o.control) continue;
    def->current = &o;
    Focus(o);
    ListBoxSetCaret(o.control, ListBoxGetTop(o.control));
    return;
  }
}
