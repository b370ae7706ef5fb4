// Starting another session. In a terminal the new session opens where one
// can: inside tmux in a new tmux window (SPLITF) or in a pane split off this
// session's pane, below it (SPLITH) or beside it (SPLITV), which is already
// the stepped pair the commands leave behind; elsewhere in a new terminal
// emulator when there is a desktop.
#include "editor/splitcmds.h"

#include <string>
#include <vector>

#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/profile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/title.h"
#include "platform/os.h"
#include "platform/termwindows.h"

namespace {

int SplitStart(Session* s, NewSessionPlace place) {
  ProfileWrite(s);
  std::string program = OsProgramPath();
  if (program.empty() || !SessionWindowStart({program}, place)) {
    std::string message = "Unable to start new KOV session.";
    if (SessionWindowHostFind() == SessionWindowHost::None) {
      message += "\n\nA new session needs tmux or a desktop with a terminal emulator.";
    }
    ShowMessage(s, message, MessageIn::Box);
    return -1;
  }
  // Time for the new session to join the registry, so that the menus offer
  // what two sessions can do.
  OsSleepMs(200);
  SessionUpdateMenus(s);
  if (!SessionGetCurrentTask(s)) SessionSetTitle(s, "");
  return 0;
}

// SPLITH and SPLITV pair only the first two sessions; a third is started as SPLITF.
void SplitPair(Session* s, NewSessionPlace place, const char* notice) {
  if (RegistrySessionCount(s->registry) > 1) {
    ShowMessage(s, notice, MessageIn::Box);
    SplitFCommand(s);
    return;
  }
  SplitStart(s, place);
}

[[maybe_unused]] const bool kRegistered = [] {
  GlobalCommandRegister(GlobalCmd::SplitF, [](Session* s, const PrimaryCommand& c) {
    if (CooperationOn(s, c.name)) SplitFCommand(s);
  });
  GlobalCommandRegister(GlobalCmd::SplitH, [](Session* s, const PrimaryCommand& c) {
    if (CooperationOn(s, c.name)) SplitHCommand(s);
  });
  GlobalCommandRegister(GlobalCmd::SplitV, [](Session* s, const PrimaryCommand& c) {
    if (CooperationOn(s, c.name)) SplitVCommand(s);
  });
  return true;
}();

}  // namespace

int SplitFCommand(Session* s) { return SplitStart(s, NewSessionPlace::OwnWindow); }

void SplitHCommand(Session* s) {
  SplitPair(s, NewSessionPlace::Below,
            "SPLITH only works with first two sessions, passing to SPLITF.\n\n"
            "See menu WINDOW for other available window topology and access options.");
}

void SplitVCommand(Session* s) {
  SplitPair(s, NewSessionPlace::Beside,
            "SPLITV only works with first two sessions, passing to SPLITF.\n\n"
            "See menu WINDOW for window topology and access options.");
}
