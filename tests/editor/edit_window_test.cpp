// The task pane's windows and the edit area's input: what each key, click,
// wheel notch, scroll-bar action, toolbar button, menu item and popup entry
// sends. Each test watches what the command sent does: the top line, the
// cursor, the command field, the history, or the message the command gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/history.h"
#include "core/frames.h"
#include "core/lists.h"
#include "editor/layout.h"
#include "app/mainwnd.h"
#include "core/mainwnd.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/registry.h"
#include "core/session.h"
#include "editor/taskwindows.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "editor/cmdfield.h"
#include "editor/commandids.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "document/line.h"
#include "document/linestore.h"
#include "editor/task.h"
#include "platform/backend/headless.h"
#include "platform/combobox.h"
#include "platform/menu.h"
#include "platform/scrollbar.h"
#include "platform/toolbar.h"
#include "tests/support/text.h"

namespace {

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}
void Record(std::string_view text, int) { Shown().emplace_back(text); }

using Texts = std::vector<std::string>;
// FIND's answer when the task holds no line with the string.
constexpr const char* kNotFound = "Target string not found between columns 1 and 128";

// A session with its main window, the task pane made by CreateTaskWindows and
// laid out for a task that has no lines, on a headless 80x25 screen.
class EditPane : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(25, 80);
    backend = b.get();
    LayerInit(std::move(b));
    s.registry = &registry;
    s.varStore = VarStoreCreate();
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"ZTOOLBAR", "TRUE"}, {"ZSCROLL.VERT.BAR", "TRUE"}, {"ZSCROLL.HORIZ.BAR", "TRUE"},
             {"ZPFSHOW", "FALSE"}, {"ZDBLCLICKMACRO", "TRUE"}, {"ZCURSORWIDTH.INSERT", "Narrow"},
             {"ZCURSORWIDTH.OVERTYPE", "Wide"}, {"ZSCROLL.VERT", "PAGE"}, {"ZSCROLL.HORIZ", "PAGE"},
             {"ZEDIT.POPUP.1", "Cut"}, {"ZEDIT.POPUP.2", "Copy"},
             {"ZEDIT.POPUP.4", ":TS"}, {"ZCTRL.X", "CUT"}, {"ZCTRL.F", "FIND"}}) {
      VarSetValue(&s, name, value);
    }
    s.winStyleEnter = true;
    s.infoBarHeight = 1;  // the message line is a row, as the edit font makes it
    ProcessSetSession(&s);
    WinRegisterClass({"KOVMain", MainWndProc, ClrLightGrey, false});
    WinRegisterClass({"KOVClient", ClientWndProc, ClrLightGrey, true});
    WinRegisterClass({"KOVPFShow", PfShowWndProc, ClrDarkGrey, false});
    WinRegisterClass({"KOVEdit", EditWndProc, ClrWhite, true});
    WinRegisterClass({"KOVFieldbar", FieldbarWndProc, ClrLightGrey, false});
    s.mainWindow = WinCreate("KOVMain", "KOV", WsScreen | WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s.mainWindow, &s);
    WinSetMenu(s.mainWindow, MainMenuCreate());
    s.popupMenu = MenuCreate();
    ASSERT_EQ(CreateTaskWindows(&s), 0);

    task.session = &s;
    task.lineStore = LineStoreCreate();
    task.prefixWidth = 9;
    task.filledRowsHeight = 5;  // rows 0 to 4 of the edit window show lines
    task.saveEnabled = 1;
    task.cursorRow = 1;  // in the edit area, where the focus goes back after a message box
    task.cursorCol = 10;
    SessionPushTask(&s, &task);
    FramePush(&s, "task", "t");
    LayoutEditArea(&s);
    LayoutMainWindow(&s);
    WinSetFocus(s.editWindow);
    MsgLoopDrain();
    Shown().clear();
    MessageSetObserver(Record);
  }

  void TearDown() override {
    MessageSetObserver(nullptr);
    task.lines = ListHeader{};
    LineStoreDestroy(task.lineStore);  // with the lines and the side record a line command made
    SessionPopTask(&s);
    FrameClearAll(&s);
    LayerTerm();
    ProcessSetSession(nullptr);
  }

  // Queues the keys that close the message boxes an action is expected to show.
  void Answer(int boxes = 1) {
    for (int i = 0; i < boxes; ++i) Push(Key::Escape);
  }
  void Push(Key key, unsigned mods = 0, bool up = false) {
    InputEvent ev;
    ev.kind = up ? InputEvent::Kind::KeyUp : InputEvent::Kind::Key;
    ev.key = key;
    ev.mods = mods;
    backend->Push(ev);
  }
  void Mouse(InputEvent::Kind kind, int row, int col, int button = 1, int delta = 0, unsigned mods = 0) {
    InputEvent ev;
    ev.kind = kind;
    ev.row = row;
    ev.col = col;
    ev.button = button;
    ev.delta = delta;
    ev.mods = mods;
    backend->Push(ev);
  }
  // Ctrl+letter as the terminal reports it: the letter's control code.
  void PushCtrl(char letter) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Char;
    ev.ch = static_cast<char32_t>(letter - 'A' + 1);
    ev.mods = ModCtrl;
    backend->Push(ev);
  }
  void Click(int row, int col, int button = 1) {
    Mouse(InputEvent::Kind::MouseDown, row, col, button);
    Mouse(InputEvent::Kind::MouseUp, row, col, button);
  }
  // Keys (and clicks) pushed so far, with everything they post.
  Texts Run() {
    Shown().clear();
    MsgLoopDrain();
    return Shown();
  }
  void SetField(const std::string& text) { ComboSetText(s.commandField, text); }
  std::string Field() { return ComboGetText(s.commandField); }
  // Screen position of a cell of the edit window: below the menu bar, the
  // toolbar and the command bar.
  Rect EditScreen() { return WinScreenClientRect(s.editWindow); }
  // Gives the task the top of file, data lines 1 to n and the bottom of file
  // (lines without text), the first of them on the top row.
  void GiveLines(int n) {
    lines.resize(n + 2);
    for (int i = 0; i < n + 2; ++i) {
      lines[i] = LineNew(&task, nullptr, 0);
      lines[i]->type = i == 0 ? LineType::TopOfFile : i == n + 1 ? LineType::BottomOfFile : LineType::Data;
      TaskLinkLine(&task, nullptr, lines[i]);
    }
    TaskSetTopLine(&task, lines[0]);
  }
  int TopNumber() { return LineGetNumber(TaskGetTopLine(&task)); }

  HeadlessBackend* backend = nullptr;
  SessionRegistry registry;
  Session s;
  Task task;
  std::vector<Line*> lines;  // GiveLines' lines, in the task's store
};

