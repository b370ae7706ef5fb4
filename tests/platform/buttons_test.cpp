// Push buttons, check boxes, radio buttons and group boxes outside dialogs.
#include "tests/platform/control_fixture.h"

namespace {

class Buttons : public ControlTest {
 protected:
  WinId Make(std::string_view cls, std::string_view text, unsigned style, Rect r, int id) {
    return WinCreate(cls, text, WsChild | WsVisible | WsTabStop | style, r, host, id);
  }
};

TEST_F(Buttons, APushButtonClicksWhenPressedAndReleasedOnIt) {
  WinId b = Make(kButtonClass, "Enter", 0, {2, 10, 1, 9}, 1010);
  Run();
  EXPECT_EQ(Cells(2, 10, 9), "[ Enter ]");
  Click(2, 12);
  Mouse(InputEvent::Kind::MouseDown, 2, 12);
  Mouse(InputEvent::Kind::MouseUp, 5, 40);  // let go elsewhere: no click
  Mouse(InputEvent::Kind::MouseUp, 2, 12);  // a release without a press: none either
  Run();
  EXPECT_EQ(Count("cmd 1010 0"), 1);
  EXPECT_EQ(WinGetFocus(), b);
  Type(U" ");
  Press(Key::KeypadEnter);
  Run();
  EXPECT_EQ(Count("cmd 1010 0"), 3);
  EXPECT_EQ(Count("key " + std::to_string(static_cast<int>(Key::KeypadEnter)) + " char 13"), 0);  // nor passed on
  WinEnable(b, false);
  Click(2, 12);
  Run();
  EXPECT_EQ(Count("cmd 1010 0"), 3);
}

TEST_F(Buttons, CheckBoxesToggleAndRadioButtonsOfAGroupExcludeEachOther) {
  WinId wrap = Make(kCheckBoxClass, "&Wrap", 0, {2, 10, 1, 10}, 1);
  WinId left = Make(kCheckBoxClass, "Left", BsLeftText, {3, 10, 1, 8}, 2);
  WinId a = Make(kRadioClass, "A", WsGroup, {5, 10, 1, 6}, 3);
  WinId b = Make(kRadioClass, "B", 0, {6, 10, 1, 6}, 4);
  WinId c = Make(kRadioClass, "C", WsGroup, {7, 10, 1, 6}, 5);  // a group of its own
  ButtonSetCheck(left, true);
  ButtonSetCheck(c, true);
  Click(2, 11);
  Click(5, 11);
  Click(6, 11);
  Run();
  EXPECT_TRUE(ButtonGetCheck(wrap));
  EXPECT_FALSE(ButtonGetCheck(a));
  EXPECT_TRUE(ButtonGetCheck(b));
  EXPECT_TRUE(ButtonGetCheck(c));
  EXPECT_EQ(Cells(2, 10, 8), "[X] Wrap");
  EXPECT_EQ(Cells(3, 10, 8), "Left [X]");
  EXPECT_EQ(Cells(5, 10, 5) + Cells(6, 10, 5), "( ) A(•) B");
  // Each takes the focus as it is clicked, and tells so first.
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 1 5", "cmd 1 0", "cmd 3 5", "cmd 3 0", "cmd 4 5", "cmd 4 0"}));
  Type(U" ");  // B has the focus: Space keeps it checked
  Run();
  WinSetFocus(wrap);
  Type(U" ");
  Run();
  EXPECT_TRUE(ButtonGetCheck(b));
  EXPECT_FALSE(ButtonGetCheck(wrap));
}

TEST_F(Buttons, AGroupBoxIsAFrameWithItsTextOnTop) {
  WinCreate(kGroupBoxClass, "&Options", WsChild | WsVisible, {2, 10, 4, 16}, host);
  Run();
  EXPECT_EQ(Cells(2, 10, 16), "┌─ Options ────┐");
  EXPECT_EQ(screen->CellAt(2, 13).attr, AttrUnderline);  // the mnemonic
  EXPECT_EQ(Cells(5, 10, 16), "└──────────────┘");
}

}  // namespace
