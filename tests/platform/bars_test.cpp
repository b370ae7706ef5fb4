// Scroll bars, toolbars with their tooltips, and progress bars.
#include "platform/scrollbar.h"
#include "platform/toolbar.h"
#include "tests/platform/control_fixture.h"

namespace {

class Bars : public ControlTest {
 protected:
  static std::string Scroll(ScrollCode code, int pos) {
    return "scroll " + std::to_string(static_cast<int>(code)) + " " + std::to_string(pos);
  }
};

// The host, with what a test adds: it answers tooltip requests, and stops a
// modal loop at one or once a condition holds.
bool g_done = false;
bool (*g_until)() = nullptr;
WindowProc g_hostProc = nullptr;
long WatchingHost(WinId win, Msg& m) {
  if (m.kind == MsgKind::Notify && m.id == NotifyTooltipNeedText) {
    m.text = "Open file " + std::to_string(m.param);
    g_done = true;
    return 1;
  }
  long r = WinCallProc(g_hostProc, win, m);
  if (g_until && g_until()) g_done = true;
  return r;
}

TEST_F(Bars, AScrollBarTellsItsParentWhatWasClickedAndDoesNotMoveItself) {
  WinId bar = WinCreate(kScrollBarClass, "", WsChild | WsVisible | SbsVert, {2, 70, 10, 1}, host, 19);
  ScrollBarSetRange(bar, 0, 100);
  ScrollBarSetPos(bar, 50);
  Run();
  EXPECT_EQ(Cells(2, 70, 1) + Cells(6, 70, 1) + Cells(7, 70, 1) + Cells(11, 70, 1), "▲░█▼");  // the thumb on row 5 of 10
  struct Case {
    int row;
    ScrollCode code;
  };
  const Case cases[] = {{0, ScrollCode::LineUp},
                        {3, ScrollCode::PageUp},
                        {7, ScrollCode::PageDown},
                        {9, ScrollCode::LineDown}};
  for (const Case& c : cases) {
    log.clear();
    Click(2 + c.row, 70);
    Run();
    EXPECT_EQ(log, (std::vector<std::string>{Scroll(c.code, 50), Scroll(ScrollCode::EndScroll, 50)})) << c.row;
  }
  EXPECT_EQ(ScrollBarGetPos(bar), 50);
  EXPECT_EQ(ScrollBarPartAt(bar, 5, 0), ScrollCode::ThumbTrack);
}

TEST_F(Bars, DraggingTheThumbTracksAndEndsWithItsPosition) {
  WinId bar = WinCreate(kScrollBarClass, "", WsChild | WsVisible | SbsVert, {2, 70, 10, 1}, host, 19);
  Mouse(InputEvent::Kind::MouseDown, 3, 70);  // the thumb, at the top of the track
  Mouse(InputEvent::Kind::MouseMove, 7, 70);
  Run();
  EXPECT_EQ(Cells(7, 70, 1), "█");  // the thumb follows the mouse while dragged
  Mouse(InputEvent::Kind::MouseMove, 30, 70);  // past the end: the last position
  Mouse(InputEvent::Kind::MouseUp, 30, 70);
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{Scroll(ScrollCode::ThumbTrack, 57), Scroll(ScrollCode::ThumbTrack, 100),
                                           Scroll(ScrollCode::ThumbPosition, 100), Scroll(ScrollCode::EndScroll, 0)}));
  EXPECT_EQ(Cells(3, 70, 1), "█");  // let go, it shows the position it has until the parent sets one
  ScrollBarSetPos(bar, 100);
  Run();
  EXPECT_EQ(Cells(10, 70, 1), "█");
}

TEST_F(Bars, APageMakesTheThumbLongerAndEndsTheRangeEarlier) {
  WinId bar = WinCreate(kScrollBarClass, "", WsChild | WsVisible, {20, 0, 1, 22}, host, 6);
  ScrollBarSetRange(bar, 0, 99);
  ScrollBarSetPage(bar, 10);
  ScrollBarSetPos(bar, 95);
  Run();
  EXPECT_EQ(ScrollBarGetPos(bar), 90);
  EXPECT_EQ(Cells(20, 0, 22), "◄░░░░░░░░░░░░░░░░░░██►");
  WinSetFocus(bar);
  Press(Key::Home);
  Press(Key::PageDown);
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{Scroll(ScrollCode::Top, 90), Scroll(ScrollCode::EndScroll, 90),
                                           Scroll(ScrollCode::PageDown, 90), Scroll(ScrollCode::EndScroll, 90)}));
}

