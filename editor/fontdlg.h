// The font dialogs: FONTMENU chooses which of the session's three fonts to
// set (ZFONTCONTEXT: EDIT, PRINT or DIALOG), FONT chooses that font's face,
// size and weight, kept as "face,size,weight" in ZFONT.<context>.
//
// In a terminal every font is the terminal's own: of the edit font, the face
// "Terminal" draws the IBM-PC characters and Bold draws the text bold; the
// size and the other faces are kept for printing and a desktop window.
#pragma once

#include <array>
#include <string_view>

struct Session;

// The sizes offered for a face: flags[n] for n points, 1 to 16 (flags[0] unused).
void DlgFontFaceSizes(std::string_view face, std::array<bool, 17>& flags);

// Puts a face into the session's font list: kept unique and in ascending
// byte order.
void FontFaceAdd(Session* s, std::string_view face);
// Fills the session's font list: the monospaced families fontconfig knows,
// and the program's own Courier and Terminal.
void FontEnumFixed(Session* s);

void DlgFontReply(Session* s);
void DlgFontMenuReply(Session* s);
