// The window layer on the headless screen: queue order, re-entrant sends,
// modal loops, dead windows, painting, menus and message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/canvas.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {

std::vector<std::string> g_log;
HeadlessBackend* g_screen = nullptr;
bool g_logPaint = false;

long LogProc(WinId win, Msg& m) {
  switch (m.kind) {
    case MsgKind::Command: g_log.push_back("cmd " + std::to_string(m.id) + " " + m.text); return 0;
    case MsgKind::KeyDown:
      if (m.ch) g_log.push_back(std::string("char ") + static_cast<char>(m.ch));
      return 0;
    case MsgKind::Paint:
      if (g_logPaint) g_log.push_back("paint " + std::to_string(win));
      return 0;
    case MsgKind::Destroy: g_log.push_back("destroy " + std::to_string(win)); return 0;
    default: return WinDefaultProc(win, m);
  }
}

class Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(24, 80);
    g_screen = b.get();
    LayerInit(std::move(b));
    g_log.clear();
    g_logPaint = false;
    ASSERT_TRUE(WinRegisterClass({"Log", LogProc, ClrLightGrey, false}));
  }
  void TearDown() override {
    LayerTerm();
    g_screen = nullptr;
  }
  void Type(std::initializer_list<InputEvent> events) {
    for (const InputEvent& e : events) g_screen->Push(e);
  }
  static InputEvent KeyEv(Key k, unsigned mods = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    e.mods = mods;
    return e;
  }
  static InputEvent CharEv(char32_t c) {
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.ch = c;
    return e;
  }
};

TEST_F(Layer, PostedMessagesKeepTheirOrderAndOwnTheirText) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 10, 10});
  std::string text = "FIND A";
  WinPostCommand(w, 0, text);
  text = "overwritten";  // the sender's buffer changes before the message is handled
  WinPostCommand(w, 7);
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"cmd 0 FIND A", "cmd 7 "}));
}

long ReentrantProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && m.id == 1) {
    g_log.push_back("outer begins");
    WinSendCommand(win, 2);  // handled before this send returns
    g_log.push_back("outer ends");
    return 0;
  }
  if (m.kind == MsgKind::Command) g_log.push_back("inner " + std::to_string(m.id));
  return WinDefaultProc(win, m);
}

TEST_F(Layer, SendIsSynchronousAndReentrant) {
  WinRegisterClass({"Reentrant", ReentrantProc, ClrLightGrey, false});
  WinId w = WinCreate("Reentrant", "", 0, {0, 0, 5, 5});
  WinSendCommand(w, 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer begins", "inner 2", "outer ends"}));
}

WindowProc g_previous = nullptr;
long SubclassProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command) g_log.push_back("subclass saw " + std::to_string(m.id));
  return WinCallProc(g_previous, win, m);
}

TEST_F(Layer, ReplacedProcedureCanCallThePreviousOne) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  g_previous = WinSetProc(w, SubclassProc);
  EXPECT_EQ(g_previous, &LogProc);
  WinSendCommand(w, 3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"subclass saw 3", "cmd 3 "}));
}

struct ModalState {
  bool done = false;
  WinId victim = 0;
};
ModalState* g_modal = nullptr;

long ModalProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && m.id == 10) {
    // A nested loop, as a message box runs: posted work keeps being dispatched.
    WinPostCommand(win, 11);
    MsgLoopModal(&g_modal->done);
    g_log.push_back("modal loop returned");
    return 0;
  }
  if (m.kind == MsgKind::Command && m.id == 11) {
    g_log.push_back("posted command ran inside the loop");
    WinPostCommand(g_modal->victim, 99);  // queued for a window that dies first
    WinDestroy(g_modal->victim);  // destroyed while loops are nested
    g_log.push_back(std::string("victim exists: ") + (WinExists(g_modal->victim) ? "yes" : "no"));
    g_modal->done = true;
    return 0;
  }
  return WinDefaultProc(win, m);
}

TEST_F(Layer, ModalLoopDispatchesPostedCommandsAndDeadWindowsAreGone) {
  WinRegisterClass({"Modal", ModalProc, ClrLightGrey, false});
  ModalState st;
  g_modal = &st;
  WinId w = WinCreate("Modal", "", 0, {0, 0, 5, 5});
  st.victim = WinCreate("Log", "", 0, {0, 0, 5, 5});
  WinPostCommand(w, 10);
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"posted command ran inside the loop", "destroy " + std::to_string(st.victim),
                                             "victim exists: no", "modal loop returned"}));
  g_modal = nullptr;
}

