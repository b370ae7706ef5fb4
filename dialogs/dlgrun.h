// The running of a dialog: the template of controls its definition becomes,
// the exchange of values between its controls and its variables, the dialog
// procedure and the procedures of its controls, and the scripted run that
// tests use in place of the screen.
//
// The exchange works on DlgObjValue records, one per object, that hold what
// the object's control shows. A real run copies them into the controls when
// the dialog starts and back from them at a commit; a scripted run changes
// them as the reply says. Both fill and read back through the same functions,
// so what a test sees is what a user gets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/dlgdef.h"
#include "platform/dialog.h"

struct Session;
struct DLGCACHE;

// One run of a dialog: what its window and its controls find through the
// dialog window's data.
struct DlgRun {
  Session* s = nullptr;
  DLGDEF* def = nullptr;
  std::vector<DlgObjValue> values;  // one per object, in file order
};

// ---- the template ----

// Where a rectangle in dialog units lies in cells: a column is 4 units and a
// row 16 (a text row of 12 and the 4 between rows), so a definition's ROW is
// one screen row and its COL one column. A rectangle starts in the cell its
// top row and its left column fall in (rounded up across, so the gap of 3
// units left of COL 1 becomes one blank column) and covers every cell its
// units reach into.
Rect DlgUnitsToCells(int x, int y, int cx, int cy);
// The client area of a dialog of that size in units: the left margin again on
// the right, and the rows its objects reach into.
void DlgSizeToCells(int width, int height, int& rows, int& cols);

// The controls of a laid-out definition, in object order, with their ids;
// a message for the user (when not empty) on a row of its own below them.
DialogTemplate DlgBuildTemplate(Session* s, const DLGDEF& def, std::string_view message = {});

// ---- the exchange ----

// The label a BUTTON is shown with and reports: TEXT, or the value of the
// variable when TEXT is '&' and a name that begins with Z.
std::string DlgButtonLabel(Session* s, const DLGOBJ& o);
// A button that closes the dialog as F3 does.
bool DlgIsCancelButton(const DLGOBJ& o);
// The object that has the focus when the dialog starts: the last with
// FOCUS=YES, else the first field, list, button or check box, else the first
// object that is not a text.
DLGOBJ* DlgStartObject(DLGDEF& def);
// The object DlgStartAt asked this showing to start in, null when none; the
// request is used up either way.
DLGOBJ* DlgTakeStartAt(Session* s, DLGDEF& def);
// What each control shows when the dialog starts, from the variables.
std::vector<DlgObjValue> DlgFillValues(Session* s, const DLGDEF& def);
// Writes the values back into the variables, and the pushed button into
// <DIALOG>.BTNPUSHED (a "Help" button sets the help flag). Nothing when the
// dialog has no current object.
void DlgReadBackValues(Session* s, DLGDEF& def, const std::vector<DlgObjValue>& values);
// A popup choice of a LIST, or a letter typed in it: into <POPUP>.REPLY.
void DlgPopupReply(Session* s, const DLGOBJ& list, std::string_view reply);
// The popup stem's items a menu shows: at most 16, "---" a separator line.
std::vector<std::string> DlgPopupItems(Session* s, const DLGOBJ& list);

// ---- the procedures ----

// The dialog procedure of every text-defined dialog; its data is a DlgRun.
long DlgRunProc(WinId dlg, Msg& msg);
// The run of the dialog a window (the dialog or one of its controls) belongs to.
DlgRun* DlgRunOf(WinId win);

// PageUp and PageDown in a list of `count` rows showing `page` at a time: the
// new first row. Up goes back a page, not before the first row; down goes on a
// page, but no further than leaves a page of rows below.
int DlgListPageTop(int top, int count, int page, bool down);

// ---- the scripted run ----

// Runs the definition on the next scripted reply instead of the screen; a
// DialogRun result.
int DlgScriptRun(Session* s, DLGDEF& def);
