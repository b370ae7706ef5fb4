/*
 * Exercises the stack of frames that records what the main window shows: a task, a dialog or the
 * file list. Pushing hides what was on top. Popping shows what lies below, by posting a DIALOG
 * command for a dialog or by giving the file list its place back, and the last pop either leaves
 * an idle window or closes the session. The tests watch this through posted messages, window
 * rectangles, the focus and the pools that the session owns. Tasks, file list views and dialogs
 * are often locals of a test, so they are taken off the session before they go out of scope.
 */
#include "core/frames.h"

#include <gtest/gtest.h>

#include "core/title.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "platform/controls.h"
#include "core/registry.h"
#include "platform/menu.h"
#include "session_fixture.h"

namespace {

class FrameStack : public SessionFixture {
 protected:
  // Taking the messages also removes them, so each call reports only what was posted since the
  // last one. An id of 0 marks a command carried by its text instead of a menu number.
  std::vector<std::string> PostedCommands() {
    std::vector<std::string> texts;
    for (const Msg& m : TakePosted(MsgKind::Command)) {
      EXPECT_EQ(m.id, 0);
      texts.push_back(m.text);
    }
    return texts;
  }
  int Depth() { return SListCount(&s.frameStack); }
};

using Texts = std::vector<std::string>;

TEST_F(FrameStack, PopOfADialogPostsTheDialogBelowAndNothingElse) {
  FramePush(&s, "task", "PROG.CBL");
  FramePush(&s, "dialog", "FIND");
  FramePush(&s, "dialog", "CHANGE");
  FramePop(&s);
  // Only the new top is asked for. The task further down must not be shown, and with frames left
  // the window must not close.
  EXPECT_EQ(PostedCommands(), Texts{"DIALOG FIND"});
  EXPECT_TRUE(TakePosted(MsgKind::Close).empty());
  EXPECT_EQ(Depth(), 2);
  EXPECT_STREQ(SessionGetTopFrame(&s)->argument, "FIND");
  EXPECT_STREQ(SessionGetPrevFrame(&s)->kind, "task");
}

TEST_F(FrameStack, TwoDialogsPoppedInTurnEmptyTheStack) {
  // Makes the last pop leave the window idle; with start arguments it could ask the window to
  // close instead.
  s.startedWithArgs = false;
  FramePush(&s, "dialog", "A");
  FramePush(&s, "dialog", "B");
  FramePop(&s);
  EXPECT_EQ(PostedCommands(), Texts{"DIALOG A"});
  FramePop(&s);
  EXPECT_TRUE(PostedCommands().empty());
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  EXPECT_EQ(SessionGetPrevFrame(&s), nullptr);
  // The harmless pop of an empty stack.
  FramePop(&s);
  EXPECT_TRUE(PostedCommands().empty());
  EXPECT_TRUE(TakePosted(MsgKind::Close).empty());
}

TEST_F(FrameStack, ArgumentsAndKindsKeepFifteenCharacters) {
  FramePush(&s, "dialog", "ABCDEFGHIJKLMNOPQRST");
  FramePush(&s, "dummy", "dummy");
  // Fifteen characters are kept, A to O. The shortened name is also what the pop below posts, so a
  // longer dialog name would not come back whole.
  EXPECT_STREQ(SessionGetPrevFrame(&s)->argument, "ABCDEFGHIJKLMNO");
  FramePop(&s);  // the dummy goes and the dialog below is asked for again
  EXPECT_EQ(PostedCommands(), Texts{"DIALOG ABCDEFGHIJKLMNO"});
  FramePush(&s, "a-kind-that-is-too-long", "");
  EXPECT_STREQ(SessionGetTopFrame(&s)->kind, "a-kind-that-is-");
  FrameDrop(&s);  // drops without showing anything
  EXPECT_TRUE(PostedCommands().empty());
  EXPECT_EQ(Depth(), 1);
}

TEST_F(FrameStack, FramesGoBackToTheirPool) {
  FramePush(&s, "dialog", "A");
  FIXEDMEMPOOL* pool = s.framePool;
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->name, "DLGSTACKFRAME");
  // Frame A is already counted here. B and C make it 2 more, the drop leaves 1 more, and clearing
  // gives back A as well, which ends at inUse - 1.
  const int inUse = pool->sizeClass->inUse.count;
  FramePush(&s, "dialog", "B");
  FramePush(&s, "dialog", "C");
  EXPECT_EQ(pool->sizeClass->inUse.count, inUse + 2);
  FrameDrop(&s);
  EXPECT_EQ(pool->sizeClass->inUse.count, inUse + 1);
  FrameClearAll(&s);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(pool->sizeClass->inUse.count, inUse - 1);
  FramePush(&s, "dialog", "D");
  EXPECT_EQ(s.framePool, pool);  // one pool for the session's life
}

