// The frame stack of what the main window shows, and the menu enabling that
// follows the open tasks.
#pragma once

struct Session;

// Gives the focus to what the top frame shows.
void FrameRestoreFocus(Session* s);
// Pops and frees every frame.
void FrameClearAll(Session* s);
// Enables or greys the menu items that need a task or cooperating sessions.
void SessionUpdateMenus(Session* s);
