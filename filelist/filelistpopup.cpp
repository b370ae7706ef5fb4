// The file list's row popup menu, whose verbs apply to the selected rows, and
// the release of the right-hand Ctrl key, which acts as the 3270 ENTER key or
// a new line by the session's signals, as it does in the edit area.
#include <string_view>

#include "core/frames.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "filelist/filelist.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {

// The menu's items, ids 1 to 10, and the line-command letter of each.
constexpr std::string_view kVerbItems[] = {"Edit",  "Browse", "Copy",   "Delete",  "Info",
                                           "Move",  "Print",  "Rename", "UserCmd", "Xclude"};
constexpr std::string_view kVerbLetters = "EBCDIMPRUX";

}  // namespace

void FileListPopupMenu(Session* s, int row, int col) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->window) return;
  Menu* menu = MenuCreate();
  for (std::size_t i = 0; i < std::size(kVerbItems); ++i) MenuAppend(menu, static_cast<int>(i) + 1, kVerbItems[i]);
  const Rect screen = WinScreenClientRect(v->window);
  const int chosen = MenuPopupTrack(menu, v->window, screen.row + row, screen.col + col, false);
  MenuFree(menu);
  if (chosen > 0) FileListPopupVerb(s, chosen);
}

void FileListPopupVerb(Session* s, int item) {
  FileListView* v = SessionGetFileList(s);
  if (!v || item < 1 || item > static_cast<int>(kVerbLetters.size())) return;
  v->popupVerb = kVerbLetters[static_cast<std::size_t>(item - 1)];
  FileListEnter(s);
}

bool FileListKeyUp(Session* s, const Msg& msg) {
  FileListView* v = SessionGetFileList(s);
  EnterAction action = EnterAction::Nothing;
  if (!v || !RightCtrlKeyUp(v->window, s, msg, &action)) return false;
  if (action == EnterAction::Submit) FileListEnter(s);
  if (action == EnterAction::NewLine) FileListFocusNext(s);
  return true;
}
