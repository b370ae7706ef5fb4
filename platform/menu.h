// Menus: a menu bar on a top-level window and popup menus, with ids, '&'
// mnemonics, separators, enabled and checked states, changed at run time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

struct MenuItem {
  int id = 0;                   // 0 for separators and submenus
  std::string text;             // with '&' before the mnemonic; "\t" separates a key hint
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::unique_ptr<Menu> submenu;
};

struct Menu {
  std::vector<MenuItem> items;
};

Menu* MenuCreate();  // owned by the caller until given to a window or another menu
void MenuFree(Menu* menu);
void MenuAppend(Menu* menu, int id, std::string_view text);
void MenuAppendSeparator(Menu* menu);
Menu* MenuAppendSubmenu(Menu* menu, std::string_view text);  // the new submenu
void MenuInsert(Menu* menu, int position, int id, std::string_view text);
bool MenuRemove(Menu* menu, int id);  // searches submenus too
int MenuItemCount(const Menu* menu);
// Item lookups search submenus too; false when the id is not there.
bool MenuEnable(Menu* menu, int id, bool enabled);
bool MenuCheck(Menu* menu, int id, bool checked);
bool MenuIsEnabled(const Menu* menu, int id);
bool MenuGetText(const Menu* menu, int id, std::string& text);
Menu* MenuGetSubmenu(Menu* menu, int position);

// Repaints the menu bar of a window after its items changed.
void MenuBarRedraw(WinId win);

// Opens the menu bar of a top-level window at its first menu, or at the menu
// whose mnemonic is letter (0: the first). Runs until a choice or Esc; a chosen
// item posts Command(id) to the window.
void MenuBarTrack(WinId win, char letter);
// Shows a popup menu at a screen position and runs it; returns the chosen id
// (0 when none) and, when post is set, also posts it to the owner.
int MenuPopupTrack(Menu* menu, WinId owner, int row, int col, bool post);
// The menu bar takes a mouse click on its row; true when it was consumed.
bool MenuBarClick(WinId win, int col);
// The mnemonic letter of a text ("&File" gives 'F'), 0 when none.
char MenuMnemonic(std::string_view text);
// The text as it reads, without its '&' marks ("&&" reads as '&').
std::string MenuPlainText(std::string_view text);
