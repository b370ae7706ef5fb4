// The 18 screen colour pairs the edit window paints with: a foreground and a
// background colour number (0 to 15, the session's palette) per kind.
#pragma once

#include <array>
#include <string_view>

struct Session;

enum ColorPairKind : int {
  kColorEdit = 0, kColorBrowse, kColorSelect, kColorFind, kColorNumbers, kColorLcmds, kColorOther,
  kColorBnds, kColorCols, kColorExclude, kColorFieldbar, kColorHex, kColorInsert, kColorMask,
  kColorNote, kColorRuler, kColorTabs, kColorTof,
};
inline constexpr int kColorPairCount = 18;

// The names the messages give each kind, in kind order.
inline constexpr std::array<std::string_view, kColorPairCount> kColorPairNames = {
    "EDIT", "BROWSE", "SELECT", "FIND",   "NUMBERS", "LCMDS", "OTHER", "BNDS", "COLS",
    "EXCLUDE", "FIELDBAR", "HEX", "INSERT", "MASK", "NOTE", "RULER", "TABS", "TOF",
};

// Stores a pair: 0. A colour outside 0 to 15, or equal colours, are reported
// in a message box and not stored: -1 (as is a kind outside 0 to 17).
int SessionSetColorPair(Session* s, int kind, int fg, int bg);
// The pair of a kind 0 to 17; nothing is stored for any other kind.
void SessionGetColorPair(const Session* s, int kind, int* fg, int* bg);
