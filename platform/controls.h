// Controls: each a window class with a model that tests can read and drive
// without a screen. This header holds what they share (class names, styles,
// notification codes) and the small controls: static text, push buttons, check
// boxes, radio buttons, group boxes, the status line and the progress bar. The
// larger ones have a header each: editfield.h, listbox.h, combobox.h,
// scrollbar.h, toolbar.h; dialogs built from them are in dialog.h.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

// Class names.
inline constexpr std::string_view kStaticClass = "Static";
inline constexpr std::string_view kButtonClass = "Button";
inline constexpr std::string_view kCheckBoxClass = "CheckBox";
inline constexpr std::string_view kRadioClass = "Radio";
inline constexpr std::string_view kGroupBoxClass = "GroupBox";
inline constexpr std::string_view kStatusClass = "Status";
inline constexpr std::string_view kProgressClass = "Progress";
inline constexpr std::string_view kEditClass = "Edit";
inline constexpr std::string_view kListBoxClass = "ListBox";
inline constexpr std::string_view kComboBoxClass = "ComboBox";
inline constexpr std::string_view kScrollBarClass = "ScrollBar";
inline constexpr std::string_view kToolbarClass = "Toolbar";

// Styles of controls, above the layer's window styles (WsGroup among those);
// the bits from 16 up mean something else in each class.
// Check boxes.
inline constexpr unsigned BsLeftText = 1u << 16;  // the text stands left of the box
// Push buttons: Esc in a dialog presses it.
inline constexpr unsigned BsCancel = 1u << 17;
// Edit fields, and the field of a drop-down combo box.
inline constexpr unsigned EsUpperCase = 1u << 16;  // typed letters become capitals
inline constexpr unsigned EsLowerCase = 1u << 17;  // typed letters become small letters
inline constexpr unsigned EsPassword = 1u << 18;  // shows '*' for every character
// The text may grow wider than the field and scrolls; without it typing stops at the field's edge.
inline constexpr unsigned EsAutoHScroll = 1u << 19;
inline constexpr unsigned EsCenter = 1u << 20;  // a text shorter than the field is centred
inline constexpr unsigned EsRight = 1u << 21;  // ... or right-aligned
// List boxes.
// Several items may be selected (Shift and Ctrl with keys and clicks).
inline constexpr unsigned LbsExtendedSel = 1u << 16;
inline constexpr unsigned LbsMultiColumn = 1u << 17;  // items flow down columns; scrolls sideways
inline constexpr unsigned LbsSort = 1u << 18;  // added items are kept in order
inline constexpr unsigned LbsVScroll = 1u << 19;  // a vertical scroll bar when the items do not fit
// Combo boxes (they also take EsUpperCase, EsLowerCase and EsAutoHScroll for their field).
inline constexpr unsigned CbsDropDown = 1u << 24;  // an edit field with a list, else a drop-down list only
// Scroll bars.
inline constexpr unsigned SbsVert = 1u << 16;  // vertical, else horizontal

// Notifications a control sends to its parent as a Command message:
// id = the control's id, param = one of these codes.
enum : long {
  NotifyClicked = 0,      // push button, check box, radio button
  NotifyChanged = 1,      // edit field or combo box: the user changed the text
  NotifySelChange = 2,    // list box or combo box: the user changed the selection
  NotifyDoubleClick = 3,  // list box: an item was double-clicked
  NotifyKillFocus = 4,    // edit field: the focus went elsewhere
  NotifySetFocus = 5,     // edit field, list box, combo box, button: it received the focus
};

// Controls pass the keys they do not use on to their parent: the KeyDown
// whose key and character they do not take, SysKeyDown, and every KeyUp.

// Registers the control classes (the layer does it at LayerInit).
void ControlsRegister();

// Static text: '&' marks a mnemonic (shown underlined), "&&" is a plain '&'.
// The status line shows its text on one row. A group box is a frame with its
// text on the top border. Their texts are the window's text, in UTF-8.

// Push buttons draw as "[ text ]", the default button (WsDefault) as "<text>";
// check boxes as "[X] text", radio buttons as "(•) text". A click, Space, or
// Enter on a push button sends NotifyClicked. A check box toggles itself; a
// radio button checks itself and clears the others of its group.
struct ButtonModel {
  bool checked = false;
  bool pressed = false;  // the left button went down on it and is still down
};
ButtonModel* ButtonGetModel(WinId win);  // null when win is not a button of any kind
void ButtonSetCheck(WinId win, bool checked);  // a radio button also clears the rest of its group
bool ButtonGetCheck(WinId win);
// Acts as a click by the user: the notification, and the change of a check or radio button.
void ButtonClick(WinId win);

// Progress bar: a bar filled in proportion to the position within the range.
struct ProgressModel {
  int min = 0, max = 100, pos = 0;
};
ProgressModel* ProgressGetModel(WinId win);
void ProgressSetRange(WinId win, int min, int max);
void ProgressSetPos(WinId win, int pos);  // clamped to the range
int ProgressGetPos(WinId win);
