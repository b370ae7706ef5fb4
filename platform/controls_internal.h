// What the controls share among themselves and nobody else uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/window.h"

// Colours of fields (edit, list, combo) and of selected items.
inline constexpr int kFieldFg = ClrBlack;
inline constexpr int kFieldBg = ClrWhite;
inline constexpr int kSelectedFg = ClrWhite;
inline constexpr int kSelectedBg = ClrBlue;
inline constexpr int kCaretItemBg = ClrCyan;  // a focused list's caret item that is not selected
inline constexpr int kDisabledFg = ClrDarkGrey;
inline constexpr int kFaceBg = ClrLightGrey;  // dialogs, buttons, labels

// Hands a message the control has no use for (keys, characters) to its parent,
// where dialogs and subclassed parents act on them; a top-level control gives
// it to the default procedure.
long ControlForward(WinId win, Msg& m);
// Sends Command(id of the control, param = code) to the parent.
void ControlNotify(WinId win, long code);

// The model a control's class keeps in its window, when the window is of that class.
template <class T>
T* ControlModel(WinId win, std::string_view cls) {
  return WinClassName(win) == cls ? static_cast<T*>(WinGetModel(win)) : nullptr;
}
// Creates the model at Create and frees it at Destroy.
template <class T>
T* ControlCreateModel(WinId win) {
  T* m = new T;
  WinSetModel(win, m);
  return m;
}
template <class T>
void ControlFreeModel(WinId win) {
  delete static_cast<T*>(WinGetModel(win));
  WinSetModel(win, nullptr);
}

// The controls of the group that holds `win` among its siblings: from the
// nearest one at or before it that starts a group (WsGroup) up to the next one
// that does. Empty when win is no child.
std::vector<WinId> ControlGroup(WinId win);

// A byte of the display code page in capitals or small letters (ASCII and the
// Latin-1 letters the code page has); other bytes are returned unchanged.
unsigned char ControlCaseMap(unsigned char byte, bool upper);
// Type-ahead: the first item after `from` (wrapping) whose text begins with the
// byte, compared without regard to case; -1 when none.
int ControlFindPrefix(const std::vector<std::string>& items, int from, unsigned char ch);

// Procedures the controls reuse.
long ListBoxProc(WinId win, Msg& m);

// Registration of each file's classes.
void ButtonsRegister();
void EditRegister();
void ListBoxRegister();
void ComboBoxRegister();
void ScrollBarRegister();
void ToolbarRegister();
void DialogRegister();
