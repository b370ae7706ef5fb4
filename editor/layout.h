// The layout of the task pane: how many rows and columns of text the edit
// area shows, and where the toolbar, the command bar, the field bar, the edit
// window with its scroll bars and its message and status lines, and the
// PF-key bar go, for the window's size and the settings that show or hide them.
//
// The sizes are worked out by pure functions over plain records (the tests
// run them as tables); the Session functions below read the settings, call
// them and move the windows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/window.h"

struct Session;
struct Task;

// What the size of the edit area depends on.
// Everything is in cells: a character of the edit font is one cell.
struct EditAreaInput {
  int clientCols = 0, clientRows = 0;  // of the main window
  int vertBarCols = 0;
  int horizBarRows = 0;
  int messageRows = 0;
  bool toolbar = false, fieldBar = false, vertBar = false, horizBar = false;
  int pfRows = 0;  // rows of the PF-key bar shown (0 when it is off)
};

struct EditAreaSize {
  int cols = 0, rows = 0;  // visible columns and rows of text
  int toolbarHeight = 0, commandBarHeight = 0, fieldbarHeight = 0, pfRowHeight = 0;
};

inline constexpr int kVisibleColsMin = 9, kVisibleColsMax = 200;
inline constexpr int kVisibleRowsMin = 3, kVisibleRowsMax = 100;

// The visible columns and rows and the bar heights; false, leaving out alone,
// when the window is too small to hold any text.
bool EditAreaCompute(const EditAreaInput& in, EditAreaSize& out);

// What the status line says of a task beside its numbers: BROWSE, or SAVE
// DISABLED for an edit task that cannot be saved, and the record terminator
// when a task of variable records shows it (the file's, else the profile's
// for new files; "" when none is shown).
struct TaskStatusMarks {
  bool browse = false;
  bool saveDisabled = false;
  std::string terminator;
};
TaskStatusMarks TaskStatusMarksOf(Task* t);

// What the status line of a task can grow to, in characters.
struct StatusWidthInfo {
  int recordLength = 0;  // the profile's maximum record length
  int lineCount = 0;     // lines in the task
  int taskCount = 1;     // tasks of the session
  bool browse = false;
  bool saveDisabled = false;  // an edit task that cannot be saved
  std::string terminator;     // the record terminator shown ("" when none is)
};
int StatusWidthChars(const StatusWidthInfo& info);

// The places of the pane's windows, in cells. The container and the PF-key
// bar are in the main window's client area; the toolbar, the command bar, the
// field bar and the edit window in the container; the label, the field and
// the buttons in the command bar; the scroll bars, the corner, the message
// line and the status line in the edit window. An empty rect hides a window.
struct PaneInput {
  int clientCols = 0, clientRows = 0;
  int cols = 0, rows = 0;  // visible columns and rows of text
  int toolbarHeight = 0, commandBarHeight = 0, fieldbarHeight = 0, pfRowHeight = 0;
  int vertBarWidth = 0, horizBarHeight = 0, infoLineHeight = 0;
  bool toolbar = false, fieldBar = false, vertBar = false, horizBar = false;
  int pfRows = 0;
  int statusChars = 0;  // StatusWidthChars of the current task
};

struct PaneRects {
  Rect container, toolbar, commandBar, label, field, enter, close, fieldbar, edit;
  Rect vertBar, horizBar, corner, message, status, pfBar;
  int fieldDropRows = 0;  // the command field with its dropped history list
  int editBottom = 0;     // the last row of the edit window
  int messageWidth = 0;   // characters the message line holds
};
PaneRects PaneLayout(const PaneInput& in);

// The 48 buttons of the PF-key bar, in the bar's own cells: one row of twelve
// for each key group shown (rowsShown: BASE, SHIFT, CTRL, ALT), in that order
// from the bar's top row; button i is for key i + 1, an empty rect when its
// group is not shown.
std::array<Rect, 48> PfBarButtonRects(int barCols, const std::array<bool, 4>& rowsShown);

// A font setting: "face,size[,style]" (the style read only with readStyle).
// In cells every font is one cell, so what is kept is the description, for
// printing and the desktop window.
FontSpec FontFromSetting(std::string_view setting, bool readStyle);
// (Re)creates the edit font from ZFONT.EDIT and ZLINELEADING and stores its metrics.
void EditFontLoad(Session* s);

// Works out the visible columns and rows and the bar heights for the main
// window's size, the edit font and the bars shown.
void LayoutEditArea(Session* s);
// Places every window of the pane for the current task and clears the
// command field, as when a task is shown.
void LayoutMainWindow(Session* s);
// The same after a change of the window's size: what is typed in the command
// field stays.
void LayoutMainWindowResized(Session* s);
// Places the PF-key bar below the edit window, its buttons in it, each
// labelled by PfShowLabel.
void LayoutPfBar(Session* s);
// Hides the whole task pane by sizing its container to nothing.
void LayoutHideClient(Session* s);
