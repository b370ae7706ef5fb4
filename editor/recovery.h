// Recovery copies. When the program is made to end with tasks still modified
// (a SIGTERM, a hang-up, a terminal that went away), the text of each is
// written to a file of its own in the user's state directory, never over the
// file it came from; the next start names the copies that are there.
#pragma once

#include <string>
#include <vector>

struct Session;
struct Task;

struct RecoveryCopy {
  std::string original;  // the task's file; "" when it is not known any more
  std::string copy;
};

// $XDG_STATE_HOME/kov45l/recover, $XDG_STATE_HOME defaulting to ~/.local/state;
// "" without either.
std::string RecoveryDirectory();
// Writes a copy of every modified task of the session (in the file's own
// record format and character set) with mode 0600; the copies written. A task
// copied before (a hang-up, then the program ended) has its copy written
// again, not a second one.
std::vector<RecoveryCopy> RecoveryWriteModified(Session* s);
// Removes the task's copy, once its text is saved (or was never changed).
void RecoveryForget(Task* task);
// The copies in the directory, oldest name first.
std::vector<RecoveryCopy> RecoveryList();
// What the start-up says of them; "" when there are none.
std::string RecoveryMessage(const std::vector<RecoveryCopy>& copies);
