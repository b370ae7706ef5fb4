// Modal dialogs built from an in-memory list of control descriptions in cells,
// run in a nested loop that keeps dispatching everything (commands posted to
// the main window included), like a message box.
//
// The keyboard of a dialog: Tab and Shift+Tab go through the tab stops in the
// order of the descriptions (an edit field reached so has its text selected;
// in a group of radio buttons the checked one is the stop), the arrow keys
// move within a group of buttons (radio buttons are checked as they are
// reached), Enter presses the default button (a focused push button presses
// itself), Esc presses the cancel button (BsCancel), or else closes the
// dialog, and Alt+letter (a plain letter while a control that takes no text
// has the focus) acts on the control whose text has that '&' mnemonic: a
// button is pressed, a check box or radio button clicked, a label or group box
// sends the focus to the next tab stop; a letter that several controls share
// only moves the focus to the next of them.
//
// A dialog is centred over its owner's window and never leaves the screen. One
// larger than the screen shows what fits, with scroll bars; it scrolls to keep
// the control with the focus in view, and with PgUp, PgDn, the wheel and the
// bars. One whose focusable controls cannot be shown whole even so is refused
// with a message box that says how large the terminal must be.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"

struct DialogItem {
  std::string cls;   // the control's class: kStaticClass, kEditClass, ...
  std::string text;
  unsigned style = 0;  // WsChild is added; give WsVisible for a control that shows
  Rect rect;           // in cells, within the client area
  int id = 0;
};

struct DialogTemplate {
  std::string caption;
  int rows = 0, cols = 0;  // the client area; it grows to hold every item
  std::vector<DialogItem> items;  // created in this order, which is the tab order
};

// The dialog procedure sees every message of the dialog window first and
// returns nonzero when it handled one; 0 leaves it to the default handling.
//   Create   sent once, when the controls exist: fill them, set the focus (by
//            default the first tab stop gets it)
//   Command  from a control: id the control's id, param the notification; by
//            default a push button's click ends the dialog with the button's id
//            (a control that takes the focus has been scrolled into view
//            before NotifySetFocus arrives)
//   Close    Esc (when no button has BsCancel), or a Close message posted
//            to the dialog; by default the dialog ends with DialogCancel
// Keys the controls pass on (Msg::win is then the dialog) come here too, key-up
// messages included where the terminal reports them. To act on a control's
// own messages first, give it a procedure of its own (WinSetProc) and pass on
// what it does not take to the one it had.
using DialogProc = long (*)(WinId dlg, Msg& msg);

enum : int { DialogTooSmall = -2, DialogFailed = -1, DialogOk = 1, DialogCancel = 2 };

// Runs the dialog centred over the owner (the screen when there is none) and
// returns the result given to DialogEnd; DialogCancel when the loop ended for
// Quit, DialogFailed when the dialog could not be made, DialogTooSmall when
// the screen is too small for it (the user has been told). When it ends, the
// focus goes to the window it was over (the innermost dialog still running,
// else the owner's top-level window), which takes it as SetFocus and puts it
// where its own state says; a dialog given the focus so passes it on to the
// control that had it last.
int DialogRun(WinId owner, const DialogTemplate& t, DialogProc proc, void* data = nullptr);
// Ends a running dialog with a result, once the message being handled returns.
void DialogEnd(WinId dlg, int result);
void* DialogData(WinId dlg);  // the data given to DialogRun
// Closes every running dialog, innermost first, as its close box does (a box
// that has no answer for a close stays).
void DialogCloseAll();
// Whether a dialog is running (its loop is on the stack).
bool DialogRunning();
// The control of the dialog that holds the focus (or whose child does), 0 when none.
WinId DialogFocusControl(WinId dlg);
// Gives a control the focus as the keyboard does: a field reached so has its text selected.
void DialogFocus(WinId control);
