// Modal dialogs built from an in-memory list of control descriptions in dialog
// units, run in a nested loop that keeps dispatching everything (commands
// posted to the main window included), like a message box.
//
// The keyboard of a dialog: Tab and Shift+Tab go through the tab stops (an edit
// field reached so has its text selected; in a group of radio buttons the
// checked one is the stop), the arrow keys move within a group of buttons
// (radio buttons are checked as they are reached), Enter presses the default
// button (a focused push button presses itself), Esc closes the dialog, and
// Alt+letter (a plain letter while a button has the focus) acts on the control
// whose text has that '&' mnemonic: a button is pressed, a check box or radio
// button clicked, a label or group box sends the focus to the next tab stop.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"

// A dialog unit is a quarter of a column across and an eighth of a row down:
// the dialog formulas with a font one cell wide and one cell high.
constexpr int DialogUnitsToCols(int units) { return (units + 2) / 4; }
constexpr int DialogUnitsToRows(int units) { return (units + 4) / 8; }

struct DialogItem {
  std::string cls;   // the control's class: kStaticClass, kEditClass, ...
  std::string text;
  unsigned style = 0;                // WsChild is added; give WsVisible for a control that shows
  int x = 0, y = 0, cx = 0, cy = 0;  // in dialog units within the client area
  int id = 0;
};

struct DialogTemplate {
  std::string caption;
  int cx = 0, cy = 0;  // the client area in dialog units
  std::vector<DialogItem> items;  // created in this order, which is the tab order
};

// The dialog procedure sees every message of the dialog window first and
// returns nonzero when it handled one; 0 leaves it to the default handling.
//   Create   sent once, when the controls exist: fill them, set the focus (by
//            default the first tab stop gets it)
//   Command  from a control: id the control's id, param the notification; by
//            default a push button's click ends the dialog with the button's id
//   Close    Esc, or a Close message posted to the dialog; by default the
//            dialog ends with DialogCancel
// Keys the controls pass on (Msg::win is then the dialog) come here too.
using DialogProc = long (*)(WinId dlg, Msg& msg);

enum : int { DialogFailed = -1, DialogOk = 1, DialogCancel = 2 };

// Runs the dialog centred over the owner (the screen when there is none) and
// returns the result given to DialogEnd; DialogCancel when the loop ended for
// Quit, DialogFailed when the dialog could not be made.
int DialogRun(WinId owner, const DialogTemplate& t, DialogProc proc, void* data = nullptr);
// Ends a running dialog with a result, once the message being handled returns.
void DialogEnd(WinId dlg, int result);
void* DialogData(WinId dlg);  // the data given to DialogRun
// The control of the dialog that holds the focus (or whose child does), 0 when none.
WinId DialogFocusControl(WinId dlg);
