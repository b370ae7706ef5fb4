// Window arrangement between the registered sessions.
#include "editor/winarrange.h"

#include <string_view>
#include <vector>

#include "core/interp.h"
#include "core/message.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/termwindows.h"
#include "platform/window.h"

namespace {

// A terminal's columns as the work-area widths of the tile limit count them:
// 80 columns make the 640 of the narrowest screen.
constexpr int kPixelsPerColumn = 8;

// One row drives a command from registration to layout: the name is matched against the command
// and starts the messages, the two flags decide when it is refused, and layout is what
// SessionWindowsArrange receives.
struct Arrangement {
  GlobalCmd command;
  std::string_view name;
  bool exactlyTwo;  // else at least two
  bool tiled;       // held to the tile limit
  std::string_view fewMessage;
  SessionLayout layout;
};

constexpr Arrangement kArrangements[] = {
    {GlobalCmd::WinOverlay, "WINOVERLAY", false, false, "WINOVERLAY only one session, command ignored.",
     SessionLayout::WindowEach},
    {GlobalCmd::WinOverlayFull, "WINOVERLAYFULL", false, false, "WINOVERLAYFULL only one session, command ignored.",
     SessionLayout::WindowEach},
    {GlobalCmd::WinStepH, "WINSTEPH", true, false, "WINSTEPH only works with two sessions, command ignored.",
     SessionLayout::OneBelowOther},
    {GlobalCmd::WinStepV, "WINSTEPV", true, false, "WINSTEPV only works with two sessions, command ignored",
     SessionLayout::SideBySide},
    {GlobalCmd::WinTileH, "WINTILEH", false, true, "WINTILEH only one session, command ignored.",
     SessionLayout::OneBelowOther},
    {GlobalCmd::WinTileV, "WINTILEV", false, true, "WINTILEV only one session, command ignored.",
     SessionLayout::SideBySide},
};

// Null for a command without a row in the table; both callers test for it.
const Arrangement* ArrangementOf(GlobalCmd command) {
  for (const Arrangement& a : kArrangements) {
    if (a.command == command) return &a;
  }
  return nullptr;
}

// The width comes from SessionWindowsWidth, or from the screen's columns when that gives zero or
// less. 100 columns count as 800.
int WorkWidth() {
  int columns = SessionWindowsWidth();
  if (columns <= 0) columns = ScreenCols();
  return columns * kPixelsPerColumn;
}

// Does nothing without a table row or a registry. Otherwise it either shows the refusal or hands
// over the windows of all slots, in slot order.
void Arrange(Session* s, GlobalCmd command) {
  const Arrangement* a = ArrangementOf(command);
  SessionRegistry* r = s->registry;
  if (!a || !r) return;
  int count = RegistrySessionCount(r);
  std::string refusal = WinArrangeRefusal(command, count, WorkWidth());
  if (!refusal.empty()) {
    ShowMessage(s, refusal, MessageIn::Box);
  } else {
    std::vector<int> pids;
    for (int i = 0; i < count; ++i) pids.push_back(SlotWindow(r, i));
    if (!SessionWindowsArrange(pids, a->layout)) {
      ShowMessage(s,
                  std::string(a->name) +
                      ": a terminal has no windows to arrange; the sessions are arranged when they run in tmux.",
                  MessageIn::Box);
    }
  }
  // Reached after a refusal or a failed arrangement too, so the focus goes to this session's main
  // window in each case.
  WinSetFocus(s->mainWindow);
}

// One handler serves all the table's commands, so the name it was called by picks the row.
void ArrangeCommand(Session* s, const PrimaryCommand& c) {
  if (!CooperationOn(s, c.name)) return;
  for (const Arrangement& a : kArrangements) {
    if (c.name == a.name) Arrange(s, a.command);
  }
}

// Runs during static initialization; the table is constexpr and therefore already filled.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Arrangement& a : kArrangements) GlobalCommandRegister(a.command, ArrangeCommand);
  return true;
}();

}  // namespace

void WinOverlay(Session* s) { Arrange(s, GlobalCmd::WinOverlay); }
void WinOverlayFull(Session* s) { Arrange(s, GlobalCmd::WinOverlayFull); }
void WinStepH(Session* s) { Arrange(s, GlobalCmd::WinStepH); }
void WinStepV(Session* s) { Arrange(s, GlobalCmd::WinStepV); }
void WinTileH(Session* s) { Arrange(s, GlobalCmd::WinTileH); }
void WinTileV(Session* s) { Arrange(s, GlobalCmd::WinTileV); }

// Each bound belongs to the next step: 799 allows 2 sessions, 800 allows 3.
int WinTileLimit(int workWidth) {
  if (workWidth < 640) return 0;
  if (workWidth < 800) return 2;
  if (workWidth < 1024) return 3;
  if (workWidth < 1152) return 4;
  if (workWidth < 1280) return 5;
  return 6;
}

// The session count is tested before the tile limit. WINTILEH with 4 sessions on a width of 800
// passes the first test, then exceeds the limit of 3 and is refused.
std::string WinArrangeRefusal(GlobalCmd command, int sessions, int workWidth) {
  const Arrangement* a = ArrangementOf(command);
  if (!a) return "";
  if (a->exactlyTwo ? sessions != 2 : sessions < 2) return std::string(a->fewMessage);
  int limit = WinTileLimit(workWidth);
  // Without the test for a positive limit, 0 would refuse every count instead of none.
  if (a->tiled && limit > 0 && sessions > limit) {
    return std::string(a->name) + " max tileable sessions " + std::to_string(limit) +
           " with current desktop resolution, command ignored";
  }
  return "";
}
