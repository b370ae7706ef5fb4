// Window arrangement: WINOVERLAY, WINOVERLAYFULL, WINSTEPH, WINSTEPV, WINTILEH
// and WINTILEV place the windows of every registered session about the window
// of the session that runs the command. In a terminal the windows are tmux
// panes: they are gathered into this session's tmux window (tiled or stepped)
// or each given a tmux window of its own (overlaid).
#pragma once

#include <string>

#include "core/cmdtable.h"

struct Session;

void WinOverlay(Session* s);
void WinOverlayFull(Session* s);
void WinStepH(Session* s);
void WinStepV(Session* s);
void WinTileH(Session* s);
void WinTileV(Session* s);

// The most sessions WINTILEH and WINTILEV lay out on a work area that wide
// (in pixels, a column counting as 8); 0 for no limit.
int WinTileLimit(int workWidth);
// Why an arrangement command is refused with that many sessions on a work
// area that wide; "" when it goes ahead.
std::string WinArrangeRefusal(GlobalCmd command, int sessions, int workWidth);
