// The commands that act on the whole session: PFSHOW shows or hides the PF-key
// bar, RETURN ends every task and file list, DEFAULTS throws the main profile
// away and shuts down, so that the next start takes every built-in default.
#include "editor/sessioncmds.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/cmdtable.h"
#include "core/defaults.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/mainwnd.h"
#include "core/message.h"
#include "core/profile.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/layout.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/msgbox.h"

namespace {

void PfShowCommand(Session* s, const PrimaryCommand&) {
  const bool on = VarGetValue(s, "ZPFSHOW") != "TRUE";
  VarSetValue(s, "ZPFSHOW", on ? "TRUE" : "FALSE");
  PfShowCountRows(s);
  LayoutEditArea(s);
  if (Task* t = SessionGetCurrentTask(s)) TaskFrameRebuild(t);
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) return;
  if (!FrameKindIs(top, "task")) {
    ShowMessage(s,
                on ? "Graphical PF keys are now ON, they are only visible in Edit/Browse."
                   : "Graphical PF keys are now OFF.",
                MessageIn::Box);
  }
  // What is shown is laid out again with the bar (or without it).
  FrameShowTopAgain(s);
}

void ReturnCommand(Session* s, const PrimaryCommand&) {
  // Every task and list would go from under the running macro.
  if (MacroIsRunning(s)) {
    ShowMessage(s, "RETURN not allowed while a macro runs.", MessageIn::Box);
    return;
  }
  SessionEndAll(s);
  MenuSeparatorDraw(s);
}

void DefaultsCommand(Session* s, const PrimaryCommand&) {
  if (VarIsTrue(s, "ZCLIENT")) {
    ShowMessage(s,
                "To restore defaults have network administrator re-install thin client per instructions in menu "
                "HELP, item README, sub-item NETWORK.",
                MessageIn::Box);
    return;
  }
  if (MessageBoxRun(s->mainWindow,
                    "The following are not restored:\n\nfile profiles\ncolorization profiles\nprint styles\n"
                    "projects\nuser commands\n\nOK to shut down KOV to restore defaults?",
                    "KOV", MsgBoxButtons::OkCancel, MsgBoxIcon::Question) != MsgBoxResult::Ok) {
    return;
  }
  // A profile that is not there has nothing to restore: the defaults follow all the same.
  std::error_code error;
  std::filesystem::remove(ProfilePath(s), error);
  if (error) {
    ShowMessage(s, "Unable to delete main KOV profile.", MessageIn::Box);
    return;
  }
  // Nothing is written at shut-down: the next start finds no profile.
  s->profileSave = false;
  WinPostCommand(s->mainWindow, 0, "EXIT");
}

[[maybe_unused]] const bool kRegistered = [] {
  GlobalCommandRegister(GlobalCmd::PfShow, PfShowCommand);
  GlobalCommandRegister(GlobalCmd::Return, ReturnCommand);
  GlobalCommandRegister(GlobalCmd::Defaults, DefaultsCommand);
  return true;
}();

}  // namespace

void SessionEndAll(Session* s) {
  FrameClearAll(s);
  // A quiet session saves a modified task without asking, so every task ends;
  // one whose save failed stays, and the others stay with it.
  s->quiet = true;
  bool hadTask = false;
  for (Task* t = SessionGetCurrentTask(s); t;) {
    hadTask = true;
    EndTask(t);
    Task* next = SessionGetCurrentTask(s);
    if (next == t) break;
    t = next;
  }
  if (hadTask) LayoutHideClient(s);
  while (FileListView* view = SessionGetFileList(s)) {
    SessionPopFileList(s);
    FileListDestroy(view);
  }
  s->quiet = false;
  WinSetFocus(s->mainWindow);
}