TEST_F(EditPane, CreateTaskWindowsMakesThePaneOnce) {
  struct Expect {
    WinId win;
    std::string_view cls;
    int id;
    WinId parent;
  } windows[] = {
      {s.clientWindow, "KOVClient", 4095, s.mainWindow},
      {s.toolbar, kToolbarClass, 1002, s.clientWindow},
      {s.commandBar, kStaticClass, 1007, s.clientWindow},
      {s.commandLabel, kStaticClass, 1008, s.commandBar},
      {s.commandField, kComboBoxClass, 1009, s.commandBar},
      {s.enterButton, kButtonClass, 1010, s.commandBar},
      {s.endButton, kButtonClass, 1011, s.commandBar},
      {s.fieldbarWindow, "KOVFieldbar", 1005, s.clientWindow},
      {s.editWindow, "KOVEdit", 1004, s.clientWindow},
      {s.vScrollBar, kScrollBarClass, 1019, s.editWindow},
      {s.hScrollBar, kScrollBarClass, 1006, s.editWindow},
      {s.cornerStatic, kStaticClass, 1002, s.editWindow},
      {s.messageWindow, kStaticClass, 1015, s.editWindow},
      {s.statusWindow, kStaticClass, 1017, s.editWindow},
      {s.pfShowWindow, "KOVPFShow", 4094, s.clientWindow},
  };
  for (const Expect& e : windows) {
    ASSERT_TRUE(WinExists(e.win)) << e.id;
    EXPECT_EQ(WinClassName(e.win), e.cls) << e.id;
    EXPECT_EQ(WinGetId(e.win), e.id) << e.cls;
    EXPECT_EQ(WinParent(e.win), e.parent) << e.cls;
  }
  EXPECT_EQ(WinGetText(s.commandLabel), "Command");
  EXPECT_EQ(WinGetText(s.enterButton), "Enter");
  EXPECT_EQ(WinGetText(s.endButton), "x");
  EXPECT_TRUE(WinStyle(s.vScrollBar) & SbsVert);
  EXPECT_FALSE(WinStyle(s.hScrollBar) & SbsVert);
  // The field of the combo box and the buttons run our procedures first,
  // their own after.
  EXPECT_EQ(WinGetProc(ComboGetEdit(s.commandField)), &CmdFieldProc);
  EXPECT_EQ(WinGetProc(s.enterButton), &EnterButtonProc);
  EXPECT_EQ(WinGetProc(s.endButton), &CloseButtonProc);
  EXPECT_NE(s.commandFieldProc, nullptr);
  EXPECT_NE(s.enterButtonProc, nullptr);
  EXPECT_NE(s.endButtonProc, nullptr);
  EXPECT_EQ(s.smallTextHeight, 1);
  EXPECT_EQ(s.hScrollHeight, 1);
  EXPECT_EQ(s.visibleCols, 79);
  EXPECT_EQ(s.visibleRows, 20);

  // The user entries of the popup menu: the non-empty ones, ids 240 + n.
  ASSERT_EQ(MenuItemCount(s.popupMenu), 3);
  EXPECT_EQ(s.popupMenu->items[0].id, 241);
  EXPECT_EQ(s.popupMenu->items[0].text, "Cut");
  EXPECT_EQ(s.popupMenu->items[1].id, 242);
  EXPECT_EQ(s.popupMenu->items[2].id, 244);
  EXPECT_EQ(s.popupMenu->items[2].text, ":TS");
}

