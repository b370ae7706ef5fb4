// List boxes and combo boxes driven with keys and the mouse.
#include "platform/listbox.h"

#include "platform/combobox.h"
#include "platform/editfield.h"
#include "platform/scrollbar.h"
#include "tests/platform/control_fixture.h"

namespace {

class ListBox : public ControlTest {
 protected:
  WinId list = 0;
  // A list at row 2, column 10, with items "item 0" .. "item n-1", focused.
  WinId Make(unsigned style, int n, Rect r = {2, 10, 5, 20}) {
    list = WinCreate(kListBoxClass, "", WsChild | WsVisible | WsTabStop | style, r, host, 9);
    for (int i = 0; i < n; ++i) ListBoxAdd(list, "item " + std::to_string(i));
    WinSetFocus(list);
    return list;
  }
  ListBoxModel& Model() { return *ListBoxGetModel(list); }
};

TEST_F(ListBox, KeysMoveTheSelectionAndScroll) {
  Make(0, 20);
  struct Step {
    Key key;
    int sel, top;
  };
  const Step steps[] = {
      {Key::Down, 1, 0},  // the caret starts on item 0, unselected
      {Key::Down, 2, 0},     {Key::PageDown, 6, 2},  // a page is the rows less one
      {Key::End, 19, 15},    {Key::Up, 18, 15},      {Key::PageUp, 14, 14},
      {Key::Home, 0, 0},     {Key::Up, 0, 0},
  };
  for (const Step& s : steps) {
    Press(s.key);
    Run();
    EXPECT_EQ(ListBoxGetSel(list), s.sel) << static_cast<int>(s.key);
    EXPECT_EQ(ListBoxGetTop(list), s.top) << static_cast<int>(s.key);
  }
  EXPECT_EQ(Count("cmd 9 2"), 7);  // every change, not the last Up at the top
  EXPECT_EQ(Cells(2, 10, 6), "item 0");
  EXPECT_EQ(screen->CellAt(2, 10).bg, ClrBlue);
}

TEST_F(ListBox, LettersJumpToTheNextItemBeginningWithThem) {
  list = WinCreate(kListBoxClass, "", WsChild | WsVisible | LbsSort, {2, 10, 5, 20}, host, 9);
  for (const char* t : {"beta", "Alpha", "alpha", "Beta", "gamma"}) ListBoxAdd(list, t);
  WinSetFocus(list);
  ListBoxSetCaret(list, 0);
  std::vector<std::string> order;
  for (int i = 0; i < ListBoxCount(list); ++i) order.push_back(ListBoxGetText(list, i));
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "beta", "Beta", "gamma"}));  // equal ones in the order added
  Type(U"B");
  Run();
  EXPECT_EQ(ListBoxGetSel(list), 2);
  Type(U"b");
  Run();
  EXPECT_EQ(ListBoxGetSel(list), 3);
  Type(U"bz");  // back to the first b, then nothing begins with z
  Run();
  EXPECT_EQ(ListBoxGetSel(list), 2);
}

TEST_F(ListBox, ExtendedSelectionWithShiftCtrlAndTheMouse) {
  Make(LbsExtendedSel, 10);
  Press(Key::Down);
  Press(Key::Down, ModShift);
  Press(Key::Down, ModShift);  // 1..3
  Press(Key::Down, ModCtrl);   // the caret alone moves to 4
  Type(U" ");                  // Space selects the caret item alone
  Run();
  EXPECT_EQ(ListBoxSelection(list), (std::vector<int>{4}));
  Press(Key::Up, ModShift);
  Press(Key::Up, ModShift);
  Run();
  EXPECT_EQ(ListBoxSelection(list), (std::vector<int>{2, 3, 4}));
  // The mouse: a click selects one, Shift+click a range from it, Ctrl+click toggles.
  Click(2, 12);
  Click(4, 12, ModShift);
  Click(3, 12, ModCtrl);
  Run();
  EXPECT_EQ(ListBoxSelection(list), (std::vector<int>{0, 2}));
  ListBoxSelect(list, -1, false);
  EXPECT_EQ(ListBoxGetSel(list), -1);
}

TEST_F(ListBox, DraggingSelectsAndADoubleClickIsReported) {
  Make(0, 10);
  Mouse(InputEvent::Kind::MouseDown, 2, 12);
  Mouse(InputEvent::Kind::MouseMove, 4, 12);
  Mouse(InputEvent::Kind::MouseMove, 9, 12);  // below the list: scrolls on toward the next item
  Mouse(InputEvent::Kind::MouseUp, 9, 12);
  Run();
  EXPECT_EQ(ListBoxGetSel(list), 5);
  EXPECT_EQ(ListBoxGetTop(list), 1);
  log.clear();
  Click(3, 12);
  Click(3, 12);
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 9 2", "cmd 9 3"}));  // selection changed, then the double click
}

