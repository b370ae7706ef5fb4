// The backend for a text terminal, drawn with ncursesw.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

// Takes over the terminal on standard input and output. Null when either is
// not a terminal, when ncurses cannot drive the terminal, or when a terminal
// backend is already running. Destroying the backend gives the terminal back.
std::unique_ptr<Backend> TerminalBackendCreate();

// The terminal's colour number for a palette colour, on a terminal with this
// many colours: the RGB value itself with direct colour (16,777,216 colours),
// the nearest of the colour cube and grey ramp (16-255) with 256 colours, else
// the nearest of the 16 standard colours (0-15; eight-colour terminals show
// 8-15 as the bold forms of 0-7). -1 without colours.
int TerminalColorNumber(Rgb rgb, int colors);
