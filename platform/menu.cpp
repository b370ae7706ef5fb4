// Menus and their tracking: the menu bar of a top-level window opens popup
// windows that take the keyboard and the mouse until a choice or Esc.
#include "platform/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/codepage.h"
#include "platform/layer_internal.h"

namespace {

constexpr std::string_view kPopupClass = "#MenuPopup";

// One open popup of a tracking session.
struct OpenPopup {
  // Not owned; the menu has to outlive the session.
  Menu* menu;
  WinId win;
  // The highlighted item, -1 when the menu has only separators.
  int sel;
  int top = 0;  // the first item shown: a menu taller than the screen scrolls
};

// The state of one session, a local variable of TrackBar or MenuPopupTrack. The popups run from
// the outermost to the innermost, and the last one takes the keys.
struct Tracking {
  WinId owner = 0;       // the window that receives the chosen command
  Menu* bar = nullptr;   // the menu bar, or null for a popup menu
  int barIndex = -1;
  std::vector<OpenPopup> popups;
  // 0 stands for no choice, so an item with id 0 is never posted as a command.
  int chosen = 0;
  // Ends the loop in RunTracking, which then closes the popups still open.
  bool done = false;
  WinId focusBefore = 0;
};

// Null outside a session. A new session is refused while it is set, so sessions do not nest.
Tracking* g_track = nullptr;

int Count(const Menu* m) { return static_cast<int>(m->items.size()); }

// Without a tab, find returns npos and substr takes the whole text. The view points into the item
// and lasts only as long as its text is unchanged.
std::string_view ItemLabel(const MenuItem& it) {
  std::string_view t = it.text;
  return t.substr(0, t.find('\t'));
}

std::string_view ItemHint(const MenuItem& it) {
  size_t tab = it.text.find('\t');
  return tab == std::string::npos ? std::string_view() : std::string_view(it.text).substr(tab + 1);
}

// The width inside the border, at least 8. A label of 4 cells and a hint of 6 give 2 + 4 + (6 + 2)
// + 2 = 16.
int PopupWidth(const Menu* m) {
  int w = 8;
  for (const MenuItem& it : m->items) {
    int hint = LayerMnemonicTextWidth(ItemHint(it));
    w = std::max(w, 2 + LayerMnemonicTextWidth(ItemLabel(it)) + (hint ? hint + 2 : 0) + 2);
  }
  return w;
}

// Searches depth first, and the first match wins when ids repeat. Separators and items that open a
// submenu do not match by id. Null gives null, so the recursion can run on items without a
// submenu.
const MenuItem* FindItem(const Menu* m, int id) {
  if (!m) return nullptr;
  for (const MenuItem& it : m->items) {
    if (!it.separator && !it.submenu && it.id == id) return &it;
    if (const MenuItem* sub = FindItem(it.submenu.get(), id)) return sub;
  }
  return nullptr;
}

MenuItem* FindItem(Menu* m, int id) {
  // The cast to const picks the overload above; without it this function would call itself
  // endlessly. Casting back is allowed because the caller's menu is not const.
  return const_cast<MenuItem*>(FindItem(static_cast<const Menu*>(m), id));
}

// Goes round the menu once at most, passing over separators but not disabled items. With 5 items,
// 4 and step 1 give 0, and 0 and step -1 give 4. The extra + n is needed because % keeps the sign
// of a negative number. The last one tried is the start itself.
int NextSelectable(const Menu* m, int from, int step) {
  int n = Count(m);
  if (n == 0) return -1;
  for (int i = 1; i <= n; ++i) {
    int k = ((from + step * i) % n + n) % n;
    if (!m->items[k].separator) return k;
  }
  return -1;
}

// The menu-bar title whose mnemonic is the (upper-case) letter, -1 when none.
int BarIndexOfMnemonic(const Menu* bar, char letter) {
  for (int i = 0; i < Count(bar); ++i) {
    if (std::toupper(static_cast<unsigned char>(MenuMnemonic(bar->items[i].text))) == letter) return i;
  }
  return -1;
}

// Closes the innermost popups first until level of them are left; 0 closes them all.
void ClosePopupsFrom(size_t level) {
  while (g_track->popups.size() > level) {
    WinId w = g_track->popups.back().win;
    // The entry goes before the window, so a message that arrives during the destruction finds no
    // popup in PopupProc and gets the default handling.
    g_track->popups.pop_back();
    LayerPopModal(w);
    WinDestroy(w);
  }
}

// The items a popup shows at once.
int ShownItems(const OpenPopup& p) { return std::max(1, WinClientRect(p.win).rows); }

// Scrolls the popup so that its selected item is shown.
void ShowSelection(OpenPopup& p) {
  // Nothing is selected in a menu of separators, so there is nothing to scroll to.
  if (p.sel < 0) return;
  const int shown = ShownItems(p);
  if (p.sel < p.top) p.top = p.sel;
  if (p.sel >= p.top + shown) p.top = p.sel - shown + 1;
}

// A popup never covers the menu bar it opens from: one taller than the rows
// below the bar is cut to them and scrolls.
void OpenPopupAt(Menu* m, int row, int col) {
  const int floor = g_track->bar ? WinScreenClientRect(g_track->owner).row : 0;
  // The 2 added each way is the border. With 25 screen rows and floor 2, a menu of 30 items gets
  // min(32, 23) = 23 rows and shows 21 items.
  const int rows = std::min(Count(m) + 2, std::max(3, ScreenRows() - floor)), cols = PopupWidth(m) + 2;
  // Shifts a popup that would leave the screen up or to the left. The inner max keeps the upper
  // limit from falling below the lower one, which clamp does not allow.
  row = std::clamp(row, floor, std::max(floor, ScreenRows() - rows));
  col = std::clamp(col, 0, std::max(0, ScreenCols() - cols));
  WinId w = WinCreate(kPopupClass, "", WsBorder | WsVisible, {row, col, rows, cols});
  if (!w) return;
  // Adding an entry can move the others in memory, so a reference to an OpenPopup taken before
  // this call must not be used after it.
  g_track->popups.push_back({m, w, NextSelectable(m, -1, 1)});
  LayerPushModal(w);
  WinSetFocus(w);
  WinSetCapture(w);
}

// The index has to be valid. The menu open until now closes first, as only one title is open at a
// time.
void OpenBarMenu(int index) {
  Menu* bar = g_track->bar;
  ClosePopupsFrom(0);
  g_track->barIndex = index;
  LayerInvalidateMenuBar(g_track->owner);
  const MenuItem& it = bar->items[index];
  Rect cr = WinScreenClientRect(g_track->owner);
  if (it.submenu) {
    // Starts at the first row below the bar, in the column where the title's text starts.
    OpenPopupAt(it.submenu.get(), cr.row, cr.col + LayerMenuBarTitleCol(bar, index));
  }
}

void Choose(int id) {
  g_track->chosen = id;
  g_track->done = true;
}

// Enter on the selected item of the innermost popup.
void Activate() {
  OpenPopup& p = g_track->popups.back();
  if (p.sel < 0) return;
  MenuItem& it = p.menu->items[p.sel];
  // A disabled item can be highlighted but does nothing on Enter.
  if (!it.enabled || it.separator) return;
  if (it.submenu) {
    Rect r = WinRect(p.win);
    // The submenu starts on the item's row and over the parent's right border. The 1 is the
    // parent's top border: a popup at row 5 with item 3 selected and top 1 gives 5 + 1 + 3 - 1 =
    // 8.
    OpenPopupAt(it.submenu.get(), r.row + 1 + p.sel - p.top, r.col + r.cols - 1);
    return;
  }
  Choose(it.id);
}

// Wraps round at both ends. A popup menu without a bar has no neighbours, so nothing happens
// there.
void MoveBar(int step) {
  Menu* bar = g_track->bar;
  if (!bar || Count(bar) == 0) return;
  int n = Count(bar);
  OpenBarMenu(((g_track->barIndex + step) % n + n) % n);
}

void Escape() {
  // A nested popup closes alone and its parent stays. Closing the outermost one ends the session,
  // with or without a bar.
  if (g_track->popups.size() > 1 || (!g_track->bar && !g_track->popups.empty())) {
    ClosePopupsFrom(g_track->popups.size() - 1);
    if (g_track->popups.empty()) g_track->done = true;
    return;
  }
  g_track->done = true;
}

// A letter chooses the item that has it; a letter that several items share
// only moves the highlight to the next of them.
bool HandleMnemonic(char letter) {
  OpenPopup& p = g_track->popups.back();
  const int n = Count(p.menu);
  std::vector<int> matches;
  // Starts after the highlighted item and ends with it, so the first match is the next one, and
  // pressing a shared letter again steps through the items that have it.
  for (int k = 1; k <= n; ++k) {
    int i = ((p.sel + k) % n + n) % n;
    const MenuItem& it = p.menu->items[i];
    if (!it.separator && std::toupper(static_cast<unsigned char>(MenuMnemonic(it.text))) == letter) matches.push_back(i);
  }
  if (matches.empty()) return false;
  p.sel = matches.front();
  ShowSelection(p);
  WinInvalidate(p.win);
  // This comes last because Activate may open a popup, after which p is no longer valid.
  if (matches.size() == 1) Activate();
  return true;
}

// A mouse event of the captured popup, in screen coordinates.
void HandleMouse(const Msg& m, int row, int col) {
  // Innermost first, since a later popup lies over the earlier ones where they overlap.
  for (size_t level = g_track->popups.size(); level-- > 0;) {
    OpenPopup& p = g_track->popups[level];
    Rect cr = WinScreenClientRect(p.win);
    if (!cr.Contains(row, col)) continue;
    int index = row - cr.row + p.top;
    if (index < 0 || index >= Count(p.menu) || p.menu->items[index].separator) return;
    if (level + 1 < g_track->popups.size()) ClosePopupsFrom(level + 1);
    if (p.sel != index) {
      p.sel = index;
      WinInvalidate(p.win);
    }
    if (m.kind == MsgKind::MouseUp || m.kind == MsgKind::MouseDown) {
      if (p.menu->items[index].submenu) {
        if (m.kind == MsgKind::MouseDown) Activate();
      } else if (m.kind == MsgKind::MouseUp) {
        // A plain item is chosen when the button is released, so a drag that ends on it chooses it
        // too.
        Activate();
      }
    }
    return;
  }
  // Moves and releases outside the popups are ignored, so letting go of the button on the bar
  // leaves the menu open.
  if (m.kind != MsgKind::MouseDown) return;
  if (g_track->bar) {
    Rect cr = WinScreenClientRect(g_track->owner);
    // The bar is the row just above the owner's client area. Another title opens its menu, the
    // open title closes it, and a blank part does nothing.
    if (row == cr.row - 1) {
      int index = LayerMenuBarIndexAt(g_track->bar, col - cr.col);
      if (index >= 0 && index != g_track->barIndex) {
        OpenBarMenu(index);
      } else if (index == g_track->barIndex) {
        g_track->done = true;
      }
      return;
    }
  }
  g_track->done = true;  // a click elsewhere closes the menu
}

long PopupProc(WinId win, Msg& m) {
  if (!g_track) return WinDefaultProc(win, m);
  auto it = std::find_if(g_track->popups.begin(), g_track->popups.end(),
                         [&](const OpenPopup& p) { return p.win == win; });
  // A window not in the list, such as one still being created, gets the default handling.
  if (it == g_track->popups.end()) return WinDefaultProc(win, m);
  OpenPopup& p = *it;
  switch (m.kind) {
    case MsgKind::Paint: {
      Canvas& c = *m.canvas;
      int cols = WinClientRect(win).cols;
      const int shown = ShownItems(p);
      for (int i = p.top; i < Count(p.menu) && i < p.top + shown; ++i) {
        const MenuItem& item = p.menu->items[i];
        const int y = i - p.top;
        if (item.separator) {
          c.HLine(y, 0, cols, ClrBlack, ClrLightGrey);
          continue;
        }
        bool sel = i == p.sel;
        int fg = !item.enabled ? ClrDarkGrey : sel ? ClrWhite : ClrBlack;
        int bg = sel ? ClrBlue : ClrLightGrey;
        c.Fill({y, 0, 1, cols}, fg, bg);
        if (item.checked) c.Put(y, 0, U'√', fg, bg);
        LayerDrawMnemonicText(c, y, 1, ItemLabel(item), fg, bg, cols - 2);
        std::string_view hint = ItemHint(item);
        // Ends one cell before the right edge, which is left to the arrows: in 16 columns a hint
        // of 6 cells starts at 9.
        if (!hint.empty()) c.TextUtf8(y, cols - 1 - LayerMnemonicTextWidth(hint), hint, fg, bg);
        if (item.submenu) c.Put(y, cols - 1, U'►', fg, bg);
      }
      // Arrows at the right end tell that more items lie above or below.
      if (p.top > 0) c.Put(0, cols - 1, U'▲', ClrBlack, ClrLightGrey);
      if (p.top + shown < Count(p.menu)) c.Put(shown - 1, cols - 1, U'▼', ClrBlack, ClrLightGrey);
      return 0;
    }
    case MsgKind::KeyDown:
    case MsgKind::SysKeyDown: {
      // Only the innermost popup acts on keys; an outer one swallows them.
      if (&p != &g_track->popups.back()) return 0;
      switch (m.key) {
        case Key::Up:
        case Key::Down:
          p.sel = NextSelectable(p.menu, p.sel, m.key == Key::Up ? -1 : 1);
          ShowSelection(p);
          WinInvalidate(win);
          break;
        case Key::Enter:
        case Key::KeypadEnter: Activate(); break;
        case Key::Escape: Escape(); break;
        case Key::Right:
          // Right opens an enabled submenu and otherwise goes to the next menu of the bar. Left
          // closes a nested popup and otherwise goes to the previous menu.
          if (p.sel >= 0 && p.menu->items[p.sel].submenu && p.menu->items[p.sel].enabled) {
            Activate();
          } else {
            MoveBar(1);
          }
          break;
        case Key::Left:
          if (g_track->popups.size() > 1) {
            ClosePopupsFrom(g_track->popups.size() - 1);
          } else {
            MoveBar(-1);
          }
          break;
        case Key::F10:
        case Key::Alt: g_track->done = true; break;
        default:
          // With a bar, Alt and a letter pick a title and not an item. Without one, the letter
          // goes to the items.
          if ((m.mods & ModAlt) && g_track->bar) {
            int index = BarIndexOfMnemonic(g_track->bar, static_cast<char>(m.key));
            if (index >= 0) OpenBarMenu(index);
          } else if (m.ch > 32 && m.ch < 127 && !(m.mods & ModCtrl)) {
            HandleMnemonic(static_cast<char>(std::toupper(m.ch)));
          }
          break;
      }
      return 0;
    }
    case MsgKind::MouseDown:
    case MsgKind::MouseUp:
    case MsgKind::MouseMove:
    case MsgKind::MouseDouble: {
      // The captured popup also gets events outside itself, so the cell is turned into a screen
      // position that can be compared with the other popups and the bar.
      Rect cr = WinScreenClientRect(win);
      HandleMouse(m, cr.row + m.row, cr.col + m.col);
      return 0;
    }
    default: return WinDefaultProc(win, m);
  }
}

// Runs the tracking loop of g_track until a choice or cancel.
int RunTracking() {
  g_track->focusBefore = WinGetFocus();
  bool* done = &g_track->done;
  // Skipped when there is no bar and the popup could not be created, as nothing would then set
  // done.
  if (!g_track->popups.empty() || g_track->bar) MsgLoopModal(done);
  // A choice or a click elsewhere only sets done and leaves popups open, so they are closed here.
  ClosePopupsFrom(0);
  WinReleaseCapture();
  if (g_track->bar) LayerInvalidateMenuBar(g_track->owner);
  g_track->barIndex = -1;
  if (WinExists(g_track->focusBefore)) WinSetFocus(g_track->focusBefore);
  return g_track->chosen;
}

}  // namespace

