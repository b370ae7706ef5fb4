// Scrolling the edit area: UP, DOWN, LEFT and RIGHT, and the steps of a
// mouse drag that scroll at the edges while a selection is made.
#pragma once

#include "platform/window.h"

struct Task;

// One step of a mouse drag to a point of the edit window (x a column, y a row).
void AutoScrollSelection(WinId editWindow, Task* task, int x, int y);