TEST_F(EditPane, TheToolbarsButtonsAndTooltips) {
  ToolbarModel* tb = ToolbarGetModel(s.toolbar);
  ASSERT_NE(tb, nullptr);
  struct Button {
    int id;
    const char* tooltip;
  } expected[] = {
      {155, "New"}, {133, "Open"}, {172, "Save"}, {159, "Print"}, {0, nullptr},
      {117, "Cut"}, {116, "Copy"}, {156, "Paste"}, {119, "Delete"}, {0, nullptr},
      {136, "Find"}, {169, "RFind"}, {106, "Change"}, {164, "RChange"}, {0, nullptr},
      {114, "Usercmd 'compile'"}, {171, "Usercmd 'run'"},
  };
  ASSERT_EQ(tb->buttons.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ToolbarButton& b = tb->buttons[i];
    EXPECT_EQ(b.separator, expected[i].id == 0) << i;
    if (b.separator) continue;
    EXPECT_EQ(b.id, expected[i].id) << i;
    EXPECT_FALSE(b.glyph.empty()) << i;
    // The container answers for the tooltip, as the toolbar asks it.
    EXPECT_TRUE(b.tooltip.empty()) << i;
    Msg ask;
    ask.kind = MsgKind::Notify;
    ask.id = NotifyTooltipNeedText;
    ask.param = b.id;
    EXPECT_EQ(WinSend(s.clientWindow, ask), 1) << b.id;
    EXPECT_EQ(ask.text, expected[i].tooltip);
  }
  // A separator, an id in the range that is no button, and another notification go unanswered.
  for (long id : {0L, 120L, 105L, 173L}) {
    Msg ask;
    ask.kind = MsgKind::Notify;
    ask.id = NotifyTooltipNeedText;
    ask.param = id;
    EXPECT_EQ(ToolbarTooltipText(s.clientWindow, ask), 0) << id;
    EXPECT_TRUE(ask.text.empty());
  }
  Msg other;
  other.kind = MsgKind::Notify;
  other.id = -521;
  other.param = 117;
  EXPECT_EQ(ToolbarTooltipText(s.clientWindow, other), 0);
}

TEST_F(EditPane, HistoryFillsTheCommandFieldsList) {
  // With nothing written yet, the history holds its primer texts.
  RegistryHistoryAdd(&registry, "FIND X");
  HistoryFillCombo(&s, s.commandField);
  ASSERT_EQ(ComboCount(s.commandField), 16);
  EXPECT_EQ(ComboGetItem(s.commandField, 0), "FIND X");
  for (int i = 1; i < 16; ++i) EXPECT_EQ(ComboGetItem(s.commandField, i), "pcmd history not fully primed");
  EXPECT_EQ(Field(), "");

  // From the retrieve position on to older entries, wrapping to the newest.
  RegistryHistoryAdd(&registry, "CHANGE A B");
  RegistryHistoryOlder(&registry);
  RegistryHistoryOlder(&registry);  // position 1: "FIND X"
  SetField("typed");
  HistoryFillCombo(&s, s.commandField);
  EXPECT_EQ(ComboGetItem(s.commandField, 0), "FIND X");
  EXPECT_EQ(ComboGetItem(s.commandField, 15), "CHANGE A B");
  EXPECT_EQ(ComboGetSel(s.commandField), 0);
  EXPECT_EQ(Field(), "");
}

TEST_F(EditPane, LayoutPlacesTheWindowsAndHidesThem) {
  EXPECT_EQ(WinRect(s.clientWindow), (Rect{0, 0, 24, 80}));
  EXPECT_EQ(WinRect(s.toolbar), (Rect{0, 0, 1, 80}));
  EXPECT_EQ(WinRect(s.commandBar), (Rect{1, 0, 1, 80}));
  EXPECT_EQ(WinRect(s.commandField), (Rect{0, 8, 1, 62}));
  EXPECT_EQ(ComboGetModel(s.commandField)->dropRows, 18);
  EXPECT_TRUE(WinRect(s.fieldbarWindow).Empty());
  EXPECT_EQ(WinRect(s.editWindow), (Rect{2, 0, 22, 80}));
  EXPECT_EQ(s.editBottom, 23);
  EXPECT_EQ(ScrollBarGetModel(s.vScrollBar)->max, 100);
  EXPECT_EQ(ScrollBarGetModel(s.hScrollBar)->max, 100);
  // No profile: record length 255; no lines, one task, which can be saved.
  EXPECT_EQ(WinRect(s.statusWindow), (Rect{21, 80 - 33, 1, 33}));
  EXPECT_EQ(s.messageWidth, 47);
  EXPECT_TRUE(WinRect(s.pfShowWindow).Empty());

  VarSetValue(&s, "ZPFSHOW", "TRUE");
  s.pfRows = 2;
  task.fieldBarShown = 1;
  LayoutEditArea(&s);
  LayoutMainWindow(&s);
  EXPECT_EQ(s.visibleRows, 24 - 5 - 2);
  EXPECT_EQ(WinRect(s.fieldbarWindow), (Rect{2, 0, 1, 80}));
  EXPECT_EQ(WinRect(s.editWindow), (Rect{3, 0, 19, 80}));
  EXPECT_EQ(WinRect(s.pfShowWindow), (Rect{22, 0, 2, 80}));

  LayoutHideClient(&s);
  EXPECT_TRUE(WinRect(s.clientWindow).Empty());
  EXPECT_FALSE(WinIsVisible(s.editWindow));
}

