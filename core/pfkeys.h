// Function keys and the PF-key bar.
#pragma once

#include "platform/window.h"

struct Session;

long PfShowWndProc(WinId win, Msg& msg);
// F1 to F12 pressed on the main window.
void FunctionKeyPress(Session* s, Key key, unsigned mods);
// A system key (Alt held, or F10); 0 when it was consumed.
int FunctionKeySysKey(Session* s, Key key, unsigned mods);
