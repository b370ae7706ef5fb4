// The top line does not move yet.
#include "editor/locate.h"

void ScrollToVisibleLine(Task*, int) {}