TEST_F(EditPane, ShowingATaskClearsTheCommandFieldAResizeDoesNot) {
  SetField("FIND ab");
  backend->Resize(30, 100);
  Run();
  EXPECT_EQ(Field(), "FIND ab");
  EXPECT_EQ(WinRect(s.editWindow), (Rect{2, 0, 27, 100}));
  EXPECT_EQ(WinRect(s.commandField), (Rect{0, 8, 1, 82}));
  EXPECT_EQ(s.visibleRows, 25);
  EXPECT_EQ(s.visibleCols, 99);
  LayoutMainWindow(&s);
  EXPECT_EQ(Field(), "");
}

TEST_F(EditPane, AResizeKeepsEveryCursorOnTheScreen) {
  task.cursorRow = 20;
  task.cursorCol = 79;
  backend->Resize(12, 40);
  Run();
  EXPECT_EQ(task.cursorRow, s.visibleRows);
  EXPECT_EQ(task.cursorCol, 39);
  EXPECT_EQ(task.repaintPending, 1);
  EXPECT_EQ(task.caretPending, 1);
}

TEST_F(EditPane, ToolbarButtonsAndMenuItemsSendTheirCommands) {
  // Toolbar: the screen row below the menu bar.
  // What each command says: NEW asks for a file name (here without the
  // definitions), and so does OPEN; the user commands have no files;
  // CUT in BROWSE; RFIND with no FIND before it.
  task.browse = 1;
  struct Case {
    int index;
    std::string shown;
  } buttons[] = {{0, "Dialog definition 'OPENFILE.dlg' not found."},
                 {1, "Dialog definition 'FLSTOPEN.dlg' not found."},
                 {5, "In BROWSE, no modify allowed"},
                 {11, "No previous FIND."},
                 {15, "PObjRead: unable to open control file 'COMPILE.ucmd' for read."},
                 {16, "PObjRead: unable to open control file 'RUN.ucmd' for read."}};
  for (const Case& c : buttons) {
    Click(1, ToolbarButtonCol(s.toolbar, c.index) + 1);
    Answer();
    EXPECT_EQ(Run(), Texts{c.shown}) << c.index;
  }
  Click(1, ToolbarButtonCol(s.toolbar, 4));  // a separator
  EXPECT_EQ(Run(), Texts{});

  // Menu items the main window does not run itself go to the edit area.
  Push(KeyLetter('E'), ModAlt);
  InputEvent t;
  t.kind = InputEvent::Kind::Char;
  t.ch = U't';  // Cu&t
  backend->Push(t);
  Answer();
  EXPECT_EQ(Run(), Texts{"In BROWSE, no modify allowed"});
  task.browse = 0;
  // TOP: the top of file goes to the top row and the cursor to the command field.
  GiveLines(40);
  TaskSetTopLine(&task, lines[12]);
  Shown().clear();
  WinSendCommand(s.mainWindow, 181);
  MsgLoopDrain();
  EXPECT_EQ(Shown(), Texts{});
  EXPECT_EQ(TopNumber(), 0);
  EXPECT_EQ(task.cursorRow, 0);
  EXPECT_EQ(WinGetFocus(), ComboGetEdit(s.commandField));
}

TEST(EditCommandIds, TheFixedCommandTexts) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      // The first and the last text, and one that carries an operand.
      {104, "BOTTOM"}, {114, "USERCMD COMPILE"}, {185, "VARS"},
      // Ids without a text: the cursor ids, the field's own, the closing of the pane, others.
      {0, ""}, {1, ""}, {12, ""}, {15, ""}, {103, ""}, {107, ""}, {128, ""}, {131, ""}, {184, ""}, {186, ""},
      {241, ""}, {342, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditCommandIdText(c.id), c.text) << c.id;
}

TEST(EditCommandIds, ScrollAmounts) {
  struct Case {
    int id;
    bool byOne;
    const char* field;
    const char* command;
    bool fieldUsed;
  } cases[] = {
      {121, true, "", "DOWN 1", false},  {121, true, "5", "DOWN 1", false}, {121, false, "", "DOWN", false},
      {121, false, "5", "DOWN 5", true}, {183, false, "CSR", "UP CSR", true}, {183, true, "", "UP 1", false},
      {151, true, "", "LEFT 1", false},  {151, false, "5", "LEFT", false},  {170, false, "", "RIGHT", false},
      {170, true, "", "RIGHT 1", false},
  };
  for (const Case& c : cases) {
    bool used = !c.fieldUsed;
    EXPECT_EQ(EditScrollCommand(c.id, c.byOne, c.field, used), c.command) << c.id << c.field;
    EXPECT_EQ(used, c.fieldUsed) << c.id << c.field;
  }
}

