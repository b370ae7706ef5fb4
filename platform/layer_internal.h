// What the layer's own files share and nobody else uses.
#pragma once

#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/canvas.h"
#include "platform/menu.h"
#include "platform/window.h"

CellGrid& LayerGrid();
void LayerRegisterBuiltinClasses();
void LayerPushModal(WinId win);
void LayerPopModal(WinId win);
std::vector<WinId> LayerModalWindows();  // the running modal windows, innermost last
void LayerRaise(WinId win);
void LayerInvalidateMenuBar(WinId win);
int LayerMenuBarHighlight(WinId win);
void LayerRegisterMenuClass();
// Frame with the caption on its top border, drawn on a canvas at the window's origin.
void LayerDrawFrame(Canvas& c, int rows, int cols, std::string_view title, bool caption, bool active);
// The menu bar on one row; highlight is the index of the open menu, -1 for none.
// A title (UTF-8) stands at its right end, cut from the left to what fits.
void LayerDrawMenuBar(Canvas& c, int row, int col, int cols, const Menu* menu, int highlight,
                      std::string_view title);
// Where each menu-bar title starts and how wide it is.
int LayerMenuBarIndexAt(const Menu* menu, int col);
int LayerMenuBarTitleCol(const Menu* menu, int index);
// Text with '&' mnemonics: draws it and underlines the mnemonic.
void LayerDrawMnemonicText(Canvas& c, int row, int col, std::string_view text, int fg, int bg, int maxCols);
int LayerMnemonicTextWidth(std::string_view text);
