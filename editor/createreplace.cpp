// Blocks cannot be written to files yet: CREATE and REPLACE say so.
#include "editor/createreplace.h"

#include "core/message.h"
#include "editor/task.h"

int CreateReplaceRun(Task* task, std::string_view, int mode) {
  ShowMessage(TaskGetSession(task),
              mode == kReplaceMode ? "REPLACE is not available in this version yet."
                                   : "CREATE is not available in this version yet.",
              MessageIn::Box);
  return -1;
}
