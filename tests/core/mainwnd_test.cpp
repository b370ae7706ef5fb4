#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/mainwnd.h"
#include "core/mainwnd.h"
#include "editor/statusline.h"
#include "core/session.h"
#include "platform/backend/headless.h"
#include "platform/menu.h"

namespace {

TEST(MenuIds, FixedCommandTexts) {
  struct Case {
    int id;
    const char* command;
    const char* fontContext;
  } cases[] = {
      {131, "EXIT", nullptr},          {101, "ALIASCMD", nullptr},       {124, "DIALOG FONT", "EDIT"},
      {139, "DIALOG FONT", "DIALOG"},  {141, "DIALOG FONT", "PRINT"},    {154, "MULTILIST", nullptr},
      {223, "HELP README MICROFOCUS", nullptr}, {233, "HELP CTAGS SOURCE", nullptr},
      {168, "DEFAULTS", nullptr},      {191, "WINTILEV", nullptr},
  };
  for (const Case& c : cases) {
    const MenuIdCommand* m = MenuIdLookup(c.id);
    ASSERT_NE(m, nullptr) << c.id;
    EXPECT_STREQ(m->command, c.command);
    if (c.fontContext) {
      EXPECT_STREQ(m->fontContext, c.fontContext);
    } else {
      EXPECT_EQ(m->fontContext, nullptr);
    }
  }
  // Editor ids and the dynamic ranges have no fixed text.
  for (int id : {104, 172, 182, 290, 300, 340, 341, 100, 342}) EXPECT_EQ(MenuIdLookup(id), nullptr) << id;
}

TEST(MenuIds, EveryMenuItemHasAHandler) {
  // Each id of the menu bar runs a fixed text or belongs to the editor's ids.
  const std::vector<int> editorIds = {104, 105, 106, 111, 116, 117, 119, 127, 132, 136, 144, 152,
                                      153, 156, 159, 164, 167, 169, 172, 173, 174, 181, 182};
  Menu* bar = MainMenuCreate();
  std::function<void(Menu*)> walk = [&](Menu* m) {
    for (MenuItem& it : m->items) {
      if (it.submenu) {
        walk(it.submenu.get());
      } else if (!it.separator) {
        bool editor = std::find(editorIds.begin(), editorIds.end(), it.id) != editorIds.end();
        EXPECT_TRUE(editor || MenuIdLookup(it.id)) << it.text;
      }
    }
  };
  walk(bar);
  std::string title;
  ASSERT_EQ(MenuItemCount(bar), 7);
  EXPECT_EQ(bar->items[5].text, "&Window");  // the Window menu is the sixth
  EXPECT_TRUE(MenuGetText(bar, 131, title));
  MenuFree(bar);
}

TEST(StatusLine, Text) {
  StatusLineInfo in;
  in.leftOffset = 10;
  in.visibleCols = 72;
  in.prefixWidth = 6;
  in.maxRecordLength = 80;
  EXPECT_EQ(StatusLineFormat(in), " COLS 11 76  Line -  Col -");
  in.maxRecordLength = 255;
  in.lineNumber = 12;
  in.column = 3;
  in.taskCount = 2;
  in.browse = true;
  EXPECT_EQ(StatusLineFormat(in), " COLS 011 076  Line 12  Col 3  Task 2  BROWSE");
  in.maxRecordLength = 32760;
  in.browse = false;
  in.saveDisabled = true;
  in.showTerminator = true;
  in.terminator = "CRLF";
  in.taskCount = 1;
  EXPECT_EQ(StatusLineFormat(in), " COLS 00011 00076  Line 12  Col 3  SAVE DISABLED  Eor=CRLF");
  in.maxRecordLength = 50;  // both numbers stop at the record length
  EXPECT_EQ(StatusLineFormat(in).substr(0, 11), " COLS 11 50");
}

TEST(Session, CellsForDistances) {
  Session s;
  s.charWidth = 1;
  s.rowHeight = 1;
  s.visibleCols = 80;
  s.visibleRows = 20;
  EXPECT_EQ(SessionColsForWidth(&s, 0), 1);
  EXPECT_EQ(SessionColsForWidth(&s, 1), 1);
  EXPECT_EQ(SessionColsForWidth(&s, 2), 2);
  EXPECT_EQ(SessionColsForWidth(&s, 500), 80);
  EXPECT_EQ(SessionRowsForHeight(&s, 25), 20);
}

TEST(Session, FoundFromAnyWindowOfTheProgram) {
  LayerInit(std::make_unique<HeadlessBackend>(10, 40));
  WinRegisterClass({"Plain", WinDefaultProc, 7, false});
  Session own, other;
  ProcessSetSession(&own);
  WinId main = WinCreate("Plain", "", 0, {0, 0, 10, 40});
  WinId child = WinCreate("Plain", "", WsChild, {0, 0, 5, 5}, main);
  WinId grandchild = WinCreate("Plain", "", WsChild, {0, 0, 2, 2}, child);
  SessionMarkWindow(main, &other);
  EXPECT_EQ(SessionFromWindow(grandchild), &other);
  EXPECT_EQ(SessionFromWindow(0), &own);
  SessionMarkWindow(child, nullptr);  // marked, but without a Session: the walk stops there
  EXPECT_EQ(SessionFromWindow(grandchild), &own);
  ProcessSetSession(nullptr);
  LayerTerm();
}

}  // namespace
