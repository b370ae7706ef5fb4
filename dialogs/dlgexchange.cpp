// The controls a definition becomes, and the exchange of values between them
// and the dialog's variables.
#include <algorithm>
#include <map>
#include <utility>

#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dlgrun.h"
#include "platform/codepage.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/editfield.h"
#include "platform/listbox.h"
#include "platform/menu.h"

namespace {

using T = DlgObjType;

// Labels and captions are UTF-8; definitions and variables hold ISO-8859-1.
std::string Utf8(std::string_view latin1) {
  std::string out;
  for (unsigned char c : latin1) Utf8Append(out, CodePageToUnicode(CodePage::Iso8859, c));
  return out;
}

// The cells a label takes on the screen: '&' marks the mnemonic, "&&" is one '&'.
int LabelWidth(std::string_view text) { return static_cast<int>(MenuPlainText(text).size()); }

// "&ZNAME": a text that stands for the value of a system variable.
bool NamesZVariable(std::string_view text) { return text.size() > 1 && text[0] == '&' && (text[1] == 'Z' || text[1] == 'z'); }

std::string Value(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

// The value of a variable that may not exist, without making it.
std::string Existing(Session* s, const std::string& name) {
  VarEntry* e = VarLookup(s, name);
  return e ? std::string(VarEntryValue(e)) : std::string();
}

std::string Item(const std::string& stem, int i) { return stem + "." + std::to_string(i); }

// The non-empty items of a stem, with their indexes.
void StemItems(Session* s, const std::string& stem, DlgObjValue& v) {
  const int count = TextLeadingNumber(Existing(s, stem + ".0"));
  for (int i = 1; i <= count; ++i) {
    std::string item = Existing(s, Item(stem, i));
    if (item.empty()) continue;
    v.items.push_back(item);
    v.stemIndex.push_back(i);
  }
}

std::string DoubledAmpersands(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// The cells of a push button: its label between brackets, centred (as many
// blanks left of it as right of it), with a blank either side where the
// definition gives it no more room than its text.
int ButtonCols(const DLGOBJ& o, int cols, int label) {
  const bool roomGiven = o.width > static_cast<int>(o.text.size());
  cols = std::max(cols, label + (roomGiven ? 2 : 4));
  if ((cols - label) % 2 != 0) ++cols;
  return cols;
}

bool IsField(const DLGOBJ& o) {
  return o.type == T::Input || o.type == T::List || (o.type == T::Combo && o.modifiable) || o.type == T::Button ||
         o.type == T::Checkbox;
}

}  // namespace

// ---------------------------------------------------------------------------
// The template

Rect DlgUnitsToCells(int x, int y, int cx, int cy) {
  return {y / 16, (x + 3) / 4, (cy + 15) / 16, (cx + 3) / 4};
}

void DlgSizeToCells(int width, int height, int& rows, int& cols) {
  rows = (height + 15) / 16;
  cols = width / 4;
}

DialogTemplate DlgBuildTemplate(Session* s, const DLGDEF& def, std::string_view message) {
  DialogTemplate t;
  std::string title = def.title;
  if (NamesZVariable(def.title)) {
    std::string value = Value(s, std::string_view(def.title).substr(1));
    if (!value.empty()) title = std::move(value);
  }
  t.caption = Utf8(title);
  DlgSizeToCells(def.width, def.height, t.rows, t.cols);
  for (const DLGOBJ& o : def.objects) {
    DialogItem item;
    item.id = o.id;
    item.rect = DlgUnitsToCells(o.x, o.y, o.cx, o.cy);
    item.style = WsVisible;
    switch (o.type) {
      case T::Static:
        item.cls = kStaticClass;
        item.text = Utf8(o.text);
        item.rect.cols = LabelWidth(o.text);  // its '&' takes no cell
        break;
      case T::Output:
      case T::Separator:
      case T::None:
        item.cls = kStaticClass;
        break;
      case T::Input:
        item.cls = kEditClass;
        item.style |= WsTabStop;
        if (o.password) item.style |= EsPassword;
        if (o.hscroll) item.style |= EsAutoHScroll;
        if (o.upcase) item.style |= EsUpperCase;
        if (o.lowcase) item.style |= EsLowerCase;
        if (o.halign == DlgHAlign::Center) item.style |= EsCenter;
        if (o.halign == DlgHAlign::Right) item.style |= EsRight;
        break;
      case T::List: {
        item.cls = kListBoxClass;
        item.style |= WsTabStop;
        bool columns = o.multicol == "TRUE" || (!o.multicol.empty() && o.multicol != "FALSE" && VarIsTrue(s, o.multicol));
        if (columns) item.style |= LbsMultiColumn;
        else if (o.vscroll) item.style |= LbsVScroll;
        if (o.multiselect) item.style |= LbsExtendedSel;
        if (o.sort) item.style |= LbsSort;
        break;
      }
      case T::Combo:
        item.cls = kComboBoxClass;
        item.style |= WsTabStop;
        if (o.hscroll) item.style |= EsAutoHScroll;
        if (o.upcase) item.style |= EsUpperCase;
        if (o.lowcase) item.style |= EsLowerCase;
        if (o.modifiable) item.style |= CbsDropDown;
        // The field's row, then the dropped list: DEPTH rows inside its frame.
        item.rect.rows = 1 + o.depth + 2;
        break;
      case T::Button:
        item.cls = kButtonClass;
        item.style |= WsTabStop;
        if (o.isDefault) item.style |= WsDefault;
        if (o.cancel) item.style |= BsCancel;
        item.rect.cols = ButtonCols(o, item.rect.cols, LabelWidth(DlgButtonLabel(s, o)));
        break;
      case T::Checkbox:
        item.cls = kCheckBoxClass;
        item.text = Utf8(o.text);
        item.style |= WsTabStop;
        if (o.textSide == DlgTextSide::Left) item.style |= BsLeftText;
        item.rect.cols = std::max(item.rect.cols, LabelWidth(o.text) + 4);  // "[X] " and the text
        break;
    }
    t.items.push_back(std::move(item));
  }
  // A button widened for its label moves the buttons after it on its row
  // along, so that a blank stays between them.
  std::map<int, const Rect*> lastOnRow;
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    if (def.objects[i].type != T::Button) continue;
    Rect& r = t.items[i].rect;
    auto at = lastOnRow.find(r.row);
    if (at != lastOnRow.end() && r.col >= at->second->col) r.col = std::max(r.col, at->second->col + at->second->cols + 1);
    lastOnRow[r.row] = &r;
  }
  // Controls widened for their texts widen the dialog, which keeps its blank
  // column on the right; separators span it.
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    const Rect& r = t.items[i].rect;
    if (def.objects[i].type != T::Separator) t.cols = std::max(t.cols, r.col + r.cols + 1);
  }
  // The title stands on the top border between a corner and a line on either side.
  t.cols = std::max(t.cols, static_cast<int>(title.size()) + 2);
  if (!message.empty()) {
    // Below the controls, where the message line it covers would have shown it.
    DialogItem row;
    row.cls = kStaticClass;
    const std::string text = DoubledAmpersands(message);
    row.text = Utf8(text);
    row.style = WsVisible;
    row.rect = {t.rows, 1, 1, LabelWidth(text)};
    t.items.push_back(std::move(row));
    t.rows += 2;
    t.cols = std::max(t.cols, LabelWidth(message) + 2);
  }
  for (std::size_t i = 0; i < def.objects.size(); ++i)
    if (def.objects[i].type == T::Separator) t.items[i].rect.cols = t.cols;
  return t;
}

