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

// Function keys past F12 in xterm's blocks of twelve: Shift, Ctrl,
// Ctrl+Shift, Alt, Alt+Shift.
bool XtermFunctionKey(int n, unsigned mods, InputEvent& ev) {
  static constexpr std::array<unsigned, 6> kBlocks = {
      0, ModShift, ModCtrl, ModCtrl | ModShift, ModAlt, ModAlt | ModShift};
  if (n < 1) return false;
  size_t block = static_cast<size_t>((n - 1) / 12);
  if (block >= kBlocks.size()) return false;
  return MakeKey(KeyFunction((n - 1) % 12 + 1), mods | kBlocks[block], ev);
}

// Function keys past F12 as the VT220 family numbers them: F11 and F12 double
// as Shift+F1 and Shift+F2, so F13 to F20 are Shift+F3 to Shift+F10; rxvt goes
// on with Shift+F11 and Shift+F12 (F21, F22), Ctrl+F1 to Ctrl+F12 (F23 to F34)
// and Ctrl+Shift+F3 to Ctrl+Shift+F12 (F35 to F44).
bool Vt220FunctionKey(int n, unsigned mods, InputEvent& ev) {
  if (n < 1) return false;
  if (n <= 12) return MakeKey(KeyFunction(n), mods, ev);
  if (n <= 22) return MakeKey(KeyFunction(n - 10), mods | ModShift, ev);
  if (n <= 34) return MakeKey(KeyFunction(n - 22), mods | ModCtrl, ev);
  if (n <= 44) return MakeKey(KeyFunction(n - 32), mods | ModCtrl | ModShift, ev);
  return false;
}

