// Nothing can be selected yet, so there is nothing to clear or to select.
#include "editor/selection.h"

void SelClear(Task*) {}
void SelectWordAtCursor(Task*) {}
void SelExtendByKey(Task*, int, int, int) {}
void SelDelete(Task*) {}
