// Function keys and the PF-key bar. The twelve function keys alone and with
// Shift, Ctrl or Alt are the 48 PF keys: 1 to 12 alone, 13 to 24 with Shift,
// 25 to 36 with Ctrl and 37 to 48 with Alt. Each key's mapping, the command it
// runs, is the variable ZFnn.BASE, ZFnn.SHIFT, ZFnn.CTRL or ZFnn.ALT (nn the
// key's number 01 to 12 within its group); its button label is that name
// followed by ".Label".
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

struct Session;

// The PF-key bar: a click on button i (control id 0 to 47) runs key i + 1 and
// gives the focus back to what the main window shows.
long PfShowWndProc(WinId win, Msg& msg);
// F1 to F12 pressed with the modifiers held: runs its PF key.
void FunctionKeyPress(Session* s, Key key, unsigned mods);
// A system key (Alt held, or F10): a function key runs its PF key instead of
// reaching the menu bar, and 0 is returned; 1 for any other key, which goes
// on to the menu bar (Alt+letter).
int FunctionKeySysKey(Session* s, Key key, unsigned mods);

// Runs PF key k's mapping where the main window's top frame runs commands (the
// frame kind's functionKey; the global interpreter when it has none or no
// frame is shown). An empty mapping is reported on the message line
// ("Shift+F12 has no mapping value") and nothing runs; k outside 1 to 48 does nothing.
void ExecuteFunctionKey(Session* s, int k);
// The first word of a mapping (its first 15 characters, upper-cased, up to a
// blank) names a command that takes nothing from the command field:
// CLOSEALL, END, HELP, KEYS, RETRIEVE, RETURN, SPLITF, SPLITH, SPLITV, SWAP.
bool FunctionKeyStandsAlone(std::string_view mapping);
// The command a PF key runs: the mapping, and after a blank the text typed in
// the command field (up to 255 characters) when there is one and the mapping
// does not stand alone.
inline constexpr size_t kFunctionKeyFieldMax = 255;
std::string FunctionKeyCommand(std::string_view mapping, std::string_view field);

// The PF key number of F1 to F12 with the modifiers held: Shift wins over
// Ctrl and Ctrl over Alt. 0 for any other key.
int FunctionKeyNumber(Key key, unsigned mods);
// The mapping of PF key k ("" when its variable is empty). Any k but 1 to 48
// gives "Invalid function key number: <k>" and "".
std::string FunctionKeyMapping(Session* s, int k);
// The text of PF key k's button on the PF-key bar, by ZPFSHOW.STYLE:
// "Numbers" F1 to F48, "Labels" the key's label ("NoLabel" when it has none),
// "MapVal" its mapping, anything else nothing.
std::string PfShowLabel(Session* s, int k);

// What an Enter key does, in the edit window and in a file list. idle: the
// command field is empty and nothing is pending (no line command, no open
// continuous insert). The signals are the first letters of Z3270ENTERSIGNAL
// and ZCARRIAGERETURNSIGNAL: E Enter, N NumKeypadEnter, C Ctrl+Enter, R RightCtrl.
enum class EnterAction { Nothing, Submit, NewLine };
EnterAction EditEnterAction(bool winStyleEnter, bool idle, char enterSignal, char newlineSignal, bool keypad,
                            bool ctrl);

// The right-hand Ctrl key.
int IsRightCtrl(const Msg& msg);
// The right-hand Ctrl key acts on its release, and only when no other key
// came between: the edit area, the command field and a file list each keep
// in the fourth data word of their own window whether it went down with no
// other key since.
// A key going down: true when it is the right-hand Ctrl, which is then armed
// (3270-style Enter only); any other key disarms it.
bool RightCtrlKeyDown(WinId win, const Session* s, const Msg& msg);
// A key coming up: true when it is the armed right-hand Ctrl, which is
// disarmed; *action is what its release does by the session's signals.
bool RightCtrlKeyUp(WinId win, const Session* s, const Msg& msg, EnterAction* action);
