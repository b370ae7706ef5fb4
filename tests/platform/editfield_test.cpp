// Edit fields driven with keys and the mouse on the headless screen.
#include "platform/editfield.h"

#include "tests/platform/control_fixture.h"

namespace {

// Every test here makes a field, sends it keys, characters or mouse events, and calls Run before
// it reads the model, the text, the screen cells or the parent's log. The field starts at column
// 5, so character n of an unscrolled, left-aligned text stands in column 5 + n. Its id, 7, is the
// first number in the "cmd 7 ..." lines that the tests count.
class EditField : public ControlTest {
 protected:
  WinId field = 0;
  // A field at row 2, column 5, focused.
  WinId Make(unsigned style, int cols = 20, int id = 7) {
    field = WinCreate(kEditClass, "", WsChild | WsVisible | WsTabStop | style, {2, 5, 1, cols}, host, id);
    // The keys of the tests go to whatever has the focus. Giving it here also logs "cmd 7 5",
    // which a test comparing the whole log must expect first.
    WinSetFocus(field);
    return field;
  }
  // Looks the model up at each call, so it follows a second Make in the same test. The field must
  // still exist, as the pointer is used unchecked.
  EditModel& Model() { return *EditGetModel(field); }
};

TEST_F(EditField, TypingInsertsThenOvertypesAndTellsTheParent) {
  Make(EsAutoHScroll);
  Type(U"abc");
  // The caret goes from 3 back to 1, between a and b.
  Press(Key::Left);
  Press(Key::Left);
  Type(U"X");  // insert: aXbc
  Press(Key::Insert);
  Type(U"YZW");  // overtype b and c, then append at the end
  Run();
  EXPECT_EQ(EditGetText(field), "aXYZW");
  EXPECT_TRUE(Model().overtype);
  EXPECT_EQ(Model().caret, 5);
  // Three letters, the X and three overtyped or appended letters: 3 + 1 + 3.
  EXPECT_EQ(Count("cmd 7 1"), 7);  // NotifyChanged for every character
  EXPECT_EQ(Cells(2, 5, 6), "aXYZW ");
  // Column 5 of the field plus caret position 5.
  EXPECT_EQ(screen->Caret().col, 10);
  EXPECT_EQ(screen->Caret().shape, CaretShape::Block);
}

TEST_F(EditField, ShiftSelectsAndEditingReplacesTheSelection) {
  Make(EsAutoHScroll);
  EditSetText(field, "hello world");
  Press(Key::Home);
  // The selection's fixed end stays at 0, where Home left the caret, while the caret moves on to
  // 5.
  for (int i = 0; i < 5; ++i) Press(Key::Right, ModShift);
  Run();
  int a, b;
  EditGetSel(field, a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(screen->CellAt(2, 5).bg, ClrBlue);  // shown selected
  // Replaces "hello" as one change and leaves the caret at 1, which is where the next selection
  // starts.
  Type(U"J");
  Press(Key::End, ModShift);  // selects " world"
  Run();
  EXPECT_EQ(EditGetText(field), "J world");
  Press(Key::Delete);  // deletes " world", the selection
  Type(U"\b");         // Backspace takes the J
  Type(U"\b");         // and at the start does nothing
  Press(Key::Delete);  // nor Delete on an empty text
  Run();
  EXPECT_EQ(EditGetText(field), "");
  // EditSetText, the Backspace at the start and the Delete on an empty text send no change notice.
  EXPECT_EQ(Count("cmd 7 1"), 3);  // J, the deleted selection and the J's removal
}

TEST_F(EditField, LongTextScrollsToKeepTheCaretInTheField) {
  Make(EsAutoHScroll, 10);
  Type(U"abcdefghijklmno");
  Run();
  // The caret is at 15 and the field has 10 cells: 15 - 6 = 9, the last cell, so the caret's
  // column is 5 + 9 = 14.
  EXPECT_EQ(Model().scroll, 6);  // the caret after 'o' stands in the last cell
  EXPECT_EQ(Cells(2, 5, 10), "ghijklmno ");
  EXPECT_EQ(screen->Caret().col, 14);
  Press(Key::Home);
  Run();
  EXPECT_EQ(Model().scroll, 0);
  EXPECT_EQ(Cells(2, 5, 10), "abcdefghij");
  EXPECT_EQ(screen->Caret().col, 5);
}

TEST_F(EditField, WithoutAutoScrollOrPastTheLimitTypingStopsAndBeeps) {
  Make(0, 6);
  Type(U"abcdefg");
  Run();
  EXPECT_EQ(EditGetText(field), "abcde");  // the width less the caret's cell
  // One beep each for f and g, which are refused.
  EXPECT_EQ(screen->BeepCount(), 2);
  WinDestroy(field);
  Make(EsAutoHScroll, 6);
  EditSetMaxLength(field, 3);
  Type(U"xyz1");
  Run();
  EXPECT_EQ(EditGetText(field), "xyz");
  // The count runs on from the first field: 2 before, and 1 for the refused fourth character.
  EXPECT_EQ(screen->BeepCount(), 3);
}

TEST_F(EditField, CaseForcingAndPassword) {
  struct Case {
    unsigned style;
    std::u32string typed;
    std::string text, shown;
  };
  // The text is expected as single bytes of the code page, the cells as UTF-8. The literals are
  // split after \xC9 and \xE9 because the following 1 would otherwise be read as another hex
  // digit.
  const Case cases[] = {
      {EsUpperCase, U"abcé1", "ABC\xC9" "1", "ABCÉ1"},
      {EsLowerCase, U"ABCÉ1", "abc\xE9" "1", "abcé1"},
      {EsPassword, U"pw9", "pw9", "***"},
  };
  for (const Case& c : cases) {
    Make(EsAutoHScroll | c.style);
    Type(c.typed);
    Run();
    EXPECT_EQ(EditGetText(field), c.text);
    EXPECT_EQ(Cells(2, 5, static_cast<int>(c.typed.size())), c.shown);
    WinDestroy(field);
  }
}

TEST_F(EditField, TheDisplayCodePageDecidesTheBytes) {
  LayerSetInputCodePage(CodePage::Cp437);
  Make(EsAutoHScroll | EsUpperCase);
  Type(U"ä");
  Run();
  EXPECT_EQ(EditGetText(field), "\x8E");  // Ä in CP437
  EXPECT_EQ(Cells(2, 5, 1), "Ä");
}

WindowProc g_fieldProc = nullptr;
// F5 ends here, so neither the field nor the parent gets it. Everything else goes on to the
// procedure that WinSetProc returned, which is why Enter is logged here first and by the parent
// after.
long Subclass(WinId win, Msg& m) {
  if (m.kind == MsgKind::KeyDown && m.key == Key::F5) {
    ControlTest::log.push_back("subclass F5");
    return 0;
  }
  if (m.kind == MsgKind::KeyDown && m.key == Key::Enter) ControlTest::log.push_back("subclass Enter");
  if (m.kind == MsgKind::KeyUp) ControlTest::log.push_back("subclass up " + std::to_string(static_cast<int>(m.key)));
  return WinCallProc(g_fieldProc, win, m);
}

TEST_F(EditField, KeysItDoesNotUseGoToTheParentAndASubclassSeesThemFirst) {
  Make(EsAutoHScroll);
  g_fieldProc = WinSetProc(field, Subclass);
  Press(Key::Enter);
  Press(Key::F5);
  Press(Key::Up);
  Press(Key::Escape);
  Press(Key::Control, ModCtrl | ModRightCtrl);
  Release(Key::Control, ModRightCtrl);
  Type(U"a");
  Release(Key('A'));
  Run();
  std::string ctrl = std::to_string(static_cast<int>(Key::Control));
  // The whole log is compared, so an extra line fails too: the letter a must give a change notice
  // and no "key" line, since the field used it.
  std::vector<std::string> want = {"cmd 7 5",  // the focus, given by Make
                                   "subclass Enter", "key 13 char 13", "subclass F5",
                                   "key " + std::to_string(static_cast<int>(Key::Up)), "key 27 char 27",
                                   "key " + ctrl, "subclass up " + ctrl, "keyup " + ctrl,
                                   "cmd 7 1",  // the letter typed, and kept
                                   "subclass up 65", "keyup 65"};
  EXPECT_EQ(log, want);
}

TEST_F(EditField, TheMousePlacesTheCaretAndDragsASelection) {
  // Another field holds the focus first, so the click has to move it.
  WinId other = WinCreate(kEditClass, "", WsChild | WsVisible, {4, 5, 1, 10}, host, 8);
  WinSetFocus(other);
  field = WinCreate(kEditClass, "", WsChild | WsVisible | EsAutoHScroll, {2, 5, 1, 20}, host, 7);
  EditSetText(field, "0123456789");
  // Column 8 less the field's column 5 is position 3.
  Click(2, 8);
  Run();
  EXPECT_EQ(WinGetFocus(), field);
  EXPECT_EQ(Model().caret, 3);
  Click(2, 22);  // right of the text: the caret goes to its end
  Run();
  EXPECT_EQ(Model().caret, 10);
  // Columns 6 and 9 are positions 1 and 4, the ends of the selection.
  Mouse(InputEvent::Kind::MouseDown, 2, 6);
  Mouse(InputEvent::Kind::MouseMove, 2, 9);
  Mouse(InputEvent::Kind::MouseUp, 2, 9);
  Run();
  int a, b;
  EditGetSel(field, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
}

TEST_F(EditField, AlignmentOfAShortText) {
  Make(EsRight, 10);
  EditSetText(field, "abc");
  Run();
  // Six blanks, three letters and the caret's cell make up the 10.
  EXPECT_EQ(Cells(2, 5, 10), "      abc ");
  WinDestroy(field);
  Make(EsCenter, 10);
  EditSetText(field, "abc");
  Run();
  // The seven blank cells are split into three before the text and four after.
  EXPECT_EQ(Cells(2, 5, 10), "   abc    ");
}

}  // namespace
