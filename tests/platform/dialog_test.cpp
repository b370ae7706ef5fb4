// Modal dialogs from control descriptions: their keyboard, the dialog
// procedure's messages, results, and the loop that keeps dispatching.
#include "platform/dialog.h"

#include <thread>

#include "platform/combobox.h"
#include "platform/editfield.h"
#include "platform/listbox.h"
#include "platform/msgbox.h"
#include "tests/platform/control_fixture.h"

namespace {

enum { kLabel = 10, kField = 11, kWrap = 12, kCombo = 13, kRadioA = 20, kRadioB, kRadioC };

// What the dialog procedures saw, for the tests to read after the dialog ended.
struct Seen {
  std::string text;
  bool checked = false;
  int closes = 0;
  bool refuseFirstClose = false;
  bool controlsAtInit = false;
  int focusAtEnd = 0;
  std::vector<bool> radios;
  std::vector<std::string> screen;
};
Seen g_seen;

// Name field, Wrap check box, OK (default) and Cancel.
DialogTemplate FindTemplate() {
  return {"Find",
          8,
          40,
          {
              {std::string(kStaticClass), "&Name:", WsVisible, {1, 1, 1, 6}, kLabel},
              {std::string(kEditClass), "", WsVisible | WsTabStop | EsAutoHScroll, {1, 8, 1, 20}, kField},
              {std::string(kCheckBoxClass), "&Wrap", WsVisible | WsTabStop, {3, 1, 1, 10}, kWrap},
              {std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsDefault, {6, 10, 1, 10}, DialogOk},
              {std::string(kButtonClass), "&Cancel", WsVisible | WsTabStop, {6, 23, 1, 10}, DialogCancel},
          }};
}

// Notes the field and the check box whenever a button ends the dialog.
long FindProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    g_seen.controlsAtInit = WinChildById(dlg, kField) && WinChildById(dlg, DialogCancel);
    return 0;
  }
  if (m.kind == MsgKind::Command && (m.id == DialogOk || m.id == DialogCancel) && m.param == NotifyClicked) {
    g_seen.text = EditGetText(WinChildById(dlg, kField));
    g_seen.checked = ButtonGetCheck(WinChildById(dlg, kWrap));
    g_seen.focusAtEnd = WinGetId(DialogFocusControl(dlg));
  }
  if (m.kind == MsgKind::Close && ++g_seen.closes == 1 && g_seen.refuseFirstClose) return 1;
  return 0;
}

class Dialog : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    g_seen = Seen();
    WinSetFocus(host);
  }

  // Runs a dialog on a thread of its own, as the program would run it, so
  // that the test can look at the screen between keys (Settle).
  std::thread program;
  int result = 0;
  void Start(const DialogTemplate& t, DialogProc proc) {
    program = std::thread([this, t, proc] { result = DialogRun(host, t, proc); });
  }
  static void Settle() { ASSERT_TRUE(screen->WaitIdle()); }
  int Finish() {
    program.join();
    return result;
  }
};

TEST_F(Dialog, TabMovesThroughTheStopsAndEnterPressesTheDefaultButton) {
  Type(U"abc");       // the first tab stop, the field, has the focus
  Press(Key::Tab);    // to the check box
  Type(U" ");         // checks it
  Press(Key::Enter);  // the check box passes Enter on: OK
  EXPECT_EQ(DialogRun(host, FindTemplate(), FindProc), DialogOk);
  EXPECT_TRUE(g_seen.controlsAtInit);
  EXPECT_EQ(g_seen.text, "abc");
  EXPECT_TRUE(g_seen.checked);
  EXPECT_EQ(WinGetFocus(), host);  // given back to the window that had it
}

