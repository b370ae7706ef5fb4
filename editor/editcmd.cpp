// Edit tasks cannot be opened yet: every request for one is answered plainly.
#include "editor/editcmd.h"

#include "core/message.h"

void ExecuteEditCommand(Session* s, std::string_view) {
  ShowMessage(s, "Editing files is not available in this version yet.", 1);
}

long EditExecuteCommandId(Session* s, int, std::string_view) {
  ShowMessage(s, "Editing files is not available in this version yet.", 1);
  return 0;
}

void EditPlaceCursorAtColumn(Session* s, int) {
  ShowMessage(s, "Editing files is not available in this version yet.", 1);
}
