#include "core/title.h"

#include <string>

#include "core/registry.h"
#include "core/session.h"

namespace {
constexpr size_t kMaxTitle = 319;

std::string KeyLegendName(const Session* s, const std::string& stored) {
  if (s->winStyleEnter) return "Enter";
  switch (stored.empty() ? 0 : stored[0]) {
    case 'C': return "Ctrl+Enter";
    case 'E': return "Enter";
    case 'N': return "NumKeypadEnter";
    case 'R': return "RightCtrl";
    default: return "";
  }
}

// A task's title names the session in the Window menus too; progress texts
// and the key legend are shown behind the session's prefix, and the Window
// menus keep the title they had.
void SetTitle(Session* s, std::string_view text, bool namesTask) {
  std::string prefix = "LE";
  if (RegistrySessionCount(s->registry) > 1) {
    // A session without a slot shows 0.
    prefix += "[" + std::to_string(SlotIndexOfWindow(s->registry, s->mainWindow) + 1) + "]";
  }
  std::string title;
  bool namesSession = true;
  if (text.empty()) {
    title = prefix;
  } else if (namesTask) {
    title = std::string(text);
  } else {
    title = prefix + "  " + std::string(text);
    namesSession = false;
  }
  if (title.size() > kMaxTitle) title.resize(kMaxTitle);
  // Every session's Window menu names this one by its title: a new one is
  // shown there at once (a task ended, another came on top, a sort ended).
  if (namesSession && s->registry && SlotSetTitle(s->registry, s->mainWindow, title) && s->started) {
    RegistryBroadcastWindowMenu(s->registry);
  }
  WinSetText(s->mainWindow, title);
}

}  // namespace

void SessionSetTitle(Session* s, std::string_view text) { SetTitle(s, text, false); }

void SessionSetTaskTitle(Session* s, std::string_view name, std::string_view directory) {
  SetTitle(s, TaskTitleText(name, directory), true);
}

std::string TaskTitleText(std::string_view name, std::string_view directory) {
  // The root keeps its separator; any other directory drops its last one.
  if (directory.size() > 1 && directory.ends_with('/')) directory.remove_suffix(1);
  return std::string(name) + " (" + std::string(directory) + ")";
}

void KeyLegendBuild(Session* s) {
  s->titleText = "(3270-ENTER = " + KeyLegendName(s, s->enterKeyName) + ",  CR = " +
                 KeyLegendName(s, s->newlineKeyName) + ")";
}