TEST_F(Dialog, ShiftTabGoesBackAndAFieldReachedByTabHasItsTextSelected) {
  struct Init {
    static long Proc(WinId dlg, Msg& m) {
      if (m.kind == MsgKind::Create) {
        EditSetText(WinChildById(dlg, kField), "old");
        WinSetFocus(WinChildById(dlg, DialogCancel));
        return 1;
      }
      return FindProc(dlg, m);
    }
  };
  for (int i = 0; i < 3; ++i) Press(Key::Tab, ModShift);  // OK, Wrap, the field
  Type(U"new");                                             // replaces the selected "old"
  Press(Key::Enter);
  EXPECT_EQ(DialogRun(host, FindTemplate(), Init::Proc), DialogOk);
  EXPECT_EQ(g_seen.text, "new");
  EXPECT_EQ(g_seen.focusAtEnd, kField);
}

TEST_F(Dialog, EscClosesUnlessTheProcedureRefuses) {
  g_seen.refuseFirstClose = true;
  Press(Key::Escape);
  Press(Key::Escape);
  EXPECT_EQ(DialogRun(host, FindTemplate(), FindProc), DialogCancel);
  EXPECT_EQ(g_seen.closes, 2);
  EXPECT_EQ(g_seen.text, "");  // no button was pressed
}

TEST_F(Dialog, MnemonicsActOnTheirControls) {
  Press(Key('W'), ModAlt);  // toggles the check box, which takes the focus
  Press(Key('N'), ModAlt);  // the label sends the focus on to its field
  Type(U"x");
  Press(Key::Tab);
  Press(Key::Tab);  // OK has the focus: a plain letter is a mnemonic now
  Type(U"c");
  EXPECT_EQ(DialogRun(host, FindTemplate(), FindProc), DialogCancel);
  EXPECT_EQ(g_seen.text, "x");
  EXPECT_TRUE(g_seen.checked);
  EXPECT_EQ(g_seen.focusAtEnd, DialogOk);  // pressed by its letter, Cancel did not take the focus
}

TEST_F(Dialog, ALetterSharedBySeveralControlsOnlyMovesTheFocusAmongThem) {
  DialogTemplate t = FindTemplate();
  t.items[2].text = "&Cooperation";  // shares C with Cancel
  Press(Key('C'), ModAlt);           // to the check box, which stays unchecked
  Press(Key('C'), ModAlt);           // to Cancel, not pressed
  Press(Key('C'), ModAlt);           // round again to the check box
  Press(Key::Enter);                 // OK: the dialog was still there
  EXPECT_EQ(DialogRun(host, t, FindProc), DialogOk);
  EXPECT_FALSE(g_seen.checked);
  EXPECT_EQ(g_seen.focusAtEnd, kWrap);
}

long RadioProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    ButtonSetCheck(WinChildById(dlg, kRadioB), true);
    return 0;
  }
  if (m.kind == MsgKind::Command && m.id == DialogOk && m.param == NotifyClicked) {
    for (int id : {kRadioA, kRadioB, kRadioC}) g_seen.radios.push_back(ButtonGetCheck(WinChildById(dlg, id)));
    g_seen.focusAtEnd = WinGetId(DialogFocusControl(dlg));
  }
  return 0;
}

TEST_F(Dialog, RadioButtonsOfAGroupExcludeEachOtherAndTheArrowsMoveAmongThem) {
  DialogTemplate t{"Pick",
                   6,
                   30,
                   {
                       {std::string(kRadioClass), "&A", WsVisible | WsTabStop | WsGroup, {1, 1, 1, 10}, kRadioA},
                       {std::string(kRadioClass), "&B", WsVisible, {2, 1, 1, 10}, kRadioB},
                       {std::string(kRadioClass), "&C", WsVisible, {3, 1, 1, 10}, kRadioC},
                       {std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsGroup | WsDefault, {5, 15, 1, 10},
                        DialogOk},
                   }};
  // The keyboard starts on the checked B; Down checks C, Down again wraps to A.
  Press(Key::Down);
  Press(Key::Down);
  Press(Key::Tab);             // leaves the group for OK
  Press(Key::Tab, ModShift);   // and comes back to the checked button
  Press(Key::Enter);
  EXPECT_EQ(DialogRun(host, t, RadioProc), DialogOk);
  EXPECT_EQ(g_seen.radios, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(g_seen.focusAtEnd, kRadioA);
}

long AbcProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    EditSetText(WinChildById(dlg, kField), "abc");
    return 0;
  }
  return FindProc(dlg, m);
}

