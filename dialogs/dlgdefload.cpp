// Reading a dialog's definition file from the dialog search path, and freeing
// a definition with its windows: the parts of definitions that touch files,
// messages and windows.
#include <cstdio>

#include "core/message.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlgdef.h"
#include "core/searchpath.h"
#include "platform/menu.h"

std::unique_ptr<DLGDEF> DlgDefLoad(Session* s, std::string_view name) {
  const std::string fileName = std::string(name) + ".dlg";
  PathFile file = FileOpenByPath(s, "ZPATH.DIALOGS", fileName, "r");
  if (!file) {
    ShowMessage(s, "Dialog definition '" + fileName + "' not found.", MessageIn::Box);
    return nullptr;
  }
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  // A file that cannot be read to its end (a directory of that name, an I/O
  // error) must not be taken for a shorter definition.
  if (std::ferror(file.get())) {
    ShowMessage(s, "Dialog definition '" + file.path() + "' could not be read.", MessageIn::Box);
    return nullptr;
  }
  file.Close();

  DlgDefResult result = DlgDefParse(name, text, file.path(), [s](std::string_view var) {
    return std::string(VarGetValue(s, var));
  });
  for (const DlgDefFault& fault : result.faults) ShowMessage(s, fault.message, MessageIn::Box);
  return std::move(result.def);
}

void DlgFree(Session* s, DLGDEF* def) {
  if (!def) return;
  for (DLGOBJ& obj : def->objects) {
    if (obj.control && WinExists(obj.control)) WinDestroy(obj.control);
    if (obj.popupMenu) MenuFree(obj.popupMenu);
  }
  if (def->window && WinExists(def->window)) WinDestroy(def->window);
  DLGCACHE* cache = DlgCacheOf(s);
  if (cache && cache->current == def) cache->current = nullptr;
  delete def;
}