int LayerMenuBarHighlight(WinId win) {
  return g_track && g_track->bar && g_track->owner == win ? g_track->barIndex : -1;
}

void LayerRegisterMenuClass() {
  WindowClass cls;
  cls.name = std::string(kPopupClass);
  cls.proc = PopupProc;
  cls.background = ClrLightGrey;
  WinRegisterClass(cls);
}

void MenuBarRedraw(WinId win) { LayerInvalidateMenuBar(win); }

Menu* MenuCreate() { return new Menu; }
void MenuFree(Menu* menu) { delete menu; }

void MenuAppend(Menu* menu, int id, std::string_view text) {
  MenuItem it;
  it.id = id;
  it.text = std::string(text);
  menu->items.push_back(std::move(it));
}

void MenuAppendSeparator(Menu* menu) {
  MenuItem it;
  it.separator = true;
  menu->items.push_back(std::move(it));
}

// The new item owns the submenu, so the result must not go to MenuFree. The pointer stays valid
// when the parent's items move, because the submenu is allocated on its own.
Menu* MenuAppendSubmenu(Menu* menu, std::string_view text) {
  MenuItem it;
  it.text = std::string(text);
  it.submenu = std::make_unique<Menu>();
  menu->items.push_back(std::move(it));
  return menu->items.back().submenu.get();
}