TEST_F(Layer, QuitInsideAModalLoopEndsTheOuterLoopToo) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  bool never = false;
  WinPostQuit(5);
  MsgLoopModal(&never);
  EXPECT_TRUE(MsgLoopQuitting());
  WinPostCommand(w, 1);
  EXPECT_EQ(MsgLoopRun(), 5);
  EXPECT_TRUE(g_log.empty());  // nothing runs after the quit
}

// Idle work runs only when nothing waits, a step at a time, so input that
// arrives meanwhile is served between its steps.
TEST_F(Layer, IdleWorkRunsInStepsBetweenInput) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  WinSetFocus(w);
  Type({CharEv('a')});
  int steps = 0;
  WinSetIdleWork([&steps] {
    g_log.push_back("step " + std::to_string(++steps));
    if (steps == 2) g_screen->Push(CharEv('b'));
    if (steps == 4) WinPostQuit(0);
    return true;
  });
  EXPECT_EQ(MsgLoopRun(), 0);
  WinSetIdleWork(nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"char a", "step 1", "step 2", "char b", "step 3", "step 4"}));
}

TEST_F(Layer, PeekFindsAndRemovesOneKindOfMessage) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  WinSetFocus(w);
  Type({KeyEv(Key::Escape)});
  Msg m;
  ASSERT_TRUE(WinPeek(m, w, MsgKind::KeyDown, true));
  EXPECT_EQ(m.key, Key::Escape);
  EXPECT_EQ(m.ch, 27);  // Esc's character comes with the key
  EXPECT_FALSE(WinPeek(m, 0, MsgKind::KeyDown, false));
}

TEST_F(Layer, EscapeStopsWorkAndLeavesTheOtherKeysInOrder) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  WinSetFocus(w);
  Type({CharEv('a'), KeyEv(Key::Escape), CharEv('b')});
  EXPECT_EQ(WinStopRequested(), StopRequest::Escape);
  EXPECT_EQ(WinStopRequested(), StopRequest::None);
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"char a", "char b"}));
}

TEST_F(Layer, AnEndFromOutsideStopsWorkUntilTheLoopTakesIt) {
  WinId w = WinCreate("Log", "", 0, {0, 0, 5, 5});
  WinSetFocus(w);
  InputEvent close;
  close.kind = InputEvent::Kind::Close;  // a hang-up
  Type({close, KeyEv(Key::Escape)});
  // Asked as often as the work likes, and ESC does not hide it.
  EXPECT_EQ(WinStopRequested(), StopRequest::End);
  EXPECT_EQ(WinStopRequested(), StopRequest::End);
  MsgLoopDrain();  // the main window takes the close and decides; later work runs on
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy " + std::to_string(w)}));
  EXPECT_EQ(WinStopRequested(), StopRequest::None);

  InputEvent terminate;
  terminate.kind = InputEvent::Kind::Terminate;
  Type({terminate});
  EXPECT_EQ(WinStopRequested(), StopRequest::End);
  EXPECT_EQ(MsgLoopRun(), 0);  // the request was left for the loop
  EXPECT_EQ(WinStopRequested(), StopRequest::End);
}

TEST_F(Layer, OnlyInvalidWindowsArePaintedAndHiddenOnesNever) {
  WinId a = WinCreate("Log", "", WsVisible, {0, 0, 10, 40});
  WinId b = WinCreate("Log", "", WsVisible, {0, 40, 10, 40});
  WinId hidden = WinCreate("Log", "", WsVisible, {10, 0, 0, 0});  // 0x0 is hidden
  MsgLoopDrain();
  g_log.clear();
  g_logPaint = true;
  WinInvalidate(b);
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"paint " + std::to_string(b)}));
  EXPECT_FALSE(WinIsVisible(hidden));
  (void)a;
}

long TextProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    m.canvas->Text(0, 0, "caf\xE9 \xB3", ClrBlack, ClrWhite, 0, CodePage::Iso8859);
    m.canvas->Text(1, 0, "\xB3\xDB", ClrBlack, ClrWhite, 0, CodePage::Cp437);
    return 0;
  }
  return WinDefaultProc(win, m);
}

