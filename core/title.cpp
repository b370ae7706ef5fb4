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
}  // namespace

// Until tasks exist no title starts with a task's name, so the prefix form and
// the bare prefix are the two titles there are.
void SessionSetTitle(Session* s, std::string_view text) {
  std::string prefix = "LE";
  if (RegistrySessionCount(s->registry) > 1) {
    prefix += "[" + std::to_string(SlotIndexOfWindow(s->registry, s->mainWindow) + 1) + "]";
  }
  std::string title;
  if (text.empty()) {
    title = prefix;
    if (s->registry) SlotSetTitle(s->registry, s->mainWindow, title);
  } else {
    title = prefix + "  " + std::string(text);
  }
  if (title.size() > kMaxTitle) title.resize(kMaxTitle);
  WinSetText(s->mainWindow, title);
}

void KeyLegendBuild(Session* s) {
  s->titleText = "(3270-ENTER = " + KeyLegendName(s, s->enterKeyName) + ",  CR = " +
                 KeyLegendName(s, s->newlineKeyName) + ")";
}