bool FunctionKey(int n, FunctionKeyScheme scheme, unsigned mods, InputEvent& ev) {
  return scheme == FunctionKeyScheme::Xterm ? XtermFunctionKey(n, mods, ev) : Vt220FunctionKey(n, mods, ev);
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

// The keys whose code is a control character: Tab, Enter, Esc and Backspace
// (as Backspace or as Delete); Key::None for any other code.
Key ControlCodeKey(int code) {
  switch (code) {
    case 9: return Key::Tab;
    case 13: return Key::Enter;
    case 27: return Key::Escape;
    case 8:
    case 127: return Key::Backspace;
    default: return Key::None;
  }
}

// A character that can be typed: no control code, surrogate or code past Unicode.
bool Typeable(char32_t ch) {
  return ch >= 32 && ch != 127 && !(ch >= 0x80 && ch < 0xA0) && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

bool Character(char32_t ch, bool alt, InputEvent& ev) {
  unsigned altMod = alt ? unsigned{ModAlt} : 0u;
  // A line feed as a keystroke is Enter too (Ctrl+J, or Enter in some modes).
  Key control = ch == 10 ? Key::Enter : ControlCodeKey(static_cast<int>(ch));
  if (control != Key::None) return MakeKey(control, altMod, ev);
  if (ch == 0) {  // Ctrl+Space
    return alt ? MakeKey(Key::Space, ModCtrl | ModAlt, ev) : MakeChar(U' ', ModCtrl, ev);
  }
  if (ch < 32) {
    // Ctrl+letter arrives as its control code, which the layer takes as a
    // character; with Alt it can only be a key.
    if (!alt) return MakeChar(ch, ModCtrl, ev);
    if (ch <= 26) return MakeKey(KeyLetter(static_cast<char>('A' + ch - 1)), ModCtrl | ModAlt, ev);
    return false;
  }
  if (!Typeable(ch)) return false;
  if (!alt) return MakeChar(ch, 0, ev);
  // Alt+key: a key for the menus and accelerators, never a character to type.
  if (ch >= 'a' && ch <= 'z') return MakeKey(KeyLetter(static_cast<char>(ch - 'a' + 'A')), ModAlt, ev);
  if (ch >= 'A' && ch <= 'Z') return MakeKey(KeyLetter(static_cast<char>(ch)), ModAlt | ModShift, ev);
  if (ch >= '0' && ch <= '9') return MakeKey(KeyLetter(static_cast<char>(ch)), ModAlt, ev);
  if (ch == ' ') return MakeKey(Key::Space, ModAlt, ev);
  return false;
}

// The function key that "CSI n ~" numbers: F1 to F20 as the VT220 counts
// them (the numbers skip 16, 22, 27 and 30); 0 for none.
int TildeFunctionNumber(int n) {
  if (n >= 11 && n <= 15) return n - 10;
  if (n >= 17 && n <= 21) return n - 11;
  if (n >= 23 && n <= 26) return n - 12;
  if (n == 28 || n == 29) return n - 13;
  if (n >= 31 && n <= 34) return n - 14;
  return 0;
}

// The numbered keys of "CSI n ~" and "CSI n ; m ~". Only a terminal of the
// VT220 family sends F13 to F20 this way, for Shift+F3 to Shift+F10.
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
  return Vt220FunctionKey(TildeFunctionNumber(n), mods, ev);
}

// rxvt marks the modifiers of a numbered key by its last byte instead of a
// parameter: "CSI n ^" Ctrl, "CSI n $" Shift, "CSI n @" Ctrl+Shift.
unsigned RxvtModifiers(char last) {
  return last == '^' ? unsigned{ModCtrl} : last == '$' ? unsigned{ModShift} : unsigned{ModCtrl | ModShift};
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

// A control sequence taken apart: "[?1;2:3u" has the marker '?', the fields
// {1} and {2, 3} and the last byte 'u'. An empty field or subfield reads as 0.
struct Sequence {
  static constexpr size_t kMaxFields = 4, kMaxSubfields = 16;
  char intro = 0, marker = 0, last = 0;
  std::array<std::array<int, kMaxSubfields>, kMaxFields> fields{};
  std::array<size_t, kMaxFields> subfields{};
  size_t count = 0;
  int At(size_t field, size_t sub = 0) const {
    return field < count && sub < subfields[field] ? fields[field][sub] : 0;
  }
};

bool ParseSequence(std::string_view seq, Sequence& out) {
  if (seq.size() < 2) return false;
  out = Sequence{};
  out.intro = seq[0];
  out.last = seq.back();
  std::string_view params = seq.substr(1, seq.size() - 2);
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?')) {
    out.marker = params[0];
    params.remove_prefix(1);
  }
  while (!params.empty()) {
    if (out.count == Sequence::kMaxFields) return false;
    size_t semi = params.find(';');
    std::string_view field = params.substr(0, semi);
    size_t& subs = out.subfields[out.count];
    for (;;) {
      if (subs == Sequence::kMaxSubfields) return false;
      size_t colon = field.find(':');
      std::string_view part = field.substr(0, colon);
      int& value = out.fields[out.count][subs++];
      if (!part.empty()) {
        auto [end, err] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (err != std::errc() || end != part.data() + part.size() || value < 0) return false;
      }
      if (colon == std::string_view::npos) break;
      field.remove_prefix(colon + 1);
    }
    ++out.count;
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
  }
  return true;
}

// Fields with parts: kitty's key (the key, its shifted form and its base
// key), the modifiers with the event type, and kitty's text.
bool SubfieldsAllowed(const Sequence& q, size_t field) {
  size_t n = q.subfields[field];
  if (field == 0) return n <= (q.last == 'u' ? 3u : 1u);
  if (field == 1) return n <= 2;
  return field == 2 && q.last == 'u' ? true : n <= 1;
}

// The event type of kitty's reports, after the modifiers: 1 (or none) a
// press, 2 a repeat, 3 a release.
bool IsRelease(const Sequence& q) { return q.At(1, 1) == 3; }

// A key event as a press or as a release.
void AddKey(Key key, unsigned mods, bool release, std::vector<InputEvent>& out) {
  InputEvent ev;
  MakeKey(key, mods, ev);
  if (release) ev.kind = InputEvent::Kind::KeyUp;
  out.push_back(ev);
}

// A key that types a character, reported with its modifiers: as the legacy
// keys come (Ctrl+letter a control code, Alt+key a key), else the text it
// types: the text reported, else the shifted key, else the key.
void TextKey(char32_t code, char32_t shifted, unsigned mods, const Sequence* q, std::vector<InputEvent>& out) {
  bool ctrl = (mods & ModCtrl) != 0, alt = (mods & ModAlt) != 0, shift = (mods & ModShift) != 0;
  char32_t lower = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
  InputEvent ev;
  if (ctrl || alt) {
    if (lower >= 'a' && lower <= 'z') {
      if (ctrl && !alt) {
        MakeChar(lower - 'a' + 1, ModCtrl, ev);
      } else {
        MakeKey(KeyLetter(static_cast<char>(lower - 'a' + 'A')), mods & (ModCtrl | ModAlt | ModShift), ev);
      }
    } else if (lower == ' ') {
      if (alt) {
        MakeKey(Key::Space, mods & (ModCtrl | ModAlt), ev);
      } else {
        MakeChar(U' ', ModCtrl, ev);
      }
    } else if (alt && !ctrl && lower >= '0' && lower <= '9') {
      MakeKey(KeyLetter(static_cast<char>(lower)), ModAlt, ev);
    } else {
      return;
    }
    out.push_back(ev);
    return;
  }
  if (q && q->count >= 3) {
    for (size_t i = 0; i < q->subfields[2]; ++i) {
      auto ch = static_cast<char32_t>(q->fields[2][i]);
      if (Typeable(ch) && MakeChar(ch, 0, ev)) out.push_back(ev);
    }
    return;
  }
  char32_t ch = code;
  if (shift && shifted != 0) {
    ch = shifted;
  } else if (shift && code >= 'a' && code <= 'z') {
    ch = code - 'a' + 'A';
  }
  if (Typeable(ch) && MakeChar(ch, 0, ev)) out.push_back(ev);
}

// kitty's numbers for the keys that have no character of their own. Its
// F1 to F35 follow one another; F1 to F12 normally come in the legacy forms.
constexpr int kKittyF1 = 57364, kKittyF35 = 57398;
constexpr int kKittyKeypadEnter = 57414;
constexpr int kKittyLeftCtrl = 57442, kKittyRightCtrl = 57448;
constexpr int kKittyMenu = 57363;
constexpr int kKittyPrivateFirst = 57344, kKittyPrivateLast = 63743;

// The keypad's keys when they move the cursor (Num Lock off), and its
// characters (the text field normally brings these).
bool KittyKeypadKey(int code, Key& key, char32_t& ch) {
  static constexpr std::array<char32_t, 18> kChars = {
      U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'.', U'/', U'*', U'-', U'+', 0, U'=', U','};
  static constexpr std::array<Key, 10> kMoves = {Key::Left, Key::Right, Key::Up, Key::Down, Key::PageUp,
                                                 Key::PageDown, Key::Home, Key::End, Key::Insert, Key::Delete};
  key = Key::None;
  ch = 0;
  if (code >= 57399 && code < 57399 + static_cast<int>(kChars.size())) {
    ch = kChars[static_cast<size_t>(code - 57399)];
    return ch != 0;
  }
  if (code >= 57417 && code < 57417 + static_cast<int>(kMoves.size())) {
    key = kMoves[static_cast<size_t>(code - 57417)];
    return true;
  }
  return false;
}

void KittyKey(const Sequence& q, std::vector<InputEvent>& out) {
  if (q.count < 1 || q.count > 3) return;
  int code = q.At(0);
  unsigned mods = XtermModifiers(q.At(1));
  bool release = IsRelease(q);
  if (Key control = ControlCodeKey(code); control != Key::None) {
    AddKey(control, mods, release, out);
    return;
  }
  switch (code) {
    case kKittyKeypadEnter: AddKey(Key::KeypadEnter, mods, release, out); return;
    case kKittyLeftCtrl: AddKey(Key::Control, mods | ModCtrl, release, out); return;
    case kKittyRightCtrl: AddKey(Key::Control, mods | ModCtrl | ModRightCtrl, release, out); return;
    case kKittyMenu: AddKey(Key::Menu, mods, release, out); return;
    default: break;
  }
  if (code >= kKittyF1 && code <= kKittyF35) {
    // F13 and above stand for the modified keys, in xterm's blocks.
    InputEvent ev;
    if (XtermFunctionKey(code - kKittyF1 + 1, mods, ev)) AddKey(ev.key, ev.mods, release, out);
    return;
  }
  Key key;
  char32_t ch;
  if (KittyKeypadKey(code, key, ch)) {
    if (key != Key::None) {
      AddKey(key, mods, release, out);
    } else if (!release) {
      TextKey(ch, 0, mods, &q, out);
    }
    return;
  }
  // The other modifier keys alone, the lock keys and the rest kitty numbers.
  if (code >= kKittyPrivateFirst && code <= kKittyPrivateLast) return;
  // A character is typed once; its release means nothing.
  if (!release) TextKey(static_cast<char32_t>(code), static_cast<char32_t>(q.At(0, 1)), mods, &q, out);
}

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~.
void OtherKey(const Sequence& q, std::vector<InputEvent>& out) {
  unsigned mods = XtermModifiers(q.At(1));
  int code = q.At(2);
  if (Key control = ControlCodeKey(code); control != Key::None) {
    AddKey(control, mods, false, out);
  } else {
    TextKey(static_cast<char32_t>(code), 0, mods, nullptr, out);
  }
}

}  // namespace

