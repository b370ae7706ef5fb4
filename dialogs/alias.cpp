// The dialogs that list and edit the command and profile aliases. Their code
// is not in this version yet: each runs its definition file when there is
// one, and otherwise tells the user so.
//
// A dialog is this and nothing more: its show function and the registration
// of its name, which DIALOG and the commands that open it find. A new dialog
// is a file like this one, added to the list in dialogs/CMakeLists.txt.
#include "core/interp.h"
#include "dialogs/dialogs.h"

void DlgAliasCmdShow(Session* s) { DlgDefinitionOrNotAvailable(s, "ALIASCMD"); }
void DlgAEditCmdShow(Session* s) { DlgDefinitionOrNotAvailable(s, "AEDITCMD"); }
void DlgAliasPrfShow(Session* s) { DlgDefinitionOrNotAvailable(s, "ALIASPRF"); }
void DlgAEditPrfShow(Session* s) { DlgDefinitionOrNotAvailable(s, "AEDITPRF"); }

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"ALIASCMD", DlgAliasCmdShow}) &&
                                          DialogRegister({"AEDITCMD", DlgAEditCmdShow}) &&
                                          DialogRegister({"ALIASPRF", DlgAliasPrfShow}) &&
                                          DialogRegister({"AEDITPRF", DlgAEditPrfShow});

}  // namespace
