#include "platform/backend/terminalinput.h"

#include <array>
#include <charconv>

#include <curses.h>

namespace {

bool MakeKey(Key key, unsigned mods, InputEvent& ev) {
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Key;
  ev.key = key;
  ev.mods = mods;
  return true;
}

bool MakeChar(char32_t ch, unsigned mods, InputEvent& ev) {
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Char;
  ev.ch = ch;
  ev.mods = mods;
  return true;
}

// The modifier parameter of xterm's key sequences: 1 plus a bit each for
// Shift (1), Alt (2) and Ctrl (4). Meta (8) has no key of ours.
unsigned XtermModifiers(int param) {
  if (param < 2) return 0;
  unsigned bits = static_cast<unsigned>(param - 1);
  unsigned mods = 0;
  if (bits & 1) mods |= ModShift;
  if (bits & 2) mods |= ModAlt;
  if (bits & 4) mods |= ModCtrl;
  return mods;
}

bool FunctionKey(int n, FunctionKeyScheme scheme, unsigned mods, InputEvent& ev) {
  if (n < 1) return false;
  if (n <= 12) return MakeKey(KeyFunction(n), mods, ev);
  if (scheme == FunctionKeyScheme::Xterm) {
    static constexpr std::array<unsigned, 6> kBlocks = {
        0, ModShift, ModCtrl, ModCtrl | ModShift, ModAlt, ModAlt | ModShift};
    size_t block = static_cast<size_t>((n - 1) / 12);
    if (block >= kBlocks.size()) return false;
    return MakeKey(KeyFunction((n - 1) % 12 + 1), mods | kBlocks[block], ev);
  }
  if (n <= 22) return MakeKey(KeyFunction(n - 10), mods | ModShift, ev);
  return false;
}

// Keys xterm describes with a modifier digit after the name: "kLFT5" is
// Ctrl+Left. Without a digit the name means the shifted key.
bool ExtendedKey(std::string_view name, unsigned mods, InputEvent& ev) {
  static constexpr struct {
    std::string_view prefix;
    Key key;
  } kNames[] = {
      {"kDC", Key::Delete}, {"kDN", Key::Down},      {"kEND", Key::End},
      {"kHOM", Key::Home},  {"kIC", Key::Insert},    {"kLFT", Key::Left},
      {"kNXT", Key::PageDown}, {"kPRV", Key::PageUp}, {"kRIT", Key::Right},
      {"kUP", Key::Up},
  };
  for (const auto& n : kNames) {
    if (!name.starts_with(n.prefix)) continue;
    std::string_view rest = name.substr(n.prefix.size());
    if (rest.empty()) return MakeKey(n.key, mods | ModShift, ev);
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') {
      return MakeKey(n.key, mods | XtermModifiers(rest[0] - '0'), ev);
    }
  }
  return false;
}

bool KeyCode(int code, std::string_view name, unsigned mods, FunctionKeyScheme scheme,
             InputEvent& ev) {
  if (code >= KEY_F0 && code <= KEY_F(63)) return FunctionKey(code - KEY_F0, scheme, mods, ev);
  switch (code) {
    case KEY_UP: return MakeKey(Key::Up, mods, ev);
    case KEY_DOWN: return MakeKey(Key::Down, mods, ev);
    case KEY_LEFT: return MakeKey(Key::Left, mods, ev);
    case KEY_RIGHT: return MakeKey(Key::Right, mods, ev);
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return MakeKey(Key::Home, mods, ev);
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return MakeKey(Key::End, mods, ev);
    case KEY_PPAGE:
    case KEY_A3: return MakeKey(Key::PageUp, mods, ev);
    case KEY_NPAGE:
    case KEY_C3: return MakeKey(Key::PageDown, mods, ev);
    case KEY_IC: return MakeKey(Key::Insert, mods, ev);
    case KEY_DC: return MakeKey(Key::Delete, mods, ev);
    case KEY_BACKSPACE: return MakeKey(Key::Backspace, mods, ev);
    case KEY_ENTER: return MakeKey(Key::KeypadEnter, mods, ev);
    case KEY_BTAB: return MakeKey(Key::Tab, mods | ModShift, ev);
    case KEY_SR: return MakeKey(Key::Up, mods | ModShift, ev);
    case KEY_SF: return MakeKey(Key::Down, mods | ModShift, ev);
    case KEY_SLEFT: return MakeKey(Key::Left, mods | ModShift, ev);
    case KEY_SRIGHT: return MakeKey(Key::Right, mods | ModShift, ev);
    case KEY_SHOME: return MakeKey(Key::Home, mods | ModShift, ev);
    case KEY_SEND: return MakeKey(Key::End, mods | ModShift, ev);
    case KEY_SPREVIOUS: return MakeKey(Key::PageUp, mods | ModShift, ev);
    case KEY_SNEXT: return MakeKey(Key::PageDown, mods | ModShift, ev);
    case KEY_SIC: return MakeKey(Key::Insert, mods | ModShift, ev);
    case KEY_SDC: return MakeKey(Key::Delete, mods | ModShift, ev);
    default: break;
  }
  if (code > KEY_MAX) return ExtendedKey(name, mods, ev);
  return false;
}

