// Modal dialogs from control descriptions: their keyboard, the dialog
// procedure's messages, results, and the loop that keeps dispatching.
#include "platform/dialog.h"

#include "platform/combobox.h"
#include "platform/editfield.h"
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

long ScreenProc(WinId dlg, Msg& m) {
  if (m.kind == MsgKind::Create) {
    EditSetText(WinChildById(dlg, kField), "abc");
    WinSetTimer(dlg, 1, 1);  // fires once the dialog has been painted
    return 0;
  }
  if (m.kind == MsgKind::Timer) {
    g_seen.screen = ControlTest::screen->ScreenLines();
    DialogEnd(dlg, 5);
    return 1;
  }
  return 0;
}

TEST_F(Dialog, ASmallDialogIsCentredWithItsControlsInPlace) {
  EXPECT_EQ(DialogRun(host, FindTemplate(), ScreenProc), 5);
  // 40 by 8 cells inside a frame, centred: the frame at row 7, column 19.
  ASSERT_EQ(g_seen.screen.size(), 24u);
  auto at = [](int row, int col, int n) {  // n cells of a row of the snapshot
    std::u32string line;
    const std::string& l = g_seen.screen[row];
    for (size_t pos = 0; pos < l.size();) line += Utf8Next(l, pos);
    std::string out;
    for (char32_t c : line.substr(col, n)) Utf8Append(out, c);
    return out;
  };
  EXPECT_EQ(at(7, 19, 7), "┌ Find ");
  EXPECT_EQ(at(9, 21, 5), "Name:");
  EXPECT_EQ(at(9, 28, 4), "abc ");  // the field
  EXPECT_EQ(at(11, 21, 8), "[ ] Wrap");
  EXPECT_EQ(at(14, 30, 10), "<   OK   >");
}

TEST_F(Dialog, TheLoopKeepsDispatchingCommandsPostedToOtherWindows) {
  WinPostCommand(host, 77);
  Press(Key::Escape);
  EXPECT_EQ(DialogRun(host, FindTemplate(), FindProc), DialogCancel);
  EXPECT_EQ(log.front(), "cmd 77 0");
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