// What the last pop leaves by how the program was started.
TEST_F(FrameStack, EmptyStackIdlesOrClosesByTheCommandLine) {
  // The window closes only when it was started with arguments, need not be kept and has no task
  // left.
  struct Case {
    bool startedWithArgs, keepWindow, taskRemains;
    bool closes;
  } cases[] = {
      {false, false, false, false},
      {false, true, false, false},
      {true, false, false, true},
      {true, true, false, false},
      // Closing would take the text buffers of the task that remains.
      {true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startedWithArgs << c.keepWindow << c.taskRemains);
    // Made anew in each round; it has to be popped at the end of the round, or the session would
    // keep a pointer to a destroyed object.
    FakeTask task;
    if (c.taskRemains) AddTask(task);
    s.startedWithArgs = c.startedWithArgs;
    s.keepWindow = c.keepWindow;
    s.titleText = "(3270-ENTER = Enter,  CR = Enter)";
    // A marker text: if it is still there after the pop, the idle title was not set.
    WinSetText(s.mainWindow, "before");
    // Brings the text buffer manager into being, so that finding it null afterwards proves that
    // closing released it.
    TextBufAlloc(&s, nullptr, 10);
    FramePush(&s, "filelist", "FLIST");
    FramePop(&s);

    EXPECT_EQ(TakePosted(MsgKind::Close).size(), c.closes ? 1u : 0u);
    EXPECT_EQ(s.textBufMgr == nullptr, c.closes);
    EXPECT_EQ(s.framePool == nullptr, c.closes);
    // With arguments and a task remaining, the pop neither closes nor goes idle, so the title is
    // left alone in that row too.
    if (c.closes || (c.startedWithArgs && !c.keepWindow)) {
      EXPECT_EQ(WinGetText(s.mainWindow), "before");
    } else {
      EXPECT_EQ(WinGetText(s.mainWindow), "LE  (3270-ENTER = Enter,  CR = Enter)");
      EXPECT_EQ(WinGetFocus(), s.mainWindow);
      // -H has done its work: from now on the window stays like one started without files.
      EXPECT_FALSE(s.startedWithArgs);
      // The flag is cleared only when it was used to hold a window started with arguments. In the
      // row without arguments it stays true.
      EXPECT_EQ(s.keepWindow, c.keepWindow && !c.startedWithArgs);
    }
    if (c.taskRemains) SessionPopTask(&s);
  }
}

