// Where a dialog's objects go: their rows and columns turned into rectangles
// in dialog units, the control ids, and the dialog's size.
#pragma once

struct DLGDEF;

// The first control id; the objects get ids from it up in file order.
constexpr int kDlgFirstControlId = 32;

// Lays the objects of `def` out with a dialog font whose character is
// `charWidth` wide and `charHeight` high (in cells, 1 and 1): every text row
// is 12 dialog units with 4 between rows, a column 4 units. Sets each
// object's id and rectangle (a COMBO's is its field, one row high) and the
// dialog's width and height, at least minWidth by minHeight; then every
// SEPARATOR spans the dialog's width.
void DlgLayout(DLGDEF& def, int charWidth, int charHeight, int minWidth = 0, int minHeight = 0);