TEST_F(Dialog, ASmallDialogIsCentredWithItsControlsInPlaceAndShowsTheFocus) {
  Start(FindTemplate(), AbcProc);
  Settle();
  // 40 by 8 cells inside a frame, centred: the frame at row 7, column 19.
  EXPECT_EQ(Cells(7, 19, 8), "┌ Find ─");
  EXPECT_EQ(Cells(9, 21, 5), "Name:");
  EXPECT_EQ(Cells(9, 28, 4), "abc ");  // the field, its text selected as Tab selects it
  EXPECT_EQ(screen->CellAt(9, 28).bg, ClrBlue);
  CaretState caret = screen->Caret();
  EXPECT_TRUE(caret.visible);
  EXPECT_EQ(caret.row, 9);
  EXPECT_EQ(caret.col, 31);
  EXPECT_EQ(Cells(11, 21, 8), "[ ] Wrap");
  EXPECT_EQ(Cells(14, 30, 10), "<   OK   >");
  EXPECT_EQ(screen->CellAt(14, 31).bg, ClrLightGrey);
  EXPECT_EQ(Cells(16, 19, 1) + Cells(16, 60, 1), "└┘");
  Press(Key::Tab);
  Press(Key::Tab);
  Settle();
  EXPECT_EQ(screen->CellAt(14, 31).bg, ClrBlue);  // OK has the focus
  EXPECT_EQ(screen->CellAt(9, 28).bg, ClrWhite);
  caret = screen->Caret();  // on the button's label, where a terminal user looks
  EXPECT_TRUE(caret.visible);
  EXPECT_EQ(caret.row, 14);
  EXPECT_EQ(screen->CellAt(caret.row, caret.col).ch, U'O');
  Press(Key::Escape);
  EXPECT_EQ(Finish(), DialogCancel);
}

TEST_F(Dialog, EscPressesTheCancelButton) {
  enum { kStop = 9 };
  DialogTemplate t = FindTemplate();
  t.items.push_back({std::string(kButtonClass), "&Stop", WsVisible | WsTabStop | BsCancel, {4, 23, 1, 10}, kStop});
  struct Log {
    static long Proc(WinId, Msg& m) {
      if (m.kind == MsgKind::Command && m.param == NotifyClicked) g_seen.focusAtEnd = m.id;
      if (m.kind == MsgKind::Close) ++g_seen.closes;
      return 0;
    }
  };
  Press(Key::Escape);
  EXPECT_EQ(DialogRun(host, t, Log::Proc), kStop);
  EXPECT_EQ(g_seen.focusAtEnd, kStop);  // as a click of it: the procedure hears of it
  EXPECT_EQ(g_seen.closes, 0);
}

// A dialog procedure gives its field a procedure of its own, which keeps the
// letter x out of it, and hears of the keys let go in its controls.
WindowProc g_fieldBefore = nullptr;
long NoXProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::KeyDown && m.ch == 'x') return 0;
  return WinCallProc(g_fieldBefore, win, m);
}

long KeyUpProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    g_fieldBefore = WinSetProc(WinChildById(dlg, kField), NoXProc);
    return 0;
  }
  if (m.kind == MsgKind::KeyUp && m.key == Key::Control && (m.mods & ModRightCtrl)) {
    g_seen.text = EditGetText(WinChildById(dlg, kField));
    DialogEnd(dlg, 7);
    return 1;
  }
  return 0;
}