TEST(EditKeys, KeysAndTheirIds) {
  struct Case {
    Key key;
    unsigned mods;
    int id;
  } cases[] = {
      {Key::Backspace, 0, 9},           {Key::Tab, 0, 17},
      {Key::Tab, ModShift, 10},         {Key::PageUp, 0, 183},
      {Key::PageUp, ModCtrl, 181},      {Key::PageDown, 0, 121},
      {Key::PageDown, ModCtrl, 104},    {Key::End, 0, 14},
      {Key::End, ModShift, 175},        {Key::End, ModCtrl, 14},
      {Key::Left, 0, 3},                {Key::Left, ModCtrl, 7},
      {Key::Left, ModShift, 3},         {Key::Right, 0, 4},
      {Key::Right, ModCtrl | ModShift, 8}, {Key::Up, 0, 1},
      {Key::Up, ModCtrl, 5},            {Key::Up, ModCtrl | ModShift, 1},
      {Key::Down, 0, 2},                {Key::Down, ModCtrl, 6},
      {Key::Down, ModCtrl | ModShift, 2}, {Key::Delete, 0, 13},
      {Key::Delete, ModCtrl, 11},       {Key::Home, 0, 0},
      {Key::Insert, 0, 0},              {Key::Enter, 0, 0},
      {Key::Escape, 0, 0},              {KeyLetter('A'), ModCtrl, 0},
      {Key::F13, 0, 0},                 {Key::Control, ModCtrl, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IdNumber(EditKeyCommandId(c.key, c.mods)), c.id) << KeyName(c.key, c.mods);
}

TEST(EditKeys, WhatTheEnterKeysDo) {
  using A = EnterAction;
  struct Case {
    bool winStyle, idle;
    char enter, newline;
    bool keypad, ctrl;
    A action;
  } cases[] = {
      // Windows style: a new line when there is nothing to submit.
      {true, true, 'C', 'E', false, false, A::NewLine},
      {true, false, 'C', 'E', false, false, A::Submit},
      {true, true, 'C', 'E', true, true, A::NewLine},
      // 3270 style, by the signals.
      {false, true, 'E', 'C', false, false, A::Submit},
      {false, true, 'C', 'E', false, false, A::NewLine},
      {false, true, 'C', 'E', false, true, A::Submit},
      {false, true, 'C', 'E', true, false, A::NewLine},  // keypad Enter is a carriage return set to Enter too
      {false, true, 'N', 'E', true, false, A::Submit},
      {false, true, 'N', 'E', false, false, A::NewLine},
      {false, true, 'E', 'N', true, false, A::NewLine},
      {false, true, 'E', 'N', false, true, A::Nothing},
      {false, true, 'R', 'C', false, true, A::NewLine},
      {false, true, 'R', 'C', true, true, A::NewLine},
      {false, true, 'R', 'N', false, false, A::Nothing},  // both signals elsewhere: the main Enter does nothing
      {false, true, 'R', 'R', true, true, A::Nothing},
      {false, false, 'C', 'E', false, false, A::NewLine},  // idle matters only in Windows style
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditEnterAction(c.winStyle, c.idle, c.enter, c.newline, c.keypad, c.ctrl), c.action)
        << c.winStyle << c.idle << c.enter << c.newline << c.keypad << c.ctrl;
  }
}

TEST_F(EditPane, PageKeysTakeTheAmountFromTheCommandField) {
  GiveLines(60);
  TaskSetTopLine(&task, lines[30]);
  SetField("5");
  Push(Key::PageDown);  // DOWN 5
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 35);
  EXPECT_EQ(Field(), "");
  Push(Key::PageUp);  // UP: the scroll amount, a page of 20 rows
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 15);
  SetField("MAX");
  Push(Key::PageUp, ModCtrl);  // TOP
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 0);
  EXPECT_EQ(Field(), "MAX");  // TOP takes no amount
  // Shift+End is SELECT EOL, which wants a data line under the cursor, not
  // the top of file.
  WinSetFocus(s.editWindow);
  task.cursorRow = 1;
  task.cursorCol = 12;
  Push(Key::End, ModShift);
  Answer();
  EXPECT_EQ(Run(), Texts{"To select to end of line, you must be in the data area of a data line."});
}

TEST_F(EditPane, PageKeysScrollAtOnceAsTheirCommandsDo) {
  GiveLines(60);
  TaskSetTopLine(&task, lines[30]);
  // An alias named after the command does not stand in for the key's own.
  AliasNew(&s, &s.cmdAliasList, "DOWN UP");
  WinSetText(s.messageWindow, "an earlier message");
  s.messageShowing = true;
  Msg key;
  key.kind = MsgKind::KeyDown;
  key.key = Key::PageDown;
  WinSend(s.editWindow, key);
  // Scrolled before the key's message returned, with nothing left queued.
  EXPECT_EQ(TopNumber(), 50);
  Msg queued;
  EXPECT_FALSE(WinPeek(queued, 0, MsgKind::Command, false));
  EXPECT_EQ(WinGetText(s.messageWindow), "");  // a command clears the message line
  key.key = Key::PageUp;
  key.mods = ModCtrl;
  WinSend(s.editWindow, key);
  EXPECT_EQ(TopNumber(), 0);
  AliasDelete(&s, &s.cmdAliasList, static_cast<AliasNode*>(s.cmdAliasList.head));
}

