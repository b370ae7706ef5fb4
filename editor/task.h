// Edit and browse tasks.
#pragma once

#include <string_view>

struct Session;
struct Task;

// Ends a task, asking whether to save it when it was modified. 1 when it ended.
int EndTask(Task* task);

// What the session services read of a task.
// The Session that owns the task (the same as TaskGetSession below).
Session* TaskSession(Task* task);
// The file's name without its directory, as titles and messages show it.
std::string_view TaskDisplayName(Task* task);
// The file's directory, ending with the path separator ("" when the path has none).
std::string_view TaskDirectory(Task* task);
std::string_view TaskGetPath(Task* task);
// The name of the task's file profile ("" when it has none).
std::string_view TaskFileProfileName(Task* task);
// Which pane of the task had the focus last.
enum : int { kFocusPaneCommand = 2, kFocusPaneEdit = 3 };
int TaskGetFocusPane(Task* task);
// Asks for the caret to be placed again at the next repaint. Returns the flag stored.
int TaskSetCaretPending(Task* task, int flag);

// What the lines read and mark of their task. The Task record defines these.
struct FileProfile;
struct FIXEDMEMPOOL;
struct Line;
Session* TaskGetSession(Task* task);
FileProfile* TaskGetFileProfile(Task* task);
// The pool "LINE" every Line of the task comes from.
FIXEDMEMPOOL* TaskGetLinePool(Task* task);
// Some line was padded by LinePad. Returns the flag stored.
int TaskSetPaddedLines(Task* task, int flag);
// "Data shift incomplete." was shown during the current block shift.
int TaskIsShiftIncompleteShown(Task* task);
int TaskSetShiftIncompleteShown(Task* task, int flag);
// One more line got its typed-on mark since the last ENTER.
void TaskIncChangeCount(Task* task);
// Deletes up to count lines from the line on, keeping the modified flag, the
// ordinals, the UNDO journal, the pending line commands and the top row right.
// With free set the lines are freed (except those the journal keeps); with
// noRepaint the frame is left for the caller to rebuild.
void TaskDeleteLine(Task* task, Line* line, int count, int free, int noRepaint);