TEST_F(Dialog, ControlsCanBeSubclassedAndTheProcedureSeesKeysLetGo) {
  Type(U"axb");
  Release(Key('B'));
  Press(Key::Control, ModCtrl | ModRightCtrl);
  Release(Key::Control, ModRightCtrl);
  EXPECT_EQ(DialogRun(host, FindTemplate(), KeyUpProc), 7);
  EXPECT_EQ(g_seen.text, "ab");
}

// Each control kind with the mouse: what the procedure reads when OK is pressed.
enum { kList = 30, kDrop = 31 };
struct Clicked {
  std::string field;
  bool checked = false, radioB = false;
  int listSel = -1, dropSel = -1;
};
Clicked g_clicked;

long MouseProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    EditSetText(WinChildById(dlg, kField), "hello");
    for (const char* t : {"red", "green", "blue"}) {
      ListBoxAdd(WinChildById(dlg, kList), t);
      ComboAdd(WinChildById(dlg, kDrop), t);
    }
    return 0;
  }
  if (m.kind == MsgKind::Command && m.id == DialogOk && m.param == NotifyClicked) {
    g_clicked.field = EditGetText(WinChildById(dlg, kField));
    g_clicked.checked = ButtonGetCheck(WinChildById(dlg, kWrap));
    g_clicked.radioB = ButtonGetCheck(WinChildById(dlg, kRadioB));
    g_clicked.listSel = ListBoxGetSel(WinChildById(dlg, kList));
    g_clicked.dropSel = ComboGetSel(WinChildById(dlg, kDrop));
  }
  return 0;
}

TEST_F(Dialog, TheMouseWorksEveryKindOfControl) {
  g_clicked = Clicked();
  // 40 by 12 cells: the client area starts at row 6, column 20.
  DialogTemplate t{"Mouse",
                   12,
                   40,
                   {
                       {std::string(kEditClass), "", WsVisible | WsTabStop, {0, 1, 1, 20}, kField},
                       {std::string(kCheckBoxClass), "&Wrap", WsVisible | WsTabStop, {2, 1, 1, 10}, kWrap},
                       {std::string(kRadioClass), "&A", WsVisible | WsTabStop | WsGroup, {3, 1, 1, 10}, kRadioA},
                       {std::string(kRadioClass), "&B", WsVisible, {4, 1, 1, 10}, kRadioB},
                       {std::string(kListBoxClass), "", WsVisible | WsTabStop | WsGroup, {6, 1, 3, 12}, kList},
                       {std::string(kComboBoxClass), "", WsVisible | WsTabStop, {2, 20, 6, 12}, kDrop},
                       {std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsDefault, {10, 15, 1, 10}, DialogOk},
                   }};
  Start(t, MouseProc);
  Settle();
  Click(6, 24);  // the field, after "hel"
  Type(U"X");
  Click(8, 21);   // the check box
  Click(10, 21);  // radio button B
  Click(13, 22);  // the list's second row
  Click(8, 40);   // the combo box drops its list below it, inside a frame
  Settle();
  Click(12, 41);  // its third item
  Settle();
  EXPECT_EQ(Cells(8, 40, 5), "blue ");
  Click(16, 38);  // OK
  EXPECT_EQ(Finish(), DialogOk);
  EXPECT_EQ(g_clicked.field, "helXlo");
  EXPECT_TRUE(g_clicked.checked);
  EXPECT_TRUE(g_clicked.radioB);
  EXPECT_EQ(g_clicked.listSel, 1);
  EXPECT_EQ(g_clicked.dropSel, 2);
}

// Five labelled fields nine rows apart and OK at the bottom: 40 rows, on a
// screen of 24. The procedure notes where each control is as it takes the focus.
std::vector<std::string> g_focusRows;
long TallProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Command && m.param == NotifySetFocus) {
    g_focusRows.push_back(std::to_string(m.id) + "@" + std::to_string(WinRect(WinChildById(dlg, m.id)).row));
  }
  if (m.kind == MsgKind::Command && m.id == DialogOk && m.param == NotifyClicked) {
    for (int i = 0; i < 5; ++i) g_seen.text += EditGetText(WinChildById(dlg, 100 + i));
  }
  return 0;
}