TEST_F(ListBox, TopIndexScrollBarAndWheel) {
  Make(LbsVScroll, 20);
  ListBoxSetTop(list, 5);
  EXPECT_EQ(ListBoxGetTop(list), 5);
  ListBoxSetTop(list, 100);
  EXPECT_EQ(ListBoxGetTop(list), 15);  // no further than a full last page
  ListBoxSetTop(list, 3);
  Run();
  WinId bar = Model().bar;
  ASSERT_TRUE(WinIsVisible(bar));
  EXPECT_EQ(WinRect(bar), (Rect{0, 19, 5, 1}));
  EXPECT_EQ(ScrollBarGetPos(bar), 3);
  EXPECT_EQ(Cells(2, 10, 6), "item 3");
  Click(6, 29);  // the bar's down arrow
  Run();
  EXPECT_EQ(ListBoxGetTop(list), 4);
  EXPECT_EQ(ScrollBarGetPos(bar), 4);
  InputEvent e;  // the wheel turned down a notch: three items
  e.kind = InputEvent::Kind::Wheel;
  e.row = 3;
  e.col = 12;
  e.delta = -1;
  screen->Push(e);
  Run();
  EXPECT_EQ(ListBoxGetTop(list), 7);
  // A list whose items all fit has no bar.
  ListBoxReset(list);
  ListBoxAdd(list, "one");
  EXPECT_FALSE(WinIsVisible(bar));
}

TEST_F(ListBox, MultiColumnItemsFlowDownColumns) {
  // 10 items, 3 rows, columns as wide as the widest item and a blank (7 cells)
  // in 14: 2 columns shown, and the bar takes a row.
  Make(LbsMultiColumn, 10, {2, 10, 3, 14});
  Run();
  EXPECT_EQ(ListBoxPageItems(list), 4);
  EXPECT_EQ(Cells(2, 10, 14), "item 0 item 2 ");
  EXPECT_EQ(Cells(3, 10, 14), "item 1 item 3 ");
  EXPECT_TRUE(WinIsVisible(Model().bar));
  Press(Key::Down);
  Press(Key::Right);  // a column on: item 0 -> 1 -> 3
  Press(Key::Right);  // item 5, in the third column: the list scrolls a column
  Run();
  EXPECT_EQ(ListBoxGetSel(list), 5);
  EXPECT_EQ(ListBoxGetTop(list), 2);
  EXPECT_EQ(Cells(2, 10, 14), "item 2 item 4 ");
  EXPECT_EQ(ListBoxItemAt(list, 1, 8), 5);
  ListBoxSetColumnWidth(list, 14);
  EXPECT_EQ(ListBoxPageItems(list), 2);
}

TEST_F(ListBox, WithTheFocusTheCaretItemShowsEvenWhenNothingIsSelected) {
  Make(LbsExtendedSel, 5);
  Run();
  auto bg = [](int row) { return static_cast<int>(screen->CellAt(row, 10).bg); };
  EXPECT_EQ(bg(2), ClrCyan);  // the caret, on item 0, not selected
  EXPECT_EQ(bg(3), ClrWhite);
  Press(Key::Down, ModCtrl);  // the caret alone moves
  Run();
  EXPECT_EQ(bg(2), ClrWhite);
  EXPECT_EQ(bg(3), ClrCyan);
  Type(U" ");  // selects it: selected items show as such
  Run();
  EXPECT_EQ(bg(3), ClrBlue);
  WinSetFocus(host);
  Run();
  EXPECT_EQ(bg(3), ClrLightGrey);  // selected, without the focus
  ListBoxSelect(list, -1, false);
  Run();
  EXPECT_EQ(bg(3), ClrWhite);  // and nothing marks the caret then
}

TEST_F(ListBox, InsertingAndDeletingKeepTheSelectionOnItsItem) {
  Make(0, 5);
  ListBoxSetSel(list, 2);
  ListBoxInsert(list, 0, "first");
  EXPECT_EQ(ListBoxGetSel(list), 3);
  EXPECT_EQ(ListBoxGetCaret(list), 3);
  EXPECT_TRUE(ListBoxDelete(list, 1));
  EXPECT_EQ(ListBoxGetSel(list), 2);
  EXPECT_EQ(ListBoxGetText(list, 2), "item 2");
  EXPECT_FALSE(ListBoxDelete(list, 9));
  EXPECT_EQ(ListBoxGetText(list, 9), "");
}

class Combo : public ControlTest {
 protected:
  WinId combo = 0;
  // A combo box at row 3, column 10, 15 wide, given 8 rows of extent, with "one" .. "six".
  WinId Make(unsigned style) {
    combo = WinCreate(kComboBoxClass, "", WsChild | WsVisible | WsTabStop | style, {3, 10, 8, 15}, host, 4);
    for (const char* t : {"one", "two", "three", "four", "five", "six"}) ComboAdd(combo, t);
    WinSetFocus(combo);
    return combo;
  }
};

