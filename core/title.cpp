#include "core/title.h"

#include <string>

#include "core/registry.h"
#include "core/session.h"
#include "editor/task.h"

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

void SessionSetTitle(Session* s, std::string_view text) {
  std::string prefix = "LE";
  if (RegistrySessionCount(s->registry) > 1) {
    // A session without a slot shows 0.
    prefix += "[" + std::to_string(SlotIndexOfWindow(s->registry, s->mainWindow) + 1) + "]";
  }
  Task* task = SessionGetCurrentTask(s);
  std::string title;
  bool namesSession = true;  // the Window menus show this title too
  if (text.empty()) {
    title = prefix;
  } else if (task && text.starts_with(TaskDisplayName(task))) {
    title = std::string(text);
  } else {
    // Progress texts and the key legend: the Window menus keep the task's name.
    title = prefix + "  " + std::string(text);
    namesSession = false;
  }
  if (title.size() > kMaxTitle) title.resize(kMaxTitle);
  if (namesSession && s->registry) SlotSetTitle(s->registry, s->mainWindow, title);
  WinSetText(s->mainWindow, title);
}

std::string TaskTitleText(std::string_view name, std::string_view directory) {
  // The root keeps its separator; any other directory drops its last one.
  if (directory.size() > 1 && directory.ends_with('/')) directory.remove_suffix(1);
  return std::string(name) + " (" + std::string(directory) + ")";
}

void SessionRefreshTitle(Session* s) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) {
    SessionSetTitle(s, {});
    return;
  }
  SessionSetTitle(s, TaskTitleText(TaskDisplayName(task), TaskDirectory(task)));
}

void KeyLegendBuild(Session* s) {
  s->titleText = "(3270-ENTER = " + KeyLegendName(s, s->enterKeyName) + ",  CR = " +
                 KeyLegendName(s, s->newlineKeyName) + ")";
}