bool Character(char32_t ch, bool alt, InputEvent& ev) {
  unsigned altMod = alt ? unsigned{ModAlt} : 0u;
  switch (ch) {
    case 27: return MakeKey(Key::Escape, altMod, ev);
    case 13:
    case 10: return MakeKey(Key::Enter, altMod, ev);
    case 9: return MakeKey(Key::Tab, altMod, ev);
    case 8:
    case 127: return MakeKey(Key::Backspace, altMod, ev);
    case 0:  // Ctrl+Space
      return alt ? MakeKey(Key::Space, ModCtrl | ModAlt, ev) : MakeChar(U' ', ModCtrl, ev);
    default: break;
  }
  if (ch < 32) {
    // Ctrl+letter arrives as its control code, which the layer takes as a
    // character; with Alt it can only be a key.
    if (!alt) return MakeChar(ch, ModCtrl, ev);
    if (ch <= 26) return MakeKey(KeyLetter(static_cast<char>('A' + ch - 1)), ModCtrl | ModAlt, ev);
    return false;
  }
  if ((ch >= 0x80 && ch < 0xA0) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  if (!alt) return MakeChar(ch, 0, ev);
  // Alt+key: a key for the menus and accelerators, never a character to type.
  if (ch >= 'a' && ch <= 'z') return MakeKey(KeyLetter(static_cast<char>(ch - 'a' + 'A')), ModAlt, ev);
  if (ch >= 'A' && ch <= 'Z') return MakeKey(KeyLetter(static_cast<char>(ch)), ModAlt | ModShift, ev);
  if (ch >= '0' && ch <= '9') return MakeKey(KeyLetter(static_cast<char>(ch)), ModAlt, ev);
  if (ch == ' ') return MakeKey(Key::Space, ModAlt, ev);
  return false;
}

// The numbered keys of "CSI n ~" and "CSI n ; m ~".
bool TildeKey(int n, unsigned mods, InputEvent& ev) {
  switch (n) {
    case 1:
    case 7: return MakeKey(Key::Home, mods, ev);
    case 2: return MakeKey(Key::Insert, mods, ev);
    case 3: return MakeKey(Key::Delete, mods, ev);
    case 4:
    case 8: return MakeKey(Key::End, mods, ev);
    case 5: return MakeKey(Key::PageUp, mods, ev);
    case 6: return MakeKey(Key::PageDown, mods, ev);
    default: break;
  }
  if (n >= 11 && n <= 15) return MakeKey(KeyFunction(n - 10), mods, ev);
  if (n >= 17 && n <= 21) return MakeKey(KeyFunction(n - 11), mods, ev);
  if (n == 23 || n == 24) return MakeKey(KeyFunction(n - 12), mods, ev);
  return false;
}

// The keys named by the last byte of "CSI 1 ; m X" and "SS3 X".
bool LetterKey(char last, unsigned mods, InputEvent& ev) {
  switch (last) {
    case 'A': return MakeKey(Key::Up, mods, ev);
    case 'B': return MakeKey(Key::Down, mods, ev);
    case 'C': return MakeKey(Key::Right, mods, ev);
    case 'D': return MakeKey(Key::Left, mods, ev);
    case 'H': return MakeKey(Key::Home, mods, ev);
    case 'F': return MakeKey(Key::End, mods, ev);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return MakeKey(KeyFunction(last - 'P' + 1), mods, ev);
    default: return false;
  }
}

}  // namespace

