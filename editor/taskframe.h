// The frame of a task: what the main window shows while a task is on top of
// the frame stack.
#pragma once

struct Session;

// Titles the window after the current task (SessionSetTaskTitle of its name
// and directory); without a task, "LE" alone.
void SessionRefreshTitle(Session* s);
