// Painting the edit area: prefix areas, line numbers, data lines, special
// lines, hex rows, the selection and the colours.
#pragma once

struct Session;
struct Task;

// Paints the rows of the edit area that need it, then places the caret.
void EditPaintRows(Session* s, Task* task);