// ---------------------------------------------------------------------------
// The exchange

std::string DlgButtonLabel(Session* s, const DLGOBJ& o) {
  if (NamesZVariable(o.text)) return Value(s, std::string_view(o.text).substr(1));
  return o.text;
}

bool DlgIsCancelButton(const DLGOBJ& o) {
  return o.type == T::Button && (o.cancel || o.text == "Cancel" || o.text == "&Cancel");
}

DLGOBJ* DlgStartObject(DLGDEF& def) {
  DLGOBJ* start = nullptr;
  for (DLGOBJ& o : def.objects)
    if (o.focus) start = &o;
  for (DLGOBJ& o : def.objects)
    if (!start && IsField(o)) start = &o;
  for (DLGOBJ& o : def.objects)
    if (!start && o.type != T::Static && o.type != T::Output) start = &o;
  return start;
}

DLGOBJ* DlgTakeStartAt(Session* s, DLGDEF& def) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (!cache || cache->startAt.empty()) return nullptr;
  const std::string var = TextUpper(std::exchange(cache->startAt, {}));
  for (DLGOBJ& o : def.objects)
    if (o.var == var && o.type != T::Static && o.type != T::Output) return &o;
  return nullptr;
}

std::vector<DlgObjValue> DlgFillValues(Session* s, const DLGDEF& def) {
  std::vector<DlgObjValue> values(def.objects.size());
  for (std::size_t i = 0; i < def.objects.size(); ++i) {
    const DLGOBJ& o = def.objects[i];
    DlgObjValue& v = values[i];
    switch (o.type) {
      case T::Input: v.text = Value(s, o.var); break;
      case T::Output: v.text = DoubledAmpersands(Value(s, o.var)); break;
      case T::Checkbox: v.checked = VarIsTrue(s, o.var); break;
      case T::List:
        StemItems(s, o.var, v);
        v.selected.assign(v.items.size(), 0);
        v.top = std::max(0, TextLeadingNumber(Value(s, o.var + ".TOP")));
        break;
      case T::Combo: {
        StemItems(s, o.var, v);
        // .SELECT names a stem item; the entry that came from it is shown.
        const int select = TextLeadingNumber(Value(s, o.var + ".SELECT"));
        auto at = std::find(v.stemIndex.begin(), v.stemIndex.end(), select);
        if (select != 0 && at != v.stemIndex.end()) {
          v.sel = static_cast<int>(at - v.stemIndex.begin());
          if (o.modifiable) v.text = v.items[v.sel];
        }
        break;
      }
      case T::Button: {
        // Its first letter is the access key, unless the label names its own.
        std::string label = DlgButtonLabel(s, o);
        v.text = label.find('&') == std::string::npos ? "&" + label : label;
        break;
      }
      default: break;
    }
  }
  return values;
}

