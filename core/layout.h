// The layout of the main window's task pane.
#pragma once

struct Session;

// Places every child window of the task pane for the current task.
void LayoutMainWindow(Session* s);
// Hides the whole task pane by sizing its container to nothing.
void LayoutHideClient(Session* s);