TEST_F(FrameStack, SessionCloseKeepsTheBuffersOfRemainingTasks) {
  FakeTask task;
  AddTask(task);
  int granted = 0;
  char* line = TextBufAlloc(&s, &granted, 40);
  ASSERT_NE(line, nullptr);
  FramePush(&s, "task", "a.txt");
  SessionClose(&s);
  // The window is asked to close (which ends the task first); nothing is released.
  EXPECT_EQ(TakePosted(MsgKind::Close).size(), 1u);
  EXPECT_NE(s.textBufMgr, nullptr);
  EXPECT_NE(s.framePool, nullptr);
  EXPECT_EQ(Depth(), 1);
  // The buffer can still be given back after the refused release, and no message appears, so the
  // manager is intact.
  TextBufFree(&s, line, 40);
  EXPECT_TRUE(Shown().empty());

  // With the last task gone, the same call now releases both pools and empties the stack.
  SessionPopTask(&s);
  SessionClose(&s);
  EXPECT_EQ(TakePosted(MsgKind::Close).size(), 1u);
  EXPECT_EQ(s.textBufMgr, nullptr);
  EXPECT_EQ(s.framePool, nullptr);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(FrameStack, PushHidesTheFileListAndPopShowsItAgain) {
  FileListView view;
  view.window = WinCreate(kStaticClass, "", WsChild | WsVisible, {0, 0, 20, 70}, s.mainWindow);
  view.commandField = WinCreate(kStaticClass, "", WsChild | WsVisible, {0, 0, 1, 20}, view.window);
  view.width = 70;
  view.height = 20;
  SessionPushFileList(&s, &view);
  FramePush(&s, "filelist", "FLIST");
  FramePush(&s, "dialog", "FLISTOPT");
  // Hiding is seen as an empty rectangle; the view itself stays on the session's list.
  EXPECT_TRUE(WinRect(view.window).Empty());

  // A list out of date is refreshed (a view without a listing has nothing to
  // rebuild) rather than shown as it was...
  view.refreshNeeded = true;
  FramePop(&s);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(WinRect(view.window).Empty());

  // ...a recursive one never is: it is put back at its size with the command field focused.
  view.recursive = true;
  FramePush(&s, "dialog", "FLISTOPT");
  Shown().clear();
  AnswerNextBox();
  FramePop(&s);
  for (const std::string& m : Shown()) EXPECT_EQ(m.find("REFRESH"), std::string::npos) << m;
  EXPECT_EQ(WinRect(view.window), (Rect{0, 0, 20, 70}));
  EXPECT_EQ(WinGetFocus(), view.commandField);

  // The view is a local object, so it has to leave the session before the test ends.
  EXPECT_EQ(SessionPopFileList(&s), &view);
  EXPECT_EQ(SessionGetFileList(&s), nullptr);
}

TEST_F(FrameStack, PushOverATaskHidesTheTaskPane) {
  s.clientWindow = WinCreate(kStaticClass, "", WsChild | WsVisible, {1, 0, 23, 80}, s.mainWindow);
  FramePush(&s, "task", "a.txt");
  // Pushing the task itself leaves its pane in place; only a frame pushed over it hides the pane.
  EXPECT_FALSE(WinRect(s.clientWindow).Empty());
  FramePush(&s, "dialog", "FIND");
  EXPECT_TRUE(WinRect(s.clientWindow).Empty());
}

// Without a frame to spare nothing is pushed, nothing hidden and nothing
// popped; showing the top again needs no frame.
TEST_F(FrameStack, ShowingTheTopAgainWithoutAFrameToSpareChangesNothing) {
  s.clientWindow = WinCreate(kStaticClass, "", WsChild | WsVisible, {1, 0, 23, 80}, s.mainWindow);
  FramePush(&s, "dialog", "FIND");
  FramePush(&s, "task", "a.txt");
  FIXEDMEMPOOL* pool = s.framePool;
  FIXEDMEMPOOL exhausted{};  // hands out nothing, as a pool out of memory does
  // The real pool is put back before any frame is dropped, because the frames on the stack came
  // from it and must return to it.
  s.framePool = &exhausted;
  EXPECT_EQ(FramePush(&s, "dialog", "CHANGE"), -1);
  s.framePool = pool;
  EXPECT_EQ(Depth(), 2);
  EXPECT_STREQ(SessionGetTopFrame(&s)->kind, "task");
  EXPECT_FALSE(WinRect(s.clientWindow).Empty());
  EXPECT_TRUE(PostedCommands().empty());

  FrameDrop(&s);  // a dialog on top is asked for again
  s.framePool = &exhausted;
  // Works while the pool gives nothing, so showing the top again cannot be done by a push and a
  // pop.
  FrameShowTopAgain(&s);
  s.framePool = pool;
  EXPECT_EQ(PostedCommands(), Texts{"DIALOG FIND"});
  EXPECT_EQ(Depth(), 1);
}

TEST_F(FrameStack, FocusGoesToWhatTheTopFrameShows) {
  WinId dialogWindow = WinCreate(kStaticClass, "", WsChild | WsVisible, {2, 2, 5, 20}, s.mainWindow);
  WinId listField = WinCreate(kStaticClass, "", WsChild | WsVisible, {3, 2, 1, 20}, s.mainWindow);
  s.commandField = WinCreate(kStaticClass, "", WsChild | WsVisible, {4, 2, 1, 20}, s.mainWindow);
  DLGDEF def;
  def.window = dialogWindow;
  DLGCACHE cache;
  cache.current = &def;
  s.dialog = &cache;
  FileListView view;
  view.commandField = listField;
  SessionPushFileList(&s, &view);
  FakeTask task;

  // Puts the focus somewhere else first, so that finding it on the main window proves it was
  // moved.
  WinSetFocus(s.commandField);
  FrameRestoreFocus(&s);
  EXPECT_EQ(WinGetFocus(), s.mainWindow);  // no frame

  FramePush(&s, "dialog", "FIND");
  FrameRestoreFocus(&s);
  EXPECT_EQ(WinGetFocus(), dialogWindow);

  FramePush(&s, "filelist", "FLIST");
  FrameRestoreFocus(&s);
  EXPECT_EQ(WinGetFocus(), listField);

  FramePush(&s, "task", "a.txt");
  FrameRestoreFocus(&s);
  // A task frame alone is not enough: until a task is current, the main window gets the focus
  // instead of the command field.
  EXPECT_EQ(WinGetFocus(), s.mainWindow);  // no current task
  AddTask(task);
  FrameRestoreFocus(&s);
  EXPECT_EQ(WinGetFocus(), s.commandField);

  FramePush(&s, "dummy", "dummy");
  // A window that no fallback would choose, so an unchanged focus means that nothing was set.
  WinSetFocus(listField);
  FrameRestoreFocus(&s);
  EXPECT_EQ(WinGetFocus(), listField);  // other kinds move nothing

  // The task, the view and the dialog cache are all locals of this test, so the session must let
  // go of them here.
  SessionPopTask(&s);
  SessionPopFileList(&s);
  s.dialog = nullptr;
}

// A new task goes to the head of the list, so b, added last, is current and is popped first.
// Popping an empty list gives null.
TEST_F(FrameStack, TaskListHeadIsTheCurrentTask) {
  FakeTask a, b;
  AddTask(a);
  AddTask(b);
  EXPECT_EQ(SessionGetCurrentTask(&s), reinterpret_cast<Task*>(&b));
  EXPECT_EQ(SessionGetTaskCount(&s), 2);
  EXPECT_EQ(SessionPopTask(&s), reinterpret_cast<Task*>(&b));
  EXPECT_EQ(SessionGetCurrentTask(&s), reinterpret_cast<Task*>(&a));
  EXPECT_EQ(SessionPopTask(&s), reinterpret_cast<Task*>(&a));
  EXPECT_EQ(SessionPopTask(&s), nullptr);
}

TEST_F(FrameStack, MenusFollowTheTaskAndTheCooperatingSessions) {
  Menu* bar = MainMenuCreate();
  // SessionUpdateMenus is given only the session, so the bar has to be attached to its main window
  // to be found.
  WinSetMenu(s.mainWindow, bar);
  SessionRegistry registry;
  s.registry = &registry;
  FakeTask task;
  // These need cooperation and more than one session, with or without a task. The step items 188
  // and 190 need a current task as well: three cooperating sessions without a task enable the
  // window items but not the steps.
  const int windowItems[] = {186, 187, 189, 191, 178, 179, 107};
  struct Case {
    int sessions;
    bool cooperation, task;
    bool windowItems, stepItems;
  } cases[] = {
      {1, true, false, false, false}, {2, true, true, true, true},   {3, true, false, true, false},
      {2, false, false, false, false}, {3, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sessions << c.cooperation << c.task);
    // The session count is written straight into the registry block, so no other sessions have to
    // be started.
    registry.block->count = c.sessions;
    s.cooperation = c.cooperation;
    if (c.task) AddTask(task);
    SessionUpdateMenus(&s);
    // These depend on the task alone and stay enabled even when cooperation is off.
    for (int id : {172, 173, 127, 182, 104}) EXPECT_EQ(MenuIsEnabled(bar, id), c.task) << id;
    for (int id : windowItems) EXPECT_EQ(MenuIsEnabled(bar, id), c.windowItems) << id;
    for (int id : {188, 190}) EXPECT_EQ(MenuIsEnabled(bar, id), c.stepItems) << id;
    if (c.task) SessionPopTask(&s);
  }
  // The registry is a local object and must not stay attached when the fixture takes the session
  // down.
  s.registry = nullptr;
}

}  // namespace