DialogTemplate TallTemplate() {
  DialogTemplate t{"Tall", 40, 30, {}};
  for (int i = 0; i < 5; ++i) {
    std::string label = "Field &" + std::to_string(i) + ":";
    t.items.push_back({std::string(kStaticClass), label, WsVisible, {i * 9 + 1, 1, 1, 8}, 0});
    t.items.push_back({std::string(kEditClass), "", WsVisible | WsTabStop, {i * 9 + 1, 10, 1, 15}, 100 + i});
  }
  t.items.push_back({std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsDefault, {39, 10, 1, 10}, DialogOk});
  return t;
}

TEST_F(Dialog, ADialogTallerThanTheScreenScrollsToTheFocusedControl) {
  g_focusRows.clear();
  Start(TallTemplate(), TallProc);
  Settle();
  // 22 of the 40 rows show, with a scroll bar in a column of their own: the
  // frame takes the whole height, 33 columns from column 23.
  EXPECT_EQ(Cells(0, 23, 8), "┌ Tall ─");
  EXPECT_EQ(Cells(23, 23, 1) + Cells(23, 55, 1), "└┘");
  EXPECT_EQ(Cells(1, 54, 1) + Cells(22, 54, 1), "▲▼");
  EXPECT_EQ(Cells(2, 25, 8), "Field 0:");
  for (const char32_t* text : {U"a", U"b", U"c", U"d", U"e"}) {
    Type(text);
    Press(Key::Tab);
  }
  Settle();
  // OK, in the last row of the contents, is on the last row shown.
  EXPECT_EQ(Cells(22, 34, 10), "<   OK   >");
  EXPECT_EQ(Cells(20, 25, 8) + Cells(20, 34, 2), "Field 4:e ");
  EXPECT_EQ(Cells(1, 25, 8), "        ");  // contents row 19, between fields
  Press(Key::PageUp);  // pages back to the top; OK keeps the focus
  Settle();
  EXPECT_EQ(Cells(2, 25, 8) + Cells(2, 34, 2), "Field 0:a ");
  Click(22, 54);  // the bar's down arrow: a row
  Settle();
  EXPECT_EQ(Cells(1, 25, 8), "Field 0:");
  InputEvent wheel;  // a turn down over the dialog itself: three rows
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.row = 10;
  wheel.col = 50;
  wheel.delta = -1;
  screen->Push(wheel);
  Settle();
  EXPECT_EQ(Cells(7, 25, 8), "Field 1:");
  Press(Key::Tab, ModShift);  // back to field 4, which comes into view
  Settle();
  EXPECT_EQ(Cells(22, 25, 8), "Field 4:");
  Press(Key::Enter);
  EXPECT_EQ(Finish(), DialogOk);
  EXPECT_EQ(g_seen.text, "abcde");
  // Each control stood inside the 22 rows shown when the procedure heard it had the focus.
  EXPECT_EQ(g_focusRows, (std::vector<std::string>{"100@1", "101@10", "102@19", "103@21", "104@21", "1@21",
                                                   "104@21"}));
}