void DlgReadBackValues(Session* s, DLGDEF& def, const std::vector<DlgObjValue>& values) {
  if (!def.current) return;
  const std::string pushedVar = def.name + ".BTNPUSHED";
  bool recorded = false;
  auto record = [&](const DLGOBJ& button) {
    // A label that names its own access key ("Cl&ose") reports the words it shows.
    std::string label = MenuPlainText(DlgButtonLabel(s, button));
    VarSetValue(s, pushedVar, label);
    if (label == "Help") def.help = true;
    recorded = true;
  };
  if (def.current->type == T::Button) record(*def.current);
  for (std::size_t i = 0; i < def.objects.size() && i < values.size(); ++i) {
    const DLGOBJ& o = def.objects[i];
    const DlgObjValue& v = values[i];
    switch (o.type) {
      case T::Input: VarSetValue(s, o.var, v.text); break;
      case T::Checkbox: VarSetValue(s, o.var, v.checked ? "TRUE" : "FALSE"); break;
      case T::List: {
        // The texts of the rows chosen, and beside them their places in the
        // stem, for a reply whose rows show less than they stand for.
        int k = 0;
        for (std::size_t row = 0; row < v.items.size() && row < v.selected.size(); ++row) {
          if (!v.selected[row]) continue;
          VarSetValue(s, Item(o.var + ".REPLY", ++k), v.items[row]);
          if (row < v.stemIndex.size())
            VarSetValue(s, Item(o.var + ".REPLY.INDEX", k), std::to_string(v.stemIndex[row]));
        }
        VarSetValue(s, o.var + ".REPLY.0", std::to_string(k));
        break;
      }
      case T::Combo: {
        const bool chosen = v.sel >= 0 && v.sel < static_cast<int>(v.stemIndex.size());
        if (!o.modifiable) {
          if (chosen) VarSetValue(s, o.var + ".SELECT", std::to_string(v.stemIndex[v.sel]));
          break;
        }
        // The entry chosen, unless the field was typed over: then the typed text.
        std::string value;
        if (chosen && v.text == v.items[v.sel]) {
          value = Value(s, Item(o.var, v.stemIndex[v.sel]));
        } else {
          value = v.text.substr(std::min(v.text.size(), v.text.find_first_not_of(' ')));
        }
        if (value.empty()) break;
        VarPushValue(s, o.var, value);
        VarSetValue(s, o.var + ".SELECT", "1");
        break;
      }
      case T::Button:
        if (!recorded && o.isDefault) record(o);
        break;
      default: break;
    }
  }
  if (!recorded) VarSetValue(s, pushedVar, "");
}

void DlgPopupReply(Session* s, const DLGOBJ& list, std::string_view reply) {
  VarSetValue(s, list.popup + ".REPLY", reply);
}

std::vector<std::string> DlgPopupItems(Session* s, const DLGOBJ& list) {
  std::vector<std::string> items;
  const int count = std::min(16, TextLeadingNumber(Value(s, list.popup + ".0")));
  for (int i = 1; i <= count; ++i) items.push_back(Value(s, Item(list.popup, i)));
  return items;
}
