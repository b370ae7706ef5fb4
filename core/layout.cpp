#include "core/layout.h"

#include "core/session.h"

// The task pane is laid out only for a current task, and no task can be opened yet.
void LayoutMainWindow(Session*) {}

void LayoutHideClient(Session* s) {
  if (s->clientWindow) WinMove(s->clientWindow, Rect{});
}
