// EXECMACRO: runs a macro by its name, with arguments, as a global command,
// and switches the keeping of compiled macros. Edit macros run from a task's
// own command field, so it refuses while a task is open.
#include <string>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

void DlgExecMacroReply(Session* s) {
  // The choice of caching holds whichever button ended the dialog.
  VarSetValue(s, "ZCACHE.MACROS", VarGetValue(s, "ExecMacro.Cache"));
  const std::string name(VarGetValue(s, "ExecMacro.Name"));
  if (name.empty()) {
    FramePop(s);
    return;
  }
  if (SessionGetCurrentTask(s)) {
    ShowMessage(s, "Use Edit/Browse primary command field to execute edit macros.", MessageIn::Box);
    FramePop(s);
    return;
  }
  // The dialog stays below what the macro shows.
  ExecPrimaryCommand(s->mainWindow, name);
}

}  // namespace

void DlgExecMacroShow(Session* s) {
  VarSetValue(s, "ExecMacro.Cache", VarGetValue(s, "ZCACHE.MACROS"));
  if (DlgReplied(s, DlgShow(s, "execmacro"))) DlgExecMacroReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"EXECMACRO", DlgExecMacroShow});

}  // namespace
