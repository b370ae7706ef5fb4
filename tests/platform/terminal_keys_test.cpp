/*
 * Checks how raw terminal input turns into editor events, without starting a terminal. Four routes
 * are covered: single codes as ncurses delivers them, escape sequences ncurses left undecoded,
 * mouse reports, and the question of whether a sequence is complete. Nearly all tests are tables
 * of input and expected event, walked by a loop that names the failing row. The press and drag
 * test is the exception: its calls share one record of held buttons, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/terminalinput.h"

// Only for the key and button constants; ncurses is never started here.
#include <curses.h>

namespace {

using Kind = InputEvent::Kind;

// One row of the single-code tables. The first five inputs and labels come before the expected
// result, so a row reads left to right as what arrives and what must come of it.
struct KeyCase {
  // Printed with each failure. It is needed because rows may share a code, as all those in the
  // table of keys told by name do.
  const char* what;
  // Either a character's code point or an ncurses KEY_ value, as isKeyCode says.
  int code;
  // The two number ranges overlap, so the code alone is ambiguous: ncurses' KEY_LEFT is 260, which
  // is also the code point U+0104.
  bool isKeyCode;
  // The terminfo-style name of the key, such as kLFT5. It is empty in the tables whose codes have
  // a fixed meaning.
  const char* name;
  // True when an ESC came ahead of the key, which is how terminals commonly send Alt.
  bool alt;
  // When false, the input must be refused, and the four columns after this one are only fillers
  // that Check does not read.
  bool translated;
  Kind kind;
  Key key;
  // Zero for a row that expects a key; a control code stays as its number, so Ctrl+A expects 1 and
  // not the letter.
  char32_t ch;
  unsigned mods;
};

// Runs one row through the translation. A failed ASSERT in here leaves only this function, so the
// caller's loop still goes on to the remaining rows.
void Check(const KeyCase& c, FunctionKeyScheme scheme) {
  // A fresh event for each row, so a field the translation forgot to set cannot pass by holding
  // the value of the row before.
  InputEvent ev;
  bool got = TerminalTranslateKey(c.code, c.isKeyCode, c.name, c.alt, scheme, ev);
  ASSERT_EQ(got, c.translated) << c.what;
  // A refused input was expected here, since the ASSERT has passed, and its event has no contents
  // to compare.
  if (!got) return;
  EXPECT_EQ(ev.kind, c.kind) << c.what;
  EXPECT_EQ(ev.key, c.key) << c.what;
  EXPECT_EQ(ev.ch, c.ch) << c.what;
  EXPECT_EQ(ev.mods, c.mods) << c.what;
}

// Counts from 1 and relies on the function keys being consecutive in Key: F(5) is Key::F1 + 4. A
// key inserted between them would shift the expectations of these tables.
constexpr Key F(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }
// Letter and digit keys have the character's own code as their Key value. Letters are given as
// capitals, so L('F') stands for the key whether or not Shift was held.
constexpr Key L(char c) { return static_cast<Key>(c); }

// Codes 1 to 26 are Ctrl plus a letter, but 8, 9, 10 and 13 come out as Backspace, Tab and Enter
// without ModCtrl, because a terminal sends the same byte for both. Code 0 is Ctrl+Space and is
// given as a space. C1 controls and surrogates are refused, as they are no text.
TEST(TerminalKeys, CharactersAndControlCodes) {
  const KeyCase cases[] = {
      {"letter", 'a', false, "", false, true, Kind::Char, Key::None, U'a', 0},
      {"capital", 'A', false, "", false, true, Kind::Char, Key::None, U'A', 0},
      {"digit", '7', false, "", false, true, Kind::Char, Key::None, U'7', 0},
      {"space", ' ', false, "", false, true, Kind::Char, Key::None, U' ', 0},
      {"u umlaut", 0xFC, false, "", false, true, Kind::Char, Key::None, U'\u00FC', 0},
      {"box line", 0x2502, false, "", false, true, Kind::Char, Key::None, U'\u2502', 0},
      {"Ctrl+A", 1, false, "", false, true, Kind::Char, Key::None, 1, ModCtrl},
      {"Ctrl+C", 3, false, "", false, true, Kind::Char, Key::None, 3, ModCtrl},
      {"Ctrl+S", 19, false, "", false, true, Kind::Char, Key::None, 19, ModCtrl},
      {"Ctrl+Z", 26, false, "", false, true, Kind::Char, Key::None, 26, ModCtrl},
      {"Ctrl+\\", 28, false, "", false, true, Kind::Char, Key::None, 28, ModCtrl},
      {"Ctrl+Space", 0, false, "", false, true, Kind::Char, Key::None, U' ', ModCtrl},
      {"Enter", 13, false, "", false, true, Kind::Key, Key::Enter, 0, 0},
      {"Ctrl+J is Enter", 10, false, "", false, true, Kind::Key, Key::Enter, 0, 0},
      {"Tab", 9, false, "", false, true, Kind::Key, Key::Tab, 0, 0},
      {"Backspace DEL", 127, false, "", false, true, Kind::Key, Key::Backspace, 0, 0},
      {"Backspace BS", 8, false, "", false, true, Kind::Key, Key::Backspace, 0, 0},
      {"Escape", 27, false, "", false, true, Kind::Key, Key::Escape, 0, 0},
      {"C1 control", 0x85, false, "", false, false, Kind::Char, Key::None, 0, 0},
      {"surrogate", 0xD800, false, "", false, false, Kind::Char, Key::None, 0, 0},
  };
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Xterm);
}

// With Alt the result is a key with ch 0, so it cannot end up typed into the text. The case of the
// letter moves into the modifiers: 'f' gives F with Alt, 'F' gives F with Alt and Shift.
// Characters with no key of their own, such as minus, are refused and not passed on as plain text.
TEST(TerminalKeys, AltIsAKeyNeverACharacter) {
  const KeyCase cases[] = {
      {"Alt+f", 'f', false, "", true, true, Kind::Key, L('F'), 0, ModAlt},
      {"Alt+Shift+F", 'F', false, "", true, true, Kind::Key, L('F'), 0, ModAlt | ModShift},
      {"Alt+3", '3', false, "", true, true, Kind::Key, L('3'), 0, ModAlt},
      {"Alt+Space", ' ', false, "", true, true, Kind::Key, Key::Space, 0, ModAlt},
      {"Ctrl+Alt+A", 1, false, "", true, true, Kind::Key, L('A'), 0, ModCtrl | ModAlt},
      {"Alt+Enter", 13, false, "", true, true, Kind::Key, Key::Enter, 0, ModAlt},
      {"Alt+Backspace", 127, false, "", true, true, Kind::Key, Key::Backspace, 0, ModAlt},
      {"Alt+Left (ESC then the key)", KEY_LEFT, true, "", true, true, Kind::Key, Key::Left, 0, ModAlt},
      {"Alt+F5 (ESC then the key)", KEY_F(5), true, "", true, true, Kind::Key, F(5), 0, ModAlt},
      {"Alt+minus types nothing", '-', false, "", true, false, Kind::Char, Key::None, 0, 0},
      {"Alt+u umlaut types nothing", 0xFC, false, "", true, false, Kind::Char, Key::None, 0, 0},
  };
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Xterm);
}

// Codes with a fixed KEY_ constant. Some carry Shift in the constant itself, so KEY_BTAB must come
// back as Tab with ModShift, and KEY_SR, the scroll code, as Shift+Up. The keypad's corners map to
// the keys printed on them, while its centre has no meaning.
TEST(TerminalKeys, KeyCodes) {
  const KeyCase cases[] = {
      {"Up", KEY_UP, true, "", false, true, Kind::Key, Key::Up, 0, 0},
      {"Down", KEY_DOWN, true, "", false, true, Kind::Key, Key::Down, 0, 0},
      {"Left", KEY_LEFT, true, "", false, true, Kind::Key, Key::Left, 0, 0},
      {"Right", KEY_RIGHT, true, "", false, true, Kind::Key, Key::Right, 0, 0},
      {"Home", KEY_HOME, true, "", false, true, Kind::Key, Key::Home, 0, 0},
      {"End", KEY_END, true, "", false, true, Kind::Key, Key::End, 0, 0},
      {"PgUp", KEY_PPAGE, true, "", false, true, Kind::Key, Key::PageUp, 0, 0},
      {"PgDn", KEY_NPAGE, true, "", false, true, Kind::Key, Key::PageDown, 0, 0},
      {"Insert", KEY_IC, true, "", false, true, Kind::Key, Key::Insert, 0, 0},
      {"Delete", KEY_DC, true, "", false, true, Kind::Key, Key::Delete, 0, 0},
      {"keypad Enter", KEY_ENTER, true, "", false, true, Kind::Key, Key::KeypadEnter, 0, 0},
      {"Backspace key", KEY_BACKSPACE, true, "", false, true, Kind::Key, Key::Backspace, 0, 0},
      {"Shift+Tab", KEY_BTAB, true, "", false, true, Kind::Key, Key::Tab, 0, ModShift},
      {"Shift+Left", KEY_SLEFT, true, "", false, true, Kind::Key, Key::Left, 0, ModShift},
      {"Shift+Up as scroll", KEY_SR, true, "", false, true, Kind::Key, Key::Up, 0, ModShift},
      {"Shift+Delete", KEY_SDC, true, "", false, true, Kind::Key, Key::Delete, 0, ModShift},
      {"Shift+PgDn", KEY_SNEXT, true, "", false, true, Kind::Key, Key::PageDown, 0, ModShift},
      {"keypad 7", KEY_A1, true, "", false, true, Kind::Key, Key::Home, 0, 0},
      {"keypad 3", KEY_C3, true, "", false, true, Kind::Key, Key::PageDown, 0, 0},
      {"VT220 Select", KEY_SELECT, true, "", false, true, Kind::Key, Key::End, 0, 0},
      {"keypad 5 means nothing", KEY_B2, true, "", false, false, Kind::Key, Key::None, 0, 0},
  };
  // No row of this table is a function key; the scheme is given only because Check takes one.
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Xterm);
}

TEST(TerminalKeys, ModifiedCursorKeysByName) {
  // Codes past KEY_MAX are assigned at run time; only the name tells.
  const int code = KEY_MAX + 5;
  // The digit at the end of a name is 1 plus Shift 1, Alt 2 and Ctrl 4. For kPRV7, 7 - 1 = 6 is
  // Alt and Ctrl; kLFT8 gives 7, all three. No digit means Shift, as in kUP. The digit 9 is out of
  // range, and kUPX shows that a known beginning is not enough: the whole name must fit.
  const KeyCase cases[] = {
      {"Ctrl+Left", code, true, "kLFT5", false, true, Kind::Key, Key::Left, 0, ModCtrl},
      {"Alt+Right", code, true, "kRIT3", false, true, Kind::Key, Key::Right, 0, ModAlt},
      {"Shift+Up", code, true, "kUP", false, true, Kind::Key, Key::Up, 0, ModShift},
      {"Ctrl+Up", code, true, "kUP5", false, true, Kind::Key, Key::Up, 0, ModCtrl},
      {"Ctrl+Shift+Down", code, true, "kDN6", false, true, Kind::Key, Key::Down, 0, ModCtrl | ModShift},
      {"Ctrl+Home", code, true, "kHOM5", false, true, Kind::Key, Key::Home, 0, ModCtrl},
      {"Ctrl+End", code, true, "kEND5", false, true, Kind::Key, Key::End, 0, ModCtrl},
      {"Ctrl+Delete", code, true, "kDC5", false, true, Kind::Key, Key::Delete, 0, ModCtrl},
      {"Alt+Shift+Insert", code, true, "kIC4", false, true, Kind::Key, Key::Insert, 0, ModAlt | ModShift},
      {"Ctrl+Alt+PgUp", code, true, "kPRV7", false, true, Kind::Key, Key::PageUp, 0, ModCtrl | ModAlt},
      {"Ctrl+PgDn", code, true, "kNXT5", false, true, Kind::Key, Key::PageDown, 0, ModCtrl},
      {"all three", code, true, "kLFT8", false, true, Kind::Key, Key::Left, 0, ModShift | ModAlt | ModCtrl},
      {"Alt via ESC adds up", code, true, "kLFT5", true, true, Kind::Key, Key::Left, 0, ModCtrl | ModAlt},
      {"unknown name", code, true, "kFND5", false, false, Kind::Key, Key::None, 0, 0},
      {"no such modifier", code, true, "kLFT9", false, false, Kind::Key, Key::None, 0, 0},
      {"prefix only by accident", code, true, "kUPX", false, false, Kind::Key, Key::None, 0, 0},
  };
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Xterm);
}

// Here the numbers run in blocks of twelve: 1 plain, 13 Shift, 25 Ctrl, 37 Ctrl+Shift, 49 Alt, 61
// Alt+Shift. KEY_F(27) is thus 27 - 24 = F3 with Ctrl, and KEY_F(63) is 63 - 60 = F3 with Alt and
// Shift. The rows sit at the edges of the blocks, where an error of one would show.
TEST(TerminalKeys, FunctionKeysXterm) {
  const KeyCase cases[] = {
      {"F1", KEY_F(1), true, "", false, true, Kind::Key, F(1), 0, 0},
      {"F12", KEY_F(12), true, "", false, true, Kind::Key, F(12), 0, 0},
      {"Shift+F1", KEY_F(13), true, "", false, true, Kind::Key, F(1), 0, ModShift},
      {"Shift+F12", KEY_F(24), true, "", false, true, Kind::Key, F(12), 0, ModShift},
      {"Ctrl+F3", KEY_F(27), true, "", false, true, Kind::Key, F(3), 0, ModCtrl},
      {"Ctrl+Shift+F1", KEY_F(37), true, "", false, true, Kind::Key, F(1), 0, ModCtrl | ModShift},
      {"Alt+F4", KEY_F(52), true, "", false, true, Kind::Key, F(4), 0, ModAlt},
      {"Ctrl+F12", KEY_F(36), true, "", false, true, Kind::Key, F(12), 0, ModCtrl},
      {"Ctrl+Shift+F12", KEY_F(48), true, "", false, true, Kind::Key, F(12), 0, ModCtrl | ModShift},
      {"Alt+F1", KEY_F(49), true, "", false, true, Kind::Key, F(1), 0, ModAlt},
      {"Alt+F12", KEY_F(60), true, "", false, true, Kind::Key, F(12), 0, ModAlt},
      {"Alt+Shift+F3", KEY_F(63), true, "", false, true, Kind::Key, F(3), 0, ModAlt | ModShift},
      {"Alt by ESC on Ctrl+F2", KEY_F(26), true, "", true, true, Kind::Key, F(2), 0, ModCtrl | ModAlt},
      {"F0", KEY_F(0), true, "", false, false, Kind::Key, Key::None, 0, 0},
  };
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Xterm);
}

// The same numbers mean other keys in this scheme: KEY_F(13) is Shift+F3 here but Shift+F1 under
// Xterm. The shifted blocks hold ten keys, F3 to F12, so Shift is 13 to 22, Ctrl 23 to 34 and
// Ctrl+Shift 35 to 44. KEY_F(20) is 20 - 10 = F10 with Shift, and 45 lies past the end.
TEST(TerminalKeys, FunctionKeysVt220) {
  const KeyCase cases[] = {
      {"F11", KEY_F(11), true, "", false, true, Kind::Key, F(11), 0, 0},
      {"Shift+F3", KEY_F(13), true, "", false, true, Kind::Key, F(3), 0, ModShift},
      {"Shift+F10", KEY_F(20), true, "", false, true, Kind::Key, F(10), 0, ModShift},
      {"Shift+F12", KEY_F(22), true, "", false, true, Kind::Key, F(12), 0, ModShift},
      {"Ctrl+F1", KEY_F(23), true, "", false, true, Kind::Key, F(1), 0, ModCtrl},
      {"Ctrl+F12", KEY_F(34), true, "", false, true, Kind::Key, F(12), 0, ModCtrl},
      {"Ctrl+Shift+F3", KEY_F(35), true, "", false, true, Kind::Key, F(3), 0, ModCtrl | ModShift},
      {"Ctrl+Shift+F12", KEY_F(44), true, "", false, true, Kind::Key, F(12), 0, ModCtrl | ModShift},
      {"Alt by ESC on Shift+F5", KEY_F(15), true, "", true, true, Kind::Key, F(5), 0, ModShift | ModAlt},
      {"nothing past", KEY_F(45), true, "", false, false, Kind::Key, Key::None, 0, 0},
  };
  for (const KeyCase& c : cases) Check(c, FunctionKeyScheme::Vt220);
}

// Sequences are written without their leading ESC. Before a letter the first number must be 1, so
// "[1;5A" is Ctrl+Up but "[2;5A" is dropped. A number too large for an int must be refused too,
// not wrapped into some key.
TEST(TerminalKeys, SequencesNcursesDidNotKnow) {
  // There is no kind column, because the loop expects Kind::Key of each row that translates.
  struct Case {
    const char* seq;
    bool translated;
    Key key;
    unsigned mods;
  } cases[] = {
      {"[A", true, Key::Up, 0},
      {"[1;5A", true, Key::Up, ModCtrl},
      {"[1;2D", true, Key::Left, ModShift},
      {"[1;3C", true, Key::Right, ModAlt},
      {"[1;6H", true, Key::Home, ModCtrl | ModShift},
      {"[1;5F", true, Key::End, ModCtrl},
      {"[1;2P", true, F(1), ModShift},
      {"[1;5S", true, F(4), ModCtrl},
      {"[3~", true, Key::Delete, 0},
      {"[3;5~", true, Key::Delete, ModCtrl},
      {"[2;2~", true, Key::Insert, ModShift},
      {"[5;5~", true, Key::PageUp, ModCtrl},
      {"[6~", true, Key::PageDown, 0},
      {"[1~", true, Key::Home, 0},
      {"[4~", true, Key::End, 0},
      {"[15;2~", true, F(5), ModShift},
      {"[17~", true, F(6), 0},
      {"[21;5~", true, F(10), ModCtrl},
      {"[24;3~", true, F(12), ModAlt},
      {"[Z", true, Key::Tab, ModShift},
      {"OP", true, F(1), 0},
      {"OS", true, F(4), 0},
      {"O5P", true, F(1), ModCtrl},
      {"OA", true, Key::Up, 0},
      {"OM", true, Key::KeypadEnter, 0},
      // Reports and keys we have no name for are dropped, never typed.
      {"[16~", false, Key::None, 0},
      {"[35~", false, Key::None, 0},
      {"[24;80R", false, Key::None, 0},
      {"[?1;2c", false, Key::None, 0},
      {"[<0;5;5M", false, Key::None, 0},
      {"[1;5;7A", false, Key::None, 0},
      {"[2;5A", false, Key::None, 0},
      {"[99999999999~", false, Key::None, 0},
      {"[", false, Key::None, 0},
      {"Oz", false, Key::None, 0},
      {"Xa", false, Key::None, 0},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> events = TerminalSequenceEvents(c.seq);
    // This ASSERT stands in the test itself, so a wrong count ends the test before front() could
    // be called on an empty vector, which would be undefined.
    ASSERT_EQ(events.size(), c.translated ? 1u : 0u) << c.seq;
    if (!c.translated) continue;
    const InputEvent& ev = events.front();
    EXPECT_EQ(ev.kind, Kind::Key) << c.seq;
    EXPECT_EQ(ev.key, c.key) << c.seq;
    EXPECT_EQ(ev.mods, c.mods) << c.seq;
  }
}

// Every form a terminal sends a function key in comes out as F1 to F12 with
// its modifiers.
TEST(TerminalKeys, FunctionKeySequencesOfEveryTerminal) {
  // The final R shows why the fields matter: "[1;7R" here is F3 with Ctrl and Alt, while "[24;80R"
  // in the test before is a cursor position report and yields nothing.
  constexpr unsigned S = ModShift, C = ModCtrl, A = ModAlt;
  struct Case {
    const char* seq;
    // Needed in this table because kitty's event type 3 makes a release: "[1;5:3P" must give
    // KeyUp, with Ctrl still reported.
    Kind kind;
    Key key;
    unsigned mods;
  } cases[] = {
      // xterm: the modifier parameter, 1 plus Shift 1, Alt 2, Ctrl 4.
      {"[1;2P", Kind::Key, F(1), S},
      {"[1;3Q", Kind::Key, F(2), A},
      {"[1;7R", Kind::Key, F(3), C | A},
      {"[1;8S", Kind::Key, F(4), S | C | A},
      {"[15;5~", Kind::Key, F(5), C},
      {"[20;3~", Kind::Key, F(9), A},
      {"[23;4~", Kind::Key, F(11), S | A},
      {"[24;6~", Kind::Key, F(12), S | C},
      // The VT220's F13 to F20 are Shift+F3 to Shift+F10.
      {"[25~", Kind::Key, F(3), S},
      {"[26~", Kind::Key, F(4), S},
      {"[28~", Kind::Key, F(5), S},
      {"[29~", Kind::Key, F(6), S},
      {"[31~", Kind::Key, F(7), S},
      {"[34~", Kind::Key, F(10), S},
      {"[25;5~", Kind::Key, F(3), S | C},
      // rxvt: '^' Ctrl, '$' Shift, '@' Ctrl+Shift, on any numbered key.
      {"[11^", Kind::Key, F(1), C},
      {"[24^", Kind::Key, F(12), C},
      {"[23$", Kind::Key, F(11), S},
      {"[24$", Kind::Key, F(12), S},
      {"[25^", Kind::Key, F(3), S | C},
      {"[34^", Kind::Key, F(10), S | C},
      {"[23@", Kind::Key, F(11), S | C},
      {"[24@", Kind::Key, F(12), S | C},
      {"[3^", Kind::Key, Key::Delete, C},
      {"[7$", Kind::Key, Key::Home, S},
      // kitty: F1 without a number, and its own numbers for F1 to F35, those
      // past F12 in xterm's blocks; releases with the event type.
      {"[P", Kind::Key, F(1), 0},
      {"[1;5:3P", Kind::KeyUp, F(1), C},
      {"[57364u", Kind::Key, F(1), 0},
      {"[57375;3u", Kind::Key, F(12), A},
      {"[57376u", Kind::Key, F(1), S},
      {"[57387;5u", Kind::Key, F(12), S | C},
      {"[57388u", Kind::Key, F(1), C},
      {"[57398u", Kind::Key, F(11), C},
      {"[57376;1:3u", Kind::KeyUp, F(1), S},
  };
  // Modifiers from the number and from the parameter add up. In "[57387;5u", 57387 - 57364 + 1 =
  // 24, which is Shift+F12, and the 5 adds Ctrl.
  for (const Case& c : cases) {
    std::vector<InputEvent> events = TerminalSequenceEvents(c.seq);
    ASSERT_EQ(events.size(), 1u) << c.seq;
    EXPECT_EQ(events[0].kind, c.kind) << c.seq;
    EXPECT_EQ(events[0].key, c.key) << c.seq;
    EXPECT_EQ(events[0].mods, c.mods) << c.seq;
  }
  // Numbers that name no key, and rxvt's forms with a parameter, mean nothing.
  for (const char* seq : {"[16^", "[27~", "[30~", "[11;5^", "[11:2$", "[?11$"}) {
    // 16, 27 and 30 are gaps in the numbering of the keys; the neighbours 15, 17, 26, 28, 29 and
    // 31 do name one.
    EXPECT_TRUE(TerminalSequenceEvents(seq).empty()) << seq;
  }
}

// Tells an unfinished sequence from a finished one, whether or not it means anything. '$' ends
// "[23$" as rxvt's Shift form, yet after '?' it is only an intermediate byte of a terminal's
// answer, so "[?1$" has to wait for more. "O5" waits as well, since the digit is a modifier ahead
// of the letter.
TEST(TerminalKeys, WhereASequenceEnds) {
  struct Case {
    const char* seq;
    bool complete;
  } cases[] = {
      {"[", false},    {"[15;2", false}, {"[15;2~", true}, {"[1;5A", true}, {"[23$", true},
      {"[23^", true},  {"[23@", true},   {"[?1$", false},  {"O", false},    {"O5", false},
      {"O5P", true},   {"OP", true},     {"[<0;5;5M", true},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSequenceComplete(c.seq), c.complete) << c.seq;
}

// A report is button, column, row, counted from 1, while the results count from 0 with the row
// first: "[<0;10;5M" is row 4, column 9. M is a press or a movement, m a release. In the button
// number 4, 8 and 16 are Shift, Alt and Ctrl, so 28 is button 1 with all three; 32 marks movement
// and 64 the wheel.
TEST(TerminalMouse, SgrReports) {
  struct Case {
    const char* seq;
    unsigned long bstate;
    int row, col;
  } cases[] = {
      {"[<0;10;5M", BUTTON1_PRESSED, 4, 9},
      {"[<0;300;5m", BUTTON1_RELEASED, 4, 299},  // past the 223 columns of the classic form
      {"[<2;1;1M", BUTTON3_PRESSED, 0, 0},
      {"[<1;1;1m", BUTTON2_RELEASED, 0, 0},
      {"[<32;4;7M", REPORT_MOUSE_POSITION, 6, 3},
      {"[<35;4;7M", REPORT_MOUSE_POSITION, 6, 3},  // moved with no button
      {"[<64;2;3M", BUTTON4_PRESSED, 2, 1},
      {"[<65;2;3M", BUTTON5_PRESSED, 2, 1},
      {"[<28;2;3M", BUTTON1_PRESSED | BUTTON_SHIFT | BUTTON_ALT | BUTTON_CTRL, 2, 1},
  };
  for (const Case& c : cases) {
    unsigned long bstate = 0;
    // Starting from -1, which no valid report gives, shows up a position that was left unset.
    int row = -1, col = -1;
    ASSERT_TRUE(TerminalSgrMouse(c.seq, bstate, row, col)) << c.seq;
    EXPECT_EQ(bstate, c.bstate) << c.seq;
    EXPECT_EQ(row, c.row) << c.seq;
    EXPECT_EQ(col, c.col) << c.seq;
  }
  // Refused are button 3 without movement, a column of 0, too few or too many fields, a missing
  // '<', a wrong final letter, a wheel release, an unknown wheel button and a colon part.
  for (const char* seq : {"[<3;1;1M", "[<0;0;5M", "[<0;1M", "[<0;1;1;1M", "[0;1;1M", "[<0;1;1~", "[<64;1;1m",
                          "[<66;1;1M", "[<0:1;1;1M"}) {
    unsigned long bstate = 0;
    int row = 0, col = 0;
    EXPECT_FALSE(TerminalSgrMouse(seq, bstate, row, col)) << seq;
  }
}

// Movement reports do not say which button is held, so the translation keeps that in down from one
// call to the next. The calls below form one sequence and cannot be reordered.
TEST(TerminalMouse, PressDragReleaseAndWheel) {
  unsigned down = 0;
  InputEvent ev;

  // Movement without a button is of no interest.
  EXPECT_FALSE(TerminalTranslateMouse(REPORT_MOUSE_POSITION, 1, 1, down, ev));

  ASSERT_TRUE(TerminalTranslateMouse(BUTTON1_PRESSED | BUTTON_SHIFT, 4, 10, down, ev));
  EXPECT_EQ(ev.kind, Kind::MouseDown);
  EXPECT_EQ(ev.button, 1);
  EXPECT_EQ(ev.row, 4);
  EXPECT_EQ(ev.col, 10);
  EXPECT_EQ(ev.mods, unsigned{ModShift});

  // The button comes from down, set by the press before. The modifiers do not: Shift was held at
  // the press, but this report lacks it, so mods is 0.
  ASSERT_TRUE(TerminalTranslateMouse(REPORT_MOUSE_POSITION, 5, 12, down, ev));
  EXPECT_EQ(ev.kind, Kind::MouseMove);
  EXPECT_EQ(ev.button, 1);
  EXPECT_EQ(ev.row, 5);
  EXPECT_EQ(ev.col, 12);
  EXPECT_EQ(ev.mods, 0u);

  ASSERT_TRUE(TerminalTranslateMouse(BUTTON1_RELEASED, 5, 13, down, ev));
  EXPECT_EQ(ev.kind, Kind::MouseUp);
  EXPECT_EQ(ev.button, 1);
  EXPECT_EQ(down, 0u);
  // With the button let go, the same kind of movement that was a drag before is dropped again.
  EXPECT_FALSE(TerminalTranslateMouse(REPORT_MOUSE_POSITION, 6, 13, down, ev));

  ASSERT_TRUE(TerminalTranslateMouse(BUTTON3_PRESSED | BUTTON_CTRL | BUTTON_ALT, 0, 0, down, ev));
  EXPECT_EQ(ev.kind, Kind::MouseDown);
  EXPECT_EQ(ev.button, 3);
  EXPECT_EQ(ev.mods, unsigned{ModCtrl | ModAlt});
  // A second drag with another button shows that the number follows the press and is not fixed at
  // 1.
  ASSERT_TRUE(TerminalTranslateMouse(REPORT_MOUSE_POSITION, 0, 1, down, ev));
  EXPECT_EQ(ev.button, 3);
  ASSERT_TRUE(TerminalTranslateMouse(BUTTON3_RELEASED, 0, 1, down, ev));
  EXPECT_EQ(ev.button, 3);

  ASSERT_TRUE(TerminalTranslateMouse(BUTTON2_PRESSED, 0, 0, down, ev));
  EXPECT_EQ(ev.button, 2);
  ASSERT_TRUE(TerminalTranslateMouse(BUTTON2_RELEASED, 0, 0, down, ev));

  // The wheel arrives as buttons 4 and 5 but becomes a Wheel event, +1 for 4 and -1 for 5. No
  // release follows a turn, so it must not be entered in down, or later movement would pass for a
  // drag.
  ASSERT_TRUE(TerminalTranslateMouse(BUTTON4_PRESSED, 2, 3, down, ev));
  EXPECT_EQ(ev.kind, Kind::Wheel);
  EXPECT_EQ(ev.delta, 1);
  ASSERT_TRUE(TerminalTranslateMouse(BUTTON5_PRESSED, 2, 3, down, ev));
  EXPECT_EQ(ev.kind, Kind::Wheel);
  EXPECT_EQ(ev.delta, -1);
  EXPECT_EQ(down, 0u);
}

}  // namespace