TEST_F(EditPane, WheelNotchesAndScrollBars) {
  // Each notch posts a scroll by one.
  Msg wheel;
  wheel.kind = MsgKind::MouseWheel;
  wheel.delta = 2;
  WinSend(s.editWindow, wheel);
  wheel.delta = -1;
  WinSend(s.editWindow, wheel);
  std::vector<std::pair<int, std::string>> posted;
  for (Msg m; WinPeek(m, s.editWindow, MsgKind::Command, true);) posted.emplace_back(m.id, m.text);
  EXPECT_EQ(posted, (std::vector<std::pair<int, std::string>>{{183, "1"}, {183, "1"}, {121, "1"}}));
  GiveLines(60);
  TaskSetTopLine(&task, lines[30]);
  Rect e = EditScreen();
  Mouse(InputEvent::Kind::Wheel, e.row + 1, e.col + 10, 0, -1);  // DOWN 1
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 31);

  // The vertical bar: the arrows step by one, the track pages.
  Rect v = WinScreenClientRect(s.vScrollBar);
  Click(v.row, v.col);  // UP 1
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 30);
  Click(v.row + v.rows - 1, v.col);  // DOWN 1
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 31);
  SetField("3");
  Click(v.row + v.rows - 3, v.col);  // DOWN 3, the amount from the field
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(TopNumber(), 34);
  EXPECT_EQ(Field(), "");
  // The horizontal bar: RIGHT 1, then RIGHT by the scroll amount, a page of
  // the 70 text columns.
  Rect h = WinScreenClientRect(s.hScrollBar);
  Click(h.row, h.col + h.cols - 1);
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(task.leftOffset, 1);
  Click(h.row, h.col + 10);
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(task.leftOffset, 71);
  EXPECT_EQ(TopNumber(), 34);
}

TEST_F(EditPane, HorizontalThumbKeepsTheCursorOnItsColumn) {
  struct Case {
    int position, offset, cursorCol;
    int newOffset, newCol;
  } cases[] = {
      {50, 0, 20, 126, 10},  // 255 * 50 / 100 - 1; the text column would fall into the prefix area
      {10, 0, 40, 24, 16},   // 40 - 24 + 0
      {0, 30, 15, 0, 45},    // back to the start: 15 - 0 + 30
      {0, 0, 15, 0, 15},     // the same offset: nothing happens
      {100, 0, 5, 254, 1},   // in the prefix area: its first column
      {10, 100, 60, 24, 79}, // at most the visible columns
  };
  for (const Case& c : cases) {
    task.leftOffset = c.offset;
    task.cursorCol = c.cursorCol;
    task.cursorRow = 2;
    Msg m;
    m.kind = MsgKind::Scroll;
    m.id = static_cast<int>(ScrollCode::ThumbTrack);
    m.param = c.position;
    m.delta = 0;
    task.lastHThumb = -1;
    WinSend(s.editWindow, m);
    EXPECT_EQ(task.leftOffset, c.newOffset) << c.position;
    EXPECT_EQ(task.cursorCol, c.newCol) << c.position;
  }
  // The position the bar shows already is no move.
  task.leftOffset = 7;
  task.lastHThumb = 50;
  Msg m;
  m.kind = MsgKind::Scroll;
  m.id = static_cast<int>(ScrollCode::ThumbTrack);
  m.param = 50;
  WinSend(s.editWindow, m);
  EXPECT_EQ(task.leftOffset, 7);
}

TEST_F(EditPane, VerticalThumbPutsTheCursorOnTheFirstRow) {
  Msg m;
  m.kind = MsgKind::Scroll;
  m.id = static_cast<int>(ScrollCode::ThumbTrack);
  m.delta = 1;
  task.cursorRow = 5;
  task.lastVThumb = 20;
  m.param = 20;  // where the bar stands already: no move
  WinSend(s.editWindow, m);
  EXPECT_EQ(task.cursorRow, 5);
  m.param = 50;
  task.caretPending = 1;
  WinSend(s.editWindow, m);
  EXPECT_EQ(task.cursorRow, 1);
  EXPECT_EQ(task.caretPending, 0);  // served by the command id 0 sent after the move
  // Releasing the thumb is no move of its own.
  task.cursorRow = 5;
  m.id = static_cast<int>(ScrollCode::ThumbPosition);
  WinSend(s.editWindow, m);
  EXPECT_EQ(task.cursorRow, 5);
}

