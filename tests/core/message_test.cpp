/*
 * Checks whether a message goes to the message line or into a box, and how the progress window
 * appears, updates and hides, by driving a fixture's session and reading the window state back.
 * The message tests add a message window to the session, set the variable, width and task that
 * choose the route, then compare the line's text, the observer's record and the box's answer. The
 * progress tests call show, set text and hide on one window, which the session keeps between
 * shows.
 */
#include "core/message.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/progress.h"
#include "editor/statusline.h"
#include "platform/controls.h"
#include "session_fixture.h"

namespace {

class Messages : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.messageWindow = WinCreate(kStaticClass, "", WsChild | WsVisible, {23, 0, 1, 80}, s.mainWindow);
  }
};

TEST_F(Messages, LineOrBoxByTheRules) {
  struct Case {
    bool task;
    MessageIn in;
    const char* allPopup;  // ZALLMSGPOPUP
    // The line puts one blank before the text, so at width 40 a text of 39 characters just fits (1
    // + 39 = 40), while 40 characters would need 41 and go to a box.
    int width;
    // Each '&' is doubled on the line, so "&&" reads back as "&&&&". The observer gets the text as
    // it was passed, which is why it is compared with this field.
    std::string text;
    std::optional<std::string> line;  // what the message line shows; none: a message box
  } cases[] = {
      {false, MessageIn::Line, "", 80, "short", std::nullopt},
      {true, MessageIn::Line, "", 80, "short", " short"},
      {true, MessageIn::Box, "", 80, "short", std::nullopt},
      {true, MessageIn::Line, "TRUE", 80, "short", std::nullopt},
      {true, MessageIn::Line, "true", 80, "short", " short"},
      {true, MessageIn::Line, "", 40, std::string(39, 'x'), " " + std::string(39, 'x')},
      {true, MessageIn::Line, "", 40, std::string(40, 'x'), std::nullopt},
      {true, MessageIn::Line, "", 40, "Tom & Jerry && co", " Tom && Jerry &&&& co"},
  };
  FakeTask task;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    while (s.taskList.head) SessionPopTask(&s);
    if (c.task) AddTask(task);
    VarSetValue(&s, "ZALLMSGPOPUP", c.allPopup);
    s.messageWidth = c.width;
    WinSetText(s.messageWindow, "");
    s.messageShowing = false;
    Shown().clear();
    // The answer must be queued before ShowMessage, which shows the box and takes the key before
    // it returns.
    if (!c.line) AnswerNextBox();

    ShowMessage(&s, c.text, c.in);

    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], c.text);
    if (c.line) {
      EXPECT_EQ(WinGetText(s.messageWindow), *c.line);
      EXPECT_TRUE(s.messageShowing);
    } else {
      EXPECT_FALSE(AnswerUnread()) << "no message box was shown";
      EXPECT_EQ(WinGetText(s.messageWindow), "");
      EXPECT_FALSE(s.messageShowing);
      EXPECT_EQ(WinGetFocus(), s.mainWindow);  // given back after the box
    }
  }
}

TEST_F(Messages, TaskMessageUsesTheTasksSession) {
  FakeTask task;
  s.messageWidth = 80;
  TaskMessage(AddTask(task), "found", MessageIn::Line, 2);
  EXPECT_EQ(WinGetText(s.messageWindow), " found");
  SessionPopTask(&s);
}

TEST_F(Messages, EveryMessageSoundsTheChosenBeep) {
  FakeTask task;
  AddTask(task);
  s.messageWidth = 80;
  struct Case {
    const char* sound;
    int beeps;
  } cases[] = {{"Sound1", 1}, {"Sound2", 1}, {"Sound3", 1}, {"Sound4", 1},
               {"sound1", 0}, {"Sound5", 0}, {"", 0}};
  for (const Case& c : cases) {
    VarSetValue(&s, "ZMSGSOUND", c.sound);
    // The backend's count runs on from case to case, so only the difference tells what this
    // message did.
    int before = backend->BeepCount();
    ShowMessage(&s, "x", MessageIn::Line);
    EXPECT_EQ(backend->BeepCount() - before, c.beeps) << c.sound;
  }
  SessionPopTask(&s);
}

class Progress : public SessionFixture {};

TEST_F(Progress, NothingBeforeTheFirstShow) {
  ProgressSetText(&s, "file 1");
  ProgressHide(&s);
  EXPECT_EQ(s.progressWindow, 0u);
  EXPECT_FALSE(s.progressShown);
}

TEST_F(Progress, ShownAcrossTheTopAndHiddenBySize) {
  ProgressShow(&s, "Searching");
  WinId win = s.progressWindow;
  ASSERT_TRUE(WinExists(win));
  EXPECT_EQ(WinClassName(win), "KOVProgress");
  EXPECT_EQ(WinParent(win), s.mainWindow);
  EXPECT_EQ(WinGetText(win), "Searching");
  EXPECT_TRUE(s.progressShown);
  // A cell in from the client's edges, as wide as the client less two cells.
  EXPECT_EQ(WinRect(win), (Rect{1, 1, 4, 78}));
  EXPECT_EQ(WinChildById(win, 500), s.progressText);
  EXPECT_EQ(SessionFromWindow(s.progressText), &s);

  ProgressSetText(&s, "/src/a.cbl");
  EXPECT_EQ(WinGetText(s.progressText), "/src/a.cbl");
  // Painted at once, while the operation keeps the loop from running.
  bool onScreen = false;
  for (const std::string& row : backend->ScreenLines()) onScreen = onScreen || row.find("/src/a.cbl") != std::string::npos;
  EXPECT_TRUE(onScreen);

  // Hiding empties the window's rectangle but does not destroy the window, so the next show can
  // find the same id and give it back its size.
  ProgressHide(&s);
  EXPECT_FALSE(s.progressShown);
  EXPECT_TRUE(WinRect(win).Empty());
  EXPECT_FALSE(WinIsVisible(win));

  ProgressShow(&s, "Changing");
  EXPECT_EQ(s.progressWindow, win);  // the same window again
  EXPECT_EQ(WinGetText(win), "Changing");
  EXPECT_EQ(WinRect(win), (Rect{1, 1, 4, 78}));
}

TEST_F(Progress, CannotBeClosedAndLetsEscThrough) {
  WinSetFocus(s.mainWindow);
  ProgressShow(&s, "Searching");
  Msg close;
  close.kind = MsgKind::Close;
  WinSend(s.progressWindow, close);
  EXPECT_TRUE(WinExists(s.progressWindow));

  // The operation looks for ESC in the queue; the progress window takes no keys.
  EXPECT_NE(WinGetFocus(), s.progressWindow);
  AnswerNextBox();  // queues ESC
  Msg key;
  ASSERT_TRUE(WinPeek(key, 0, MsgKind::KeyDown, true));
  EXPECT_EQ(key.key, Key::Escape);
}

}  // namespace
