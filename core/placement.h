// Where the main window opens, and how its placement is remembered in the
// registry and in the placement file kovlepos.txt. Placements are in cells.
#pragma once

#include <string>
#include <string_view>

struct Session;

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
};

// The placement to open the main window with, for a work area of W x H cells.
Placement PlacementLoad(Session* s, int workWidth, int workHeight);
void PlacementStore(Session* s, int x, int y, int width, int height, bool maximized);
// The placement file's full name: beside the program, in <install>/bin (in the
// user's settings directory when the user cannot write the installation); ""
// when the installation directory is not known.
std::string PlacementFilePath(Session* s);
void PlacementFileWrite(Session* s);

// Reads the keys of a placement file over the values given; keys that are
// missing keep them.
void PlacementParse(std::string_view text, Placement& p);
std::string PlacementFormat(const Placement& p);
// Keeps a placement inside the work area.
void PlacementClamp(Placement& p, int workWidth, int workHeight);