bool TerminalTranslateKey(int code, bool isKeyCode, std::string_view name, bool alt,
                          FunctionKeyScheme scheme, InputEvent& ev) {
  if (isKeyCode) return KeyCode(code, name, alt ? unsigned{ModAlt} : 0u, scheme, ev);
  if (code < 0) return false;
  return Character(static_cast<char32_t>(code), alt, ev);
}

KeyReport KeyReportNeeded(Key key, unsigned mods) {
  if (key == Key::Control) return KeyReport::Kitty;
  if ((key == Key::Enter || key == Key::KeypadEnter) && (mods & ModCtrl)) return KeyReport::OtherKeys;
  return KeyReport::Plain;
}

std::vector<InputEvent> TerminalSequenceEvents(std::string_view seq) {
  std::vector<InputEvent> out;
  Sequence q;
  if (!ParseSequence(seq, q) || q.marker != 0) return out;
  InputEvent ev;
  if (q.intro == 'O') {
    // SS3: keypad and F1-F4; old xterms put a modifier digit in front.
    if (q.count > 1 || q.subfields[0] > 1) return out;
    unsigned mods = XtermModifiers(q.At(0));
    if (q.last == 'M') {
      AddKey(Key::KeypadEnter, mods, false, out);
    } else if (LetterKey(q.last, mods, ev)) {
      out.push_back(ev);
    }
    return out;
  }
  if (q.intro != '[') return out;
  for (size_t i = 0; i < q.count; ++i) {
    if (!SubfieldsAllowed(q, i)) return out;
  }
  unsigned mods = XtermModifiers(q.At(1));
  bool release = IsRelease(q);
  switch (q.last) {
    case 'u': KittyKey(q, out); break;
    case '~':
      if (q.count == 3 && q.At(0) == 27) {
        OtherKey(q, out);
      } else if (q.count >= 1 && q.count <= 2 && TildeKey(q.At(0), mods, ev)) {
        AddKey(ev.key, ev.mods, release, out);
      }
      break;
    case '^':
    case '$':
    case '@':
      if (q.count == 1 && TildeKey(q.At(0), RxvtModifiers(q.last), ev)) out.push_back(ev);
      break;
    case 'Z':
      if (q.count == 0) AddKey(Key::Tab, ModShift, false, out);
      break;
    default:
      if ((q.count == 0 || (q.count == 2 && q.At(0) == 1)) && LetterKey(q.last, mods, ev)) {
        AddKey(ev.key, ev.mods, release, out);
      }
      break;
  }
  return out;
}

