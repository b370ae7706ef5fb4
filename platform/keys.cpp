/*
 * Turns a key and its modifier bits into one name, with the modifiers first, in the order Ctrl,
 * Alt, Shift, whatever key follows.
 */
#include "platform/keys.h"

std::string KeyName(Key key, unsigned mods) {
  std::string name;
  if (mods & ModCtrl) name += "Ctrl+";
  if (mods & ModAlt) name += "Alt+";
  if (mods & ModShift) name += "Shift+";
  int k = static_cast<int>(key);
  // KeyFunctionNumber gives 0 for anything but F1 to F24; code 0x102 gives 3, hence "F3".
  if (int f = KeyFunctionNumber(key)) return name + "F" + std::to_string(f);
  switch (key) {
    case Key::Enter: return name + "Enter";
    case Key::KeypadEnter: return name + "NumKeypadEnter";
    case Key::Tab: return name + "Tab";
    case Key::Backspace: return name + "Backspace";
    case Key::Escape: return name + "Esc";
    case Key::Space: return name + "Space";
    case Key::Up: return name + "Up";
    case Key::Down: return name + "Down";
    case Key::Left: return name + "Left";
    case Key::Right: return name + "Right";
    case Key::Home: return name + "Home";
    case Key::End: return name + "End";
    case Key::PageUp: return name + "PageUp";
    case Key::PageDown: return name + "PageDown";
    case Key::Insert: return name + "Insert";
    case Key::Delete: return name + "Delete";
    default: break;
  }
  // Letter and digit codes are their own characters; a key without a name, such as Menu, ends as
  // "?".
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return name + static_cast<char>(k);
  return name + "?";
}