void MenuInsert(Menu* menu, int position, int id, std::string_view text) {
  MenuItem it;
  it.id = id;
  it.text = std::string(text);
  // A negative position inserts at the front, one beyond the end appends.
  position = std::clamp(position, 0, Count(menu));
  menu->items.insert(menu->items.begin() + position, std::move(it));
}

bool MenuRemove(Menu* menu, int id) {
  if (!menu) return false;
  for (auto it = menu->items.begin(); it != menu->items.end(); ++it) {
    if (!it->separator && !it->submenu && it->id == id) {
      // Erasing invalidates the iterator, so the function returns at once. Only the first item
      // with the id goes.
      menu->items.erase(it);
      return true;
    }
    if (MenuRemove(it->submenu.get(), id)) return true;
  }
  return false;
}

int MenuItemCount(const Menu* menu) { return menu ? Count(menu) : 0; }

bool MenuEnable(Menu* menu, int id, bool enabled) {
  MenuItem* it = FindItem(menu, id);
  if (!it) return false;
  it->enabled = enabled;
  return true;
}

bool MenuCheck(Menu* menu, int id, bool checked) {
  MenuItem* it = FindItem(menu, id);
  if (!it) return false;
  it->checked = checked;
  return true;
}

bool MenuIsEnabled(const Menu* menu, int id) {
  const MenuItem* it = FindItem(menu, id);
  return it && it->enabled;
}

