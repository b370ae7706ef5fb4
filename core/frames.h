// The frame stack of what the main window shows (a dialog, a file list or a
// task), the session's task and file-list lists, the closing of the session
// and the menu enabling that follows the open tasks.
#pragma once

#include <string_view>

#include "core/lists.h"

struct Session;
struct Task;
struct FileListView;

// One frame. The kind names a registered FrameKind ("dialog", "filelist",
// "task"); the argument is the dialog's name for a dialog frame, a label for
// the others. A frame of a kind nobody registered shows nothing.
inline constexpr int kFrameTextMax = 15;
struct DLGSTACKFRAME {
  SListLink link;  // the frame below
  char kind[kFrameTextMax + 1] = {};
  char argument[kFrameTextMax + 1] = {};
};

inline bool FrameKindIs(const DLGSTACKFRAME* frame, std::string_view kind) {
  return frame && std::string_view(frame->kind) == kind;
}

// What the frames of one kind do. Each member may be null (nothing to do).
//   show:  the frame is on top again (popped to, or shown afresh)
//   hide:  another frame is pushed over it
//   focus: the focus goes to what it shows
//   end:   END was given while it is on top
//   functionKey: a function key's command text runs where a command typed in
//          what it shows runs; with appendField the text typed there is
//          appended (FunctionKeyCommand); that text is cleared either way.
//          Without it the key runs through the global interpreter.
struct FrameKind {
  std::string_view kind;
  void (*show)(Session* s, const DLGSTACKFRAME& frame);
  void (*hide)(Session* s);
  void (*focus)(Session* s);
  void (*end)(Session* s);
  void (*functionKey)(Session* s, std::string_view command, bool appendField) = nullptr;
};
// Registers a kind of frame; a later registration of the same kind replaces
// the earlier one. The subsystem that pushes frames of a kind registers it
// from its own file, at namespace scope, as the program loads:
//   [[maybe_unused]] const bool kRegistered = FrameKindRegister({"task", ShowTask, HideTask, FocusTask, EndCurrentTask});
// (the libraries above core are linked whole, so such a file needs no caller).
bool FrameKindRegister(const FrameKind& kind);
// The registered kind of that name, or null.
const FrameKind* FrameKindFind(std::string_view kind);

// The top frame, and the one below it; null when there is none.
DLGSTACKFRAME* SessionGetTopFrame(const Session* s);
DLGSTACKFRAME* SessionGetPrevFrame(const Session* s);

// Hides what the top frame shows and pushes a new frame (kind and argument cut
// to 15 characters). 0, or -1 when no frame could be had (nothing is hidden then).
int FramePush(Session* s, std::string_view kind, std::string_view argument);
// Drops the top frame and shows again what the new top frame shows: a dialog
// is asked for again with the posted command "DIALOG <name>". On an empty
// stack the main window idles with the key legend as its title, or closes
// when the command line opened what has now ended (unless -H was given).
int FramePop(Session* s);
// Hides what the top frame shows and shows it again, as a push and a pop
// would: after a macro or a user command that may have covered it.
void FrameShowTopAgain(Session* s);
// Drops the top frame without showing anything.
void FrameDrop(Session* s);
// Drops every frame.
void FrameClearAll(Session* s);
// Gives the focus to what the top frame shows; without a frame, to the main window.
void FrameRestoreFocus(Session* s);
// END on what the top frame shows; without a frame the session closes.
void FrameEndTop(Session* s);

// The task list (the current task first) and the file-list views (the current
// first; none without a session).
void SessionPushTask(Session* s, Task* task);
Task* SessionPopTask(Session* s);
void SessionPushFileList(Session* s, FileListView* view);
FileListView* SessionPopFileList(Session* s);
FileListView* SessionGetFileList(const Session* s);

// Releases the frames and the text buffers and asks the main window to close.
// While tasks remain their lines still use the text buffers: then only the
// close request is made, and closing ends the tasks first.
void SessionClose(Session* s);

// Enables or greys the menu items that need a task or cooperating sessions.
void SessionUpdateMenus(Session* s);