TEST_F(Bars, AnArrowHeldDownRepeats) {
  WinCreate(kScrollBarClass, "", WsChild | WsVisible | SbsVert, {2, 70, 10, 1}, host, 19);
  g_hostProc = WinSetProc(host, WatchingHost);
  g_done = false;
  g_until = [] { return Count("scroll 1 0") >= 3; };
  Mouse(InputEvent::Kind::MouseDown, 11, 70);
  MsgLoopModal(&g_done);
  g_until = nullptr;
  Mouse(InputEvent::Kind::MouseUp, 11, 70);
  Run();
  EXPECT_GE(Count("scroll 1 0"), 3);
  EXPECT_EQ(log.back(), "scroll 8 0");  // released: the end, and no more repeats
}

class Toolbar : public Bars {
 protected:
  WinId bar = 0;
  void SetUp() override {
    Bars::SetUp();
    bar = WinCreate(kToolbarClass, "", WsChild | WsVisible, {0, 0, 1, 80}, host, 1002);
    ToolbarAddButton(bar, 155, "N", "New");
    ToolbarAddButton(bar, 133, "O");  // its tooltip comes from the parent
    ToolbarAddSeparator(bar);
    ToolbarAddButton(bar, 136, "F", "Find");
    ToolbarInsertButton(bar, 3, 169, "R", "RFind");
    g_hostProc = WinSetProc(host, WatchingHost);
  }
};

TEST_F(Toolbar, ButtonsLineUpAndAClickPostsTheirId) {
  Run();
  EXPECT_EQ(Cells(0, 0, 14), " N  O │ R  F  ");
  EXPECT_EQ(ToolbarButtonCount(bar), 5);
  EXPECT_EQ(ToolbarButtonAt(bar, 6), -1);  // the separator
  EXPECT_EQ(ToolbarButtonAt(bar, 8), 3);
  Click(0, 8);
  Mouse(InputEvent::Kind::MouseDown, 0, 1);
  Mouse(InputEvent::Kind::MouseUp, 0, 4);  // released on another button: nothing
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 169 0"}));
}

TEST_F(Toolbar, TheKeyboardShowsTooltipsAndPressesButtons) {
  WinSetFocus(bar);
  Run();
  EXPECT_EQ(Cells(1, 0, 5), " New ");
  EXPECT_EQ(screen->CellAt(1, 1).bg, ClrYellow);
  Press(Key::Right);
  Run();
  EXPECT_EQ(Cells(1, 3, 15), " Open file 133 ");
  Press(Key::Right);  // over the separator to RFind
  Press(Key::Enter);
  Run();
  EXPECT_EQ(Cells(1, 7, 7), " RFind ");
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 169 0"}));
  WinSetFocus(host);
  Run();
  EXPECT_EQ(Cells(1, 0, 20), std::string(20, ' '));
}

TEST_F(Toolbar, ATooltipShowsWhileTheMouseRests) {
  Run();
  Mouse(InputEvent::Kind::MouseMove, 0, 4);
  g_done = false;
  MsgLoopModal(&g_done);  // until the toolbar, its delay over, asks the host for the text
  Run();
  EXPECT_EQ(Cells(1, 3, 15), " Open file 133 ");
  Mouse(InputEvent::Kind::MouseDown, 0, 4);  // pressing hides it
  Run();
  EXPECT_EQ(Cells(1, 3, 15), std::string(15, ' '));
}

TEST_F(Bars, AProgressBarFillsInProportion) {
  WinId p = WinCreate(kProgressClass, "", WsChild | WsVisible, {5, 0, 1, 20}, host);
  ProgressSetRange(p, 0, 200);
  ProgressSetPos(p, 50);
  Run();
  EXPECT_EQ(screen->CellAt(5, 4).bg, ClrBlue);
  EXPECT_EQ(screen->CellAt(5, 5).bg, ClrWhite);
  ProgressSetPos(p, 500);
  Run();
  EXPECT_EQ(ProgressGetPos(p), 200);
  EXPECT_EQ(screen->CellAt(5, 19).bg, ClrBlue);
}

}  // namespace