bool MenuGetText(const Menu* menu, int id, std::string& text) {
  const MenuItem* it = FindItem(menu, id);
  // The caller's text is left as it was when no item has the id.
  if (!it) return false;
  text = it->text;
  return true;
}

Menu* MenuGetSubmenu(Menu* menu, int position) {
  if (!menu || position < 0 || position >= Count(menu)) return nullptr;
  return menu->items[position].submenu.get();
}

// Drops an '&' and keeps the character after it: "&Save" gives "Save" and "A && B" gives "A & B".
// A single '&' at the very end stays.
std::string MenuPlainText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

char MenuMnemonic(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled '&' is a literal one and is skipped as a pair, so "A && &B" gives 'B'.
      if (text[i + 1] != '&') return text[i + 1];
      ++i;
    }
  }
  return 0;
}

// Runs the menu bar of a window opened at one of its menus, and posts the choice.
void TrackBar(WinId win, Menu* bar, int index) {
  Tracking t;
  t.owner = win;
  t.bar = bar;
  g_track = &t;
  OpenBarMenu(index);
  int id = RunTracking();
  // Cleared before t goes out of scope, and before the command is posted, so that its handler can
  // start a new session.
  g_track = nullptr;
  if (id) WinPostCommand(win, id);
}

void MenuBarTrack(WinId win, char letter) {
  Menu* bar = WinGetMenu(win);
  if (!bar || Count(bar) == 0 || g_track) return;
  // No letter means the first menu. A letter has to be upper-case, as BarIndexOfMnemonic compares
  // it with upper-case mnemonics.
  int index = letter ? BarIndexOfMnemonic(bar, letter) : 0;
  if (index >= 0) TrackBar(win, bar, index);
}

