// The function-key mappings are not read yet: a function key says so, and
// system keys go on to the menu bar.
#include "core/pfkeys.h"

#include "core/message.h"

long PfShowWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }

void FunctionKeyPress(Session* s, Key, unsigned) {
  ShowMessage(s, "Function keys are not available in this version yet.", 1);
}

int FunctionKeySysKey(Session*, Key, unsigned) { return 1; }
