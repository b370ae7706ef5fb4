// Dialog definitions: the .dlg files that describe every dialog's controls,
// and the records they are read into.
//
// A definition file is plain text, LF or CR LF line ends:
//
//   DIALOG { TITLE='Find' }
//   OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='Find:' }
//   OBJ { TYPE=INPUT  ROW=1 COL=8 WIDTH=30 VAR=Text FOCUS=YES }
//
// It begins with DIALOG (or dialog), whose header holds TITLE, and goes on
// with objects, each OBJ (or obj) and its properties up to '}'. Opening braces
// are decoration and may be left out; "//" makes the rest of a line a comment.
// A property is NAME=value; the name is any case; a value in ' or " quotes
// keeps blanks and '}', a bare value ends at a blank, '}' or the line end.
// TYPE must come before the properties that only some types may have.
//
// DlgDefParse reads the text alone and reports faults as texts, so it can be
// tried on anything; DlgDefLoad finds the file, reads it and shows the faults.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "platform/window.h"

struct Session;

// Limits users can meet in a definition.
constexpr int kDlgNameMax = 31;   // a dialog's name; a longer one is cut
constexpr int kDlgTitleMax = 95;  // TITLE; a longer one is cut
constexpr int kDlgLineMax = 255;  // a line of a definition file; a longer one is refused

enum class DlgObjType : int {
  None = 0,  // no TYPE given yet
  Static = 1,
  Output = 2,
  Input = 3,
  List = 4,
  Combo = 5,
  Button = 6,
  Checkbox = 7,
  Separator = 8,
};

enum class DlgHAlign : int { Left = 1, Center = 2, Right = 3 };
enum class DlgTextSide : int { Left = 1, Right = 2 };

// One object (one control) of a dialog.
struct DLGOBJ {
  WinId control = 0;           // while the dialog runs
  Menu* popupMenu = nullptr;   // once the object's popup menu has been shown; owned
  DlgObjType type = DlgObjType::None;
  DlgHAlign halign = DlgHAlign::Left;
  DlgTextSide textSide = DlgTextSide::Right;
  int id = 0;                  // control id, given by the layout
  int row = 0, col = 0;        // text row and character column, from 1
  int width = 0, depth = 0;    // in character columns and text rows
  int x = 0, y = 0, cx = 0, cy = 0;  // layout rectangle in dialog units
  int foreground = 0, background = 0;  // palette indexes 0..15, when colorGiven
  bool modifiable = false;
  bool multiselect = false;
  bool password = false;
  bool vscroll = false;
  bool hscroll = false;
  bool upcase = false;
  bool lowcase = false;
  bool number = false;
  bool commit = false;
  bool focus = false;
  bool sort = false;
  bool colorGiven = false;
  bool isDefault = false;
  bool cancel = false;
  // Texts; empty when not given (none of them may be given empty).
  std::string text;      // TEXT as written
  std::string var;       // the bound variable (or stem), in capitals, with the dialog prefix
  std::string multicol;  // "TRUE", "FALSE" or a variable name in capitals
  std::string colwidth;  // COLWIDTH as written
  std::string popup;     // the popup stem, in capitals, with the dialog prefix
};

// One parsed dialog definition. It owns its objects; whoever holds it frees
// it with DlgFree, which also destroys its windows.
struct DLGDEF {
  ListLinks links;               // in the session's cache of definitions
  std::vector<DLGOBJ> objects;   // in file order
  DLGOBJ* current = nullptr;     // the object that has (or last had) the focus
  WinId window = 0;              // the dialog's window while it runs, else 0
  int width = 0, height = 0;     // size of the dialog in dialog units
  bool closed = false;           // how the last run ended
  bool help = false;
  bool returned = false;
  std::string name;              // in capitals, at most kDlgNameMax characters
  std::string title;             // at most kDlgTitleMax characters
};

// A fault of a definition: the message to show, and the line of the file it
// was found on (for the checks made after the last line, the line of the
// faulty object's OBJ).
struct DlgDefFault {
  std::string message;
  int line = 0;
  bool operator==(const DlgDefFault&) const = default;
};

struct DlgDefResult {
  std::unique_ptr<DLGDEF> def;      // null when there are faults
  std::vector<DlgDefFault> faults;  // every message to show, in order
};

// The value of a variable, for COLOR given as a variable name.
using DlgVarLookup = std::function<std::string(std::string_view name)>;

// Reads the definition of the dialog `name` (cut to kDlgNameMax and put in
// capitals) from `text`. `fileName` names the file in messages. Reading stops
// at the first fault; the checks after the last line report every fault of
// the first faulty object.
DlgDefResult DlgDefParse(std::string_view name, std::string_view text, std::string_view fileName,
                         const DlgVarLookup& lookup);

// Reads <name>.dlg from the first directory of ZPATH.DIALOGS that holds it.
// Every fault is shown in a message box; then null.
std::unique_ptr<DLGDEF> DlgDefLoad(Session* s, std::string_view name);

// Destroys the definition's windows and popup menus and frees it; when it is
// the cache's current definition, the cache has none after. It must not be on
// the cache's list any more.
void DlgFree(Session* s, DLGDEF* def);
