// The edit commands are not built yet: each one says so.
#include "editor/editcmd.h"

#include <string>

#include "core/message.h"

void ExecuteEditCommand(Session* s, std::string_view text) {
  ShowMessage(s, "Edit command '" + std::string(text) + "' is not available in this version yet.", 1);
}

void EditPlaceCursorAtColumn(Session* s, int) {
  ShowMessage(s, "Editing files is not available in this version yet.", 1);
}
