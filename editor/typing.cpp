// Typed characters are not taken into lines yet; a Ctrl key already runs the
// command it is mapped to, with the command field's text as its operand.
#include "editor/typing.h"

#include <string>

#include "core/session.h"
#include "editor/commandids.h"
#include "editor/ctrlkeys.h"
#include "editor/editcmd.h"
#include "platform/combobox.h"

int EditTypeChar(Task*, int) { return 0; }
void DeleteAtCursor(Task*) {}
void DelEolCommand(Task*) {}

void CtrlKeyCommand(Session* s, int code) {
  std::string command = CtrlKeyMap(s, code, ComboGetEdit(s->commandField));
  if (command.empty()) return;
  ExecuteEditCommand(s, command);
  EditServePending(s);
}