TEST_F(EditPane, EnterSubmitsTheCommandFieldOrOpensANewLine) {
  SetField("FIND abc");
  Push(Key::Enter);
  Answer();
  EXPECT_EQ(Run(), Texts{kNotFound});
  EXPECT_EQ(Field(), "");
  EXPECT_EQ(HistoryEntry(&registry, 0), "FIND abc");

  // '&' keeps the text in the field and runs the rest.
  SetField("&FIND x");
  Push(Key::KeypadEnter);
  Answer();
  // X is FIND's keyword for the excluded lines, which leaves no string.
  EXPECT_EQ(Run(), Texts{"Expected 1 string parameters, got 0 string parameters.\n\n"
                         "If you specified a string starting with a period, put it in quotes."});
  EXPECT_EQ(Field(), "&FIND x");
  EXPECT_EQ(HistoryEntry(&registry, 0), "FIND x");

  // An empty field: the new-line key, which says nothing.
  SetField("");
  Push(Key::Enter);
  EXPECT_EQ(Run(), Texts{});

  // 3270 style with the signals elsewhere: the main Enter key does nothing.
  s.winStyleEnter = false;
  SessionSetEnterKeyName(&s, "Ctrl+Enter");
  SessionSetNewlineKeyName(&s, "NumKeypadEnter");
  SetField("FIND y");
  Push(Key::Enter);
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(Field(), "FIND y");
  Push(Key::Enter, ModCtrl);
  Answer();
  EXPECT_EQ(Run(), Texts{kNotFound});
  EXPECT_EQ(Field(), "");
  EXPECT_EQ(HistoryEntry(&registry, 0), "FIND y");
}

TEST_F(EditPane, TheRightHandCtrlActsOnItsReleaseWhenNoKeyCameBetween) {
  s.winStyleEnter = false;
  SessionSetEnterKeyName(&s, "RightCtrl");
  SessionSetNewlineKeyName(&s, "Enter");
  SetField("FIND abc");
  Push(Key::Control, ModCtrl | ModRightCtrl);
  Push(Key::Control, ModCtrl | ModRightCtrl, true);
  Answer();
  EXPECT_EQ(Run(), Texts{kNotFound});
  EXPECT_EQ(HistoryEntry(&registry, 0), "FIND abc");

  SetField("FIND def");
  Push(Key::Control, ModCtrl | ModRightCtrl);
  Push(Key::Left, ModCtrl);  // Ctrl+Left made with the right-hand Ctrl
  Push(Key::Control, ModCtrl | ModRightCtrl, true);
  EXPECT_EQ(Run(), Texts{});
  // The left-hand Ctrl is no signal.
  Push(Key::Control, ModCtrl);
  Push(Key::Control, ModCtrl, true);
  EXPECT_EQ(Run(), Texts{});
  // With the Windows-style Enter the key is just a Ctrl key.
  s.winStyleEnter = true;
  Push(Key::Control, ModCtrl | ModRightCtrl);
  Push(Key::Control, ModCtrl | ModRightCtrl, true);
  EXPECT_EQ(Run(), Texts{});
  EXPECT_EQ(Field(), "FIND def");
  EXPECT_EQ(HistoryEntry(&registry, 0), "FIND abc");
}

TEST_F(EditPane, MouseInTheRowsDoubleClicksAndThePopupMenu) {
  Rect e = EditScreen();
  Mouse(InputEvent::Kind::MouseDown, e.row + 7, e.col + 3);  // below the rows that show lines
  Run();
  EXPECT_EQ(task.dragging, 0);
  Mouse(InputEvent::Kind::MouseDown, e.row + 2, e.col + 12);
  Run();
  EXPECT_EQ(task.dragging, 1);
  EXPECT_EQ(task.lastMouseX, 12);
  EXPECT_EQ(task.lastMouseY, 2);
  EXPECT_EQ(WinGetFocus(), s.editWindow);
  Mouse(InputEvent::Kind::MouseUp, e.row + 3, e.col + 14);
  Run();
  EXPECT_EQ(task.dragging, 0);
  EXPECT_EQ(task.lastMouseX, 14);

  // A double click runs DBLCLICK when ZDBLCLICKMACRO is exactly TRUE.
  Click(e.row + 1, e.col + 20);
  Mouse(InputEvent::Kind::MouseDown, e.row + 1, e.col + 20);
  Answer();
  EXPECT_EQ(Run(), Texts{"Unable to read macro DBLCLICK.C"});
  Mouse(InputEvent::Kind::MouseUp, e.row + 1, e.col + 20);
  Run();
  VarSetValue(&s, "ZDBLCLICKMACRO", "true");
  Click(e.row + 1, e.col + 30);
  Mouse(InputEvent::Kind::MouseDown, e.row + 1, e.col + 30);
  EXPECT_EQ(Run(), Texts{});

  // The right button opens the popup menu; its entries run their values.
  Mouse(InputEvent::Kind::MouseDown, e.row + 1, e.col + 40, 3);
  InputEvent enter;
  enter.kind = InputEvent::Kind::Key;
  enter.key = Key::Enter;
  backend->Push(enter);  // the first entry, "Cut"
  task.browse = 1;
  Answer();
  EXPECT_EQ(Run(), Texts{"In BROWSE, no modify allowed"});
  task.browse = 0;
}