TEST_F(Combo, KeepsOneRowAndTakesTheRestForItsList) {
  Make(0);
  EXPECT_EQ(WinRect(combo), (Rect{3, 10, 1, 15}));
  EXPECT_EQ(ComboGetModel(combo)->dropRows, 7);
  WinMove(combo, {3, 10, 4, 15});
  EXPECT_EQ(WinRect(combo).rows, 1);
  EXPECT_EQ(ComboGetModel(combo)->dropRows, 3);
}

TEST_F(Combo, DropDownListStepsWithKeysAndDropsWithAltDown) {
  Make(0);
  Press(Key::Down);
  Press(Key::Down);
  Run();
  EXPECT_EQ(ComboGetSel(combo), 1);
  EXPECT_EQ(ComboGetText(combo), "two");
  EXPECT_EQ(Cells(3, 10, 15), "two           ▼");
  EXPECT_EQ(Count("cmd 4 2"), 2);
  Press(Key::Down, ModAlt);
  Run();
  ASSERT_TRUE(ComboIsDropped(combo));
  EXPECT_EQ(Cells(4, 10, 3), "┌──");  // the list's frame right below the box
  EXPECT_EQ(Cells(5, 11, 3), "one");
  Press(Key::Down);
  Press(Key::Down);  // the highlight moves; the selection waits
  Run();
  EXPECT_EQ(ComboGetSel(combo), 1);
  Press(Key::Enter);
  Run();
  EXPECT_FALSE(ComboIsDropped(combo));
  EXPECT_EQ(ComboGetSel(combo), 3);
  EXPECT_EQ(Count("cmd 4 2"), 3);
  EXPECT_EQ(Count("key 13 char 13"), 0);  // the Enter closed the list and went nowhere else
  Press(Key::F4);
  Press(Key::Up);
  Press(Key::Escape);  // closes unchanged
  Run();
  EXPECT_FALSE(ComboIsDropped(combo));
  EXPECT_EQ(ComboGetSel(combo), 3);
  EXPECT_EQ(Count("key 27 char 27"), 0);  // nor does the Esc reach the parent
  Type(U"t");  // the next item after "four" that begins with t
  Run();
  EXPECT_EQ(ComboGetSel(combo), 1);
}

TEST_F(Combo, TheMouseDropsChoosesAndClosesTheList) {
  Make(0);
  Click(3, 24);  // the arrow
  Run();
  ASSERT_TRUE(ComboIsDropped(combo));
  Click(7, 12);  // the third item: the frame's top is row 4
  Run();
  EXPECT_FALSE(ComboIsDropped(combo));
  EXPECT_EQ(ComboGetSel(combo), 2);
  EXPECT_EQ(Count("cmd 4 2"), 1);
  Click(3, 12);  // a drop-down list drops wherever it is clicked
  Run();
  ASSERT_TRUE(ComboIsDropped(combo));
  Click(20, 60);  // anywhere else closes it unchanged
  Run();
  EXPECT_FALSE(ComboIsDropped(combo));
  EXPECT_EQ(ComboGetSel(combo), 2);
  EXPECT_EQ(Count("cmd 4 2"), 1);
}

WindowProc g_editProc = nullptr;
long FieldSubclass(WinId win, Msg& m) {
  if (m.kind == MsgKind::KeyDown && m.key == Key::Enter) {
    ControlTest::log.push_back("field Enter " + WinGetText(win));
    return 0;
  }
  return WinCallProc(g_editProc, win, m);
}

TEST_F(Combo, DropDownWithAFieldThatCanBeSubclassed) {
  Make(CbsDropDown | EsUpperCase | EsAutoHScroll);
  WinId edit = ComboGetEdit(combo);
  ASSERT_NE(edit, 0u);
  EXPECT_EQ(WinGetFocus(), edit);  // the box hands its focus to the field
  g_editProc = WinSetProc(edit, FieldSubclass);
  Type(U"find x");
  Press(Key::Enter);
  Run();
  EXPECT_EQ(ComboGetText(combo), "FIND X");
  EXPECT_EQ(Count("field Enter FIND X"), 1);
  EXPECT_EQ(Count("cmd 4 1"), 6);  // the field's changes, told as the combo box's
  Press(Key::Down);                // from the field: the next item, its text in the field
  Run();
  EXPECT_EQ(ComboGetSel(combo), 0);
  EXPECT_EQ(ComboGetText(combo), "one");
  EXPECT_EQ(Cells(3, 10, 15), "one           ▼");
  Press(Key::Down, ModAlt);
  Run();
  EXPECT_TRUE(ComboIsDropped(combo));
  Type(U"z");  // typing goes on in the field while the list is down
  Press(Key::Escape);
  Run();
  EXPECT_FALSE(ComboIsDropped(combo));
  EXPECT_EQ(ComboGetText(combo), "Z");
  ComboReset(combo);
  EXPECT_EQ(ComboCount(combo), 0);
  EXPECT_EQ(ComboGetText(combo), "");
}

}  // namespace
