// The rows are not painted yet: the edit area shows its background.
#include "editor/paint.h"

void EditPaintRows(Session*, Task*) {}
