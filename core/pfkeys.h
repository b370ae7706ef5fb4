// Function keys and the PF-key bar. The twelve function keys alone and with
// Shift, Ctrl or Alt are the 48 PF keys: 1 to 12 alone, 13 to 24 with Shift,
// 25 to 36 with Ctrl and 37 to 48 with Alt. Each key's mapping, the command it
// runs, is the variable ZFnn.BASE, ZFnn.SHIFT, ZFnn.CTRL or ZFnn.ALT (nn the
// key's number 01 to 12 within its group); its button label is that name
// followed by ".Label".
#pragma once

#include <string>

#include "platform/window.h"

struct Session;

long PfShowWndProc(WinId win, Msg& msg);
// F1 to F12 pressed on the main window.
void FunctionKeyPress(Session* s, Key key, unsigned mods);
// A system key (Alt held, or F10); 0 when it was consumed.
int FunctionKeySysKey(Session* s, Key key, unsigned mods);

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