bool TerminalTranslateKey(int code, bool isKeyCode, std::string_view name, bool alt,
                          FunctionKeyScheme scheme, InputEvent& ev) {
  if (isKeyCode) return KeyCode(code, name, alt ? unsigned{ModAlt} : 0u, scheme, ev);
  if (code < 0) return false;
  return Character(static_cast<char32_t>(code), alt, ev);
}

bool TerminalTranslateSequence(std::string_view seq, InputEvent& ev) {
  if (seq.size() < 2) return false;
  char intro = seq[0], last = seq.back();
  std::string_view params = seq.substr(1, seq.size() - 2);
  // Up to two numeric parameters; anything else is not a key of ours.
  std::array<int, 2> p = {0, 0};
  size_t count = 0;
  while (!params.empty()) {
    if (count == p.size()) return false;
    size_t semi = params.find(';');
    std::string_view field = params.substr(0, semi);
    if (!field.empty()) {
      auto [end, err] = std::from_chars(field.data(), field.data() + field.size(), p[count]);
      if (err != std::errc() || end != field.data() + field.size()) return false;
    }
    ++count;
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
  }
  if (intro == 'O') {
    // SS3: keypad and F1-F4; old xterms put a modifier digit in front.
    if (count > 1) return false;
    unsigned mods = XtermModifiers(p[0]);
    if (last == 'M') return MakeKey(Key::KeypadEnter, mods, ev);
    return LetterKey(last, mods, ev);
  }
  if (intro != '[') return false;
  if (last == '~') return count >= 1 && TildeKey(p[0], XtermModifiers(p[1]), ev);
  if (last == 'Z' && count == 0) return MakeKey(Key::Tab, ModShift, ev);
  if (count == 0 || (count == 2 && p[0] == 1)) return LetterKey(last, XtermModifiers(p[1]), ev);
  return false;
}

bool TerminalTranslateMouse(unsigned long bstate, int row, int col, unsigned& buttonsDown,
                            InputEvent& ev) {
  ev = InputEvent{};
  ev.row = row;
  ev.col = col;
  if (bstate & BUTTON_SHIFT) ev.mods |= ModShift;
  if (bstate & BUTTON_CTRL) ev.mods |= ModCtrl;
  if (bstate & BUTTON_ALT) ev.mods |= ModAlt;
  static constexpr struct {
    unsigned long pressed, released;
  } kButtons[] = {
      {BUTTON1_PRESSED, BUTTON1_RELEASED},
      {BUTTON2_PRESSED, BUTTON2_RELEASED},
      {BUTTON3_PRESSED, BUTTON3_RELEASED},
  };
  for (int i = 0; i < 3; ++i) {
    if (bstate & kButtons[i].pressed) {
      ev.kind = InputEvent::Kind::MouseDown;
      ev.button = i + 1;
      buttonsDown |= 1u << i;
      return true;
    }
    if (bstate & kButtons[i].released) {
      ev.kind = InputEvent::Kind::MouseUp;
      ev.button = i + 1;
      buttonsDown &= ~(1u << i);
      return true;
    }
  }
  if (bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
    ev.kind = InputEvent::Kind::Wheel;
    ev.delta = bstate & BUTTON4_PRESSED ? 1 : -1;
    return true;
  }
  if ((bstate & REPORT_MOUSE_POSITION) && buttonsDown != 0) {
    ev.kind = InputEvent::Kind::MouseMove;
    for (int i = 0; i < 3; ++i) {
      if (buttonsDown & (1u << i)) {
        ev.button = i + 1;
        break;
      }
    }
    return true;
  }
  return false;
}
