// Scrolling the edit area: UP, DOWN, LEFT and RIGHT by an amount (a number,
// PAGE, HALF, DATA, CSR or MAX; without one, ZSCROLL.VERT or ZSCROLL.HORIZ),
// and the steps of a mouse drag that scroll at the edges while a selection is
// made.
#pragma once

#include <string_view>

#include "platform/window.h"

struct Task;

// The commands; an empty amount takes the setting's. They move the window and
// the cursor and mark repaint and caret pending.
void ScrollUp(Task* task, std::string_view amount);
void ScrollDown(Task* task, std::string_view amount);
void ScrollLeft(Task* task, std::string_view amount);
void ScrollRight(Task* task, std::string_view amount);

// One step of a mouse drag to a cell of the edit window (x a column, y a row,
// counted from 0); mods are the modifier keys of the mouse message (Ctrl
// selects a block). While the point rests on an edge of the area the step
// repeats, scrolling, until the mouse moves or is released.
void AutoScrollSelection(WinId editWindow, Task* task, int x, int y, unsigned mods = 0);
// The pause between two repeated steps for a ZSCROLLSPEED value, in ms.
int AutoScrollPauseMs(std::string_view speed);