TEST_F(Dialog, ADialogWiderThanTheScreenScrollsSideways) {
  DialogTemplate t{"Wide",
                   4,
                   120,
                   {
                       {std::string(kEditClass), "", WsVisible | WsTabStop, {1, 1, 1, 10}, 100},
                       {std::string(kEditClass), "", WsVisible | WsTabStop, {1, 100, 1, 10}, 101},
                       {std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsDefault, {3, 1, 1, 10}, DialogOk},
                   }};
  Start(t, TallProc);
  Settle();
  // The whole width of the screen, and a row more for the bar: rows 8 to 14.
  EXPECT_EQ(Cells(8, 0, 7), "┌ Wide ");
  EXPECT_EQ(Cells(14, 0, 1) + Cells(14, 79, 1), "└┘");
  EXPECT_EQ(Cells(13, 1, 1) + Cells(13, 78, 1), "◄►");
  Press(Key::Tab);
  Type(U"far");
  Settle();
  // The contents scrolled 32 columns: the second field ends at the last column shown.
  EXPECT_EQ(Cells(10, 69, 10), "far       ");
  EXPECT_EQ(screen->Caret().col, 72);
  Press(Key::Tab);  // OK: the contents scroll back as far as it needs, to column 1
  Settle();
  EXPECT_EQ(Cells(12, 1, 10), "<   OK   >");
  Press(Key::Enter);
  EXPECT_EQ(Finish(), DialogOk);
  EXPECT_EQ(g_seen.text, "far");
}

TEST_F(Dialog, WhenTheScreenShrinksTheDialogStaysOnItAndScrolls) {
  Start(FindTemplate(), AbcProc);
  Settle();
  screen->Resize(8, 30);
  Settle();
  // The whole screen now; the 8 by 40 contents show 5 by 27 of themselves
  // between the bars, scrolled a column so that the focused field shows whole.
  EXPECT_EQ(Cells(0, 0, 7) + Cells(0, 29, 1), "┌ Find ┐");
  EXPECT_EQ(Cells(7, 0, 1) + Cells(7, 29, 1), "└┘");
  EXPECT_EQ(Cells(1, 28, 1) + Cells(5, 28, 1), "▲▼");
  EXPECT_EQ(Cells(6, 1, 1) + Cells(6, 27, 1), "◄►");
  EXPECT_EQ(Cells(2, 8, 4), "abc ");
  Type(U"d");
  Press(Key::Enter);
  EXPECT_EQ(Finish(), DialogOk);
  EXPECT_EQ(g_seen.text, "d");  // typed over the selected text
}

TEST_F(Dialog, ADialogWhoseControlCannotShowWholeIsRefusedWithAMessage) {
  struct Case {
    const char* what;
    DialogItem item;
    const char* needs;
  };
  const Case cases[] = {
      {"a field wider than the screen", {std::string(kEditClass), "", WsVisible | WsTabStop, {0, 0, 1, 100}, 5},
       "it needs 3 rows and 102"},
      {"a list taller than the screen", {std::string(kListBoxClass), "", WsVisible | WsTabStop, {0, 0, 30, 10}, 5},
       "it needs 32 rows and 12"},
  };
  for (const Case& c : cases) {
    DialogTemplate t{"Big", 1, 10, {c.item}};
    Start(t, nullptr);
    Settle();
    std::string text;
    for (const std::string& row : screen->ScreenLines()) text += row;
    EXPECT_NE(text.find("The terminal is too small for this dialog:"), std::string::npos) << c.what;
    EXPECT_NE(text.find(c.needs), std::string::npos) << c.what;
    Press(Key::Enter);  // the message box's OK
    EXPECT_EQ(Finish(), DialogTooSmall) << c.what;
  }
}

TEST_F(Dialog, TheLoopKeepsDispatchingCommandsPostedToOtherWindows) {
  WinPostCommand(host, 77);
  Press(Key::Escape);
  EXPECT_EQ(DialogRun(host, FindTemplate(), FindProc), DialogCancel);
  EXPECT_EQ(log.front(), "cmd 77 0");
}

// A window that keeps where its keyboard belongs as its own state: given the
// focus, it passes it on to that child.
WinId g_focusOwed = 0;
long StateHostProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::SetFocus && WinExists(g_focusOwed)) {
    WinSetFocus(g_focusOwed);
    return 0;
  }
  return WinDefaultProc(win, m);
}

