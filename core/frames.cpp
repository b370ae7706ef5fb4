#include "core/frames.h"

#include <array>

#include "core/registry.h"
#include "core/session.h"
#include "platform/menu.h"

// No module pushes frames yet: the stack stays empty, and an empty stack
// gives the focus to the main window.
void FrameRestoreFocus(Session* s) {
  if (!s->frameStack.head) WinSetFocus(s->mainWindow);
}

void FrameClearAll(Session* s) { s->frameStack = SListHeader{}; }

void SessionUpdateMenus(Session* s) {
  Menu* menu = SessionGetMenu(s);
  if (!menu) return;
  static constexpr std::array kTaskItems = {172, 173, 127, 159, 105, 117, 116, 156, 119, 111, 182, 144,
                                            132, 174, 167, 136, 169, 106, 164, 152, 153, 181, 104};
  bool task = SessionGetCurrentTask(s) != nullptr;
  for (int id : kTaskItems) MenuEnable(menu, id, task);

  int n = RegistrySessionCount(s->registry);
  bool together = n >= 2 && s->cooperation;
  for (int id : {186, 187, 189, 191, 178, 179, 107}) MenuEnable(menu, id, together);
  for (int id : {188, 190}) MenuEnable(menu, id, together && n == 2);
  MenuBarRedraw(s->mainWindow);
}
