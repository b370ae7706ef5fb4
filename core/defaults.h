// The built-in defaults: every setting the main profile did not supply gets its
// value, a few settings become fields of the Session, the alias lists are built
// and the variables that start empty but should be saved are marked persistent.
#pragma once

#include <cstdint>
#include <string_view>

struct Session;

// Applies every default, in order. Called by ProfileLoad right after the
// profile was read.
void DefaultsApply(Session* s);

// The list form: "<stem>.SIZE" becomes "10" at every start; when "<stem>.1" is
// empty, "<stem>.0" becomes "1" and "<stem>.1" the value; the items 2 to 10
// that are empty are marked persistent so that later values are saved.
void DefaultsListSet(Session* s, std::string_view stem, std::string_view value);

// The number of PF-key bar rows: 0 unless ZPFSHOW is "TRUE", else how many of
// ZPFSHOW.BASE, .SHIFT, .CTRL and .ALT are "TRUE".
void PfShowCountRows(Session* s);

// Palette slot n (0 to 15) from "ZCOLOR.<n>", which is first set to the
// default colour (red in the low byte, then green, then blue) when empty.
void ClrPaletteDefault(Session* s, std::uint32_t defaultColor, int n);

// Sets screen colour pair `kind` (0 to 17) from a text "fg,bg". Bad pairs are
// reported and not taken: -1; 0 when taken.
int ColorPairFromText(Session* s, int kind, std::string_view text);
