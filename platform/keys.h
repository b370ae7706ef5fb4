// Our own virtual-key codes and modifier bits.
#pragma once

#include <string>
#include <string_view>

enum class Key : int {
  None = 0,
  // Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
  Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32,
  F1 = 0x100, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  Up = 0x200, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  KeypadEnter, Menu,
  Shift = 0x300, Control, Alt,
};

enum : unsigned {
  ModShift = 1u << 0,
  ModCtrl = 1u << 1,
  ModAlt = 1u << 2,
  ModRightCtrl = 1u << 3,  // the Ctrl that is down is the right-hand one
};

inline Key KeyFunction(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }
inline int KeyFunctionNumber(Key k) {
  int v = static_cast<int>(k) - static_cast<int>(Key::F1) + 1;
  return v >= 1 && v <= 24 ? v : 0;
}
inline Key KeyLetter(char c) { return static_cast<Key>(c); }
// The control code of a Ctrl+letter key (1 for Ctrl+A, 26 for Ctrl+Z), Alt not
// held; 0 for any other key. Ctrl+H, I, J and M are letters here, apart from
// Backspace, Tab and Enter, whose characters are the same codes.
inline int KeyCtrlLetter(Key key, unsigned mods) {
  int k = static_cast<int>(key);
  return (mods & ModCtrl) && !(mods & ModAlt) && k >= 'A' && k <= 'Z' ? k - 'A' + 1 : 0;
}

// Names as the settings spell them: "Enter", "Ctrl+Enter", "F3", "Shift+F3", "NumKeypadEnter".
std::string KeyName(Key key, unsigned mods);
