#include "dialogs/dlglayout.h"

#include <algorithm>

#include "dialogs/dialogs.h"
#include "dialogs/dlgdef.h"

void DlgLayout(DLGDEF& def, int charWidth, int charHeight, int minWidth, int minHeight) {
  const int pitch = DlgCellsToUnitsY(charHeight, charHeight) + 4;
  int right = 0, bottom = 0;
  int id = kDlgFirstControlId;
  for (DLGOBJ& o : def.objects) {
    o.id = id++;
    o.x = DlgCellsToUnitsX((o.col - 1) * charWidth, charWidth) + 3;
    o.cx = DlgCellsToUnitsX(o.width * charWidth, charWidth);
    o.y = (o.row - 1) * pitch + 4 * o.row;
    switch (o.type) {
      case DlgObjType::Combo: o.cy = pitch; break;
      case DlgObjType::List: o.cy = o.depth * pitch + 4 * o.depth - 4; break;
      default: o.cy = o.depth * pitch; break;
    }
    if (o.type == DlgObjType::Separator) o.x = o.cx = 0;
    right = std::max(right, o.x + o.cx - 1);
    bottom = std::max(bottom, o.y + o.cy - 1);
    // Text sits a little lower, to line up with the text in the fields
    // beside it; the dialog's size does not count that.
    if (o.type == DlgObjType::Static || o.type == DlgObjType::Output) o.y += 2;
  }
  def.width = std::max(right + 7, minWidth);
  def.height = std::max(bottom + 8, minHeight);
  for (DLGOBJ& o : def.objects)
    if (o.type == DlgObjType::Separator) o.cx = def.width;
}