bool MenuBarClick(WinId win, int col) {
  Menu* bar = WinGetMenu(win);
  if (!bar || g_track) return false;
  int index = LayerMenuBarIndexAt(bar, col);
  if (index < 0) return false;
  // Returns only when the menu has closed; the true below says that a title was hit, not that a
  // command was chosen.
  TrackBar(win, bar, index);
  return true;
}

// Returns the chosen id, or 0 when the menu was cancelled, empty or refused because another
// session is running.
int MenuPopupTrack(Menu* menu, WinId owner, int row, int col, bool post) {
  if (!menu || Count(menu) == 0 || g_track) return 0;
  Tracking t;
  t.owner = owner;
  g_track = &t;
  OpenPopupAt(menu, row, col);
  int id = RunTracking();
  g_track = nullptr;
  if (id && post) WinPostCommand(owner, id);
  return id;
}

// ---- the menu bar row ----

int LayerMenuBarTitleCol(const Menu* menu, int index) {
  // A title takes its width and 2 blanks: widths of 4 and 5 start at 1 and 7. An index equal to
  // the count gives the column after them, here 14, which LayerDrawMenuBar uses.
  int col = 1;
  for (int i = 0; i < index && i < Count(menu); ++i) col += LayerMnemonicTextWidth(menu->items[i].text) + 2;
  return col;
}

