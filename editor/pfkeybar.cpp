// PFSHOW: the PF-key bar under the edit area is shown or hidden.
#include <string_view>

#include "core/cmdtable.h"
#include "core/defaults.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/layout.h"
#include "editor/task.h"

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
                1);
  }
  // What is shown is laid out again with the bar (or without it).
  FrameShowTopAgain(s);
}

[[maybe_unused]] const bool kRegistered = GlobalCommandRegister(GlobalCmd::PfShow, PfShowCommand);

}  // namespace