// While the dialog showed, the window below came to owe its keyboard to
// another child (a file opened under a box): after the dialog the focus is
// where that window says, not on the child that had it before.
TEST_F(Dialog, AfterADialogTheWindowBelowPutsTheFocusWhereItsStateSays) {
  WinRegisterClass({"StateHost", StateHostProc, ClrLightGrey, false});
  const WinId main = WinCreate("StateHost", "", WsScreen | WsVisible, {0, 0, 24, 80});
  const WinId before = WinCreate(kEditClass, "", WsChild | WsVisible | WsTabStop, {1, 1, 1, 10}, main, 1);
  const WinId after = WinCreate(kEditClass, "", WsChild | WsVisible | WsTabStop, {3, 1, 1, 10}, main, 2);
  g_focusOwed = before;
  WinSetFocus(main);
  ASSERT_EQ(WinGetFocus(), before);
  struct Opens {
    static long Proc(WinId dlg, Msg& m) {
      if (m.kind == MsgKind::Create) g_focusOwed = WinChildById(WinTopLevel(WinParent(g_focusOwed)), 2);
      return FindProc(dlg, m);
    }
  };
  Press(Key::Enter);
  EXPECT_EQ(DialogRun(main, FindTemplate(), Opens::Proc), DialogOk);
  EXPECT_EQ(WinGetFocus(), after);
  g_focusOwed = 0;
}

// A box over a dialog: when it ends, the dialog's control that had the focus
// has it again, and the next key goes there.
TEST_F(Dialog, AfterABoxOverADialogItsControlHasTheFocusAgain) {
  struct Boxes {
    static long Proc(WinId dlg, Msg& m) {
      if (m.kind == MsgKind::Command && m.id == kWrap && m.param == NotifyClicked && g_seen.closes++ == 0)
        MessageBoxRun(dlg, "Wrap changed", "Find", MsgBoxButtons::Ok);
      return FindProc(dlg, m);
    }
  };
  Press(Key::Tab);    // to the check box
  Type(U" ");         // ticks it, and the box comes
  Press(Key::Enter);  // ends the box
  Type(U" ");         // the check box again: not ticked
  Press(Key::Enter);
  EXPECT_EQ(DialogRun(host, FindTemplate(), Boxes::Proc), DialogOk);
  EXPECT_EQ(g_seen.closes, 2);
  EXPECT_FALSE(g_seen.checked);
  EXPECT_EQ(g_seen.text, "");
  EXPECT_EQ(g_seen.focusAtEnd, kWrap);  // Enter there pushed OK
}

long ComboProc(WinId dlg, Msg& m) {
  WinId combo = WinChildById(dlg, kCombo);
  if (m.kind == MsgKind::Create) {
    for (const char* t : {"one", "two"}) ComboAdd(combo, t);
    return 0;
  }
  if (m.kind == MsgKind::Command && m.id == DialogOk && m.param == NotifyClicked) g_seen.text = ComboGetText(combo);
  return 0;
}

TEST_F(Dialog, AComboBoxKeepsEnterAndEscWhileItsListIsDown) {
  DialogTemplate t{"Run",
                   6,
                   30,
                   {
                       {std::string(kComboBoxClass), "", WsVisible | WsTabStop | CbsDropDown | EsAutoHScroll,
                        {1, 1, 8, 20}, kCombo},
                       {std::string(kButtonClass), "OK", WsVisible | WsTabStop | WsDefault, {5, 15, 1, 10}, DialogOk},
                   }};
  Type(U"zz");
  Press(Key::Down, ModAlt);
  Press(Key::Down);
  Press(Key::Enter);  // takes "one" from the list; the dialog stays
  Press(Key::Down, ModAlt);
  Press(Key::Escape);  // closes the list; the dialog stays
  Press(Key::Enter);   // now OK
  EXPECT_EQ(DialogRun(host, t, ComboProc), DialogOk);
  EXPECT_EQ(g_seen.text, "one");
}

}  // namespace