TEST_F(Layer, TextIsDrawnInItsDisplayCodePageAndClippedToTheWindow) {
  WinRegisterClass({"Text", TextProc, ClrWhite, false});
  WinCreate("Text", "", WsVisible, {2, 3, 2, 5});
  MsgLoopDrain();
  auto lines = g_screen->ScreenLines();
  EXPECT_EQ(lines[2].substr(3, std::string("café ").size()), "café ");  // ISO-8859-1 0xE9
  EXPECT_EQ(lines[2].substr(3 + std::string("café ").size(), 1), " ");  // the sixth byte falls outside
  EXPECT_EQ(lines[3].substr(3, std::string("│█").size()), "│█");        // CP437 0xB3 and 0xDB
}

TEST_F(Layer, MenuBarOpensWithAltLetterAndPostsTheChosenId) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  Menu* bar = MenuCreate();
  Menu* file = MenuAppendSubmenu(bar, "&File");
  MenuAppend(file, 155, "&New");
  MenuAppend(file, 131, "E&xit");
  Menu* help = MenuAppendSubmenu(bar, "&Help");
  MenuAppend(help, 209, "&About");
  WinSetMenu(w, bar);
  WinSetFocus(w);
  // Alt+F, Down, Enter chooses Exit; then F10, Right, Enter chooses About.
  Type({KeyEv(Key('F'), ModAlt), KeyEv(Key::Down), KeyEv(Key::Enter), KeyEv(Key::F10), KeyEv(Key::Right),
        KeyEv(Key::Enter)});
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"cmd 131 ", "cmd 209 "}));
  EXPECT_EQ(g_screen->ScreenLines()[0].substr(0, 12), " File  Help ");
}

TEST_F(Layer, TheMenuBarShowsTheTitleCutFromTheLeft) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 40});
  Menu* bar = MenuCreate();
  MenuAppend(MenuAppendSubmenu(bar, "&File"), 155, "&New");
  MenuAppend(MenuAppendSubmenu(bar, "&Help"), 209, "&About");
  WinSetMenu(w, bar);
  g_screen->Resize(24, 40);
  auto row0 = [] {
    MsgLoopDrain();
    return g_screen->ScreenLines()[0];
  };
  EXPECT_EQ(row0(), " File  Help" + std::string(29, ' '));
  WinSetText(w, "PROG.CBL (/src)");
  EXPECT_EQ(row0(), " File  Help             PROG.CBL (/src) ");
  // 25 columns are left after the menus and a blank on each side.
  WinSetText(w, "PROG.CBL (/home/user/cobol/course/é)");
  EXPECT_EQ(row0(), " File  Help   home/user/cobol/course/é) ");
  WinSetText(w, "");
  EXPECT_EQ(row0(), " File  Help" + std::string(29, ' '));
  // Too narrow for anything after the menus.
  WinSetText(w, "LE");
  g_screen->Resize(24, 12);
  EXPECT_EQ(row0(), " File  Help ");
}

// A menu taller than the rows below the bar keeps the bar in view, shows what
// fits and scrolls to the selected item.
TEST_F(Layer, AMenuTallerThanTheScreenScrollsBelowTheBar) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  Menu* bar = MenuCreate();
  Menu* file = MenuAppendSubmenu(bar, "&File");
  for (int i = 1; i <= 30; ++i) MenuAppend(file, 100 + i, "Item " + std::to_string(i));
  WinSetMenu(w, bar);
  WinSetFocus(w);
  struct Peek {
    static long Proc(WinId win, Msg& m) {
      if (m.kind == MsgKind::Timer) {
        static int waits = 0;
        std::string all;
        for (auto& l : g_screen->ScreenLines()) all += l + "\n";
        // The screen is painted once the keys before it are taken, which a
        // slow build may not have done when the timer first fires.
        if (all.find("Item") == std::string::npos && ++waits < 1000) return 0;
        WinKillTimer(win, 1);
        g_log.push_back(all);
        g_screen->Push(KeyEv(Key::Enter));
        return 0;
      }
      return LogProc(win, m);
    }
  };
  WinSetProc(w, Peek::Proc);
  Type({KeyEv(Key('F'), ModAlt)});
  for (int i = 0; i < 25; ++i) Type({KeyEv(Key::Down)});
  WinSetTimer(w, 1, 1);
  MsgLoopDrain();
  ASSERT_GE(g_log.size(), 2u);
  const std::string screen = g_log[0];
  EXPECT_TRUE(screen.starts_with(" File ")) << screen;  // the bar is not covered
  EXPECT_NE(screen.find("Item 26"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Item 1 "), std::string::npos) << screen;  // scrolled off the top
  EXPECT_EQ(g_log.back(), "cmd 126 ");
}

TEST_F(Layer, MenuMnemonicsAndDisabledItems) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  Menu* bar = MenuCreate();
  Menu* file = MenuAppendSubmenu(bar, "&File");
  MenuAppend(file, 155, "&New");
  MenuAppend(file, 172, "&Save");
  MenuAppend(file, 131, "E&xit");
  WinSetMenu(w, bar);
  EXPECT_TRUE(MenuEnable(WinGetMenu(w), 172, false));
  EXPECT_FALSE(MenuIsEnabled(WinGetMenu(w), 172));
  WinSetFocus(w);
  // 's' names a greyed item: nothing; 'x' chooses Exit.
  Type({KeyEv(Key('F'), ModAlt), CharEv(U's'), CharEv(U'x')});
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"cmd 131 "}));
}

