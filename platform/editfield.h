// Single-line edit fields. The text is the window's text, in bytes of the
// display code page; the field keeps a caret, a selection, insert or overtype
// mode and a horizontal scroll. It takes Left, Right, Home, End (with Shift to
// select), Delete, Backspace, Insert, typed characters and the mouse; every
// other key (Enter, Tab, Esc, Up, Down, function keys) goes on to the parent,
// so dialogs and subclassing parents see it. A change by the user sends
// NotifyChanged, losing the focus NotifyKillFocus.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/controls.h"

inline constexpr std::size_t kEditDefaultMaxLength = 32767;

struct EditModel {
  int caret = 0;   // byte offset of the caret
  int anchor = 0;  // the other end of the selection; equal to caret when nothing is selected
  int scroll = 0;  // the first byte shown
  bool overtype = false;
  std::size_t maxLength = kEditDefaultMaxLength;
  bool dragging = false;  // the left button selects
};

EditModel* EditGetModel(WinId win);  // null when win is not an edit field
// Replaces the text; the caret goes to its start and nothing is selected.
void EditSetText(WinId win, std::string_view text);
const std::string& EditGetText(WinId win);
// Selects from start to end (byte offsets; -1 for the end of the text); the caret goes to end.
void EditSetSel(WinId win, int start, int end);
void EditGetSel(WinId win, int& start, int& end);  // start <= end
// Longer text cannot be typed; what is there already stays.
void EditSetMaxLength(WinId win, std::size_t maxLength);
void EditSetOvertype(WinId win, bool overtype);
