// A Session with a main window on a headless screen, whose messages are
// recorded, for the tests of the session services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/mainwnd.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/task.h"
#include "platform/backend/headless.h"

// A task on the session's task list, without lines, profile or file.
using FakeTask = Task;

class SessionFixture : public ::testing::Test {
 protected:
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }
  static void Record(std::string_view text, int) { Shown().emplace_back(text); }

  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(25, 80);
    backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"TestMain", WinDefaultProc, 7, false});
    WinRegisterClass({"KOVProgress", ProgressWndProc, 7, false});
    s.mainWindow = WinCreate("TestMain", "", WsScreen | WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s.mainWindow, &s);
    s.clientWidth = 80;
    s.clientHeight = 24;
    ProcessSetSession(&s);
    Shown().clear();
    MessageSetObserver(Record);
  }

  void TearDown() override {
    MessageSetObserver(nullptr);
    FrameClearAll(&s);
    ProcessSetSession(nullptr);
    LayerTerm();
  }

  // Takes every posted message of that kind for the main window, oldest first.
  std::vector<Msg> TakePosted(MsgKind kind) {
    std::vector<Msg> out;
    for (Msg m; WinPeek(m, s.mainWindow, kind, true);) out.push_back(m);
    return out;
  }

  // Queues the key that answers the next message box.
  void AnswerNextBox() {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = Key::Escape;
    backend->Push(ev);
  }
  // Whether the answer queued for a message box is still unread (no box came).
  bool AnswerUnread() {
    Msg m;
    return WinPeek(m, 0, MsgKind::KeyDown, true);
  }

  Task* AddTask(Task& t) {
    t.session = &s;
    SessionPushTask(&s, &t);
    return &t;
  }

  HeadlessBackend* backend = nullptr;
  Session s;
};
