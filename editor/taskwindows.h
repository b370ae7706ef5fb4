// The windows of the task pane, made once at start-up and then only moved and
// resized (layout.h): the container with the toolbar, the command bar, the
// field bar, the edit window with its scroll bars and its message and status
// lines, and the PF-key bar. Also the toolbar's buttons and tooltips, the
// user entries of the edit popup menu and the command field's history list.
#pragma once

#include "platform/window.h"

struct Session;

// 0, or -1 when one of the pane's windows could not be made.
int CreateTaskWindows(Session* s);
// The toolbar in the container.
void ToolbarCreate(Session* s);
// Answers a toolbar's request for the tooltip of a button (a Notify message,
// id NotifyTooltipNeedText, param the button's id): 1 when it filled the text.
int ToolbarTooltipText(WinId win, Msg& request);
// Appends the entry "ZEDIT.POPUP.<n>" names to the edit popup menu, with the
// command id 240 + n, when the variable is not empty.
void EditPopupAddItem(Session* s, int n);