TEST_F(EditPane, HomeRemembersTheCursorAndGoesToTheCommandField) {
  GiveLines(8);
  task.rows[1] = lines[7];
  task.cursorRow = 2;
  task.cursorCol = 15;
  task.leftOffset = 10;
  Push(Key::Home);
  Run();
  EXPECT_EQ(task.lastCursorLineNumber, 7);
  EXPECT_EQ(task.lastCursorColumn, 15 + 10 - 9);
  EXPECT_EQ(WinGetFocus(), ComboGetEdit(s.commandField));

  WinSetFocus(s.editWindow);
  task.cursorRow = 2;  // the command field took the cursor
  task.cursorCol = 5;  // in the line-command area
  Push(Key::Home);
  Run();
  EXPECT_EQ(task.lastCursorLineNumber, 7);
  EXPECT_EQ(task.lastCursorColumn, 0);
  task.rows[1] = nullptr;
}

TEST_F(EditPane, InsertTogglesTheModeAndTheCaret) {
  s.insertMode = false;
  Push(Key::Insert);
  Run();
  EXPECT_TRUE(s.insertMode);
  EXPECT_EQ(VarGetValue(&s, "ZINSERT"), "TRUE");
  EXPECT_EQ(backend->Caret().shape, CaretShape::Quarter);
  Push(Key::Insert);
  Run();
  EXPECT_EQ(VarGetValue(&s, "ZINSERT"), "FALSE");
  EXPECT_EQ(backend->Caret().shape, CaretShape::Block);
}

TEST_F(EditPane, CtrlKeysTypedCommandsAndPopupIds) {
  SetField("abc");
  PushCtrl('F');
  Answer();
  EXPECT_EQ(Run(), Texts{kNotFound});
  EXPECT_EQ(Field(), "");
  SetField("abc");
  PushCtrl('X');
  task.browse = true;
  Answer();
  EXPECT_EQ(Run(), Texts{"In BROWSE, no modify allowed"});
  task.browse = false;
  EXPECT_EQ(Field(), "abc");

  // A typed RESET runs as it is: it clears a waiting CREATE and says nothing.
  task.createReplaceWaiting = 1;
  const std::size_t shown = Shown().size();
  EditExecuteCommandId(&s, 342, "reset");
  EXPECT_EQ(task.createReplaceWaiting, 0);
  EXPECT_EQ(Shown().size(), shown);
  // ":TS" splits the cursor line at the cursor; these lines have no text.
  GiveLines(3);
  task.cursorRow = 2;
  task.cursorCol = 12;
  Answer();
  EditExecuteCommandId(&s, 244, {});
  EXPECT_EQ(Shown().back(), "No text right of SPLIT point, SPLIT ignored.");
  EXPECT_EQ(TaskGetLineCount(&task), 5);
  Shown().clear();
  EditExecuteCommandId(&s, 243, {});  // an empty entry runs nothing
  EditExecuteCommandId(&s, 12, {});
  EditExecuteCommandId(&s, 131, {});
  EXPECT_EQ(Shown(), Texts{});

  // Without a task nothing runs.
  SessionPopTask(&s);
  EditExecuteCommandId(&s, 117, {});
  EXPECT_EQ(Shown(), Texts{});
  SessionPushTask(&s, &task);
}

// Ctrl+H, I, J and M come as the control codes of Backspace, Tab, line feed
// and Enter; the key tells them apart, so each reaches its own mapping.
TEST_F(EditPane, CtrlHIJAndMAreMappedApartFromBackspaceTabAndEnter) {
  GiveLines(3);
  for (char letter : {'H', 'I', 'J', 'M'}) {
    PushCtrl(letter);
    Answer();
    EXPECT_EQ(Run(), Texts{std::string("No mapping value for CTRL-") + letter}) << letter;
  }
  VarSetValue(&s, "ZCTRL.M", "FIND");
  SetField("abc");
  PushCtrl('M');
  Answer();
  EXPECT_EQ(Run(), Texts{kNotFound});

  // The keys themselves map nothing: Backspace steps back, Tab goes to the
  // next line's prefix area, Enter to the line after.
  task.cursorRow = 2;
  task.cursorCol = 12;
  struct Step {
    Key key;
    int row, col;
  } steps[] = {{Key::Backspace, 2, 11}, {Key::Tab, 3, 1}, {Key::Enter, 4, 1}};
  for (const Step& step : steps) {
    Push(step.key);
    EXPECT_EQ(Run(), Texts{}) << static_cast<int>(step.key);
    EXPECT_EQ(task.cursorRow, step.row) << static_cast<int>(step.key);
    EXPECT_EQ(task.cursorCol, step.col) << static_cast<int>(step.key);
  }
}

TEST_F(EditPane, ThePendingRepaintIsServedAfterEachId) {
  task.repaintPending = 1;
  task.caretPending = 1;
  EditExecuteCommandId(&s, 0, {});
  EXPECT_EQ(task.repaintPending, 0);
  EXPECT_EQ(task.caretPending, 0);
}

}  // namespace