TEST_F(Layer, MouseOpensTheMenuBarAndChoosesAnItem) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  Menu* bar = MenuCreate();
  Menu* file = MenuAppendSubmenu(bar, "&File");
  MenuAppend(file, 155, "&New");
  MenuAppend(file, 131, "E&xit");
  WinSetMenu(w, bar);
  WinSetFocus(w);
  MsgLoopDrain();
  auto click = [&](int row, int col) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    e.row = row;
    e.col = col;
    e.button = 1;
    g_screen->Push(e);
    e.kind = InputEvent::Kind::MouseUp;
    g_screen->Push(e);
  };
  click(0, 2);  // "File"
  click(3, 3);  // the second item of the popup under it: its border is row 1
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"cmd 131 "}));
}

TEST_F(Layer, MessageBoxAnswersWithKeysAndRestoresFocus) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  WinSetFocus(w);
  Type({KeyEv(Key::Tab), KeyEv(Key::Enter)});  // Tab to No, Enter presses it
  EXPECT_EQ(MessageBoxRun(w, "Save changes?", "KOV", MsgBoxButtons::YesNoCancel), MsgBoxResult::No);
  EXPECT_EQ(WinGetFocus(), w);
  Type({CharEv(U'y')});
  EXPECT_EQ(MessageBoxRun(w, "Again?", "KOV", MsgBoxButtons::YesNoCancel), MsgBoxResult::Yes);
  Type({KeyEv(Key::Escape)});
  EXPECT_EQ(MessageBoxRun(w, "Once more?", "KOV", MsgBoxButtons::OkCancel), MsgBoxResult::Cancel);
}

TEST_F(Layer, MessageBoxShowsItsTextOverTheWindow) {
  WinId w = WinCreate("Log", "", WsScreen | WsVisible, {0, 0, 24, 80});
  WinSetFocus(w);
  std::string seen;
  // The box is on the screen while its loop waits: read it from a timer inside the loop.
  struct Peek {
    static long Proc(WinId win, Msg& m) {
      if (m.kind == MsgKind::Timer) {
        std::string all;
        for (auto& l : g_screen->ScreenLines()) all += l + "\n";
        g_log.push_back(all);
        WinKillTimer(win, 1);
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = Key::Enter;
        g_screen->Push(e);
        return 0;
      }
      return LogProc(win, m);
    }
  };
  WinSetProc(w, Peek::Proc);
  WinSetTimer(w, 1, 1);
  EXPECT_EQ(MessageBoxRun(w, "Invalid command option 'Q'.", "KOV", MsgBoxButtons::Ok), MsgBoxResult::Ok);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_NE(g_log[0].find("Invalid command option 'Q'."), std::string::npos);
  EXPECT_NE(g_log[0].find("KOV"), std::string::npos);
  EXPECT_NE(g_log[0].find("OK"), std::string::npos);
}

// Two keys typed while the program was busy: the first opens a box, the
// second waits for it. The box is on the screen, the caret on its button,
// before that key answers it.
TEST_F(Layer, MessageBoxIsOnTheScreenBeforeItTakesAKey) {
  struct Asker {
    static long Proc(WinId win, Msg& m) {
      if (m.kind != MsgKind::KeyDown || m.key != Key::Enter) return WinDefaultProc(win, m);
      const MsgBoxResult answer = MessageBoxRun(win, "Change ALL in ALL files?", "KOV", MsgBoxButtons::YesNo);
      g_log.push_back(answer == MsgBoxResult::Yes ? "yes" : "no");
      // Nothing was presented since the box took the key: the screen is as
      // the user saw it then.
      const std::vector<std::string> lines = g_screen->ScreenLines();
      std::string all;
      for (const std::string& l : lines) all += l + "\n";
      g_log.push_back(all.find("Change ALL in ALL files?") != std::string::npos ? "box shown" : "box not shown");
      const CaretState caret = g_screen->Caret();
      g_log.push_back(caret.visible && g_screen->CellAt(caret.row, caret.col).ch == U'Y' ? "caret on Yes"
                                                                                        : "caret elsewhere");
      return 0;
    }
  };
  WinRegisterClass({"Asker", Asker::Proc, ClrLightGrey, false});
  WinId w = WinCreate("Asker", "", WsScreen | WsVisible, {0, 0, 24, 80});
  WinSetFocus(w);
  MsgLoopDrain();
  Type({KeyEv(Key::Enter), KeyEv(Key::Enter)});
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"yes", "box shown", "caret on Yes"}));
}