bool TerminalSequenceComplete(std::string_view seq) {
  if (seq.size() < 2) return false;
  char c = seq.back();
  if (seq[0] == 'O') return c < '0' || c > '9';
  if (c >= 0x40) return true;
  // '$' is no last byte by the standard, but rxvt ends its Shift+key
  // sequences with it; nothing a terminal answers us has it after a digit.
  return c == '$' && seq[1] >= '0' && seq[1] <= '9';
}

TerminalReply TerminalParseReply(std::string_view seq) {
  // "[?" numbers separated by ';', and the last byte; the device attributes
  // can be a long list.
  if (seq.size() < 3 || !seq.starts_with("[?")) return TerminalReply::None;
  std::string_view params = seq.substr(2, seq.size() - 3);
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) return TerminalReply::None;
  if (seq.back() == 'u' && params.find(';') == std::string_view::npos) return TerminalReply::KeyboardFlags;
  if (seq.back() == 'c') return TerminalReply::DeviceAttributes;
  return TerminalReply::None;
}

bool TerminalSgrMouse(std::string_view seq, unsigned long& bstate, int& row, int& col) {
  Sequence q;
  if (!ParseSequence(seq, q) || q.intro != '[' || q.marker != '<' || (q.last != 'M' && q.last != 'm')) return false;
  if (q.count != 3 || q.subfields[0] != 1 || q.subfields[1] != 1 || q.subfields[2] != 1) return false;
  const int code = q.At(0);
  if (q.At(1) < 1 || q.At(2) < 1) return false;
  col = q.At(1) - 1;
  row = q.At(2) - 1;
  bstate = 0;
  if (code & 4) bstate |= BUTTON_SHIFT;
  if (code & 8) bstate |= BUTTON_ALT;
  if (code & 16) bstate |= BUTTON_CTRL;
  const int button = code & 3;
  if (code & 64) {  // the wheel: a press of button 4 (up) or 5 (down); no release
    if (q.last == 'm' || button > 1) return false;
    bstate |= button == 0 ? BUTTON4_PRESSED : BUTTON5_PRESSED;
  } else if (code & 32) {
    bstate |= REPORT_MOUSE_POSITION;
  } else if (button == 3) {
    return false;
  } else {
    static constexpr unsigned long kPressed[] = {BUTTON1_PRESSED, BUTTON2_PRESSED, BUTTON3_PRESSED};
    static constexpr unsigned long kReleased[] = {BUTTON1_RELEASED, BUTTON2_RELEASED, BUTTON3_RELEASED};
    bstate |= q.last == 'M' ? kPressed[button] : kReleased[button];
  }
  return true;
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
