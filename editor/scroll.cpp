// A drag does not select or scroll yet.
#include "editor/scroll.h"

void AutoScrollSelection(WinId, Task*, int, int) {}