TEST_F(Layer, ResizeMovesScreenWindowsAndSendsSize) {
  struct Sizes {
    static long Proc(WinId win, Msg& m) {
      if (m.kind == MsgKind::Size) g_log.push_back(std::to_string(m.rows) + "x" + std::to_string(m.cols));
      return LogProc(win, m);
    }
  };
  WinRegisterClass({"Sizes", Sizes::Proc, ClrLightGrey, false});
  WinId w = WinCreate("Sizes", "", WsScreen | WsVisible, {0, 0, 24, 80});
  g_screen->Resize(30, 100);
  MsgLoopDrain();
  EXPECT_EQ(WinRect(w), (Rect{0, 0, 30, 100}));
  EXPECT_EQ(g_log.back(), "30x100");
  EXPECT_EQ(g_screen->ScreenLines().size(), 30u);
}

// A screen made small and large again gives windows back their own size: a
// centred one (a dialog, a message box) is centred again, another stays put.
TEST_F(Layer, WindowsGetTheirSizeBackWhenTheScreenGrows) {
  WinId centred = WinCreate("Log", "", WsBorder | WsCentred | WsVisible, {7, 20, 10, 40});
  WinId placed = WinCreate("Log", "", WsBorder | WsVisible, {2, 3, 6, 30});
  g_screen->Resize(12, 4);
  MsgLoopDrain();
  EXPECT_EQ(WinRect(centred), (Rect{1, 0, 10, 4}));
  EXPECT_EQ(WinRect(placed), (Rect{2, 0, 6, 4}));
  g_screen->Resize(30, 100);
  MsgLoopDrain();
  EXPECT_EQ(WinRect(centred), (Rect{10, 30, 10, 40}));
  EXPECT_EQ(WinRect(placed), (Rect{2, 3, 6, 30}));
  // A move by the program is the window's own place from then on.
  WinMove(placed, {1, 1, 5, 5});
  g_screen->Resize(24, 80);
  MsgLoopDrain();
  EXPECT_EQ(WinRect(placed), (Rect{1, 1, 5, 5}));
  EXPECT_EQ(WinRect(centred), (Rect{7, 20, 10, 40}));
}

TEST_F(Layer, TypedCharactersOutsideTheCodePageBeep) {
  WinId w = WinCreate("Log", "", WsVisible, {0, 0, 5, 5});
  WinSetFocus(w);
  Type({CharEv(U'é'), CharEv(U'€'), CharEv(U'a')});
  MsgLoopDrain();
  EXPECT_EQ(g_log, (std::vector<std::string>{"char \xE9", "char a"}));
  EXPECT_EQ(g_screen->BeepCount(), 1);
}

}  // namespace

namespace {

long LabelProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    m.canvas->TextUtf8(0, 0, "label", ClrBlack, ClrLightGrey);
    return 0;
  }
  return WinDefaultProc(win, m);
}

TEST_F(Layer, AChildInsideTheBoxOfTwoPendingAreasIsPaintedAgain) {
  WinRegisterClass({"Label", LabelProc, ClrLightGrey, false});
  WinId parent = WinCreate("Log", "", WsVisible, {0, 0, 10, 40});
  WinCreate("Label", "", WsChild | WsVisible, {5, 5, 1, 5}, parent);
  MsgLoopDrain();
  ASSERT_EQ(g_screen->ScreenLines()[5].substr(5, 5), "label");
  // Two areas of the parent away from the child: their bounding box covers it.
  Rect top{0, 0, 1, 40}, bottom{9, 0, 1, 40};
  WinInvalidate(parent, &top);
  WinInvalidate(parent, &bottom);
  MsgLoopDrain();
  EXPECT_EQ(g_screen->ScreenLines()[5].substr(5, 5), "label");
}

}  // namespace
