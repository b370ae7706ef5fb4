/*
 * Tests the main window's command table and menu tree, the text of the status line, and how a
 * window finds its Session. The menu tests build a fresh bar with MainMenuCreate, walk it
 * recursively through the submenus and free it afterwards. They tie the menu to the command table
 * by id: an item must have a fixed command text or belong to a listed set of editor ids. The
 * Session test brings up a headless window layer first and takes it down at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/mainwnd.h"
#include "core/commandids.h"
#include "core/mainwnd.h"
#include "editor/statusline.h"
#include "core/session.h"
#include "platform/backend/headless.h"
#include "platform/menu.h"

namespace {

TEST(MenuIds, FixedCommandTexts) {
  struct Case {
    int id;
    const char* command;
    // Null stands for no context and is turned into an empty text before the comparison. Ids 124,
    // 139 and 141 share the command DIALOG FONT, so this field is what tells them apart.
    const char* fontContext;
  } cases[] = {
      {131, "EXIT", nullptr},          {101, "ALIASCMD", nullptr},       {124, "DIALOG FONT", "EDIT"},
      {139, "DIALOG FONT", "DIALOG"},  {141, "DIALOG FONT", "PRINT"},    {154, "MULTILIST", nullptr},
      {223, "HELP README MICROFOCUS", nullptr}, {233, "HELP CTAGS SOURCE", nullptr},
      {168, "DEFAULTS", nullptr},      {191, "WINTILEV", nullptr},
  };
  for (const Case& c : cases) {
    const CommandRow* m = MainWindowCommand(c.id);
    ASSERT_NE(m, nullptr) << c.id;
    EXPECT_EQ(m->global, c.command);
    EXPECT_EQ(m->fontContext, c.fontContext ? c.fontContext : "");
  }
  // Editor ids and the dynamic ranges have no fixed text.
  for (int id : {104, 172, 182, 290, 300, 340, 341, 100, 342}) EXPECT_EQ(MainWindowCommand(id), nullptr) << id;
}

TEST(MenuIds, EveryMenuItemHasAHandler) {
  // Each id of the menu bar runs a fixed text or belongs to the editor's ids.
  const std::vector<int> editorIds = {104, 105, 106, 111, 116, 117, 119, 127, 132, 136, 144, 152,
                                      153, 156, 159, 164, 167, 169, 172, 173, 174, 181, 182};
  Menu* bar = MainMenuCreate();
  // A std::function and not a plain lambda variable, because the body calls itself by name for
  // each submenu.
  std::function<void(Menu*)> walk = [&](Menu* m) {
    for (MenuItem& it : m->items) {
      // An item that opens a submenu runs no command itself, so its id is not checked, just the
      // items below it.
      if (it.submenu) {
        walk(it.submenu.get());
      } else if (!it.separator) {
        bool editor = std::find(editorIds.begin(), editorIds.end(), it.id) != editorIds.end();
        EXPECT_TRUE(editor || MainWindowCommand(it.id)) << it.text;
      }
    }
  };
  walk(bar);
  std::string title;
  // Asserted rather than expected, because the next check indexes the sixth item.
  ASSERT_EQ(MenuItemCount(bar), 7);
  EXPECT_EQ(bar->items[5].text, "&Window");  // the Window menu is the sixth
  // Id 131 is the exit item inside the File menu, so the lookup from the bar has to descend into
  // submenus.
  EXPECT_TRUE(MenuGetText(bar, 131, title));
  MenuFree(bar);
}

// A letter two items of one menu share would only move the highlight. The
// File menu's "&Import" and "Pr&int" are the labels the task items are set
// with, kept as they are.
TEST(MenuIds, EachMenusLettersAreItsOwn) {
  // Keyed by the menu's label with its ampersand and the letter in upper case, exactly as the walk
  // builds them; another spelling would not match and the exception would be lost.
  const std::set<std::pair<std::string, char>> kept = {{"&File", 'I'}};
  std::function<void(const Menu*, const std::string&)> walk = [&](const Menu* m, const std::string& name) {
    // Local to each call, so a letter may recur in different menus and clashes count within one
    // menu.
    std::map<char, std::vector<std::string>> byLetter;
    for (const MenuItem& it : m->items) {
      if (it.separator) continue;
      // Upper case makes "&Import" and "Pr&int" meet under I. The cast to unsigned char is needed
      // because toupper is undefined for negative values. A submenu's label is entered too, as it
      // competes with its siblings.
      byLetter[static_cast<char>(std::toupper(static_cast<unsigned char>(MenuMnemonic(it.text))))].push_back(it.text);
      if (it.submenu) walk(it.submenu.get(), it.text);
    }
    for (const auto& [letter, items] : byLetter) {
      if (items.size() > 1 && !kept.contains({name, letter}))
        ADD_FAILURE() << name << ": " << letter << " is shared by " << items.front() << " and " << items[1];
    }
  };
  Menu* bar = MainMenuCreate();
  walk(bar, "menu bar");
  MenuFree(bar);
}

TEST(MenuIds, TheMenuBarItemByItem) {
  // Submenus end in " >", separators are "-"; each item shows its label and id.
  std::string shown;
  std::function<void(const Menu*, int)> walk = [&](const Menu* m, int depth) {
    for (const MenuItem& it : m->items) {
      // Two spaces for each level, so the items of a submenu inside a menu, such as "&File to
      // File", are indented by four.
      shown += std::string(2 * depth, ' ');
      if (it.separator) {
        shown += "-\n";
      } else if (it.submenu) {
        shown += it.text + " >\n";
        walk(it.submenu.get(), depth + 1);
      } else {
        shown += it.text + " " + std::to_string(it.id) + "\n";
      }
    }
  };
  Menu* bar = MainMenuCreate();
  walk(bar, 0);
  MenuFree(bar);
  // One comparison of the whole text fixes order, nesting, labels, separators and ids together; a
  // change to the menu has to be repeated here.
  EXPECT_EQ(shown, R"(&File >
  &New 155
  &Open File... 133
  &File List 137
  &Multi List 154
  &Recent List 165
  &Drive List 122
  Pro&ject List 163
  -
  &Save 172
  Save &As... 173
  &Close 127
  Cance&l 105
  -
  &Import 144
  &Export 132
  Pr&int 159
  Print Set&up 160
  -
  E&xit 131
&Edit >
  &Undo 182
  -
  Cu&t 117
  &Copy 116
  &Paste 156
  Co&lsPaste 111
  &Delete 119
  Select &All 174
  -
  &Reset 167
&Search >
  &Find... 136
  Repeat F&ind 169
  &Change... 106
  Repeat C&hange 164
  &Locate... 152
  &Match 153
  -
  &Top 181
  &Bottom 104
&Utility >
  &Compare >
    &File to File 112
    &Directory to Directory 113
  Con&vert File 115
  &Scan File 134
  Find &Text 154
  &User Commands 184
  &Dialog Test >
    &Display Dialog 120
    &Edit Variables 123
    E&xecute Macro 130
&Options >
  &Editor 125
  &General 142
  &Paths 157
  &Filters 135
  File Pr&ofiles 162
  File &List 138
  &Backup Paths 103
  Alias &Commands 101
  &Alias Profiles 102
  Colo&r >
    Color &Palette 108
    &Edit Colors 109
    Program &Source Colors 110
  Fo&nt >
    &Dialog 139
    &Edit 140
    &Print 141
  &Keys >
    &PF Keys >
      F&01 to F12 145
      F&13 to F24 146
      F&25 to F36 147
      F&37 to F48 148
    &Ctrl Keys 149
    &Enter Key 150
  Print &Style 161
  -
  Restore &Defaults 168
&Window >
  &Overlay 186
  Overlay&Full 187
  Step &Horizontal 188
  Tile Ho&rizontal 189
  Step &Vertical 190
  Tile V&ertical 191
  -
  ---> &Next Window 178
  <--- &Prev Window 179
  &Close All 107
&Help >
  &Contents 205
  &Search 206
  Command &QuickRef >
    &Edit Primary Commands 200
    Edit &Line Commands 201
    &General Primary Commands 202
    &File List Primary Commands 203
    File List L&ine Commands 204
  &FAQ 207
  &License 208
  &Readme >
    &Changes 220
    &General 221
    &Network 222
    &Micro Focus 223
  C&TAGS >
    &Readme 230
    &GNU License 231
    &Command Options 232
    &Source 233
  -
  &About 209
)");
}

// The one StatusLineInfo is changed step by step, so each expected text also depends on the fields
// set earlier. The first column is leftOffset + 1 = 11, and the last is 10 + 72 - 6 = 76, as the
// prefix takes 6 of the visible columns. Line and column show a dash until they are set.
TEST(StatusLine, Text) {
  StatusLineInfo in;
  in.leftOffset = 10;
  in.visibleCols = 72;
  in.prefixWidth = 6;
  in.maxRecordLength = 80;
  EXPECT_EQ(StatusLineFormat(in), " COLS 11 76  Line -  Col -");
  // Column numbers are padded with zeros to the digits of the record length: three for 255, five
  // for 32760 below.
  in.maxRecordLength = 255;
  in.lineNumber = 12;
  in.column = 3;
  in.taskCount = 2;
  in.browse = true;
  EXPECT_EQ(StatusLineFormat(in), " COLS 011 076  Line 12  Col 3  Task 2  BROWSE");
  in.maxRecordLength = 32760;
  in.browse = false;
  in.saveDisabled = true;
  in.showTerminator = true;
  in.terminator = "CRLF";
  // With a single task the Task part disappears from the text.
  in.taskCount = 1;
  EXPECT_EQ(StatusLineFormat(in), " COLS 00011 00076  Line 12  Col 3  SAVE DISABLED  Eor=CRLF");
  in.maxRecordLength = 50;  // both numbers stop at the record length
  // The first 11 characters are the COLS part; 76 is cut to 50 while 11 is already below the
  // limit.
  EXPECT_EQ(StatusLineFormat(in).substr(0, 11), " COLS 11 50");
}

TEST(Session, FoundFromAnyWindowOfTheProgram) {
  LayerInit(std::make_unique<HeadlessBackend>(10, 40));
  // The class has to be registered before the windows below are created from it.
  WinRegisterClass({"Plain", WinDefaultProc, 7, false});
  Session own, other;
  ProcessSetSession(&own);
  WinId main = WinCreate("Plain", "", 0, {0, 0, 10, 40});
  WinId child = WinCreate("Plain", "", WsChild, {0, 0, 5, 5}, main);
  WinId grandchild = WinCreate("Plain", "", WsChild, {0, 0, 2, 2}, child);
  SessionMarkWindow(main, &other);
  // Neither the grandchild nor the child is marked, so the search climbs to main and finds its
  // mark.
  EXPECT_EQ(SessionFromWindow(grandchild), &other);
  // With no window to start from, the answer is the session set for the process.
  EXPECT_EQ(SessionFromWindow(0), &own);
  SessionMarkWindow(child, nullptr);  // marked, but without a Session: the walk stops there
  // The null mark on child hides main's mark, and the result falls back to the process's session
  // instead of other.
  EXPECT_EQ(SessionFromWindow(grandchild), &own);
  // own lives on this test's stack, so the process must let go of it before the test returns.
  ProcessSetSession(nullptr);
  LayerTerm();
}

}  // namespace
