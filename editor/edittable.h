// The primary commands of an edit or browse task: the table the edit
// interpreter looks verbs up in, and the code of each row.
#pragma once

#include "core/cmdtable.h"

// The codes of the rows, which are also their places in the table.
enum class EditCmd : int {
  Bottom = 0, Bounds, Cancel, Caps, Change, Charset, Colormap, ColsCopy, ColsCut, ColsDelete,
  ColsInsert, ColsPaste, Copy, CopyL, Create, Cursor, CursorMove, Cut, Data, DataLine,
  DelEol, Delete, Down, Enter, Exclude, Export, Find, Flip, Hex, HexIn,
  Import, Left, Locate, Match, MergeMsg, NoteLine, Number, Paste, Print, Profile,
  RChange, Recolor, Renumber, Replace, Reset, RFind, Right, Ruler, Save, SaveAs,
  Select, ShowEol, Sort, StoLower, StoUpper, SXclude, TagFind, Template, Tabs, Top,
  Undo, Unnumber, Up, XKeyboard,
};

inline constexpr int kEditCommandRows = 64;
// The edit commands and the end row. Alphabetical but for TEMPLATE, which
// stands before TABS; TABS is the one command the quick reference leaves out.
extern const CommandTableEntry EditCommandTable[kEditCommandRows + 1];