int LayerMenuBarIndexAt(const Menu* menu, int col) {
  for (int i = 0; i < Count(menu); ++i) {
    // A title includes the blank on either side, so the areas meet without gaps: widths of 4 and 5
    // cover columns 0 to 5 and 6 to 12.
    int start = LayerMenuBarTitleCol(menu, i) - 1;
    int width = LayerMnemonicTextWidth(menu->items[i].text) + 2;
    if (col >= start && col < start + width) return i;
  }
  return -1;
}

void LayerDrawMenuBar(Canvas& c, int row, int col, int cols, const Menu* menu, int highlight,
                      std::string_view title) {
  c.Fill({row, col, 1, cols}, ClrBlack, ClrLightGrey);
  for (int i = 0; i < Count(menu); ++i) {
    const MenuItem& it = menu->items[i];
    int at = col + LayerMenuBarTitleCol(menu, i);
    bool hi = i == highlight;
    int fg = !it.enabled ? ClrDarkGrey : hi ? ClrWhite : ClrBlack;
    int bg = hi ? ClrBlue : ClrLightGrey;
    int width = LayerMnemonicTextWidth(it.text);
    c.Fill({row, at - 1, 1, width + 2}, fg, bg);
    LayerDrawMnemonicText(c, row, at, it.text, fg, bg, width);
  }
  // The title after the last menu and a blank, one blank short of the right
  // edge; a long one keeps its end (a path's last directories).
  const int start = LayerMenuBarTitleCol(menu, Count(menu)) + 1;
  // With start 15 in a bar of 40 columns, 24 cells are left.
  const int room = cols - start - 1;
  const int length = Utf8Length(title);
  if (room <= 0 || length == 0) return;
  std::size_t pos = 0;
  // Skips whole characters, so none is cut in the middle of its bytes: a title of 30 in a room of
  // 24 loses its first 6.
  for (int skip = length - room; skip > 0; --skip) Utf8Next(title, pos);
  const std::string_view shown = title.substr(pos);
  // Aligned to the right with one blank after it: a title of 10 in 40 columns starts at 29.
  c.TextUtf8(row, col + cols - 1 - std::min(length, room), shown, ClrBlack, ClrLightGrey);
}
