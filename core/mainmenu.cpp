// The program's menu bar.
#include "core/mainwnd.h"
#include "platform/menu.h"

Menu* MainMenuCreate() {
  Menu* bar = MenuCreate();

  Menu* file = MenuAppendSubmenu(bar, "&File");
  MenuAppend(file, 155, "&New");
  MenuAppend(file, 133, "&Open File...");
  MenuAppend(file, 137, "File &List");
  MenuAppend(file, 154, "&Multi List");
  MenuAppend(file, 165, "&Recent List");
  MenuAppend(file, 122, "&Drive List");
  MenuAppend(file, 163, "Pro&ject List");
  MenuAppendSeparator(file);
  MenuAppend(file, 172, "&Save");
  MenuAppend(file, 173, "Save &As...");
  MenuAppend(file, 127, "&Close");
  MenuAppend(file, 105, "Cance&l");
  MenuAppendSeparator(file);
  MenuAppend(file, 144, "&Import");
  MenuAppend(file, 132, "&Export");
  MenuAppend(file, 159, "Pr&int");
  MenuAppend(file, 160, "Print Set&up");
  MenuAppendSeparator(file);
  MenuAppend(file, 131, "E&xit");

  Menu* edit = MenuAppendSubmenu(bar, "&Edit");
  MenuAppend(edit, 182, "&Undo");
  MenuAppendSeparator(edit);
  MenuAppend(edit, 117, "Cu&t");
  MenuAppend(edit, 116, "&Copy");
  MenuAppend(edit, 156, "&Paste");
  MenuAppend(edit, 111, "Co&lsPaste");
  MenuAppend(edit, 119, "&Delete");
  MenuAppend(edit, 174, "Select &All");
  MenuAppendSeparator(edit);
  MenuAppend(edit, 167, "&Reset");

  Menu* search = MenuAppendSubmenu(bar, "&Search");
  MenuAppend(search, 136, "&Find...");
  MenuAppend(search, 169, "Repeat F&ind");
  MenuAppend(search, 106, "&Change...");
  MenuAppend(search, 164, "Repeat C&hange");
  MenuAppend(search, 152, "&Locate...");
  MenuAppend(search, 153, "&Match");
  MenuAppendSeparator(search);
  MenuAppend(search, 181, "&Top");
  MenuAppend(search, 104, "&Bottom");

  Menu* utility = MenuAppendSubmenu(bar, "&Utility");
  Menu* compare = MenuAppendSubmenu(utility, "&Compare");
  MenuAppend(compare, 112, "&File to File");
  MenuAppend(compare, 113, "&Directory to Directory");
  MenuAppend(utility, 115, "Con&vert File");
  MenuAppend(utility, 134, "&Scan File");
  MenuAppend(utility, 154, "Find &Text");
  MenuAppend(utility, 184, "&User Commands");
  Menu* test = MenuAppendSubmenu(utility, "&Dialog Test");
  MenuAppend(test, 120, "&Display Dialog");
  MenuAppend(test, 123, "&Edit Variables");
  MenuAppend(test, 130, "E&xecute Macro");

  Menu* options = MenuAppendSubmenu(bar, "&Options");
  MenuAppend(options, 125, "&Editor");
  MenuAppend(options, 142, "&General");
  MenuAppend(options, 157, "&Paths");
  MenuAppend(options, 135, "&Filters");
  MenuAppend(options, 162, "File Pr&ofiles");
  MenuAppend(options, 138, "File &List");
  MenuAppend(options, 103, "&Backup Paths");
  MenuAppend(options, 101, "Alias &Commands");
  MenuAppend(options, 102, "Alias P&rofiles");
  Menu* color = MenuAppendSubmenu(options, "Colo&r");
  MenuAppend(color, 108, "Color &Palette");
  MenuAppend(color, 109, "&Edit Colors");
  MenuAppend(color, 110, "Program &Source Colors");
  Menu* font = MenuAppendSubmenu(options, "Fo&nt");
  MenuAppend(font, 139, "&Dialog");
  MenuAppend(font, 140, "&Edit");
  MenuAppend(font, 141, "&Print");
  Menu* keys = MenuAppendSubmenu(options, "&Keys");
  Menu* pf = MenuAppendSubmenu(keys, "&PF Keys");
  MenuAppend(pf, 145, "F&01 to F12");
  MenuAppend(pf, 146, "F&13 to F24");
  MenuAppend(pf, 147, "F&25 to F36");
  MenuAppend(pf, 148, "F&37 to F48");
  MenuAppend(keys, 149, "&Ctrl Keys");
  MenuAppend(keys, 150, "&Enter Key");
  MenuAppend(options, 161, "Print &Style");
  MenuAppendSeparator(options);
  MenuAppend(options, 168, "Restore &Defaults");

  Menu* window = MenuAppendSubmenu(bar, "&Window");
  MenuAppend(window, 186, "&Overlay");
  MenuAppend(window, 187, "Overlay&Full");
  MenuAppend(window, 188, "Step &Horizontal");
  MenuAppend(window, 189, "Tile Ho&rizontal");
  MenuAppend(window, 190, "Step &Vertical");
  MenuAppend(window, 191, "Tile V&ertical");
  MenuAppendSeparator(window);
  MenuAppend(window, 178, "---> &Next Window");
  MenuAppend(window, 179, "<--- &Prev Window");
  MenuAppend(window, 107, "&Close All");

  Menu* help = MenuAppendSubmenu(bar, "&Help");
  MenuAppend(help, 205, "&Contents");
  MenuAppend(help, 206, "&Search");
  Menu* quick = MenuAppendSubmenu(help, "Command &QuickRef");
  MenuAppend(quick, 200, "&Edit Primary Commands");
  MenuAppend(quick, 201, "Edit &Line Commands");
  MenuAppend(quick, 202, "&General Primary Commands");
  MenuAppend(quick, 203, "&File List Primary Commands");
  MenuAppend(quick, 204, "File List L&ine Commands");
  MenuAppend(help, 207, "&FAQ");
  MenuAppend(help, 208, "&License");
  Menu* readme = MenuAppendSubmenu(help, "&Readme");
  MenuAppend(readme, 220, "&Changes");
  MenuAppend(readme, 221, "&General");
  MenuAppend(readme, 222, "&Network");
  MenuAppend(readme, 223, "&Micro Focus");
  Menu* ctags = MenuAppendSubmenu(help, "C&TAGS");
  MenuAppend(ctags, 230, "&Readme");
  MenuAppend(ctags, 231, "&GNU License");
  MenuAppend(ctags, 232, "&Command Options");
  MenuAppend(ctags, 233, "&Source");
  MenuAppendSeparator(help);
  MenuAppend(help, 209, "&About");
  return bar;
}

// The menu bar's own colours set it apart: a line of one pixel has no height in cells.
void MenuSeparatorDraw(Session*) {}
